/*
 * Prints the state of both fighters as text and folds it into one 64-bit hash.
 */
#pragma once
// A digest of two fighters' snapshots and health: equal runs give equal digests.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fighter/player.h"

namespace testsupport {

inline uint64_t snapshotDigest(const fighter::player& a, const fighter::player& b) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  // The order counts: the same two fighters swapped normally give another digest.
  for (const auto* p : {&a, &b}) {
    const auto s = p->get_data_for_AI();
    char buf[256];
    // Numbers are rounded to six or three decimals here, so a smaller difference between two runs
    // does not show.
    std::snprintf(buf, sizeof buf, "%.6f %.6f %.6f %d%d%d%d%d %.3f %d%d%d %d %d %d %.3f|", s.x, s.y, s.HEALTH, s.ATTACK,
                  s.DEFENSE, s.HURT, s.AIR, s.CROUCHED, s.RAGE, s.isLEFT, s.leftWall, s.rightWall, s.direction,
                  s.weaponInHand, s.isTagTransition, s.recoilSpeed);
    mix(buf);
    mix(s.ANIM);
  }
  return h;
}

}  // namespace testsupport
