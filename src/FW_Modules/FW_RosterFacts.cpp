/*
 * Copies the roster lists and the weapon catalogue's size into plain values for the save code;
 * character_data::load must run first, since the copied lists and the default last character are
 * read from what it sets up.
 */
#include "FW_Modules/FW_RosterFacts.h"

#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"

RosterFacts loadRosterFacts(engine::Random& random) {
  character_data::load(random);
  RosterFacts facts;
  for (const auto& id : character_data::characterIDS()) facts.characterIDS.push_back(id);
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) facts.CHARACTER_SELECT_LIST.push_back(id);
  for (const auto& id : character_data::IS_VISIBILITY_CONTROLED_BY_SERVER()) facts.serverControlled.push_back(id);
  facts.currentCharacter = character_data::currentCharacter();
  facts.weaponCount = static_cast<int>(weapon_data::WEAPONS().size());
  return facts;
}
