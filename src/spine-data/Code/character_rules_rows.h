#pragma once
// The move rules' vocabulary and body-part names as plain data, shared by character_rules
// and the stand-in skeleton generator, so every skeleton carries exactly the animations and
// attachments the fighter asks for. No game headers here.
#include <array>
#include <string>
#include <string_view>

namespace character_rules::rows {

// Every state (= animation) a fighter can enter. `owner` is empty for a state every
// skeleton needs, else the one character whose skeleton plays it.
struct StateName {
  std::string_view name;
  std::string_view owner;
};

inline constexpr std::array<StateName, 86> STATES{{
    {"Idle", ""}, {"Run", ""}, {"Walk-Backwards", ""}, {"Walk", ""}, {"Duck", ""}, {"Block", ""},
    {"Block-Duck", ""}, {"Jump-Start", ""}, {"Jump-Start-Flip", ""}, {"Jump-Start-Flip-Backwards", ""},
    {"Jump", ""}, {"Jump-Flip", ""}, {"Jump-Flip-Backwards", ""}, {"Jump-End", ""}, {"Punch-Light", ""},
    {"Punch-Heavy", ""}, {"Punch-High", ""}, {"Punch-Low", ""}, {"Punch-Run", ""}, {"Kick-Light", ""},
    {"Kick-Heavy", ""}, {"Kick-High", ""}, {"Kick-Low", ""}, {"Duck-Punch", ""}, {"Duck-Punch-Heavy", ""},
    {"Duck-Kick", ""}, {"Duck-Kick-Heavy", ""}, {"Punch-Power", ""}, {"Kick-Power", ""},
    {"Duck-Punch-Power", ""}, {"Duck-Kick-Power", ""}, {"Punch-Air", ""}, {"Kick-Air", ""},
    {"Combo-Punch", ""}, {"Combo-Karate", ""}, {"Grapple1", ""}, {"Grapple2", ""}, {"Throw", ""},
    {"Swing", ""}, {"Special-Attack", ""},
    {"Variation-PixelDrops", "CAL BLOCKTON"}, {"Variation-Boulder-Attack", "ZORBO"},
    {"Variation-Mad-Clown", "ZID CREWLINE"}, {"Variation-Maverick", "JEX-O"},
    {"Variation-Smash", "GRANT HOLLIS"}, {"Variation-Somersault", "SIENNA MARLOWE"},
    {"Variation-tackle", "GIGGLE CLIP CHAMP"}, {"Variation-triple-kick-part1", "VOLKARD"},
    {"Variation-Glock17", "MADDOXA"}, {"Variation-Punch-Gun", "BIG ROLO"},
    {"Variation-Air-Swim", "TONY ZID HEADLINE"}, {"Variation-Santa", "SANTA"},
    {"Variation-triple-kick-part2", "VOLKARD"}, {"Variation-Bounce", "SIENNA MARLOWE"},
    {"Damage-L-Face", ""}, {"Damage-H-Face", ""}, {"Damage-L-Gut", ""}, {"Damage-H-Gut", ""},
    {"Damage-L-Gut-Kick", ""}, {"Damage-H-Gut-Kick", ""}, {"Duck-Damage-L-Forwards", ""},
    {"Duck-Damage-H-Forwards", ""}, {"Duck-Damage-L-Backwards", ""}, {"Duck-Damage-H-Backwards", ""},
    {"Damage-Air-Fall", ""}, {"Damage-Combo-1", ""}, {"Damage-Combo-2", ""}, {"Damage-Grapple1", ""},
    {"Damage-Grapple2", ""}, {"Damage-JexO", ""}, {"Damage-Hollis", ""}, {"Damage-Tamsin", ""},
    {"Damage-Volkard-Variation-TripleKick", ""}, {"KO", ""}, {"Damage-Air-Land", ""}, {"Damage-Combo-3", ""},
    {"Damage-H-Forwards", ""}, {"Standup-Back", ""}, {"Standup-Front", ""}, {"Lying-Back", ""},
    {"Lying-Front", ""}, {"Dizzy", ""}, {"Win", ""}, {"Win-Idle", ""}, {"Lose", ""}, {"Lose-Idle", ""},
}};

// Body-part attachments: head, optional second head, body, left hand, right hand, left
// foot, right foot.
struct BodyPartRow {
  std::string_view id;
  std::string_view head, head2, body, lefthand, righthand, leftfoot, rightfoot;
};

// The fighters whose parts do not follow the plain numbering.
inline constexpr std::array<BodyPartRow, 8> GIVEN_BODY_PARTS{{
    {"DESMOND RIVERTON", "chara15_1", "", "chara15_3a_v2", "chara15_7", "chara15_10", "chara15_16", "chara15_13"},
    {"OLLIE PEMBERTON", "chara17_1", "", "chara17_3", "chara17_7", "chara17_10", "chara17_16", "chara17_13"},
    {"SIENNA MARLOWE", "chara18_1a", "", "chara18_3_v2", "chara18_7", "chara18_10", "chara18_16_v2",
     "chara18_13_v2"},
    {"ZORBO", "chara19_1", "", "chara19_3a", "chara19_7", "chara19_10", "chara19_16", "chara19_13"},
    {"TEDDY QUILL", "chara21_1", "", "chara21_3", "chara21_7", "chara21_10", "chara21_16", "chara21_13"},
    {"JEX-O", "chara20_1", "", "chara20_3", "chara20_7", "chara20_10", "chara20_16", "chara20_13"},
    {"VOLKARD", "chara38_1", "chara38_1b", "chara38_3", "chara38_7", "chara38_10", "chara38_16", "chara38_13"},
    {"GRANT HOLLIS", "chara35_1", "", "chara35_3", "chara35_7", "chara35_10", "chara35_16", "chara35_13"},
}};

// Part numbers of the plain numbering, in the order head, body, hands, feet.
inline constexpr std::array<int, 6> PART_NUMBERS{{1, 3, 7, 10, 16, 13}};

// The plain name of a part: "chara" + asset index + "_" + part number, then the skin's
// letter ("a" for the first skin) for the skinned fighter.
inline std::string partName(int assetIndex, int partNumber, int skinPosition = 0) {
  std::string name = "chara" + std::to_string(assetIndex) + "_" + std::to_string(partNumber);
  if (skinPosition > 0) name += char('a' + skinPosition - 1);
  return name;
}

}  // namespace character_rules::rows
