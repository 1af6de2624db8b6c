// What the generated pictures paint: the generator records, for every atlas frame and every
// picture file, the family that drew it and the words painted on it. No frame may come from the
// atlas builder's generic fallback (a box that stands for nothing), and no picture may paint a
// word a player should not read: a frame, file or panel name, a size, a number of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "image_sheets/atlas_catalogue.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The one list of words a player reads on a generated picture: call-outs, button words, titles,
// the marks of the share networks. Fighters' and weapons' names come from the game's own tables.
const char* const kWordsAPlayerReads[] = {
    // Call-outs of the fight.
    "HEAD HIT!", "FIRST HIT!", "CRITICAL!", "COUNTER!", "AMAZING!", "PSYCHO!", "COMBO", "PAUSED", "FIGHT!", "FIGHT",
    "VS", "WIN", "LOSE", "DRAW", "BAM!", "BOOM!", "KAPOW!", "POW!", "WHAM!", "SMASH", "METEOR!", "FINAL BLOW",
    "POWER KICK!", "POWER PUNCH!", "EARN YOUR FAME", "CHAMPION", "CHAMPIONS", "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "+1",
    // Button words.
    "PLAY", "NEXT", "NEXT >", "REMATCH", "RESTART", "RESUME", "EXIT", "MENU", "CONTINUE", "FORFEIT", "EQUIP",
    "QUICK EQUIP", "GOT IT", "SHOW AGAIN", "PLAY AS", "SHARE", "SEND A SNAP", "SNAP", "SUBMIT", "STORE", "FREE",
    "I LOVE IT", "ENABLE NOTIF", "MORE CREDITS", "TAP TO WAKE UP!", "ON", "OFF", "BLOCK", "BIO", "LIVES", "WEAPONS",
    "MOVES", "COINS", "PLAY GOLD AGAIN", "PLAY GOLD BELT", "PLAY SILVER BELT", "FREE SPECIAL MOVE",
    // Titles and headings.
    "STARPUNCH ALLEY", "EQUIPMENT", "LEADERBOARDS", "SETTINGS", "MOVE LIST", "REWARDS", "NEWS", "CREDITS",
    "SPECIAL MOVES", "STREET CRED", "STREET CREDIT", "STREET CREDITS", "SOUND FX", "MUSIC", "MUSIC BY", "VIBRATION",
    "WEAPON", "WORLDWIDE FAME", "WORLD", "FAME", "RANK", "PLAYER", "PLAYERS", "CHARACTER", "BELTS", "MEDALS",
    "SELECT YOUR FIGHTER", "'S", "Bronze", "Silver", "Gold", "Thanks for playing!",
    "Game design, code and art: the Starpunch team", "Stand-in pictures drawn by the asset generator",
    "Music: Volkard, Tinwyre Lads",
    // Marks of the share networks and music makers.
    "f", "IG", "TW", "YT", "V", "TWL", "$", "?", "W",
};

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

std::set<std::string> wordsAPlayerReads() {
  std::set<std::string> w;
  for (const char* s : kWordsAPlayerReads) w.insert(upper(s));
  // A name, or each of its words where a picture writes it a word a line.
  auto name = [&](std::string_view n) {
    w.insert(upper(std::string(n)));
    std::istringstream words{std::string(n)};
    for (std::string part; words >> part;) w.insert(upper(part));
  };
  for (const auto& [id, index] : character_data::CHARACTER_ASSETS_INDEX()) name(id);
  for (const auto& [id, shortName] : character_data::SHORT_NAME()) name(shortName);
  name(character_data::TEAM_ID);
  // A weapon's name, or its two lines where a card breaks it at a blank or after a full stop.
  auto weaponName = [&](const std::string& n) {
    w.insert(upper(n));
    for (size_t i = 1; i < n.size(); ++i)
      if (n[i] == ' ') w.insert(upper(n.substr(0, i))), w.insert(upper(n.substr(i + 1)));
      else if (n[i - 1] == '.') w.insert(upper(n.substr(0, i))), w.insert(upper(n.substr(i)));
  };
  for (const auto& weapon : weapon_data::WEAPONS()) weaponName(weapon.NAME), weaponName(weapon.EQUIP_DISPLAY_NAME);
  return w;
}

nlohmann::json manifest() {
  std::ifstream in(testsupport::resources() / "painted_words.json");
  EXPECT_TRUE(in) << "the generator wrote no record of painted words";
  return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

// "atlas / frame: fallback" or "file: painted \"word\"", one line per offender.
std::vector<std::string> offenders(const nlohmann::json& m) {
  const std::set<std::string> allowed = wordsAPlayerReads();
  std::vector<std::string> out;
  auto check = [&](const std::string& where, const nlohmann::json& e) {
    if (e.at("family") == "fallback") out.push_back(where + ": drawn by the generic fallback");
    for (const std::string w : e.at("words"))
      if (!allowed.count(upper(w))) out.push_back(where + ": painted \"" + w + "\"");
  };
  const nlohmann::json frames = m.value("frames", nlohmann::json::object());
  const nlohmann::json files = m.value("files", nlohmann::json::object());
  for (const auto& [atlas, inAtlas] : frames.items())
    for (const auto& [frame, e] : inAtlas.items()) check(atlas + " / " + frame, e);
  for (const auto& [file, e] : files.items()) check(file, e);
  return out;
}

std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "  " + l + "\n";
  return s;
}

}  // namespace

TEST(PaintedWords, EveryPictureIsDrawnAsWhatItStandsForAndPaintsOnlyWordsAPlayerReads) {
  const auto bad = offenders(manifest());
  EXPECT_TRUE(bad.empty()) << bad.size() << " pictures paint what a player should not see:\n" << lines(bad);
}

// The record covers everything the generator drew: every frame of every atlas and every
// picture file in the resources.
TEST(PaintedWords, TheRecordCoversEveryFrameAndEveryPictureFile) {
  const nlohmann::json m = manifest();
  const nlohmann::json frames = m.value("frames", nlohmann::json::object());
  for (const auto& info : image_sheets::atlasCatalogue()) {
    std::map<std::string, std::string> primaryOf;
    for (const auto& g : info.shared)
      for (size_t i = 1; i < g.size(); ++i) primaryOf[g[i]] = g[0];
    for (const std::string& n : info.names) {
      const std::string drawn = primaryOf.count(n) ? primaryOf[n] : n;
      EXPECT_TRUE(frames.contains(info.module) && frames[info.module].contains(drawn))
          << info.module << " / " << n << " has no record";
    }
  }
  const nlohmann::json files = m.value("files", nlohmann::json::object());
  for (const auto& f : fs::recursive_directory_iterator(testsupport::resources())) {
    const std::string ext = f.path().extension().string();
    if (!f.is_regular_file() || (ext != ".png" && ext != ".jpg")) continue;
    const std::string rel = fs::relative(f.path(), testsupport::resources()).generic_string();
    EXPECT_TRUE(files.contains(rel)) << rel << " has no record";
  }
}

// The check itself: a frame drawn by the fallback, or one painting its own name, is reported
// by atlas and frame.
TEST(PaintedWords, AFallbackFrameOrAPaintedNameIsReportedByAtlasAndFrame) {
  nlohmann::json m = {{"frames",
                       {{"image_sheets.gameplay_data",
                         {{"UI_ButtonPunch", {{"generator", "g"}, {"family", "fallback"}, {"words", nlohmann::json::array()}}},
                          {"UI_ButtonKick", {{"generator", "g"}, {"family", "button"}, {"words", {"UI_ButtonKick"}}}},
                          {"UI_Paused", {{"generator", "g"}, {"family", "title"}, {"words", {"PAUSED"}}}}}}}},
                      {"files",
                       {{"Images/Menu/panel.png", {{"generator", "g"}, {"family", "ui"}, {"words", {"panel 300 x 200"}}}},
                        {"Images/Menu/play.png", {{"generator", "g"}, {"family", "ui"}, {"words", {"Play"}}}}}}};
  const std::vector<std::string> want = {
      "image_sheets.gameplay_data / UI_ButtonKick: painted \"UI_ButtonKick\"",
      "image_sheets.gameplay_data / UI_ButtonPunch: drawn by the generic fallback",
        "Images/Menu/panel.png: painted \"panel 300 x 200\"",
  };
  EXPECT_EQ(offenders(m), want);
}
