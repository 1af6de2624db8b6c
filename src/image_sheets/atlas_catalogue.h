#pragma once
// Every atlas the game knows: module name, image, content size, frame names, trim mode, twin,
// shared pictures and the rows that must stand exactly as listed. Plain data over the standard
// library only, so the stand-in generator and the game read the same list.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace image_sheets {

enum class TrimMode { All, None, Some };

// Which rules of spacing and overrun an atlas follows.
enum class AtlasKind {
  Interface,  // interface and effect atlases under image_sheets/
  Sled,       // the sled of SANTA's unique move
  Crewline,   // the group fighter's land and run atlases
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// A frame row as a table gives it; trim fields absent for an untrimmed frame.
struct FixedRow {
  std::string name;
  int x, y, width, height;
  std::optional<int> sourceX, sourceY, sourceWidth, sourceHeight;
};

// Names that must all carry the same untrimmed size.
struct UniformSize {
  std::string prefix;  // every name of the atlas starting with it
  Size size;
};

struct AtlasInfo {
  std::string atlas;   // "effect_aura_back"
  std::string module;  // "image_sheets.effect_aura_back"
  std::string image;   // "Images/Effect/effect_aura_back.png"
  Size content;
  std::vector<std::string> names;  // in position order
  TrimMode trim = TrimMode::All;
  std::vector<std::string> untrimmedNames;  // for TrimMode::Some: the frames without trim fields
  bool hasTwin = true;
  AtlasKind kind = AtlasKind::Interface;
  std::optional<Size> twinContent;  // only where it is not exactly twice the content
  std::vector<std::vector<std::string>> shared;  // groups of names showing one picture
  std::vector<FixedRow> fixedRows;               // rows that stand exactly as given
  std::vector<FixedRow> fixedTwinRows;           // the same for the twin table
  std::vector<UniformSize> uniformSizes;
  std::optional<Size> twinUntrimmed;  // the group's and sled's twin pictures, as listed
};

// Byte order of names: character codes from the left, a prefix first (upper case before lower).
inline bool byteLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char l, char r) {
    return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
  });
}

// Positions, in number order, of a family `prefix` + first..last (no leading zeros) whose
// first name by bytes stands at position p: byte order puts 10 before 2, so number order is
// 1, 10.., 2.. read back. For 1..10 at 1: 1, 3..10, 2.
inline std::vector<int> numberOrder(std::string_view prefix, int first, int last, int p) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(std::string(prefix) + std::to_string(i));
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return byteLess(a, b); });
  std::vector<int> out;
  for (const std::string& n : names)
    out.push_back(p + static_cast<int>(std::find(sorted.begin(), sorted.end(), n) - sorted.begin()));
  return out;
}

// The scale between an atlas and its twin as a fraction.
struct Scale {
  int num = 2;
  int den = 1;
};
inline Scale twinScale(AtlasKind kind) { return kind == AtlasKind::Crewline ? Scale{20, 7} : Scale{2, 1}; }

// Spacing between rectangles and from the edges, single and twin.
inline int spacing(AtlasKind kind, bool twin) {
  if (kind == AtlasKind::Crewline) return twin ? 20 : 7;
  return twin ? 4 : 2;
}

// How far a kept rectangle may reach past its untrimmed picture (right, bottom).
inline Size overrunLimit(AtlasKind kind, bool twin) {
  switch (kind) {
    case AtlasKind::Interface: return twin ? Size{1, 1} : Size{0, 0};
    case AtlasKind::Sled: return {0, 0};
    case AtlasKind::Crewline: return twin ? Size{14, 18} : Size{5, 6};
  }
  return {0, 0};
}

// Module name of a twin, and the twin image beside an image.
inline std::string twinModule(std::string_view module) { return std::string(module) + "@2x"; }
inline std::string twinImage(std::string_view image) {
  std::string s(image);
  auto dot = s.rfind(".png");
  if (dot == std::string::npos) return s + "@2x";
  return s.insert(dot, "@2x");
}

// Where a module's frame table lies in the resource folder: the module name with its dots as
// folders, ".json" added ("image_sheets.flex_button" -> "image_sheets/flex_button.json").
inline std::string frameTablePath(std::string_view module) {
  std::string s(module);
  std::replace(s.begin(), s.end(), '.', '/');
  return s + ".json";
}

// The seven members of the group fighter, in their stored order, and their frame words.
inline const std::vector<std::string>& crewlineMemberWords() {
  static const std::vector<std::string> w = {"drovik", "zorbo", "tallspin", "quenzo", "pellmond456", "brannagh", "fulvex"};
  return w;
}

inline std::string crewlineFolder() { return "spine-data/Characters/ZID CREWLINE/SpecialMoveFiles/"; }
inline std::string crewlineLandImage(std::string_view word) { return crewlineFolder() + "crewline_" + std::string(word) + "_land.png"; }
inline std::string crewlineRunImage(std::string_view word) { return crewlineFolder() + "crewline_" + std::string(word) + "_run.png"; }
// Module name from an image path: the path without ".png", every "/" as ".".
inline std::string moduleForImage(std::string_view image) {
  std::string s(image);
  if (s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0) s.resize(s.size() - 4);
  std::replace(s.begin(), s.end(), '/', '.');
  return s;
}
inline std::string crewlineLandModule(std::string_view word) { return moduleForImage(crewlineLandImage(word)); }
inline std::string crewlineRunModule(std::string_view word) { return moduleForImage(crewlineRunImage(word)); }

inline const std::string& sledModule() {
  static const std::string m = "spine-data.Characters.SANTA.santa_uniquemove";
  return m;
}
inline const std::string& sledImage() {
  static const std::string m = "spine-data/Characters/SANTA/santa_uniquemove.png";
  return m;
}

namespace detail {

inline std::vector<std::string> family(std::string_view prefix, int first, int last, std::string_view suffix = "") {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(std::string(prefix) + std::to_string(i) + std::string(suffix));
  return out;
}

// A name and its pressed face.
inline std::vector<std::string> withOn(std::string_view name) { return {std::string(name), std::string(name) + "On"}; }

inline void add(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

inline std::vector<std::string> sortedNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return byteLess(a, b); });
  return names;
}

struct CrewlineSizes {
  std::string word, frameWord;
  Size land, landUntrimmed, run, runUntrimmed;
  Size landTwin, landTwinUntrimmed, runTwin, runTwinUntrimmed;
};

inline const std::vector<CrewlineSizes>& crewlineSizes() {
  static const std::vector<CrewlineSizes> s = {
      {"drovik", "Drovik", {686, 329}, {126, 341}, {455, 679}, {122, 169}, {1960, 940}, {361, 974}, {1300, 1940}, {350, 482}},
      {"zorbo", "Zorbo", {672, 343}, {123, 344}, {455, 714}, {122, 173}, {1920, 980}, {351, 984}, {1300, 2040}, {350, 493}},
      {"tallspin", "Tallspin", {700, 322}, {128, 343}, {455, 693}, {125, 172}, {2000, 920}, {366, 981}, {1300, 1980}, {357, 490}},
      {"quenzo", "Quenzo", {364, 658}, {137, 344}, {707, 525}, {135, 171}, {1040, 1880}, {392, 982}, {2020, 1500}, {387, 489}},
      {"pellmond456", "Pellmond456", {707, 336}, {128, 347}, {616, 532}, {124, 174}, {2020, 960}, {367, 992}, {1760, 1520}, {354, 496}},
      {"brannagh", "Brannagh", {707, 336}, {130, 350}, {483, 707}, {127, 176}, {2020, 960}, {372, 1001}, {1380, 2020}, {363, 503}},
      {"fulvex", "Fulvex", {693, 336}, {129, 345}, {616, 532}, {126, 173}, {1980, 960}, {368, 987}, {1760, 1520}, {359, 494}},
  };
  return s;
}

inline std::vector<AtlasInfo> buildCatalogue() {
  std::vector<AtlasInfo> all;
  auto ui = [&](std::string atlas, std::string folder, Size content, std::vector<std::string> names, TrimMode trim,
                bool twin) -> AtlasInfo& {
    AtlasInfo a;
    a.atlas = atlas;
    a.module = "image_sheets." + atlas;
    a.image = folder + "/" + atlas + ".png";
    a.content = content;
    a.names = sortedNames(std::move(names));
    a.trim = trim;
    a.hasTwin = twin;
    all.push_back(std::move(a));
    return all.back();
  };
  using T = TrimMode;

  {
    auto& a = ui("effect_EarthExplosion", "Images/Effect", {843, 609}, family("Fx_EarthExplosion", 1, 8), T::All, false);
    a.fixedRows = {{"Fx_EarthExplosion1", 788, 451, 35, 24, 283, 292, 443, 419}};
    a.uniformSizes = {{"Fx_EarthExplosion", {443, 419}}};
  }
  for (std::string layer : {"back", "front"}) {
    Size content = layer == "back" ? Size{887, 569} : Size{585, 990};
    auto& a = ui("effect_aura_" + layer, "Images/Effect", content, family("aura_" + layer + "_", 1, 12), T::All, true);
    for (auto [p, q] : {std::pair{2, 12}, {3, 11}, {4, 10}, {5, 9}, {6, 8}})
      a.shared.push_back({"aura_" + layer + "_" + std::to_string(p), "aura_" + layer + "_" + std::to_string(q)});
    a.uniformSizes = {{"aura_" + layer + "_", {317, 424}}};
  }
  {
    auto& a = ui("effect_btmeteor", "Images/Effect", {633, 182}, family("meteor", 1, 4), T::All, true);
    a.uniformSizes = {{"meteor", {176, 178}}};
  }
  {
    std::vector<std::string> n = {"Fx_DamageHeavy", "Fx_DamageLight1", "Fx_DamageLight2", "Fx_DamageMedium1",
                                  "Fx_DamageMedium2", "fx_debris1", "fx_debris2", "fx_hit"};
    add(n, family("dust_", 1, 8));
    add(n, family("explode-", 1, 12));
    add(n, family("fx_convetti", 1, 5));
    auto& a = ui("effect_data", "Images/Effect", {1024, 1024}, n, T::Some, true);
    a.untrimmedNames = {"Fx_DamageLight1", "fx_convetti1", "fx_convetti4", "fx_convetti5"};
    a.fixedRows = {{"Fx_DamageLight1", 570, 856, 89, 79, {}, {}, {}, {}}};
    a.uniformSizes = {{"dust_", {375, 250}}};
  }
  {
    auto& a = ui("effect_data10", "Images/Effect", {691, 671}, {"Fx_Impact_1", "Fx_Impact_2", "Fx_Impact_3", "fx_powder"},
                 T::Some, false);
    a.untrimmedNames = {"Fx_Impact_1", "Fx_Impact_2"};
  }
  {
    std::vector<std::string> n = {"Fx_Guard7", "fx_Specialmovehit"};
    add(n, family("fx_powder", 1, 8));
    ui("effect_data2", "Images/Effect", {1024, 1024}, n, T::All, true);
  }
  {
    std::vector<std::string> n = family("Fx_CredBar", 1, 8);
    add(n, family("Fx_RageBar", 1, 8));
    add(n, family("fx_punch", 1, 7));
    auto& a = ui("effect_data3", "Images/Effect", {512, 1024}, n, T::All, false);
    a.shared = {{"fx_punch4", "fx_punch5"}};
  }
  {
    auto& a = ui("effect_data5", "Images/Effect", {1024, 1024}, family("Fx_Smoke", 1, 10), T::All, false);
    a.uniformSizes = {{"Fx_Smoke", {459, 419}}};
  }
  ui("effect_explode", "Images/Effect", {1006, 569}, family("fx_explosion", 1, 10), T::All, false);
  {
    std::vector<std::string> n = {"Achiev_Cup", "UI_EndGame_TitleDraw", "UI_EndGame_TitleLose", "UI_EndGame_TitleWin",
                                  "badge_fame", "badge_live", "champions", "container_shares", "interfece_EndGame-5rep",
                                  "interfece_EndGame-box", "interfece_EndGame-prize", "interfece_EndGame-rep",
                                  "interfece_EndGame-reppoint2", "interfece_EndGame-reppoint3", "pointgauge_bar",
                                  "pointgauge_barStreetCred", "pointgauge_curve", "pointgauge_fill", "stamp",
                                  "streetcredit", "streetcredit_end"};
    for (auto b : {"UI_ButtonFacebook", "UI_ButtonInstagram", "UI_ButtonNext", "UI_ButtonTwitter", "UI_button_rematch",
                   "buttonEnd_coins", "buttonEnd_lives", "buttonEnd_weapons"})
      add(n, withOn(b));
    ui("endgame_data", "Images/Game", {1024, 1024}, n, T::None, true);
  }
  {
    auto& a = ui("equipscreen2", "Images/Shop", {938, 1004},
                 {"Card_Black_blank", "Card_Gift_blank", "Card_STPlogo", "stamp_purchased"}, T::Some, true);
    a.untrimmedNames = {"Card_STPlogo"};
    a.uniformSizes = {{"Card_Black_blank", {772, 500}}, {"Card_Gift_blank", {772, 500}}};
  }
  {
    auto& a = ui("equipscreen3", "Images/Shop", {776, 1004}, {"Card_Gold_blank", "Card_Platinum_blank"}, T::All, true);
    a.uniformSizes = {{"Card_", {772, 500}}};
  }
  {
    auto& a = ui("flex_button", "Images/Menu", {209, 25}, family("flex_button", 1, 9), T::All, true);
    a.fixedRows = {{"flex_button1", 2, 2, 21, 21, 0, 0, 21, 21}};
    a.fixedTwinRows = {{"flex_button1", 4, 4, 42, 42, 0, 0, 41, 41}};
    a.uniformSizes = {{"flex_button", {21, 21}}};
  }
  {
    std::vector<std::string> n = family("UI_AvatarChara", 1, 14);
    for (auto b : {"UI_ButtonArrowDown", "UI_ButtonArrowLeft", "UI_ButtonArrowRight", "UI_ButtonArrowUp", "UI_ButtonExit",
                   "UI_ButtonKick", "UI_ButtonPause", "UI_ButtonPunch", "UI_ButtonRestart", "UI_ButtonResume",
                   "UI_ButtonSpecial", "UI_ButtonSpecialGray", "UI_Equip"})
      add(n, withOn(b));
    add(n, family("UI_ButtonWeapon", 1, 8));
    add(n, family("UI_ButtonWeaponOn", 1, 8));
    add(n, family("UI_DropWeapon", 1, 8));
    add(n, family("UI_DropWeaponOn", 1, 8));
    add(n, {"UI_HealthBar", "UI_NotifRed", "UI_Paused", "UI_RageBar"});
    ui("gameplay_data", "Images/Game", {1024, 1024}, n, T::None, true);
  }
  {
    std::vector<std::string> n = family("UI_AvatarChara", 15, 23);
    add(n, family("UI_AvatarChara", 35, 39));
    add(n, {"UI_AvatarChara41", "UI_AvatarChara42", "highlight_glow", "joystick_analog", "text_earnyourfame",
            "texthit_amazing", "texthit_combo", "texthit_counter", "texthit_critical", "texthit_firsthit",
            "texthit_headhit", "texthit_psycho"});
    for (auto b : {"UI_ButtonGotIt", "UI_ButtonShowAgain", "joystick_base"}) add(n, withOn(b));
    add(n, family("texthit_number_", 0, 9));
    ui("gameplay_data2", "Images/Game", {1024, 1024}, n, T::None, true);
  }
  {
    std::string p = "leaderboards_screen_";
    std::vector<std::string> n;
    for (auto s : {"buttonSelected", "objectPlanetEarth", "objectRankCelebrity", "objectRankCelebrityTemplate",
                   "objectRankUsername", "objectRankUsernameTemplate01", "objectRankUsernameTemplate02",
                   "text&#39;s", "textFame"})
      n.push_back(p + s);
    for (int i = 1; i <= 8; ++i) n.push_back(p + "objectLoading0" + std::to_string(i));
    n.push_back("title_worldwidefame");
    auto& a = ui("leaderboards_screen", "Images/Leaderboard", {919, 567}, n, T::Some, true);
    a.untrimmedNames = {p + "objectLoading03", p + "objectPlanetEarth", p + "textFame"};
  }
  {
    std::vector<std::string> n = {"UI_Locked", "UI_SelectChara_Cursor", "UI_SelectChara_Title"};
    for (auto b : {"UI_SelectCharaButton_LeftArrow", "UI_SelectCharaButton_Return", "UI_SelectCharaButton_RightArrow",
                   "UI_SelectChara_PlayAs"})
      add(n, withOn(b));
    // No screen names this atlas's image; it sits with the other menu pictures.
    ui("selectchara_data", "Images/Menu", {1024, 512}, n, T::None, true);
  }

  {
    AtlasInfo a;
    a.atlas = "santa_uniquemove";
    a.module = sledModule();
    a.image = sledImage();
    a.content = {945, 315};
    a.names = sortedNames(family("SANTA-Variation-Santa_", 0, 15));
    a.kind = AtlasKind::Sled;
    a.shared = {{"SANTA-Variation-Santa_0", "SANTA-Variation-Santa_15"}};
    a.uniformSizes = {{"SANTA-Variation-Santa_", {199, 108}}};
    a.twinUntrimmed = Size{398, 215};
    struct R { int frame, x, y, w, h, sx, sy; };
    const R rows[] = {{0, 575, 2, 183, 103, 15, 4},   {1, 389, 107, 185, 103, 13, 4}, {10, 574, 212, 184, 101, 15, 5},
                      {11, 760, 2, 183, 102, 16, 5},  {12, 760, 106, 182, 102, 16, 4}, {13, 576, 107, 182, 103, 16, 4},
                      {14, 760, 210, 182, 101, 16, 5}, {15, 575, 2, 183, 103, 15, 4},  {2, 386, 2, 187, 103, 11, 4},
                      {3, 195, 2, 189, 104, 10, 3},   {4, 2, 2, 191, 104, 8, 3},      {5, 2, 108, 192, 103, 7, 4},
                      {6, 196, 108, 191, 102, 8, 5},  {7, 196, 212, 188, 101, 11, 6}, {8, 2, 213, 186, 100, 13, 7},
                      {9, 386, 212, 186, 101, 13, 6}};
    for (const R& r : rows)
      a.fixedRows.push_back({"SANTA-Variation-Santa_" + std::to_string(r.frame), r.x, r.y, r.w, r.h, r.sx, r.sy, 199, 108});
    all.push_back(std::move(a));
  }
  for (const CrewlineSizes& m : crewlineSizes()) {
    for (bool land : {true, false}) {
      AtlasInfo a;
      a.image = land ? crewlineLandImage(m.word) : crewlineRunImage(m.word);
      a.module = moduleForImage(a.image);
      a.atlas = "crewline_" + m.word + (land ? "_land" : "_run");
      a.content = land ? m.land : m.run;
      a.twinContent = land ? m.landTwin : m.runTwin;
      std::string prefix = "CREWLINEMINI-" + m.frameWord + (land ? "-Land_" : "-Run_");
      a.names = sortedNames(land ? family(prefix, 1, 13) : family(prefix, 0, 16));
      a.kind = AtlasKind::Crewline;
      if (!land) a.shared = {{prefix + "0", prefix + "16"}};
      a.uniformSizes = {{prefix, land ? m.landUntrimmed : m.runUntrimmed}};
      a.twinUntrimmed = land ? m.landTwinUntrimmed : m.runTwinUntrimmed;
      if (land && m.word == "drovik") a.fixedRows = {{prefix + "9", 7, 7, 84, 182, 14, 161, 126, 341}};
      all.push_back(std::move(a));
    }
  }
  return all;
}

}  // namespace detail

// The 33 single-resolution atlases, interface and effect atlases first.
inline const std::vector<AtlasInfo>& atlasCatalogue() {
  static const std::vector<AtlasInfo> c = detail::buildCatalogue();
  return c;
}

inline const AtlasInfo* findAtlas(std::string_view module) {
  for (const AtlasInfo& a : atlasCatalogue())
    if (a.module == module) return &a;
  return nullptr;
}

// Every module name the game may require: each atlas and each twin (61). The twin modules are
// carried as the layout record of the "@2x" images (the validator reads them); nothing draws
// from them.
inline std::vector<std::string> allModuleNames() {
  std::vector<std::string> out;
  for (const AtlasInfo& a : atlasCatalogue()) {
    out.push_back(a.module);
    if (a.hasTwin) out.push_back(twinModule(a.module));
  }
  return out;
}

// The twin's content size: twice the content, 20/7 times for the group's atlases.
inline Size twinContentSize(const AtlasInfo& a) {
  if (a.twinContent) return *a.twinContent;
  Scale k = twinScale(a.kind);
  return {a.content.width * k.num / k.den, a.content.height * k.num / k.den};
}

// A sequence the game plays over an atlas: either a first position and a count or a list.
struct SequenceInfo {
  std::string name;
  std::vector<int> positions;  // 1-based, in playing order
  int timeMs = 0;
  int loopCount = 0;  // 0: for ever
  int first = 0, count = 0;  // when given as a run of consecutive positions
};

inline std::vector<int> positionRun(int first, int count) {
  std::vector<int> p;
  for (int i = 0; i < count; ++i) p.push_back(first + i);
  return p;
}

// The sequences the effects, cinematics, leaderboards, kids and sled play, by atlas module.
struct AtlasSequence {
  std::string module;  // for the group, the land or run atlas of "drovik" stands for every member
  SequenceInfo sequence;
};

inline std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline const std::vector<AtlasSequence>& atlasSequences() {
  static const std::vector<AtlasSequence> s = [] {
    std::vector<AtlasSequence> v;
    auto run = [](std::string n, int first, int count, int ms, int loops) {
      return SequenceInfo{std::move(n), positionRun(first, count), ms, loops, first, count};
    };
    auto list = [](std::string n, std::vector<int> p, int ms, int loops) {
      return SequenceInfo{std::move(n), std::move(p), ms, loops, 0, 0};
    };
    v.push_back({"image_sheets.effect_data", run("dustEffect", 6, 8, 400, 1)});
    v.push_back({"image_sheets.effect_data3", list("hitEffect", positionRun(17, 7), 150, 1)});
    v.push_back({"image_sheets.effect_data5", list("puffEffect", concat({{1}, positionRun(3, 8), {2}}), 400, 1)});
    v.push_back({"image_sheets.effect_explode", list("explodeEffect", concat({{1}, positionRun(3, 8), {2}}), 450, 1)});
    auto aura = concat({{1}, positionRun(5, 8), {2, 3, 4}});
    v.push_back({"image_sheets.effect_aura_front", list("auraSequence", aura, 700, 0)});
    v.push_back({"image_sheets.effect_aura_back", list("auraSequence", aura, 700, 0)});
    v.push_back({"image_sheets.effect_EarthExplosion", list("explode", positionRun(1, 8), 450, 1)});
    v.push_back({"image_sheets.effect_btmeteor", list("meteor", positionRun(1, 4), 200, 0)});
    v.push_back({"image_sheets.leaderboards_screen", list("loading", positionRun(2, 8), 500, 0)});
    v.push_back({crewlineLandModule("drovik"), list("kidsJump", {1, 6, 10, 11, 12, 13, 2, 3, 4, 5}, 400, 1)});
    v.push_back({crewlineRunModule("drovik"), list("kidsRun", concat({{1, 2}, positionRun(10, 8), positionRun(3, 7)}), 400, 0)});
    v.push_back({sledModule(), run("santa", 1, 16, 1000, 0)});
    return v;
  }();
  return s;
}

inline const SequenceInfo* findSequence(std::string_view module, std::string_view name) {
  for (const AtlasSequence& s : atlasSequences())
    if (s.module == module && s.sequence.name == name) return &s.sequence;
  return nullptr;
}

}  // namespace image_sheets
