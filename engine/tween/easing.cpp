/*
 * Maps elapsed time to a value along a named curve. Each public function hands its formula to
 * eased, which turns t into progress p from 0 to 1, applies the formula and scales the result by
 * delta from start. The formulas work on p alone; some leave the range 0 to 1 on the way, so a
 * value can pass its target or dip below its start. byName finds the same functions by text.
 */
#include "engine/tween/easing.h"

#include <cmath>
#include <map>

namespace engine::tween::easing {

namespace {
constexpr double kPi = 3.14159265358979323846;
// With this value inBack is lowest near p = 0.42, at about -0.1.
constexpr double kBack = 1.70158;  // Penner's overshoot: about 10 %

// Progress 0..1 of a curve given in normalised form.
template <class F>
double eased(double t, double tMax, double start, double delta, F f) {
  // A tween without length is at its end at once; this also avoids dividing by zero.
  if (tMax <= 0) return start + delta;
  double p = t / tMax;
  // Times outside the tween are held at its ends, which keeps the square roots of the circ curves
  // real. The end is f(1.0) rather than start + delta because continuousLoop finishes back at
  // start.
  if (p <= 0) return start + delta * f(0.0);
  if (p >= 1) return start + delta * f(1.0);
  return start + delta * f(p);
}

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, that meet at 1. The first ends at
// p = 1 / 2.75 with exactly 1; the later ones dip to 0.75, 0.9375 and 0.984375 at their middles.
double bounceOut(double p) {
  if (p < 1 / 2.75) return 7.5625 * p * p;
  if (p < 2 / 2.75) { p -= 1.5 / 2.75; return 7.5625 * p * p + 0.75; }
  if (p < 2.5 / 2.75) { p -= 2.25 / 2.75; return 7.5625 * p * p + 0.9375; }
  p -= 2.625 / 2.75;
  return 7.5625 * p * p + 0.984375;
}

// The shift by a quarter period makes the sine -1 at p = 0, so the curve starts at 0. At p = 1 the
// formula would give about 1.0005, hence the exact answer for the ends.
double elasticOut(double p) {
  if (p == 0 || p == 1) return p;
  const double period = 0.3, s = period / 4;
  return std::pow(2, -10 * p) * std::sin((p - s) * 2 * kPi / period) + 1;
}
}  // namespace

// expr sees the progress as p. A comma in it must stand inside parentheses, or the preprocessor
// takes it for another argument.
#define EASE(name, expr) \
  double name(double t, double tMax, double start, double delta) { return eased(t, tMax, start, delta, [](double p) { return (expr); }); }

// In curves mirror their out curves as 1 - out(1 - p), and in-out curves join both at half size:
// inOutBounce at p = 0.25 is (1 - bounceOut(0.5)) / 2, about 0.117.
EASE(linear, p)
EASE(inSine, 1 - std::cos(p * kPi / 2))
EASE(outSine, std::sin(p * kPi / 2))
EASE(inOutSine, -(std::cos(kPi * p) - 1) / 2)
EASE(inQuad, p * p)
EASE(outQuad, -p * (p - 2))
EASE(inOutQuad, p < 0.5 ? 2 * p * p : -2 * p * p + 4 * p - 1)
EASE(inCubic, p * p * p)
EASE(outCubic, (p - 1) * (p - 1) * (p - 1) + 1)
EASE(inOutCubic, p < 0.5 ? 4 * p * p * p : 4 * (p - 1) * (p - 1) * (p - 1) + 1)
EASE(inQuart, p * p * p * p)
EASE(outQuart, 1 - (p - 1) * (p - 1) * (p - 1) * (p - 1))
EASE(inOutQuart, p < 0.5 ? 8 * p * p * p * p : 1 - 8 * (p - 1) * (p - 1) * (p - 1) * (p - 1))
EASE(inQuint, p * p * p * p * p)
EASE(outQuint, (p - 1) * (p - 1) * (p - 1) * (p - 1) * (p - 1) + 1)
EASE(inOutQuint, p < 0.5 ? 16 * p * p * p * p * p : 16 * (p - 1) * (p - 1) * (p - 1) * (p - 1) * (p - 1) + 1)
EASE(inExpo, p == 0 ? 0 : std::pow(2, 10 * (p - 1)))
EASE(outExpo, p == 1 ? 1 : 1 - std::pow(2, -10 * p))
EASE(inOutExpo, p == 0 ? 0 : p == 1 ? 1 : p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2)
EASE(inCirc, 1 - std::sqrt(1 - p * p))
EASE(outCirc, std::sqrt(1 - (p - 1) * (p - 1)))
EASE(inOutCirc, p < 0.5 ? (1 - std::sqrt(1 - 4 * p * p)) / 2 : (std::sqrt(1 - (2 * p - 2) * (2 * p - 2)) + 1) / 2)
EASE(inBack, p * p * ((kBack + 1) * p - kBack))
EASE(outBack, (p - 1) * (p - 1) * ((kBack + 1) * (p - 1) + kBack) + 1)
EASE(inOutBack, p < 0.5 ? (2 * p) * (2 * p) * ((kBack * 1.525 + 1) * 2 * p - kBack * 1.525) / 2
                        : ((2 * p - 2) * (2 * p - 2) * ((kBack * 1.525 + 1) * (2 * p - 2) + kBack * 1.525) + 2) / 2)
EASE(inElastic, 1 - elasticOut(1 - p))
EASE(outElastic, elasticOut(p))
EASE(inOutElastic, p < 0.5 ? (1 - elasticOut(1 - 2 * p)) / 2 : (1 + elasticOut(2 * p - 1)) / 2)
EASE(inBounce, 1 - bounceOut(1 - p))
EASE(outBounce, bounceOut(p))
EASE(inOutBounce, p < 0.5 ? (1 - bounceOut(1 - 2 * p)) / 2 : (1 + bounceOut(2 * p - 1)) / 2)
// There and back: the value reaches start + delta halfway and returns to start.
EASE(continuousLoop, (1 - std::cos(2 * kPi * p)) / 2)

#undef EASE

Easing byName(const std::string& name) {
  // A curve added above can be found by name only once it is listed here too.
  static const std::map<std::string, Easing> table = {
      {"linear", linear},       {"inSine", inSine},         {"outSine", outSine},
      {"inOutSine", inOutSine}, {"inQuad", inQuad},         {"outQuad", outQuad},
      {"inOutQuad", inOutQuad}, {"inCubic", inCubic},       {"outCubic", outCubic},
      {"inOutCubic", inOutCubic}, {"inQuart", inQuart},     {"outQuart", outQuart},
      {"inOutQuart", inOutQuart}, {"inQuint", inQuint},     {"outQuint", outQuint},
      {"inOutQuint", inOutQuint}, {"inExpo", inExpo},       {"outExpo", outExpo},
      {"inOutExpo", inOutExpo}, {"inCirc", inCirc},         {"outCirc", outCirc},
      {"inOutCirc", inOutCirc}, {"inBack", inBack},         {"outBack", outBack},
      {"inOutBack", inOutBack}, {"inElastic", inElastic},   {"outElastic", outElastic},
      {"inOutElastic", inOutElastic}, {"inBounce", inBounce}, {"outBounce", outBounce},
      {"inOutBounce", inOutBounce}, {"continuousLoop", continuousLoop},
  };
  // Names match exactly, case included; an unknown one gives null, so test the result before
  // calling it.
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace engine::tween::easing
