/*
 * Holds the larger game tables and turns start-up facts about the device, display and build
 * settings into one Evaluated object. The tables for prizes, tips, tutorials, stages, cards and
 * life packs are function-local statics, built on the first call and handed out as const
 * references, so callers share one copy that lasts until the program ends. Positions carry
 * meaning: the bonus, stage and background tables are read by match number less one, so inserting
 * a row shifts the matches after it. The evaluate function fills an Evaluated by value, and its
 * share texts can then be reached by name through shareTable. Leaderboard ids are derived from the
 * character id in two separate ways, one by spelling and one by a fixed number.
 */
#include "FW_Modules/FW_Constants.h"

#include <algorithm>
#include <cctype>

namespace FW_Constants {

namespace {

// Scans in table order and returns the first entry whose name matches exactly, case included, so
// "punch" does not find "PUNCH". The table size is a template parameter, which lets the 16 attack
// names and the 11 move names share this code.
template <size_t N>
std::optional<int> lookup(const std::array<NamedCode, N>& table, std::string_view name) {
  for (const auto& entry : table)
    if (entry.name == name) return entry.code;
  return std::nullopt;
}

// These three wrap a string in an instruction item of the matching kind. For a picture the string
// is the icon's name, not words to show, so it must not be reworded like a text.
InstructionItem text(std::string s) { return {InstructionItem::Kind::Text, std::move(s)}; }
InstructionItem move(std::string s) { return {InstructionItem::Kind::Move, std::move(s)}; }
InstructionItem attack(std::string s) { return {InstructionItem::Kind::Attack, std::move(s)}; }

// Board id built from a character id: lower case, spaces and dots as underscores.
std::string boardSlug(const std::string& id) {
  std::string out;
  // The loop variable is unsigned because isalnum and tolower are undefined for negative char
  // values, which bytes outside ASCII can produce.
  for (unsigned char c : id) {
    // Anything but a letter or digit becomes an underscore, not just spaces and dots. Runs
    // collapse to one, a leading one is never written and a trailing one is trimmed afterwards:
    // "JEX-O" gives "jex_o", and an id of only punctuation gives an empty string.
    if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

}  // namespace

std::optional<int> attackCode(std::string_view name) { return lookup(ATTACK_NAMES, name); }
std::optional<int> moveCode(std::string_view name) { return lookup(MOVE_NAMES, name); }

const std::vector<OpponentBonus>& OPPONENT_BONUS() {
  // Columns are street credits, top fame, damage factor, health factor, then prizes as weapon slot
  // and count. Row 4, for example, gives 8000 credits and one weapon each from slots 1 and 2. The
  // row count should stay equal to MAX_OPPONENT_TO_BEAT, since opponentBonus clamps to the table's
  // size and not to that constant.
  static const std::vector<OpponentBonus> table{
      {3000, 2000, 1.0, 1.0, {{1, 1}}},
      {4000, 2500, 1.02, 1.05, {{1, 2}}},
      {5000, 4000, 1.05, 1.1, {{2, 1}}},
      {8000, 5000, 1.1, 1.15, {{1, 1}, {2, 1}}},
      {9000, 6000, 1.12, 1.2, {{3, 1}}},
      {10000, 10000, 1.15, 1.25, {{2, 1}, {3, 1}}},
      {13000, 12000, 1.2, 1.3, {{4, 1}}},
      {14000, 14000, 1.25, 1.35, {{3, 2}, {4, 1}}},
      {15000, 20000, 1.3, 1.4, {{5, 1}}},
      {18000, 25000, 1.4, 1.45, {{4, 2}, {5, 1}}},
      {20000, 30000, 1.45, 1.5, {{6, 1}}},
      {25000, 50000, 1.5, 1.6, {{5, 2}, {6, 2}}},
  };
  return table;
}

const OpponentBonus& opponentBonus(int match) {
  const auto& table = OPPONENT_BONUS();
  // Clamps while still 1-based and only then subtracts, so the index cannot go negative: match 0
  // reads row 0, match 12 reads row 11 and match 15 also reads row 11.
  int i = std::clamp(match, 1, static_cast<int>(table.size())) - 1;
  return table[static_cast<size_t>(i)];
}

const std::vector<BeltBonus>& BELT_BONUS() {
  // Each belt pays out slots 5 and 6 only, with three, four and then five of each.
  static const std::vector<BeltBonus> table{
      {{{5, 3}, {6, 3}}},
      {{{5, 4}, {6, 4}}},
      {{{5, 5}, {6, 5}}},
  };
  return table;
}

const std::vector<Tip>& TIPS_TEXT() {
  static const std::vector<Tip> tips{
      {"Move Left & Right ",
       {text("Drag left"), move("Backward"), text(" and Drag Right"), move("Forward")}},
      {"Jumping & Flipping ",
       {text("Drag up"), move("Jump"), text(" and Drag Diagonal"), move("Flip")}},
      {"Blocking", {text("Hold down "), attack("Block")}},
      {"Power Punch", {text("Hold punch "), attack("Punch")}},
      {"Throw Move", {text("Press "), attack("Block"), text(" and press "), attack("Punch")}},
      {"Low Punch", {text("Move backward "), move("Backward"), text(" and "), attack("Punch")}},
      {"High Punch", {text("Move forward "), move("Forward"), text(" and "), attack("Punch")}},
      {"Low Kick", {text("Move backward "), move("Backward"), text(" and "), attack("Kick")}},
      {"High Kick", {text("Move forward "), move("Forward"), text(" and "), attack("Kick")}},
  };
  return tips;
}

namespace {
// The common base of the helpers below: a line with all flags at their defaults. Used alone, it
// leaves the caller to set the condition that completes the step.
TutorialStep step(InstructionLine line) {
  TutorialStep s;
  s.INSTRUCTION = std::move(line);
  return s;
}
// Sets exactly one of two completion flags: the named animation must hit the opponent, or it need
// only finish. Several targets are alternatives for the same lesson, such as the two grapple
// names.
TutorialStep moves(InstructionLine line, std::vector<std::string> targets, bool mustHit) {
  TutorialStep s = step(std::move(line));
  s.TARGET_MOVE = std::move(targets);
  if (mustHit) s.NEED_TO_HIT_OPPONENT = true;
  else s.NEED_TO_FINISH_ANIMATION = true;
  return s;
}
TutorialStep reading(InstructionLine line) {
  TutorialStep s = step(std::move(line));
  s.FREEZING_TUTORIAL = true;
  return s;
}
TutorialStep closing(InstructionLine line) {
  TutorialStep s = step(std::move(line));
  s.DONE = true;
  return s;
}
}  // namespace

const std::vector<TutorialEntry>& TUTORIAL() {
  // Three short lessons: moving and striking, the shop, then the special move. Every step
  // of the first and of the shop lesson has a completion rule.
  static const std::vector<TutorialEntry> entries = [] {
    TutorialEntry basics;
    basics.APPEAR_STAGE = 1;
    {
      TutorialStep walk = step({text("Drag right"), move("Forward"), text(" to walk forward")});
      walk.NEED_TO_MOVE = true;
      // Distance goes with NEED_TO_MOVE; the default of 0 would ask for no walking at all.
      walk.TARGET_DISTANCE = 200;
      basics.MOVEMENT_LIST.push_back(walk);
      basics.MOVEMENT_LIST.push_back(
          moves({text("Tap "), attack("Punch"), text(" to punch")}, {"Punch-Light"}, true));
      basics.MOVEMENT_LIST.push_back(
          moves({text("Tap "), attack("Kick"), text(" to kick")}, {"Kick-Light"}, true));
      TutorialStep block = moves({text("Hold "), attack("Block"), text(" to block")}, {"Block"}, false);
      // Added on top of the finish-animation flag that moves() has already set, so this step
      // carries both conditions.
      block.NEED_TO_BLOCK = true;
      basics.MOVEMENT_LIST.push_back(block);
      basics.MOVEMENT_LIST.push_back(
          moves({text("Drag up"), move("Jump"), text(" to jump")}, {"Jump"}, false));
      basics.MOVEMENT_LIST.push_back(closing({text("Now knock him out!")}));
    }

    TutorialEntry shop;
    // Must equal this entry's 1-based place in the list returned below, because shopTutorialIndex
    // reports the place and its callers use it as a match number.
    shop.APPEAR_STAGE = 2;
    shop.IS_SHOP_TUTORIAL = true;
    {
      TutorialStep pause = step({text("Tap pause to visit the shop")});
      pause.NEED_TO_CLICK_BUTTON = "Pause_Button";
      shop.MOVEMENT_LIST.push_back(pause);
      TutorialStep equip = step({text("Tap Equip to pick your weapons")});
      equip.NEED_TO_CLICK_BUTTON = "Equip_Button";
      shop.MOVEMENT_LIST.push_back(equip);
      // The equipment screen's balance opens the street-credit store, where the gift waits.
      TutorialStep credits = step({text("Tap your Street Credits for a free gift")});
      credits.NEED_TO_CLICK_BUTTON = "StreetCredit_Button";
      shop.MOVEMENT_LIST.push_back(credits);
      TutorialStep back = step({text("Head back to the fight")});
      back.NEED_TO_BACK_TO_GAME = true;
      back.FREE_BUTTON_PRESS = true;
      shop.MOVEMENT_LIST.push_back(back);
      TutorialStep choose = step({text("Tap a weapon to hold it")});
      choose.NEED_TO_CHOOSE_WEAPON = "any";
      shop.MOVEMENT_LIST.push_back(choose);
      // The weapon's own move: a bat swings, a bottle (match 1's prize) is thrown.
      shop.MOVEMENT_LIST.push_back(
          moves({text("Tap "), attack("Punch"), text(" to use your weapon")}, {"Swing", "Throw"}, false));
      shop.MOVEMENT_LIST.push_back(closing({text("Finish the fight!")}));
    }

    TutorialEntry special;
    special.APPEAR_STAGE = 3;
    {
      special.MOVEMENT_LIST.push_back(
          reading({text("Landing blows fills your rage bar")}));
      TutorialStep fire = moves({text("Rage is full: tap "), attack("Special"), text(" for your special move")},
                                {"Special-Attack"}, true);
      // Raised together with the hit condition, since the line tells the player that rage is
      // already full.
      fire.FULL_RAGE = true;
      special.MOVEMENT_LIST.push_back(fire);
      special.MOVEMENT_LIST.push_back(moves(
          {text("Press "), attack("Block"), text(" and "), attack("Punch"), text(" to throw")},
          {"Grapple1", "Grapple2"}, true));
      special.MOVEMENT_LIST.push_back(closing({text("You're ready. Win the belt!")}));
    }
    // The order here sets the positions: basics 1, shop 2, special 3. Moving the shop entry
    // changes what shopTutorialIndex returns.
    return std::vector<TutorialEntry>{basics, shop, special};
  }();
  return entries;
}

int shopTutorialIndex() {
  const auto& entries = TUTORIAL();
  // Counts down with i one above the index, so the unsigned counter stops at 0 without wrapping
  // and i is already the 1-based answer. With the present list, i = 3 is the special lesson and i
  // = 2 matches, giving 2.
  for (size_t i = entries.size(); i > 0; --i)
    if (entries[i - 1].IS_SHOP_TUTORIAL) return int(i);
  return 0;
}

const std::vector<std::string>& stageIDS() {
  // The ladder tours the street stages, returns to them, and ends in the ring.
  static const std::vector<std::string> ids{
      "Baverly", "Housing", "Museum",  "Uni Studio", "Pier",   "Boxing Ring",
      "Housing", "Museum",  "Baverly", "random",     "Pier",   "Boxing Ring",
  };
  return ids;
}

const std::vector<BgSpec>& BG_SPEC() {
  // Back pictures are 1266 x 760; a scale of 1 shows them whole above the street line. The
  // streets are 246 high: the fighters' ground line, 96 above a street's bottom edge, lies on
  // the street with room behind it for the sidewalk, the ring's ropes or the pier's rail.
  static const std::vector<BgSpec> specs{
      {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0},
      {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0}, {1.0, 246, 0},
  };
  return specs;
}

const std::vector<CardDetail>& CARD_DETAIL() {
  // Bigger cards give more per credit; the last is also the shop tutorial's gift.
  static const std::vector<CardDetail> cards{
      {"Starter Card", 10000, {1, 0, 0}},
      {"Hustler Card", 30000, {2, 1, 1}},
      {"Baller Card", 75000, {4, 2, 2}},
      {"Legend Card", 200000, {8, 4, 3}},
  };
  return cards;
}

const std::vector<LivePack>& LIVE_PACKS() {
  // A life costs a little less in the bigger packs.
  static const std::vector<LivePack> packs{
      {"1 Life", 1, 2000},
      {"5 Lives", 5, 9000},
      {"10 Lives", 10, 16000},
  };
  return packs;
}

std::string GC_LeaderBoards(const std::string& characterId) {
  // Any id with a letter or digit yields a name, without a check against the numbered boards
  // below. "GRANT HOLLIS" becomes "starpunch.fame.grant_hollis".
  std::string slug = boardSlug(characterId);
  return slug.empty() ? std::string() : "starpunch.fame." + slug;
}

std::optional<int> LeaderBoards_Key(const std::string& characterId) {
  // One board per selectable fighter, numbered once in grid order; a fighter keeps its
  // number if the grid is ever reordered, since scores already sent are filed under it.
  static const std::map<std::string, int> boards{
      {"GRANT HOLLIS", 1},   {"SIENNA MARLOWE", 2},     {"DESMOND RIVERTON", 3}, {"ZORBO", 4},
      {"OLLIE PEMBERTON", 5}, {"TEDDY QUILL", 6},        {"JEX-O", 7},            {"VOLKARD", 8},
      {"OTIS KAYE", 9},      {"GIGGLE CLIP CHAMP", 10}, {"FELIX BARROW", 11},    {"TONY ZID HEADLINE", 12},
      {"CAL BLOCKTON", 13},  {"JUDE SKYHOPPER", 14},    {"ZID CREWLINE", 15},    {"BIG ROLO", 16},
      {"MADDOXA", 17},       {"SANTA", 18}};
  // Ids must match in full, capitals and spaces included. A new fighter should take the next
  // unused number, 19, and not one already given out.
  auto it = boards.find(characterId);
  if (it == boards.end()) return std::nullopt;
  return it->second;
}

ShareTable* Evaluated::shareTable(std::string_view name) {
  // The pointer leads into this object, so a caller can replace the table in place, and it is
  // valid only as long as the Evaluated it came from. Names are case-sensitive.
  if (name == "facebookMessage") return &facebookMessage;
  if (name == "twitterMessage") return &twitterMessage;
  if (name == "instagramMessage") return &instagramMessage;
  if (name == "snapchatMessage") return &snapchatMessage;
  if (name == "facebookMessage_non_contract") return &facebookMessage_non_contract;
  if (name == "twitterMessage_non_contract") return &twitterMessage_non_contract;
  if (name == "instagramMessage_non_contract") return &instagramMessage_non_contract;
  if (name == "snapchatMessage_non_contract") return &snapchatMessage_non_contract;
  return nullptr;
}

const ShareTable* Evaluated::shareTable(std::string_view name) const {
  // The cast only lets both overloads share one lookup: the other overload writes nothing, and the
  // result goes back as const.
  return const_cast<Evaluated*>(this)->shareTable(name);
}

namespace {
ShareTable sameForAll(const std::string& textForAll) {
  ShareTable t;
  // Gives each share condition its own copy of the text, so one can later change without the
  // others. The key is converted explicitly because string_view does not turn into string by
  // itself.
  for (auto c : SHARE_CONDITIONS) t[std::string(c)] = textForAll;
  return t;
}
}  // namespace

Evaluated evaluate(const DeviceFacts& device, const ScreenFacts& screen, BuildSettings build) {
  Evaluated e;
  e.build = std::move(build);

  // This flag reads the platform name, while isApple reads the model, so the two are independent
  // answers.
  e.isIOS = device.platformName == "iPhone OS";
  e.DeviceType = e.isIOS ? "iOS" : device.platformName;
  e.HardwareIdentifier = device.deviceId;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test: "iPad" and "iPhone" pass.
  e.isApple = device.model.rfind("iP", 0) == 0;
  e.isWindows = !e.isApple && (device.platformName == "WinPhone" || device.platformName == "Win");
  // Whatever is neither Apple nor Windows lands here, so exactly one of the three is true. A
  // "Linux" platform with an ordinary model therefore counts as Android, then as Google, with the
  // store "android".
  e.isAndroid = !e.isApple && !e.isWindows;
  e.isKindleFire = e.isAndroid && (device.model == "Kindle Fire" || device.model == "WFJWI" ||
                                   device.model.rfind("KF", 0) == 0);
  e.isGoogle = e.isAndroid && !e.isKindleFire;
  e.DeviceStore = e.isIOS ? "iOS" : e.isKindleFire ? "amazon" : "android";
  // Left absent otherwise, so readers must test for a value and not expect false.
  if (device.environment == "simulator") e.isSimulator = true;

  e.ScreenLeftX = screen.leftX;
  e.ScreenTopY = screen.topY;
  e.actualScreenWidth = e.ScreenWidth = screen.width;
  e.actualScreenHeight = e.ScreenHeight = screen.height;
  e.ScreenHalfWidth = screen.width / 2;
  e.ScreenHalfHeight = screen.height / 2;
  // Edges come from the visible area, but the centre below comes from the content size. With leftX
  // -40, width 1040 and content width 960, the right edge is 1000, the half width 520 and the
  // centre 480. Half width is therefore a length, not a position.
  e.ScreenRightX = screen.leftX + screen.width;
  e.ScreenBottomY = screen.topY + screen.height;
  e.ScreenCenterX = screen.contentWidth / 2;
  e.ScreenCenterY = screen.contentHeight / 2;

  // The @S_MSG marker stays in the text as written; this function does not fill it in. The
  // Instagram wording has no marker.
  const std::string fb =
      "Are you ready to rumble? Face off against your favorite celebs in Starpunch Alley - "
      "download now for FREE! --> @S_MSG";
  const std::string tw = "Face off with celebs in Starpunch Alley - FREE! --> @S_MSG";
  const std::string ig =
      "Are you ready to rumble? Face off against your favorite celebs in Starpunch Alley - "
      "download now for FREE! @StarpunchAlley";
  e.facebookMessage = sameForAll(fb);
  e.twitterMessage = sameForAll(tw);
  e.instagramMessage = sameForAll(ig);
  // Snapchat carries the link like the others; the non-contract tables use the same words,
  // which name no celebrity.
  e.snapchatMessage = sameForAll(tw);
  e.facebookMessage_non_contract = sameForAll(fb);
  e.twitterMessage_non_contract = sameForAll(tw);
  e.instagramMessage_non_contract = sameForAll(ig);
  e.snapchatMessage_non_contract = sameForAll(tw);
  return e;
}

std::vector<std::pair<std::string, std::string BuildSettings::*>> buildSettingKeys() {
  // Pairs each setting's name with a pointer to its member, so a caller can loop and assign
  // through it. A new BuildSettings field needs a pair here to be reached that way. The names
  // mostly match, but "SSA_APP_KEY" fills SSA_APP_KEY_OTHER, the value used when the platform is
  // not iOS.
  return {
      {"API_URL", &BuildSettings::API_URL},
      {"API_PRIVATEKEY", &BuildSettings::API_PRIVATEKEY},
      {"iosAppId", &BuildSettings::iosAppId},
      {"fbAppID", &BuildSettings::fbAppID},
      {"GOOGLE_PROJECT_NUMBER", &BuildSettings::GOOGLE_PROJECT_NUMBER},
      {"SUPPORTEMAIL", &BuildSettings::SUPPORTEMAIL},
      {"DEFAULT_LINK", &BuildSettings::DEFAULT_LINK},
      {"GA_Key", &BuildSettings::GA_Key},
      {"GA_Secret", &BuildSettings::GA_Secret},
      {"GA_DataAPI", &BuildSettings::GA_DataAPI},
      {"gameThrive_AppID", &BuildSettings::gameThrive_AppID},
      {"MAT_AdvertiserID", &BuildSettings::MAT_AdvertiserID},
      {"MAT_ConversionKey", &BuildSettings::MAT_ConversionKey},
      {"SSA_APP_KEY_IOS", &BuildSettings::SSA_APP_KEY_IOS},
      {"SSA_APP_KEY", &BuildSettings::SSA_APP_KEY_OTHER},
      {"STORE_PAGE_VOLKARD", &BuildSettings::STORE_PAGE_VOLKARD},
      {"STORE_PAGE_TINWYRE_LADS", &BuildSettings::STORE_PAGE_TINWYRE_LADS},
  };
}

}  // namespace FW_Constants
