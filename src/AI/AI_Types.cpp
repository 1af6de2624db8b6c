/*
 * Keeps the per-character stats in one map and hands out access to its rows. The first call to
 * characters() fills the map from the built-in rows; profileFor goes through the same call, so
 * neither needs any set-up. Both give access to the stored rows themselves, so a write by one
 * caller is seen by every later lookup.
 */
#include "AI/AI_Types.h"

#include "engine/core/log.h"
#include "fighter/character_data.h"

namespace AI_Types {
namespace {

const engine::TaggedLog& log() {
  static const engine::TaggedLog l("AI_Types");
  return l;
}

// Values are matched to AiProfile's fields by position alone, so ZORBO's leading 7, 8, 7 are
// ATTACK, JUMP and DUCK. Reordering the fields would still compile and quietly shift the stats.
std::map<std::string, AiProfile> loaded() {
  // NAME, ATTACK, JUMP, DUCK, RUN, COMBO, SPEED, DEFENSE, KICK, PUNCH, GRAPPLE, SPECIAL
  const AiProfile rows[] = {
      {"GENERIC", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
      {"ZORBO", 7, 8, 7, 8, 8, 7, 5, 5, 5, 5, 2},
      {"GIGGLE CLIP CHAMP", 7, 6, 7, 8, 8, 7, 5, 5, 5, 2, 2},
      {"JEX-O", 8, 6, 7, 8, 8, 7, 5, 5, 5, 5, 2},
      {"ZID CREWLINE", 8, 6, 7, 8, 8, 7, 5, 5, 5, 5, 2},
      {"DESMOND RIVERTON", 6, 7, 9, 8, 8, 8, 5, 5, 5, 5, 2},
      {"OLLIE PEMBERTON", 6, 7, 7, 7, 8, 7, 5, 5, 5, 5, 2},
      {"SIENNA MARLOWE", 7, 3, 5, 2, 1, 5, 6, 5, 5, 5, 2},
      {"TEDDY QUILL", 6, 7, 7, 7, 8, 7, 5, 5, 5, 5, 2},
      {"JUDE SKYHOPPER", 8, 7, 7, 7, 8, 8, 5, 5, 5, 5, 2},
      {"ZID HEADLINE", 8, 5, 5, 7, 8, 7, 5, 5, 5, 5, 2},
      {"VOLKARD", 8, 8, 7, 8, 8, 9, 5, 5, 5, 5, 2},
      {"FELIX BARROW", 8, 5, 7, 5, 8, 7, 5, 5, 5, 5, 2},
      {"OTIS KAYE", 8, 8, 7, 8, 8, 9, 5, 5, 5, 5, 2},
      {"LIL BRENNO", 7, 5, 8, 5, 5, 5, 6, 6, 6, 6, 2},
      {"ZELAINI", 7, 5, 8, 5, 5, 5, 6, 6, 6, 6, 2},
      {"TAMSIN", 7, 9, 4, 5, 5, 7, 5, 6, 6, 4, 2},
      {"RICO-V", 8, 2, 8, 7, 5, 4, 8, 8, 8, 4, 2},
      {"MILO FENWICK", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2},
      {"LADY VEXA", 8, 6, 5, 7, 8, 7, 5, 6, 8, 5, 2},
      {"DEMPSEY HAWK", 10, 2, 2, 1, 5, 4, 2, 2, 8, 7, 2},
      {"TONY ZID HEADLINE", 5, 9, 9, 9, 9, 9, 1, 2, 2, 7, 2},
      {"CAL BLOCKTON", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
      {"GRANT HOLLIS", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
      {"REX MORADO", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2},
      {"BRICK TALLOWAY", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2},
      {"BIG ROLO", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
      {"MADDOXA", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
      {"SANTA", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
  };
  std::map<std::string, AiProfile> table;
  // Keying by the row's own NAME keeps the two equal; emplace ignores a repeated NAME, so the
  // first row would win.
  for (const auto& r : rows) table.emplace(r.NAME, r);
  return table;
}

}  // namespace

std::map<std::string, AiProfile>& characters() {
  static std::map<std::string, AiProfile> table = loaded();
  return table;
}

AiProfile* profileFor(std::string_view id) {
  auto& table = characters();
  auto it = table.find(std::string(id));
  // An unknown id does not fall back to the GENERIC row, so callers must handle null.
  if (it == table.end()) {
    log()("no profile for", character_data::printableId(id));
    return nullptr;
  }
  // Map nodes stay put when others are added, so the pointer holds until its row is erased.
  return &it->second;
}

}  // namespace AI_Types
