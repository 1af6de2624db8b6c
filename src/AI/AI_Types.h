#pragma once
// The computer opponent's per-character profiles (`AI_Types.characters`): eleven tendencies
// in tenths that flavour how the match AI fights with a character.
//
// One shared table for the process. The match AI raises the row it is handed in place to
// its starting level's floor, and a raised row stays raised for the rest of the run, so a
// later, easier fight against that character keeps the higher stats.
#include <map>
#include <string>
#include <string_view>

namespace AI_Types {

struct AiProfile {
  std::string NAME;  // the character id; equal to the row's key
  int ATTACK = 0;    // crouched close attack, power charge against a dizzy opponent
  int JUMP = 0;      // half of it: a jump while closing in
  int DUCK = 0;      // a duck when close
  int RUN = 0;       // a dash toward a far opponent
  int COMBO = 0;     // caps the combination chance; sets the combination lock-out
  int SPEED = 0;     // carried and raised; no decision reads it
  int DEFENSE = 0;   // a block
  int KICK = 0;      // carried and raised; no decision reads it
  int PUNCH = 0;     // carried and raised; no decision reads it
  int GRAPPLE = 0;   // a throw when very close
  int SPECIAL = 0;   // the character's unique move when far enough
};

// Calls `f` with a reference to each of the eleven stats, in table order.
template <class Profile, class F>
void forEachStat(Profile& p, F&& f) {
  for (auto* stat : {&p.ATTACK, &p.JUMP, &p.DUCK, &p.RUN, &p.COMBO, &p.SPEED, &p.DEFENSE, &p.KICK, &p.PUNCH,
                     &p.GRAPPLE, &p.SPECIAL})
    f(*stat);
}

// The table, keyed by character id; loaded with its 29 rows on first use.
std::map<std::string, AiProfile>& characters();

// The shared row of `id`, or null (logged) for an id without one.
AiProfile* profileFor(std::string_view id);

}  // namespace AI_Types
