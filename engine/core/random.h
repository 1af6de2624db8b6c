#pragma once
// Seedable random numbers of our own (xoshiro256**), so sequences are the same on every
// standard library. The forms mirror the engine's random(), random(m), random(m, n).
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { seed_(seed); }
  void seed(uint64_t s) { seed_(s); }

  uint64_t next64();
  // Uniform in [0, 1).
  double random();
  // Uniform whole number in [1, m]; an empty range (m < 1) answers 1.
  int64_t random(int64_t m);
  // Uniform whole number in [m, n]; an empty range (n < m) answers m.
  int64_t random(int64_t m, int64_t n);

 private:
  void seed_(uint64_t s);
  uint64_t s_[4];
};

// The program's two streams: gameplay draws (replayable) and cosmetic draws (effects that
// must not shift the gameplay sequence when they change).
struct RandomStreams {
  Random game{1};
  Random cosmetic{2};
  void seedAll(uint64_t s) {
    game.seed(s);
    cosmetic.seed(s ^ 0x9E3779B97F4A7C15ull);
  }
};

}  // namespace engine
