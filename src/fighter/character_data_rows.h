#pragma once
// The roster's fixed rows as plain constexpr data, shared by character_data and the
// stand-in picture generator so both name the same files. No game headers here.
#include <array>
#include <string>
#include <string_view>

namespace character_data::rows {

// Asset index, ladder label and full-body pose size of every id that has pictures
// (every id but the team's own).
struct AssetRow {
  std::string_view id;
  int index;
  std::string_view shortName;
  int W, H, OFFSET_X;
  int OFFSET_Y;   // 0 when the pose has no vertical offset
  double SCALE;   // 1 when the pose is not scaled
};

inline constexpr std::array<AssetRow, 32> ASSETS{{
    {"VORNEY", 1, "VORNEY", 648, 1097, -200, 0, 1},
    {"TAMSIN", 2, "TAMSIN", 408, 877, -250, 0, 1},
    {"DRIFTY FOX", 3, "DRIFTY.F", 477, 1008, -250, 0, 1},
    {"LADY VEXA", 4, "L.VEXA", 409, 966, -250, 0, 1},
    {"BRUTANO", 5, "BRUTANO", 421, 1096, -250, 0, 1},
    {"COREY WAXLER", 6, "WAXLER", 534, 966, -150, 0, 1},
    {"HELMUT", 7, "HELMUT", 643, 1024, -350, 0, 1},
    {"DEMPSEY HAWK", 8, "D.HAWK", 521, 1038, -250, 0, 1},
    {"RICO V", 9, "RICO V", 352, 1026, -250, 0, 1},
    {"BRICK TALLOWAY", 10, "B.TALLOWAY", 664, 1052, -200, 0, 1},
    {"REX MORADO", 11, "R.MORADO", 656, 1097, -300, 0, 1},
    {"ZELANI", 12, "ZELANI", 709, 968, -200, 0, 1},
    {"MILO FENWICK", 13, "FENWICK", 622, 1013, -150, 0, 1},
    {"NORA KESTREL", 14, "N.KESTREL", 382, 975, -250, 0, 1},
    {"DESMOND RIVERTON", 15, "DES.RVT", 600, 984, -250, 0, 1},
    {"JUDE SKYHOPPER", 16, "JUDE SKY.H", 754, 966, -250, 0, 1},
    {"OLLIE PEMBERTON", 17, "O.PEMBERTON", 487, 1062, -250, 0, 1},
    {"SIENNA MARLOWE", 18, "S.MARLOWE", 402, 1174, -250, 0, 1},
    {"ZORBO", 19, "ZORBO", 478, 1078, -250, 0, 1},
    {"JEX-O", 20, "JEX-O", 480, 1090, -250, 0, 1},
    {"TEDDY QUILL", 21, "TEDDY", 530, 1011, -250, 0, 1},
    {"GIGGLE CLIP CHAMP", 22, "G.C.CHAMP", 507, 776, -220, 0, 1},
    {"ZID CREWLINE", 23, "ZID CREWLINE", 619, 604, -280, -250, 0.85},
    {"GRANT HOLLIS", 35, "G.HOLLIS", 421, 1074, -220, 0, 1},
    {"OTIS KAYE", 36, "OTIS KAYE", 483, 1000, -220, 0, 1},
    {"FELIX BARROW", 37, "F.BARROW", 796, 1058, -180, -50, 1},
    {"VOLKARD", 38, "VOLKARD", 495, 1084, -230, 0, 1},
    {"TONY ZID HEADLINE", 39, "TONY T.H", 457, 1102, -220, 0, 1},
    {"CAL BLOCKTON", 41, "CAL BLOCKTON", 562, 1026, -220, 0, 1},
    {"BIG ROLO", 46, "BIG ROLO", 580, 1026, -280, -50, 1},
    {"MADDOXA", 47, "MADDOXA", 432, 958, -250, 0, 1},
    {"SANTA", 53, "SANTA CLAUS", 836, 1113, -200, 0, 1},
}};

// Drawn size of each selectable fighter's name picture "Images/Menu/textName<index>.png".
struct NameImageRow {
  std::string_view id;
  int W, H;
};

inline constexpr std::array<NameImageRow, 18> NAME_IMAGES{{
    {"SIENNA MARLOWE", 293, 65},   {"DESMOND RIVERTON", 386, 62}, {"ZORBO", 85, 61},
    {"OLLIE PEMBERTON", 288, 66},  {"JEX-O", 99, 64},             {"TEDDY QUILL", 202, 62},
    {"VOLKARD", 186, 61},          {"GRANT HOLLIS", 234, 66},     {"OTIS KAYE", 155, 65},
    {"GIGGLE CLIP CHAMP", 378, 65}, {"FELIX BARROW", 275, 62},    {"TONY ZID HEADLINE", 247, 62},
    {"CAL BLOCKTON", 198, 62},     {"JUDE SKYHOPPER", 353, 62},   {"ZID CREWLINE", 230, 62},
    {"BIG ROLO", 210, 62},         {"MADDOXA", 140, 62},          {"SANTA", 230, 62},
}};

// The team's shared name picture.
inline constexpr std::string_view TEAM_NAME_IMAGE = "Images/Menu/text_ZidAVeziziz.png";
inline constexpr int TEAM_NAME_W = 263, TEAM_NAME_H = 62;

// Ids whose small avatar is a file of its own rather than an atlas frame.
inline constexpr std::array<std::string_view, 4> FILE_AVATAR_IDS{{"JEX-O", "BIG ROLO", "MADDOXA", "SANTA"}};
// Asset indexes whose big avatar stays the atlas frame (the team's members).
inline constexpr std::array<int, 3> ATLAS_BIG_AVATAR_INDEXES{{2, 10, 11}};

}  // namespace character_data::rows

namespace character_data::rows {

// The ids that can be built as fighters: the selectable ones and the team's members.
inline constexpr std::array<std::string_view, 21> FIGHTER_IDS{{
    "GRANT HOLLIS", "SIENNA MARLOWE", "DESMOND RIVERTON", "ZORBO", "OLLIE PEMBERTON", "TEDDY QUILL", "JEX-O",
    "VOLKARD", "OTIS KAYE", "GIGGLE CLIP CHAMP", "FELIX BARROW", "TONY ZID HEADLINE", "CAL BLOCKTON",
    "JUDE SKYHOPPER", "ZID CREWLINE", "BIG ROLO", "MADDOXA", "SANTA", "BRICK TALLOWAY", "TAMSIN", "REX MORADO"}};

// The one fighter whose skeleton carries several looks, and its skins in cycling order.
inline constexpr std::string_view SKINNED_ID = "ZID CREWLINE";
inline constexpr std::array<std::string_view, 7> SKINS{
    {"Drovik", "ZORBO", "Tallspin", "Qenzo", "Brannagh", "Pellmond456", "Fulvex"}};

// Skeleton slot of every party hat, and of the props held during some special moves.
inline constexpr std::string_view PARTY_HAT_SLOT = "party_hat";
inline constexpr std::string_view PROP_SLOT = "prop";

struct PropRow {
  std::string_view id;
  std::string_view attachment;
  bool onlyInSimpleAnimation;
};
inline constexpr std::array<PropRow, 3> SPECIAL_MOVE_PROPS{{
    {"TEDDY QUILL", "chara21_quill", false},
    {"FELIX BARROW", "chara37_pan", false},
    {"BIG ROLO", "chara46_moneygun", true},
}};

// VOLKARD's own hat: its slot and attachment share one name.
inline constexpr std::string_view VOLKARD_HAT = "chara38_18";

// Party hat attachment of a fighter; `skinPosition` (1..7) only for the skinned fighter.
inline std::string partyHatName(int assetIndex, int skinPosition = 0) {
  std::string name = "chara" + std::to_string(assetIndex) + "_partyhat";
  if (skinPosition > 0) name += char('a' + skinPosition - 1);
  return name;
}

}  // namespace character_data::rows
