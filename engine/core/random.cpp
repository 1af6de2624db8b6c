/*
 * Turns one seed into a repeatable stream of 64-bit draws and shapes them into fractions and
 * whole-number ranges. Both shapes draw through next64, which moves the four state words on.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
inline uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed_(uint64_t s) {
  for (auto& w : s_) w = splitmix64(s);
}

uint64_t Random::next64() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// The top 53 bits over 2^53: the largest result is just below 1.
double Random::random() { return double(next64() >> 11) * (1.0 / 9007199254740992.0); }

int64_t Random::random(int64_t m) { return random(1, m); }

int64_t Random::random(int64_t m, int64_t n) {
  if (n <= m) return m;
  const uint64_t span = uint64_t(n) - uint64_t(m) + 1;  // span 0 means the full 64-bit range
  if (span == 0) return int64_t(next64());
  // Rejection sampling keeps the draw unbiased.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // For a span of 10 the limit is UINT64_MAX - 5, a multiple of 10, so each remainder is equally
  // likely.
  uint64_t r;
  do r = next64(); while (r >= limit);
  return m + int64_t(r % span);
}

}  // namespace engine
