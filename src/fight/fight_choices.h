#pragma once
// The fight's tuning values, each set here once with its reason, and the fight's fixed
// timings.
#include <cstdint>

namespace fight::choices {

// A street record without a height: the street's own default.
inline constexpr double kDefaultStreetHeight = 246;
// A sponsored picture is at most this many points wide or high: the floor layer's width.
inline constexpr double kSponsoredMaxSize = 1456;
// ... and stands at most this far from its layer's centre: inside the floor layer.
inline constexpr double kSponsoredMaxOffset = 728;
// A tutorial fight starts this long after the cover has faded (no countdown).
inline constexpr int64_t kTutorialStartMs = 2000;

// The seed of a match: the clock's whole seconds mixed with the launch seed (splitmix64), so
// two matches started in the same second of two runs with different seeds still differ.
constexpr uint64_t matchSeed(int64_t epochSeconds, uint64_t launchSeed) {
  uint64_t z = uint64_t(epochSeconds) ^ (launchSeed * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace fight::choices
