/*
 * Holds the roster's tables to their exact values and checks the functions that read them. Most
 * tests keep the expected rows in a local table, compare its size with the real one so that no
 * extra id slips in, and then look up each id. From an id the roster derives its picture paths,
 * avatar, name picture, sound and unique move, with a team id that stands for three members and is
 * treated apart. The last test gives it ids from outside and checks that they are refused and
 * logged.
 */
#include "support/log_capture.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_SaveGame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"

namespace cd = character_data;
using cd::Picture;
constexpr auto& A = FW_Constants::ATTACKS;

namespace {

using testsupport::LogCapture;

// The order matters: the first 18 are the selection list in its own order, the first ten of them
// are the candidates for the current character, and the last three are the members of the team.
const std::vector<std::string> kFighters = {
    "GRANT HOLLIS", "SIENNA MARLOWE", "DESMOND RIVERTON", "ZORBO", "OLLIE PEMBERTON", "TEDDY QUILL",
    "JEX-O", "VOLKARD", "OTIS KAYE", "GIGGLE CLIP CHAMP", "FELIX BARROW", "TONY ZID HEADLINE",
    "CAL BLOCKTON", "JUDE SKYHOPPER", "ZID CREWLINE", "BIG ROLO", "MADDOXA", "SANTA",
    "BRICK TALLOWAY", "TAMSIN", "REX MORADO"};

// Counts characters and not bytes: the bytes that continue a UTF-8 character have the form
// 10xxxxxx and are left out. An "é" is the bytes C3 A9 and counts as one.
size_t utf8Length(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TEST(Roster, ListsHoldTheirIdsInBindingOrder) {
  // This list holds the team's id but none of its members, and its order differs from the
  // selection list's, so neither can stand in for the other.
  EXPECT_EQ(cd::characterIDS(),
            (std::vector<std::string>{"SIENNA MARLOWE", "ZORBO", "OLLIE PEMBERTON", "DESMOND RIVERTON", "TEDDY QUILL",
                                      "JEX-O", "VOLKARD", "GRANT HOLLIS", "OTIS KAYE", "GIGGLE CLIP CHAMP",
                                      "FELIX BARROW", "TONY ZID HEADLINE", "CAL BLOCKTON", "JUDE SKYHOPPER",
                                      "ZID CREWLINE", "ZOV I DIVEVID", "BIG ROLO", "MADDOXA", "SANTA"}));
  EXPECT_EQ(cd::CHARACTER_SELECT_LIST(), std::vector<std::string>(kFighters.begin(), kFighters.begin() + 18));
  ASSERT_EQ(cd::characterCombine().size(), 1u);
  EXPECT_EQ(cd::characterCombine().at("ZOV I DIVEVID"),
            (std::vector<std::string>{"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}));
  // These three are also in the selection list; being hidden is decided separately from being
  // selectable.
  EXPECT_EQ(cd::IS_VISIBILITY_CONTROLED_BY_SERVER(), (std::vector<std::string>{"BIG ROLO", "MADDOXA", "SANTA"}));
}

TEST(Roster, AssetIndexLabelAndPoseOfEveryPicturedId) {
  struct Row {
    const char* id;
    int index;
    const char* label;
    int W, H, OX, OY;
    double scale;
  };
  const Row rows[] = {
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
  };
  // Equal sizes, together with the lookup of each row, show that the three tables hold the same
  // ids and nothing else.
  EXPECT_EQ(cd::CHARACTER_ASSETS_INDEX().size(), std::size(rows));
  EXPECT_EQ(cd::SHORT_NAME().size(), std::size(rows));
  EXPECT_EQ(cd::charEndingImageSize().size(), std::size(rows));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(cd::CHARACTER_ASSETS_INDEX().at(r.id), r.index);
    EXPECT_EQ(cd::SHORT_NAME().at(r.id), r.label);
    const auto& e = cd::charEndingImageSize().at(r.id);
    EXPECT_EQ(e.W, r.W);
    EXPECT_EQ(e.H, r.H);
    EXPECT_EQ(e.OFFSET_X, r.OX);
    EXPECT_EQ(e.OFFSET_Y, r.OY);
    EXPECT_DOUBLE_EQ(e.SCALE, r.scale);
    // The three paths are built from the index, so a changed index moves all of a character's
    // pictures at once. For ZORBO with 19 the pose is "Images/Char_Ending/big_19.png".
    EXPECT_EQ(cd::posePath(r.id), "Images/Char_Ending/big_" + std::to_string(r.index) + ".png");
    EXPECT_EQ(cd::bioPhotoPath(r.id), "Images/Char_Bio/photo_char" + std::to_string(r.index) + ".jpg");
    EXPECT_EQ(cd::sharePicturePath(r.id), "Images/Share/" + std::to_string(r.index) + ".jpg");
  }
  // The team has no index and so none of these pictures; its avatar comes from a member.
  EXPECT_FALSE(cd::CHARACTER_ASSETS_INDEX().count("ZOV I DIVEVID"));
}

TEST(Roster, PosePlacementInAlertsAndResults) {
  struct Row {
    const char* id;
    int X, Y, W, H, resultsY;
  };
  const Row rows[] = {
      {"SIENNA MARLOWE", 90, 35, 126, 364, 100},  {"DESMOND RIVERTON", 68, 49, 204, 334, 100},
      {"ZORBO", 85, 31, 158, 369, 100},           {"OLLIE PEMBERTON", 91, 28, 171, 372, 100},
      {"JEX-O", 85, 29, 134, 304, 100},           {"TEDDY QUILL", 73, 31, 180, 350, 100},
      {"VOLKARD", 90, 39, 149, 347, 100},         {"GRANT HOLLIS", 91, 19, 151, 386, 100},
      {"OTIS KAYE", 80, 31, 171, 355, 100},       {"GIGGLE CLIP CHAMP", 60, 46, 213, 326, 70},
      {"FELIX BARROW", 44, 30, 257, 342, 100},    {"TONY ZID HEADLINE", 92, 25, 156, 375, 100},
      {"CAL BLOCKTON", 71, 34, 200, 365, 100},    {"JUDE SKYHOPPER", 36, 52, 254, 328, 100},
      {"ZID CREWLINE", 7, 38, 297, 290, 0},       {"BIG ROLO", 85, 40, 192, 340, 100},
      {"MADDOXA", 85, 40, 158, 350, 100},         {"SANTA", 50, 40, 240, 320, 100},
  };
  // Both tables hold the 18 selectable fighters. The members of the team are in neither.
  EXPECT_EQ(cd::AVATAR_MODAL().size(), std::size(rows));
  EXPECT_EQ(cd::AVATAR_GAMEOVER_POSITION().size(), std::size(rows));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const auto& m = cd::AVATAR_MODAL().at(r.id);
    // The four values are compared as one tuple.
    EXPECT_EQ(std::tie(m.X, m.Y, m.W, m.H), std::tie(r.X, r.Y, r.W, r.H));
    // The x on the results screen is 0 for each of them, so the rows have no column for it. The y
    // is 100 except for the two figures with 70 and 0.
    EXPECT_EQ(cd::AVATAR_GAMEOVER_POSITION().at(r.id).X, 0);
    EXPECT_EQ(cd::AVATAR_GAMEOVER_POSITION().at(r.id).Y, r.resultsY);
  }
}

TEST(Roster, NamePictures) {
  struct Row {
    const char* id;
    const char* path;
    int W, H;
  };
  // The number in a fighter's file name is the asset index, as 18 for SIENNA MARLOWE. The team's
  // picture has a name of its own.
  const Row rows[] = {
      {"SIENNA MARLOWE", "Images/Menu/textName18.png", 293, 65},
      {"DESMOND RIVERTON", "Images/Menu/textName15.png", 386, 62},
      {"ZORBO", "Images/Menu/textName19.png", 85, 61},
      {"OLLIE PEMBERTON", "Images/Menu/textName17.png", 288, 66},
      {"JEX-O", "Images/Menu/textName20.png", 99, 64},
      {"TEDDY QUILL", "Images/Menu/textName21.png", 202, 62},
      {"VOLKARD", "Images/Menu/textName38.png", 186, 61},
      {"GRANT HOLLIS", "Images/Menu/textName35.png", 234, 66},
      {"OTIS KAYE", "Images/Menu/textName36.png", 155, 65},
      {"GIGGLE CLIP CHAMP", "Images/Menu/textName22.png", 378, 65},
      {"FELIX BARROW", "Images/Menu/textName37.png", 275, 62},
      {"TONY ZID HEADLINE", "Images/Menu/textName39.png", 247, 62},
      {"CAL BLOCKTON", "Images/Menu/textName41.png", 198, 62},
      {"JUDE SKYHOPPER", "Images/Menu/textName16.png", 353, 62},
      {"ZID CREWLINE", "Images/Menu/textName23.png", 230, 62},
      {"BIG ROLO", "Images/Menu/textName46.png", 210, 62},
      {"MADDOXA", "Images/Menu/textName47.png", 140, 62},
      {"SANTA", "Images/Menu/textName53.png", 230, 62},
      // The team and each of its members share the team's picture.
      {"ZOV I DIVEVID", "Images/Menu/text_ZidAVeziziz.png", 263, 62},
      {"TAMSIN", "Images/Menu/text_ZidAVeziziz.png", 263, 62},
      {"BRICK TALLOWAY", "Images/Menu/text_ZidAVeziziz.png", 263, 62},
      {"REX MORADO", "Images/Menu/text_ZidAVeziziz.png", 263, 62},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    // The whole Picture is compared, so the sheet and the frame must be empty for a picture that
    // is a file.
    EXPECT_EQ(cd::GetCharName(r.id), (Picture{Picture::Source::File, r.path, "", "", r.W, r.H}));
  }
}

TEST(Roster, AvatarsBySizeAndSheet) {
  // The faces are spread over two sheets: up to 14 on the first, from 15 on the second. NORA
  // KESTREL with 14 and DESMOND RIVERTON with 15 stand on either side of that border. An atlas
  // picture carries no size, so both are 0.
  const auto atlas = [](int i) {
    const bool second = i > 14;
    return Picture{Picture::Source::AtlasFrame,
                   second ? "Images/Game/gameplay_data2.png" : "Images/Game/gameplay_data.png",
                   second ? "image_sheets.gameplay_data2" : "image_sheets.gameplay_data", "UI_AvatarChara" + std::to_string(i), 0, 0};
  };
  // These pictures are square, 126 for the normal size and 148 for the big one.
  const auto file = [](std::string path, int size) { return Picture{Picture::Source::File, path, "", "", size, size}; };
  struct Case {
    const char* id;
    const char* size;
    Picture expected;
  };
  // A few fighters, such as JEX-O and SANTA, have a file at the normal size too where the others
  // use the atlas. A size other than "big" is treated as the normal one, as "small" shows.
  const Case cases[] = {
      {"JEX-O", "", file("Images/Game/UI_AvatarChara20.png", 126)},
      {"JEX-O", "big", file("Images/Menu/new_UI_AvatarChara20.png", 148)},
      {"BIG ROLO", "", file("Images/Game/UI_AvatarChara46.png", 126)},
      {"MADDOXA", "small", file("Images/Game/UI_AvatarChara47.png", 126)},
      {"SANTA", "", file("Images/Game/UI_AvatarChara53.png", 126)},
      {"ZORBO", "", atlas(19)},
      {"ZORBO", "big", file("Images/Menu/new_UI_AvatarChara19.png", 148)},
      {"NORA KESTREL", "", atlas(14)},
      {"DESMOND RIVERTON", "", atlas(15)},
      {"VORNEY", "big", file("Images/Menu/new_UI_AvatarChara1.png", 148)},
      // The members keep their atlas faces at the big size.
      {"TAMSIN", "big", atlas(2)},
      {"BRICK TALLOWAY", "big", atlas(10)},
      {"REX MORADO", "", atlas(11)},
  };
  // The random source is needed for the call, but none of these ids is the team, so the result is
  // the same whatever it draws.
  engine::Random random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + "/" + c.size);
    EXPECT_EQ(cd::GetAvatar(c.id, c.size, random), c.expected);
  }
}

TEST(Roster, TeamAvatarShowsEveryMemberAtRandom) {
  // One seed makes the draws the same in each run. With three members and 200 draws, leaving one
  // out is practically impossible if the draw is even.
  engine::Random random(3);
  for (const char* size : {"", "big"}) {
    std::set<std::string> frames;
    for (int i = 0; i < 200; ++i) {
      auto p = cd::GetAvatar("ZOV I DIVEVID", size, random);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->source, Picture::Source::AtlasFrame);
      EXPECT_EQ(p->sheet, "image_sheets.gameplay_data");
      frames.insert(p->frame);
    }
    // Comparing sets checks both sides: every member appears, and nobody else does. The big size
    // gives the same atlas faces, as the members have no big file.
    EXPECT_EQ(frames, (std::set<std::string>{"UI_AvatarChara10", "UI_AvatarChara11", "UI_AvatarChara2"}));
  }
}

TEST(Roster, CurrentCharacterIsOneOfTheFirstTenSelectable) {
  const std::vector<std::string> firstTen(kFighters.begin(), kFighters.begin() + 10);
  std::set<std::string> seen;
  // Each load picks the current character anew from its random source and replaces the one before.
  // The 300 seeds are there to reach all ten candidates and not just to stay among them.
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    engine::Random random(seed);
    cd::load(random);
    const auto& id = cd::currentCharacter();
    EXPECT_NE(std::find(firstTen.begin(), firstTen.end(), id), firstTen.end()) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(Roster, IsCombineChar) {
  struct Case {
    const char* id;
    bool member;
    const char* team;
  };
  // For an id that is no member, the team name is the id itself, even for the team and for an
  // unknown id. A caller can therefore use nameCombine without asking isCombineChar first.
  for (const Case& c : {Case{"ZOV I DIVEVID", false, "ZOV I DIVEVID"}, Case{"REX MORADO", true, "ZOV I DIVEVID"},
                        Case{"TAMSIN", true, "ZOV I DIVEVID"}, Case{"BRICK TALLOWAY", true, "ZOV I DIVEVID"},
                        Case{"ZORBO", false, "ZORBO"}, Case{"NOBODY", false, "NOBODY"}}) {
    auto info = cd::IsCombineChar(c.id);
    EXPECT_EQ(info.isCombineChar, c.member) << c.id;
    EXPECT_EQ(info.nameCombine, c.team) << c.id;
  }
}

TEST(Roster, HighestBeltCountsOnlySelectableFighters) {
  // None of these three can be selected, so although their belts are the highest, the first result
  // is 0.
  std::map<std::string, int> belts = {{"ZOV I DIVEVID", 9}, {"OLD FIGHTER", 7}, {"TAMSIN", 8}};
  // An empty result means that the fighter has no belt, which is different from a stored 0. Both
  // branches need one type, hence the written-out optional.
  auto reader = [&](const std::string& id) -> std::optional<int> {
    auto it = belts.find(id);
    return it == belts.end() ? std::nullopt : std::optional<int>(it->second);
  };
  EXPECT_EQ(cd::GetHighestBelt(reader), 0);
  belts["SANTA"] = 2;
  belts["ZORBO"] = 3;
  belts["GRANT HOLLIS"] = 1;
  EXPECT_EQ(cd::GetHighestBelt(reader), 3);
  // An empty reader gives 0 and is not called.
  EXPECT_EQ(cd::GetHighestBelt(nullptr), 0);

  // Read from the saved record's career records.
  SavedRecord record;
  EXPECT_EQ(cd::GetHighestBelt(record), 0);
  // In the record the belt is the endingTotal. The team's 5 is passed over, so the 4 of MADDOXA is
  // the highest.
  record.charProgressData["ZOV I DIVEVID"].endingTotal = 5;
  record.charProgressData["MADDOXA"].endingTotal = 4;
  record.charProgressData["OTIS KAYE"].endingTotal = 2;
  EXPECT_EQ(cd::GetHighestBelt(record), 4);
}

TEST(Roster, SpecialMoveSounds) {
  const std::map<std::string, std::string> expected = {
      {"GIGGLE CLIP CHAMP", "audio/special_move/Special_giggle.mp3"},
      {"FELIX BARROW", "audio/special_move/Special_Felix.mp3"},
      {"SIENNA MARLOWE", "audio/special_move/Special_sienna.mp3"},
      {"ZORBO", "audio/special_move/Special_ZORBO.mp3"},
      {"OLLIE PEMBERTON", "audio/special_move/Special_OlliePemberton.mp3"},
      {"DESMOND RIVERTON", "audio/special_move/Special_Desmond.mp3"},
      {"TEDDY QUILL", "audio/special_move/Special_teddy.mp3"},
      {"JEX-O", "audio/special_move/Special_JexO.mp3"},
      {"VOLKARD", "audio/special_move/Special_Volkard.mp3"},
      {"GRANT HOLLIS", "audio/special_move/Special_GrantHollis.mp3"},
      {"OTIS KAYE", "audio/special_move/Special_OtisKaye.mp3"},
      {"TONY ZID HEADLINE", "audio/special_move/Special_TonyZid Headline.mp3"},
      {"CAL BLOCKTON", "audio/special_move/Special_calblockton.mp3"},
      {"JUDE SKYHOPPER", "audio/special_move/Special_Jude.mp3"},
      {"ZID CREWLINE", "audio/special_move/Special_Crewline.mp3"},
      {"TAMSIN", "audio/special_move/Special_Tamsin.mp3"},
      {"REX MORADO", "audio/special_move/Special_RM.mp3"},
      {"BIG ROLO", "audio/special_move/Special_Rolo.mp3"},
      {"MADDOXA", "audio/special_move/Special_Maddoxa.mp3"},
      {"SANTA", "audio/sound_effects/Gift_Box.mp3"},
  };
  for (const auto& id : kFighters) {
    auto it = expected.find(id);
    // BRICK TALLOWAY is the one fighter without a row, and for him no sound is expected. Asking
    // for every fighter and not for every row is what brings him in.
    EXPECT_EQ(cd::GetSpecialMoveSound(id), it == expected.end() ? std::nullopt : std::optional(it->second)) << id;
  }
  // The team has no sound of its own either; the sound belongs to the member who does the move.
  for (const char* id : {"ZOV I DIVEVID", "VORNEY", "", "UNKNOWN"}) EXPECT_FALSE(cd::GetSpecialMoveSound(id)) << id;
}

// The sounds are the audio service's keys, so a renamed file there cannot leave the roster behind.
TEST(Roster, SpecialMoveSoundsAreTheAudioServiceKeys) {
  const std::map<std::string, const char*> keys = {
      {"GIGGLE CLIP CHAMP", FW_Audio::LOAD_Special_Giggle},
      {"FELIX BARROW", FW_Audio::LOAD_Special_felix},
      {"SIENNA MARLOWE", FW_Audio::LOAD_Special_Sienna},
      {"ZORBO", FW_Audio::LOAD_Special_zorbo},
      {"OLLIE PEMBERTON", FW_Audio::LOAD_Special_olliepemberton},
      {"DESMOND RIVERTON", FW_Audio::LOAD_Special_Dez},
      {"TEDDY QUILL", FW_Audio::LOAD_Special_Teddy},
      {"JEX-O", FW_Audio::LOAD_Special_Jexo},
      {"VOLKARD", FW_Audio::LOAD_Special_volkard},
      {"GRANT HOLLIS", FW_Audio::LOAD_Special_granthollis},
      {"OTIS KAYE", FW_Audio::LOAD_Special_OtisKaye},
      {"TONY ZID HEADLINE", FW_Audio::LOAD_Special_Tony},
      {"CAL BLOCKTON", FW_Audio::LOAD_Special_calblockton},
      {"JUDE SKYHOPPER", FW_Audio::LOAD_Special_jude},
      {"ZID CREWLINE", FW_Audio::LOAD_Special_Crewline},
      {"TAMSIN", FW_Audio::LOAD_Special_tamsin},
      {"REX MORADO", FW_Audio::LOAD_Special_RM},
      {"BIG ROLO", FW_Audio::LOAD_Special_Rolo},
      {"MADDOXA", FW_Audio::LOAD_Special_Maddoxa},
      {"SANTA", FW_Audio::LOAD_GIFT_BOX},
  };
  // The pointer from the audio service is made a string first, so the text is compared.
  for (const auto& [id, key] : keys) EXPECT_EQ(cd::GetSpecialMoveSound(id), std::optional<std::string>(key)) << id;
  EXPECT_FALSE(cd::GetSpecialMoveSound("BRICK TALLOWAY"));
}

TEST(Roster, ServerHiddenCharacters) {
  for (const auto& id : kFighters)
    EXPECT_EQ(cd::IsCharacterNeedToHide(id), id == "BIG ROLO" || id == "MADDOXA" || id == "SANTA") << id;
  EXPECT_FALSE(cd::IsCharacterNeedToHide("ZOV I DIVEVID"));
  // The match is by exact letters, so another spelling of the same name is not hidden.
  EXPECT_FALSE(cd::IsCharacterNeedToHide("big rolo"));
}

TEST(Roster, UniqueMoveRows) {
  // A step is either a direction with no attack or an attack with an empty direction. The two
  // diagonals are directions of their own, so a rolling input passes through them: backward,
  // backward-down, down, forward-down, forward.
  const cd::StepInput F{"FORWARD", {}}, B{"BACKWARD", {}}, D{"DUCK", {}}, DF{"DUCK_FORWARD", {}},
      DB{"DUCK_BACKWARD", {}}, P{"", A.PUNCH}, K{"", A.KICK};
  using Steps = std::vector<cd::StepInput>;
  using Images = std::vector<cd::MoveImage>;
  // The pictures show a motion as a whole, so there are fewer of them than steps: the six steps of
  // "Boulder Attack" are one arrow and one button.
  const Images bdfPunch = {{"Backward-Down-Forward", ""}, {"", "Punch"}};
  const Images fdKick = {{"Center-Forward-Down", ""}, {"Down-Forward", ""}, {"", "Kick"}};
  const Images dbfPunchKick = {{"Center-Down-Backward", ""}, {"Forward", ""}, {"", "Punch"}, {"", "Kick"}};
  struct Row {
    const char* id;
    const char* key;
    Steps step;
    const char* name;
    Images images;
    // The farthest distance at which the move is meant to be used, counted from 0, and the value
    // for AI_COOLDOWN.
    int max, cooldown;
  };
  const std::vector<Row> rows = {
      {"CAL BLOCKTON", "Variation-PixelDrops", {F, DF, D, DF, F, P}, "Pixel Drops",
       {{"Center-Forward-Down", ""}, {"Down-Forward", ""}, {"", "Punch"}}, 400, 25},
      {"ZORBO", "Variation-Boulder-Attack", {B, DB, D, DF, F, P}, "Boulder Attack", bdfPunch, 1000, 20},
      {"ZID CREWLINE", "Variation-Mad-Clown", {B, DB, D, DF, F, P}, "Mad Clown", bdfPunch, 700, 20},
      {"JEX-O", "Variation-Maverick", {D, DB, B, F, P, K}, "Maverick", dbfPunchKick, 99999, 10},
      {"GRANT HOLLIS", "Variation-Smash", {B, DB, D, DF, F, P}, "Smash", bdfPunch, 580, 20},
      {"SIENNA MARLOWE", "Variation-Somersault", {F, DF, D, DF, F, K}, "Somersault", fdKick, 560, 20},
      {"GIGGLE CLIP CHAMP", "Variation-tackle", {B, DB, D, DF, F, K}, "Tackle",
       {{"Backward-Down-Forward", ""}, {"", "Kick"}}, 700, 20},
      {"VOLKARD", "Variation-triple-kick-part1", {F, DF, D, DF, F, K}, "Triple Kick", fdKick, 180, 20},
      {"MADDOXA", "Variation-Glock17", {D, DB, B, F, P, K}, "Glock 17", dbfPunchKick, 99999, 10},
      {"BIG ROLO", "Variation-Punch-Gun", {B, DB, D, DF, F, P}, "Punch Gun", bdfPunch, 99999, 10},
      {"TONY ZID HEADLINE", "Variation-Air-Swim", {B, DB, D, DF, F, P}, "Air Swim", bdfPunch, 1000, 20},
      {"SANTA", "Variation-Santa", {B, DB, D, DF, F, P}, "Reindeer Stampede", bdfPunch, 99999, 10},
  };
  // Gathers the fighters of the rows, so that the loop further down can check that the rest have
  // no move.
  std::set<std::string> withMoves;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    withMoves.insert(r.id);
    const auto moves = cd::getUniqueMovesForChar(r.id);
    // With exactly one move for each fighter, the lookup by key below covers all there is.
    ASSERT_EQ(moves.size(), 1u);
    const auto& m = moves.at(r.key);
    EXPECT_EQ(m.STEP, r.step);
    EXPECT_EQ(m.ACTION, A.UNIQUE1);
    EXPECT_EQ(m.NAME, r.name);
    EXPECT_EQ(m.MOVE_IMAGES, r.images);
    EXPECT_EQ(m.DISTANCE, (cd::DistanceRange{0, r.max}));
    EXPECT_EQ(m.AI_COOLDOWN, r.cooldown);
    // The count of 5 belongs to the "Pixel Drops" alone; for the other moves it must be absent and
    // not 0.
    EXPECT_EQ(m.TOTAL, std::string(r.id) == "CAL BLOCKTON" ? std::optional(5) : std::nullopt);
    // The way back, from the action to the key. The key is also the name of the state to play, so
    // the two tables must agree on it.
    EXPECT_EQ(cd::GetUniqueMove(r.id, A.UNIQUE1), r.key);
  }

  // The combinations that everybody can do are kept under an id of their own and not copied to
  // each fighter.
  const auto shared = cd::CHARACTER_UNIQUE_MOVE().at(std::string(cd::ALL_CHAR));
  ASSERT_EQ(shared.size(), 2u);
  const auto& punch = shared.at("PUNCH_COMBO");
  EXPECT_EQ(punch.STEP, (Steps{D, DF, F, P}));
  EXPECT_EQ(punch.ACTION, A.PUNCH_COMBO);
  EXPECT_EQ(punch.NAME, "Punch Combo");
  EXPECT_EQ(punch.MOVE_IMAGES, (Images{{"Center-Down-Forward", ""}, {"", "Punch"}}));
  const auto& karate = shared.at("KARATE_COMBO");
  EXPECT_EQ(karate.STEP, (Steps{D, DF, F, K}));
  EXPECT_EQ(karate.ACTION, A.KARATE_COMBO);
  EXPECT_EQ(karate.NAME, "Karate Combo");
  EXPECT_EQ(karate.MOVE_IMAGES, (Images{{"Center-Down-Forward", ""}, {"", "Kick"}}));
  for (const auto* m : {&punch, &karate}) {
    // The shared moves leave the distance and the cooldown unset, so a reader must check for them
    // before use.
    EXPECT_FALSE(m->DISTANCE);
    EXPECT_FALSE(m->AI_COOLDOWN);
  }

  // Everyone else has no own move, and no one owns the shared combinations.
  for (const auto& id : kFighters) {
    SCOPED_TRACE(id);
    if (!withMoves.count(id)) {
      EXPECT_TRUE(cd::getUniqueMovesForChar(id).empty());
      EXPECT_FALSE(cd::GetUniqueMove(id, A.UNIQUE1));
    }
    // GetUniqueMove answers for a fighter's own moves. The shared ones give nothing for a fighter,
    // nor for the shared id itself, and a plain punch is no unique move.
    EXPECT_FALSE(cd::GetUniqueMove(id, A.PUNCH_COMBO));
    EXPECT_FALSE(cd::GetUniqueMove(id, A.KARATE_COMBO));
    EXPECT_FALSE(cd::GetUniqueMove(id, A.PUNCH));
  }
  EXPECT_FALSE(cd::GetUniqueMove(cd::ALL_CHAR, A.PUNCH_COMBO));
  EXPECT_TRUE(cd::getUniqueMovesForChar("ZOV I DIVEVID").empty());
}

TEST(Roster, BiographiesGivenAndWritten) {
  // Ids in neither set may have a text or not; if they have one, it must keep to the same length
  // as the others.
  const std::set<std::string> written = {"SIENNA MARLOWE", "DESMOND RIVERTON", "ZORBO", "OLLIE PEMBERTON",
                                         "TEDDY QUILL", "JEX-O", "NORA KESTREL", "DEMPSEY HAWK"};
  const std::set<std::string> empty = {"VORNEY", "BRICK TALLOWAY", "REX MORADO", "ZELANI", "MILO FENWICK",
                                       "TAMSIN", "DRIFTY FOX", "LADY VEXA", "BRUTANO", "COREY WAXLER",
                                       "HELMUT", "RICO V"};
  EXPECT_FALSE(cd::CHAR_BIO().count("ZOV I DIVEVID"));
  for (const auto& [id, index] : cd::CHARACTER_ASSETS_INDEX()) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(cd::CHAR_BIO().count(id));
    const std::string& bio = cd::CHAR_BIO().at(id);
    // These have an entry with an empty text, so a reader finds the id and has to expect nothing
    // in it.
    if (empty.count(id)) {
      EXPECT_EQ(bio, "");
      continue;
    }
    if (written.count(id)) {
      EXPECT_FALSE(bio.empty());
    }
    if (bio.empty()) continue;
    // The limits are in characters and not bytes, so accents and typographic marks do not make a
    // text look longer. The text is one paragraph without a line break.
    EXPECT_GE(utf8Length(bio), 130u);
    EXPECT_LE(utf8Length(bio), 250u);
    EXPECT_EQ(bio.find('\n'), std::string::npos);
  }
}

TEST(Roster, TablesLeftOpenHoldTheirStatedForms) {
  // Special-move names tag objects and hits, so they must tell moves apart.
  std::set<std::string> names;
  for (const auto& id : kFighters) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(cd::SPECIAL_MOVE_NAME().count(id));
    const auto& name = cd::SPECIAL_MOVE_NAME().at(id);
    EXPECT_FALSE(name.empty());
    // The second part of the insert result is false when the name is already there, which reports
    // the later of two equal names.
    EXPECT_TRUE(names.insert(name).second) << name;
    // These keys are used as item names in the fight as well. A special move of the same name
    // could not be told from the variation's item.
    for (const char* key : {"Variation-PixelDrops", "Variation-Punch-Gun", "Variation-Santa"}) EXPECT_NE(name, key);
    ASSERT_TRUE(cd::SPECIAL_MOVE_MAXIMUM_DISTANCE().count(id));
    // A distance of 0 is allowed and means that the move fires where the fighter stands.
    EXPECT_GE(cd::SPECIAL_MOVE_MAXIMUM_DISTANCE().at(id), 0);
  }
  for (const auto& [id, list] : cd::SPECIAL_MOVE_ATTACHMENT()) {
    EXPECT_TRUE(cd::isFighterId(id)) << id;
    EXPECT_FALSE(list.empty()) << id;
    // An attachment is found by its slot and its weapon name together, so neither may be empty.
    for (const auto& a : list) EXPECT_FALSE(a.WEAPON_NAME.empty() || a.SLOT_NAME.empty()) << id;
  }
  for (const auto& id : cd::CHARACTER_SELECT_LIST()) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(cd::SOCIAL_HANDLES().count(id));
    // Followers are required where there is a text to show them beside. The list may still be
    // empty, but if it has rows there must be at least five.
    if (!cd::CHAR_BIO().at(id).empty()) {
      ASSERT_TRUE(cd::CHAR_FOLLOWER().count(id));
      const auto& followers = cd::CHAR_FOLLOWER().at(id);
      EXPECT_TRUE(followers.empty() || followers.size() >= 5);
      for (const auto& f : followers) {
        EXPECT_TRUE(std::set<std::string>({"TW", "IG", "FB", "VN", "YT", "TOTAL"}).count(f.TYPE)) << f.TYPE;
        EXPECT_GE(f.TOTAL, 0);
      }
    }
  }
  // The skin change puts the hat on without checking: every skin needs its record.
  const auto& zid = cd::CHAR_PARTY_HAT_ATTACHMENT().at("ZID CREWLINE");
  // Each of the seven skins is looked up by its exact name, so a renamed skin needs its hat record
  // renamed with it.
  for (const auto& skin : cd::CHAR_SKIN().at("ZID CREWLINE")) {
    ASSERT_TRUE(zid.perSkin.count(skin)) << skin;
    EXPECT_FALSE(zid.perSkin.at(skin).fileName.empty());
  }
  for (const auto& [id, hat] : cd::CHAR_PARTY_HAT_ATTACHMENT()) {
    EXPECT_TRUE(cd::isFighterId(id)) << id;
    // A fighter with skins keeps his hats by skin, one without skins has a single hat. Each must
    // fill the form that will be read for him.
    EXPECT_TRUE(cd::CHAR_SKIN().count(id) ? !hat.perSkin.empty() : !hat.hat.fileName.empty()) << id;
  }
  EXPECT_EQ(cd::CHAR_SKIN().size(), 1u);
  EXPECT_EQ(cd::CHAR_SKIN().at("ZID CREWLINE"),
            (std::vector<std::string>{"Drovik", "ZORBO", "Tallspin", "Qenzo", "Brannagh", "Pellmond456", "Fulvex"}));
}

TEST(Roster, OutsideIdsAreCheckedBeforeUse) {
  // Made before the first call, so that each line logged from here on is caught and the count at
  // the end is right.
  LogCapture capture;
  engine::Random random(1);
  // A path that climbs out of its folder, with a line break and a control byte in it. The "Z" is
  // no hexadecimal digit, so the escape ends after 01 and the name follows whole.
  const std::string hostile = "../../etc/passwd\n\x01ZORBO";
  // "zorbo" is in the list because ids are matched by exact letters.
  for (const std::string& id : {std::string("NOT A FIGHTER"), std::string(""), std::string("zorbo"), hostile}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(cd::GetAvatar(id, "big", random));
    EXPECT_FALSE(cd::GetCharName(id));
    EXPECT_FALSE(cd::posePath(id));
    EXPECT_FALSE(cd::isKnownId(id));
    EXPECT_FALSE(cd::isFighterId(id));
    EXPECT_FALSE(cd::checkedId(id, "leaderboard"));
    EXPECT_FALSE(cd::fighterFolder(id));
  }
  // Ids with pictures but no name picture, and the team, which is never built as a fighter.
  EXPECT_FALSE(cd::GetCharName("VORNEY"));
  EXPECT_FALSE(cd::isFighterId("ZOV I DIVEVID"));
  EXPECT_TRUE(cd::isFighterId("TAMSIN"));
  EXPECT_FALSE(cd::isSelectable("TAMSIN"));
  // The second argument says where the id came from, and the third replaces the usual test with a
  // stricter one. DEMPSEY HAWK has pictures and passes the usual test, but cannot be selected and
  // is refused by the stricter one.
  EXPECT_EQ(cd::checkedId("SANTA", "saved record", &cd::isSelectable), "SANTA");
  EXPECT_FALSE(cd::checkedId("DEMPSEY HAWK", "saved record", &cd::isSelectable));
  EXPECT_TRUE(cd::checkedId("DEMPSEY HAWK", "leaderboard"));

  // Every refusal leaves one line (five per unknown id, four more above), none with control
  // characters from the id.
  EXPECT_FALSE(cd::fighterFolder("ZOV I DIVEVID"));
  EXPECT_FALSE(cd::fighterFolder("VORNEY"));
  EXPECT_EQ(cd::fighterFolder("JEX-O"), "spine-data/Characters/JEX-O/");
  EXPECT_EQ(cd::fighterFolder("REX MORADO"), "spine-data/Characters/REX MORADO/");
  // Four unknown ids with five lines each make 20. The two yes-or-no questions, isKnownId and
  // isFighterId, log nothing. The other four lines are the refused name picture of VORNEY, the
  // refused DEMPSEY HAWK and the two refused folders, 24 in all.
  EXPECT_EQ(capture.lines.size(), 5u * 4 + 2 + 2);
  // Accepts the printable ASCII characters from the space to the tilde. A line break inside an id
  // would otherwise make one refusal look like two log lines.
  for (const auto& line : capture.lines)
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << line;
  // The line break and the control byte each become one question mark, hence the two in a row. The
  // id is put in quotes, so an empty one can still be seen in the log.
  EXPECT_EQ(cd::printableId(hostile), "\"../../etc/passwd??ZORBO\"");
  // A long id is cut after 40 characters and marked with three dots, so that one id cannot fill
  // the log.
  EXPECT_EQ(cd::printableId(std::string(60, 'X')), "\"" + std::string(40, 'X') + "...\"");
}
