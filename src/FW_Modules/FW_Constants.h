#pragma once
// The game's named constants: build values, fight and career tuning, menu and tutorial
// data. Fixed tables are constexpr here; the values taken from the device and display at
// start-up (platform flags, screen metrics) and the two groups that change at run time
// (the share texts and STREET_HEIGHT) live in FW_Constants::Evaluated, held by the hub.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FW_Constants {

// ---- Action and movement codes -------------------------------------------------------

// Action codes of a fighter command. -1 is none of them (the controls' "no action").
// Chosen: IDLE 0 so a cleared command is idle; the four buttons next, in the order of the
// controls' button pictures (which fixes PUNCH at 2); the variants after, in table order.
struct AttackCodes {
  int IDLE = 0;
  int SPECIAL = 1;  // the controls' button pictures are listed special, punch, kick, guard
  int PUNCH = 2;
  int KICK = 3;
  int BLOCK = 4;
  int PUNCHSTART = 5;
  int PUNCHHEAVY = 6;
  int PUNCHHIGH = 7;
  int PUNCHLOW = 8;
  int KICKSTART = 9;
  int KICKHEAVY = 10;
  int KICKHIGH = 11;
  int KICKLOW = 12;
  int PUNCH_COMBO = 13;
  int KARATE_COMBO = 14;
  int UNIQUE1 = 15;
};
inline constexpr AttackCodes ATTACKS{};
inline constexpr int NO_ACTION = -1;

// Movement codes; the ten directions index the controls' movement table (1 to 10).
// Chosen: IDLE 0 (outside the table); the four diagonals 7 to 10 in the order listed.
struct MoveCodes {
  int IDLE = 0;
  int LEFT = 1;
  int JUMP = 2;
  int RIGHT = 3;
  int DUCK = 4;
  int RUN_LEFT = 5;
  int RUN_RIGHT = 6;
  int JUMP_LEFT = 7;
  int JUMP_RIGHT = 8;
  int DUCK_LEFT = 9;
  int DUCK_RIGHT = 10;
};
inline constexpr MoveCodes MOVES{};

struct NamedCode {
  std::string_view name;
  int code;
};

// The same codes by name, for data tables that spell them out.
inline constexpr std::array<NamedCode, 16> ATTACK_NAMES{{
    {"IDLE", ATTACKS.IDLE},
    {"SPECIAL", ATTACKS.SPECIAL},
    {"PUNCH", ATTACKS.PUNCH},
    {"KICK", ATTACKS.KICK},
    {"BLOCK", ATTACKS.BLOCK},
    {"PUNCHSTART", ATTACKS.PUNCHSTART},
    {"PUNCHHEAVY", ATTACKS.PUNCHHEAVY},
    {"PUNCHHIGH", ATTACKS.PUNCHHIGH},
    {"PUNCHLOW", ATTACKS.PUNCHLOW},
    {"KICKSTART", ATTACKS.KICKSTART},
    {"KICKHEAVY", ATTACKS.KICKHEAVY},
    {"KICKHIGH", ATTACKS.KICKHIGH},
    {"KICKLOW", ATTACKS.KICKLOW},
    {"PUNCH_COMBO", ATTACKS.PUNCH_COMBO},
    {"KARATE_COMBO", ATTACKS.KARATE_COMBO},
    {"UNIQUE1", ATTACKS.UNIQUE1},
}};
inline constexpr std::array<NamedCode, 11> MOVE_NAMES{{
    {"IDLE", MOVES.IDLE},
    {"LEFT", MOVES.LEFT},
    {"JUMP", MOVES.JUMP},
    {"RIGHT", MOVES.RIGHT},
    {"DUCK", MOVES.DUCK},
    {"RUN_LEFT", MOVES.RUN_LEFT},
    {"RUN_RIGHT", MOVES.RUN_RIGHT},
    {"JUMP_LEFT", MOVES.JUMP_LEFT},
    {"JUMP_RIGHT", MOVES.JUMP_RIGHT},
    {"DUCK_LEFT", MOVES.DUCK_LEFT},
    {"DUCK_RIGHT", MOVES.DUCK_RIGHT},
}};

// Code of an action or movement name; nullopt for an unknown name.
std::optional<int> attackCode(std::string_view name);
std::optional<int> moveCode(std::string_view name);

// ---- Fighter ranges, facings, results, scene states ----------------------------------

struct Range {
  int MAX;
  int MIN;
};

inline constexpr int IS_FACING_RIGHT = 0;
inline constexpr int IS_FACING_LEFT = 1;

// Results and scene states start at 1, so a zeroed value is never mistaken for one.
inline constexpr int IS_WIN = 1;
inline constexpr int IS_LOSE = 2;
inline constexpr int IS_DRAW = 3;

inline constexpr int GAME_STATE_LOADING = 1;
inline constexpr int GAME_STATE_COUNTDOWN = 2;
inline constexpr int GAME_STATE_PLAY = 3;
inline constexpr int GAME_STATE_RESULT = 4;
inline constexpr int GAME_STATE_SUMMARY = 5;
inline constexpr int GAME_STATE_ENDING = 6;
inline constexpr int GAME_STATE_OPPONENT_LIST = 7;

inline constexpr int MENU_STATE_MAIN = 1;
inline constexpr int MENU_STATE_BIO = 2;
inline constexpr int MENU_STATE_COIN_STORE = 3;
inline constexpr int MENU_STATE_EQUIP = 4;
inline constexpr int MENU_STATE_GO_FIGHT = 5;
inline constexpr int MENU_STATE_LEADER_BOARD = 6;
inline constexpr int MENU_STATE_MOVELIST = 7;
inline constexpr int MENU_STATE_MULTIPLAYER = 8;
inline constexpr int MENU_STATE_SETTING = 9;
inline constexpr int MENU_STATE_STAGE = 10;

// ---- Build values and switches -------------------------------------------------------

inline constexpr std::string_view APPNAME = "Starpunch Alley";
inline constexpr double VERSION = 1.1;
inline constexpr bool MULTIPLE_GAME_MODE = false;
inline constexpr bool DEBUG = false;
inline constexpr int TICK_SLOW_MULTIPLE = 0;
inline constexpr double FINAL_HIT_SLOW_MOTION = 0.1;
inline constexpr bool MVP = false;
inline constexpr double BGMVOL_HIGH = 0.4;
inline constexpr double BGMVOL_LOW = 0.1;
inline constexpr std::string_view twitterHandle = "none";
inline constexpr std::string_view instagramHandle = "none";
inline constexpr std::string_view twitterSharePhoto = "twittershare.png";
inline constexpr std::string_view Google_Conversion_ID = "none";
inline constexpr std::string_view Google_Label = "none";

// ---- Fight and layout tuning ---------------------------------------------------------

inline constexpr double SPINE_SCALE = 0.35;
inline constexpr double SPINE_IMAGES_SCALE = 0.5;
inline constexpr double WEAPON_THROW_SCALE = SPINE_SCALE / SPINE_IMAGES_SCALE;
inline constexpr double SPINE_CENTER_POSITION = -11.36 * SPINE_SCALE;
inline constexpr double SPINE_CENTER_Y_POSITION = 330.5 * SPINE_SCALE;
inline constexpr int MAX_CRACKS = 50;
inline constexpr double STREET_HEIGHT_START = 74;  // start value of Evaluated::STREET_HEIGHT
inline constexpr int FloorBackground_Width = 1456;
inline constexpr int Background_Width = 1266;
inline constexpr int playerWidth = 120;
inline constexpr int CHARACTER_WIDTH = 160;
inline constexpr int GRAPPLE_DISTANCE = 200;
inline constexpr int ALERT_BUTTON_WIDTH = 140;
inline constexpr int AUTO_PILOT_OFFSET = 30;
inline constexpr int TIME_TO_ABLE_RUN_ATTACK = 180;  // milliseconds

// ---- Career tables -------------------------------------------------------------------

inline constexpr std::array<int, 4> OPPONENT_LIST_CHECK_POINT_INTERVAL{3, 6, 9, 11};
inline constexpr int MAX_OPPONENT_TO_BEAT = 12;
inline constexpr int SPECIAL_MOVE_BONUS = 1000;
inline constexpr int SPECIAL_MOVE_PRICE = 500000;
inline constexpr double BIG_HEAD_SCALE = 2.7;

// A prize: a slot 1 to 6 of the character's weapon list, or street credits.
struct WeaponPrizeEntry {
  int _type;  // weapon slot 1..6; STREET_CRED_PRIZE for street credits
  int total;
};
inline constexpr int STREET_CRED_PRIZE = 0;  // the "streetCred" prize type
inline constexpr std::string_view STREET_CRED_PRIZE_NAME = "streetCred";

struct OpponentBonus {
  int STREET_CRED;
  int MAX_FAME;
  double DAMAGE_MULTIPLE;
  double HEALTH_MULTIPLE;
  std::vector<WeaponPrizeEntry> WEAPON_PRIZE;
};
// Row for ladder match n (1-based); an n outside 1..MAX_OPPONENT_TO_BEAT is clamped.
const OpponentBonus& opponentBonus(int match);
const std::vector<OpponentBonus>& OPPONENT_BONUS();  // index 0 is match 1

inline constexpr std::array<std::string_view, 3> BELT_NAME{"Bronze Belt", "Silver Belt", "Gold Belt"};
struct BeltBonus {
  std::vector<WeaponPrizeEntry> PRIZE;
};
const std::vector<BeltBonus>& BELT_BONUS();  // index 0 is belt 1

// ---- Loading tips and tutorials ------------------------------------------------------

// One item of an instruction line: a text, or a one-key picture (a MOVE gesture, an ATTACK
// button of the fight, or a BUTTON of a screen).
struct InstructionItem {
  enum class Kind { Text, Move, Attack, Button };
  Kind kind = Kind::Text;
  std::string value;  // the text, or the icon's name
};
using InstructionLine = std::vector<InstructionItem>;

struct Tip {
  std::string TITLE;
  InstructionLine MESSAGE;
};
const std::vector<Tip>& TIPS_TEXT();

struct TutorialStep {
  InstructionLine INSTRUCTION;
  std::vector<std::string> TARGET_MOVE;  // animation names
  bool DONE = false;
  bool NEED_TO_MOVE = false;
  double TARGET_DISTANCE = 0;
  bool FULL_RAGE = false;
  std::optional<std::string> NEED_TO_CLICK_BUTTON;   // absent: no button; "" counts as pressed
  std::optional<std::string> NEED_TO_CHOOSE_WEAPON;  // absent, or "any"
  bool NEED_TO_FINISH_ANIMATION = false;
  bool NEED_TO_HIT_OPPONENT = false;
  bool NEED_TO_BLOCK = false;
  bool NEED_TO_BACK_TO_GAME = false;
  bool FREEZING_TUTORIAL = false;
  bool FREE_BUTTON_PRESS = false;
  int NEXT_DELAY = 0;  // milliseconds
};
struct TutorialEntry {
  int APPEAR_STAGE = 0;
  bool IS_SHOP_TUTORIAL = false;
  std::vector<TutorialStep> MOVEMENT_LIST;
};
// One entry per tutorial fight in rising APPEAR_STAGE; the shop tutorial's APPEAR_STAGE is
// its 1-based position in the list.
const std::vector<TutorialEntry>& TUTORIAL();
// The 1-based position in TUTORIAL() of the last entry that is the shop tutorial, 0 when
// none: used as a match number (rage gains stay off and the shop stays locked until the saved
// lastTutorialIndex reaches it). The fight, the stage and the shop screens all ask here.
int shopTutorialIndex();

struct ButtonTutorialAnimation {
  int SCALE_TIME;  // milliseconds of each half of a pulse
  double SCALE_SMALL;
  double SCALE_BIG;
};

// ---- Look: fonts and colours ---------------------------------------------------------

struct RGB {
  double r, g, b;
};
struct RGBA {
  double r, g, b, a;
};

// ---- Stages, shop, boards ------------------------------------------------------------

struct BgSpec {
  double BG_SCALE;
  double STREET_HEIGHT;
  double OFFSET_Y;
};
// Stage id by ladder position: index 0 is match 1. "random" draws among the others.
const std::vector<std::string>& stageIDS();
// Picture scale and street line by stage index (same indexing as stageIDS).
const std::vector<BgSpec>& BG_SPEC();
inline constexpr std::string_view RANDOM_STAGE = "random";

struct CardDetail {
  std::string NAME;
  int STREET_CRED;
  std::array<int, 3> BONUS;  // common weapons, the character's own weapons, lives
};
const std::vector<CardDetail>& CARD_DETAIL();

struct LivePack {
  std::string NAME;
  int GET;         // lives
  int COIN_PRICE;  // street credits
};
const std::vector<LivePack>& LIVE_PACKS();

// Game-centre board ids by character id ("" for an id without a board).
std::string GC_LeaderBoards(const std::string& characterId);
// The web API's numeric board id of a selectable fighter; nullopt for any other id.
std::optional<int> LeaderBoards_Key(const std::string& characterId);

// ---- Tuning values, each in one place ------------------------------------------------
// Every value below is set here only; the reason stands beside it. The code
// numbering of ATTACKS, MOVES, results and states is chosen where they are defined above;
// the data tables (TUTORIAL, stageIDS, BG_SPEC, CARD_DETAIL, LIVE_PACKS, the board ids)
// are in FW_Constants.cpp, each with its reason.

// Table blows take 35 to 60 points: a full bar lasts some twenty clean blows.
inline constexpr Range HEALTH{1000, 0};
// Rage gains three points per point of damage and decays 30 a second: six to eight quick
// blows fill it, a lull empties it.
inline constexpr Range RAGE{1000, 0};
inline constexpr int SAVE_FILE_SHIFT = 73;            // any of 1..254; an odd shift moves every letter off its code

inline constexpr int INITIAL_LIVES = 5;               // a ladder of 12 leaves room for a few losses
inline constexpr int coins = 5000;                    // buys a first weapon or a life pack at once
inline constexpr int PER_CHARACTER_LB_TO_SHOW = 10;   // a board screen shows a top ten
inline constexpr int PRICE_TO_SKIP_A_BELT = 100000;   // dearer than any pack a player earns in a ladder
inline constexpr double HEALTH_REDUCE_TUTORIAL = 0.5; // tutorial opponents fall quickly
inline constexpr double ANIMSPEED = 1.0;              // animations play at the speed they were authored
inline constexpr ButtonTutorialAnimation BUTTON_TUTORIAL_ANIMATION{400, 1.0, 1.2};  // a calm, visible pulse

// Font names: the bundled faces, which start-up registers with the font library.
inline constexpr std::string_view DEFAULT_FONT = "fonts/DejaVuSansCondensed-Bold.ttf";  // a condensed bold face keeps labels inside their buttons
inline constexpr std::string_view FONT_AGENCY_BOLD = "fonts/DejaVuSansCondensed-Bold.ttf";
inline constexpr std::string_view FONT_AGENCY_REG = "fonts/DejaVuSansCondensed.ttf";
inline constexpr std::string_view FONT_HEADER = "fonts/DejaVuSansCondensed-Bold.ttf";  // headers share the bold face
inline constexpr std::string_view FONT_TEXT = "fonts/DejaVuSans.ttf";        // body text reads best regular
inline constexpr RGB TEXT_BUTTON_ALERT_COLOR{1.0, 1.0, 1.0};       // white reads on the red alert button
inline constexpr RGB TEXT_BUTTON_COIN_COLOR{1.0, 0.85, 0.2};       // gold, the colour of money in the game
inline constexpr RGBA HIGHLIGHTED_CLR{1.0, 0.8, 0.0, 1.0};         // a pressed link turns gold
inline constexpr RGBA TEXT_CLR{1.0, 1.0, 1.0, 1.0};                // labels sit on dark panels

// ---- Values taken from the device and display, and the run-time tables -----------------

// What the platform reports, as the constants read it.
struct DeviceFacts {
  std::string platformName;  // "iPhone OS", "Android", "WinPhone", "Win", "Linux", ...
  std::string model;         // "iPad", "Kindle Fire", ...
  std::string deviceId;
  std::string environment;   // "simulator", "device", ...
};
// The visible area in content coordinates (letterboxed).
struct ScreenFacts {
  double leftX = 0, topY = 0, width = 960, height = 640;
  double contentWidth = 960, contentHeight = 640;
};

using ShareTable = std::map<std::string, std::string>;  // share condition -> text

// Build settings: ids, keys and addresses read from the platform's settings, never the source.
struct BuildSettings {
  std::string API_URL;
  std::string API_PRIVATEKEY;
  std::string iosAppId;
  std::string fbAppID;
  std::string GOOGLE_PROJECT_NUMBER;
  std::string SUPPORTEMAIL;
  std::string DEFAULT_LINK;
  std::string GA_Key;
  std::string GA_Secret;
  std::string GA_DataAPI;
  std::string gameThrive_AppID;
  std::string MAT_AdvertiserID;
  std::string MAT_ConversionKey;
  std::string SSA_APP_KEY_IOS;
  std::string SSA_APP_KEY_OTHER;
  std::string STORE_PAGE_VOLKARD;       // the settings panel's store pages of the two performers
  std::string STORE_PAGE_TINWYRE_LADS;
};

struct Evaluated {
  BuildSettings build;

  // Platform detection.
  bool isIOS = false;
  std::string DeviceType;
  std::string HardwareIdentifier;
  bool isApple = false;
  bool isWindows = false;
  bool isAndroid = false;
  bool isGoogle = false;
  bool isKindleFire = false;
  std::string DeviceStore;
  std::optional<bool> isSimulator;  // absent unless the environment is "simulator"

  // Screen metrics.
  double ScreenLeftX = 0, ScreenTopY = 0;
  double actualScreenWidth = 960, ScreenWidth = 960;
  double actualScreenHeight = 640, ScreenHeight = 640;
  double ScreenHalfWidth = 480, ScreenHalfHeight = 320;
  double ScreenRightX = 960, ScreenBottomY = 640;
  double ScreenCenterX = 480, ScreenCenterY = 320;

  // Changed at run time: the fight sets it per stage.
  double STREET_HEIGHT = STREET_HEIGHT_START;

  // Share texts, replaced whole by the remote settings.
  ShareTable facebookMessage, twitterMessage, instagramMessage, snapchatMessage;
  ShareTable facebookMessage_non_contract, twitterMessage_non_contract,
      instagramMessage_non_contract, snapchatMessage_non_contract;

  // The rewarded-video key of the running platform ("" skips that service).
  std::string SSA_APP_KEY() const { return isIOS ? build.SSA_APP_KEY_IOS : build.SSA_APP_KEY_OTHER; }
  static std::string AppSponsorID() { return "none"; }

  // The share table by its name ("facebookMessage", ...); nullptr for an unknown name.
  ShareTable* shareTable(std::string_view name);
  const ShareTable* shareTable(std::string_view name) const;
};

// The three share conditions.
inline constexpr std::array<std::string_view, 3> SHARE_CONDITIONS{"gameover", "firsttimeplay", "ending"};

// Works the platform flags and screen metrics out once, and fills the share texts.
Evaluated evaluate(const DeviceFacts& device, const ScreenFacts& screen, BuildSettings build);

// The setting keys the build settings are read from (the platform settings' own names).
std::vector<std::pair<std::string, std::string BuildSettings::*>> buildSettingKeys();

}  // namespace FW_Constants
