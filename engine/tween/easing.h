/*
 * Declares a family of easing curves with one shared signature, so that a transition can keep its
 * curve as a plain function pointer and call it with the elapsed time. The fourth argument is the
 * size of the change, not the end value, so callers pass end minus start. A curve can also be
 * picked by text through byName; Transitions::add puts linear in place of a null pointer.
 */
#pragma once
// Easing curves in the phone engine's form: f(t, tMax, start, delta) gives the value at
// time t of a change from start by delta over tMax (Robert Penner's equations).
#include <string>

namespace engine::tween {

using Easing = double (*)(double t, double tMax, double start, double delta);

namespace easing {
// For a move from 10 to 30 over 500 ms, start is 10 and delta is 20; at t = 250 this gives 20.
double linear(double t, double tMax, double start, double delta);
double inSine(double t, double tMax, double start, double delta);
double outSine(double t, double tMax, double start, double delta);
// An inOut curve spends the first half of tMax on the in form and the second half on the out form,
// meeting at the middle of the change.
double inOutSine(double t, double tMax, double start, double delta);
double inQuad(double t, double tMax, double start, double delta);
double outQuad(double t, double tMax, double start, double delta);
double inOutQuad(double t, double tMax, double start, double delta);
double inCubic(double t, double tMax, double start, double delta);
double outCubic(double t, double tMax, double start, double delta);
double inOutCubic(double t, double tMax, double start, double delta);
double inQuart(double t, double tMax, double start, double delta);
double outQuart(double t, double tMax, double start, double delta);
double inOutQuart(double t, double tMax, double start, double delta);
double inQuint(double t, double tMax, double start, double delta);
double outQuint(double t, double tMax, double start, double delta);
double inOutQuint(double t, double tMax, double start, double delta);
double inExpo(double t, double tMax, double start, double delta);
double outExpo(double t, double tMax, double start, double delta);
double inOutExpo(double t, double tMax, double start, double delta);
double inCirc(double t, double tMax, double start, double delta);
double outCirc(double t, double tMax, double start, double delta);
double inOutCirc(double t, double tMax, double start, double delta);
// The back and elastic curves overshoot on the way, so a property with a limited range, such as
// alpha, can be handed values outside start to start + delta.
double inBack(double t, double tMax, double start, double delta);
double outBack(double t, double tMax, double start, double delta);
double inOutBack(double t, double tMax, double start, double delta);
double inElastic(double t, double tMax, double start, double delta);
double outElastic(double t, double tMax, double start, double delta);
double inOutElastic(double t, double tMax, double start, double delta);
double inBounce(double t, double tMax, double start, double delta);
double outBounce(double t, double tMax, double start, double delta);
double inOutBounce(double t, double tMax, double start, double delta);
double continuousLoop(double t, double tMax, double start, double delta);

// By the phone engine's name ("outBack"); nullptr when unknown.
Easing byName(const std::string& name);
}  // namespace easing

}  // namespace engine::tween
