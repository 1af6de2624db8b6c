#pragma once
// Where the computer opponents draw their chances: a whole number in a range and a real
// number in [0, 1). Every draw the decisions make is exactly one call here, also when its
// outcome is certain, so a change of a tuning value never shifts the draws that follow.
// The fight hands in its game stream; tests hand in a script.
#include <cstdint>

#include "engine/core/random.h"

namespace AI {

class Draws {
 public:
  virtual ~Draws() = default;
  virtual int64_t range(int64_t lo, int64_t hi) = 0;  // a whole number in [lo, hi]
  virtual double real() = 0;                          // in [0, 1)
};

// Draws from one of the engine's seeded streams (the fight's game stream).
class StreamDraws final : public Draws {
 public:
  explicit StreamDraws(engine::Random& stream) : stream_(&stream) {}
  int64_t range(int64_t lo, int64_t hi) override { return stream_->random(lo, hi); }
  double real() override { return stream_->random(); }

 private:
  engine::Random* stream_;
};

}  // namespace AI
