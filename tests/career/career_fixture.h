#pragma once
// A hub over the whole roster with a seeded gameplay stream and a fresh default record, for
// the career accessor and the screens that read it.
#include <string>
#include <vector>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_RosterFacts.h"
#include "career/charProgressManager.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"

struct CareerWorld {
  engine::Random random;
  FW_Globals hub;

  explicit CareerWorld(uint64_t seed = 11) : random(seed) {
    engine::Random rosterDraw(1);
    hub.platform.random = &random;
    hub.platform.roster = loadRosterFacts(rosterDraw);
    hub.saveFile = buildDefaultRecord(hub.platform.roster);
  }
  CharacterProgress& career(const std::string& id) { return hub.saveFile.charProgressData.at(id); }
  charProgressManager accessor(const std::string& id) { return charProgressManager(hub, id); }
};

// A sound ladder for `id`: the first eleven others of the roster, then the tag team.
inline std::vector<std::string> someLadder(const std::string& id) {
  std::vector<std::string> ladder;
  for (const auto& o : character_data::characterIDS())
    if (o != id && o != character_data::TEAM_ID && ladder.size() < 11) ladder.push_back(o);
  ladder.emplace_back(character_data::TEAM_ID);
  return ladder;
}
