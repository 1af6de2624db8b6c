#pragma once
// The roster: which characters exist, in which order, which the player may choose, and
// every per-character table the screens, the fighter and the computer opponent read.
// Read-only after load(); the only state is the starting character drawn there.
//
// C++ forms: every list and table of the roster is a function returning a const reference
// to an ordered table (std::map, so iteration order never depends on hashing). Queries that
// a stored or remote id may reach answer std::nullopt (with a log line) for an id outside
// the roster instead of building a path from it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}
struct SavedRecord;

namespace character_data {

using CharacterId = std::string;

// The full-body pose "Images/Char_Ending/big_<index>.png": drawn size and offsets.
struct EndingImageSize {
  int W = 0;
  int H = 0;
  int OFFSET_X = 0;
  int OFFSET_Y = 0;    // 0 when the table gives none
  double SCALE = 1.0;  // 1 when the table gives none
};

struct AvatarModal {
  int X = 0, Y = 0, W = 0, H = 0;
};

struct GameoverPosition {
  int X = 0, Y = 0;
};

// One element of a unique move's input combination: a direction word ("FORWARD",
// "BACKWARD", "DUCK", "DUCK_FORWARD", "DUCK_BACKWARD") or a button (an ATTACKS code).
struct StepInput {
  std::string direction;      // empty for a button
  std::optional<int> attack;  // set for a button
  bool isButton() const { return attack.has_value(); }
  bool operator==(const StepInput&) const = default;
};

// One picture of a move-list line: exactly one of the two is set.
struct MoveImage {
  std::string MOVE;    // a direction picture name
  std::string ATTACK;  // a button picture name
  bool operator==(const MoveImage&) const = default;
};

struct DistanceRange {
  int MIN = 0;
  int MAX = 0;  // 0: no upper bound
  bool operator==(const DistanceRange&) const = default;
};

struct UniqueMoveRecord {
  std::vector<StepInput> STEP;
  int ACTION = 0;
  std::string NAME;
  std::vector<MoveImage> MOVE_IMAGES;
  std::optional<DistanceRange> DISTANCE;  // absent for the shared combinations
  std::optional<int> AI_COOLDOWN;         // whole seconds; absent for the shared combinations
  std::optional<int> TOTAL;               // only CAL BLOCKTON's move: falling boxes
};

// Unique-move key (also the animation state it plays) -> record.
using UniqueMoveTable = std::map<std::string, UniqueMoveRecord>;

// The row of CHARACTER_UNIQUE_MOVE holding the two combinations every fighter has.
inline constexpr std::string_view ALL_CHAR = "ALL_CHAR";

struct SpecialMoveAttachment {
  std::string WEAPON_NAME;  // attachment name
  std::string SLOT_NAME;    // skeleton slot
  bool ONLY_IN_SIMPLE_ANIMATION = false;
};

struct HatPicture {
  std::string fileName;  // attachment name
  std::string slotName;
};

// A fighter's party hat. A fighter with skins has one picture per skin in `perSkin`
// and an empty `hat`; the optional fields stay on the character's row either way.
struct PartyHatAttachment {
  HatPicture hat;
  std::map<std::string, HatPicture> perSkin;
  bool hideWhenSpecialMove = false;
  std::vector<HatPicture> hiddenStuff;  // taken off while the hat is worn
};

struct SocialHandles {
  std::string TWITTER, INSTAGRAM, FACEBOOK, VINE, YOUTUBE;  // empty text when none
};

struct FollowerRecord {
  std::string TYPE;  // "TW", "IG", "FB", "VN", "YT" or "TOTAL"
  int64_t TOTAL = 0;
};

// What a screen draws for a character picture: a file drawn at a size, or an atlas frame
// of one of the two gameplay sheets drawn at the frame's own size (width and height 0).
struct Picture {
  enum class Source { File, AtlasFrame };
  Source source = Source::File;
  std::string path;   // the file, or the sheet's image ("Images/Game/gameplay_data.png")
  std::string sheet;  // atlas module to require ("image_sheets.gameplay_data" or "...2"); empty for a file
  std::string frame;  // atlas frame name; empty for a file
  int width = 0;
  int height = 0;
  bool operator==(const Picture&) const = default;
};

struct CombineInfo {
  bool isCombineChar = false;
  CharacterId nameCombine;
};

// ---- Lists ---------------------------------------------------------------------------

const std::vector<CharacterId>& characterIDS();            // 19, binding order
const std::vector<CharacterId>& CHARACTER_SELECT_LIST();   // 18, grid order
const std::map<CharacterId, std::vector<CharacterId>>& characterCombine();
const std::vector<CharacterId>& IS_VISIBILITY_CONTROLED_BY_SERVER();
inline constexpr std::string_view TEAM_ID = "ZOV I DIVEVID";

// ---- Per-character tables --------------------------------------------------------------

const std::map<CharacterId, int>& CHARACTER_ASSETS_INDEX();
const std::map<CharacterId, std::string>& SHORT_NAME();
const std::map<CharacterId, EndingImageSize>& charEndingImageSize();
const std::map<CharacterId, AvatarModal>& AVATAR_MODAL();
const std::map<CharacterId, GameoverPosition>& AVATAR_GAMEOVER_POSITION();
const std::map<CharacterId, std::string>& CHAR_BIO();  // empty text: no biography page
const std::map<CharacterId, std::vector<std::string>>& CHAR_SKIN();
// Character id (or ALL_CHAR) -> its unique moves.
const std::map<std::string, UniqueMoveTable>& CHARACTER_UNIQUE_MOVE();
const std::map<CharacterId, std::string>& SPECIAL_MOVE_NAME();
const std::map<CharacterId, int>& SPECIAL_MOVE_MAXIMUM_DISTANCE();
const std::map<CharacterId, std::vector<SpecialMoveAttachment>>& SPECIAL_MOVE_ATTACHMENT();
const std::map<CharacterId, PartyHatAttachment>& CHAR_PARTY_HAT_ATTACHMENT();
const std::map<CharacterId, bool>& IS_SHE();  // true rows only; absent: male
const std::map<CharacterId, SocialHandles>& SOCIAL_HANDLES();
const std::map<CharacterId, std::vector<FollowerRecord>>& CHAR_FOLLOWER();

// ---- Load and the starting character -----------------------------------------------------

// Draws currentCharacter: entry n of CHARACTER_SELECT_LIST for a random n in 1..10.
void load(engine::Random& random);
CharacterId drawCurrentCharacter(engine::Random& random);
// The character drawn by load(); GRANT HOLLIS (entry 1) when load() has not run.
const CharacterId& currentCharacter();

// ---- Queries -----------------------------------------------------------------------------

// The face picture; size "big" or anything else. A team id shows a random member.
// nullopt (logged) for an id without an asset index.
std::optional<Picture> GetAvatar(std::string_view id, std::string_view size, engine::Random& random);
// The name picture; the team and its members share the team's. nullopt (logged) otherwise
// for an id without a name-image size.
std::optional<Picture> GetCharName(std::string_view id);
CombineInfo IsCombineChar(std::string_view id);
// The most belts won by any selectable fighter; `endingTotalOf` reads a career record's
// `endingTotal` from the saved record (nullopt when it has none).
int GetHighestBelt(const std::function<std::optional<int>(const CharacterId&)>& endingTotalOf);
// The same over the saved record's career records (`charProgressData`).
int GetHighestBelt(const SavedRecord& record);
// The path of the sound that starts the character's special move, or nullopt.
std::optional<std::string> GetSpecialMoveSound(std::string_view id);
bool IsCharacterNeedToHide(std::string_view id);
// The key of the id's own unique move whose ACTION is `action`, or nullopt.
std::optional<std::string> GetUniqueMove(std::string_view id, int action);
// The id's unique moves, or an empty table.
UniqueMoveTable getUniqueMovesForChar(std::string_view id);

// ---- Checks for ids from outside (saved record, leaderboards, server answers) --------------

bool isKnownId(std::string_view id);       // any id with a row in some roster table
bool isSelectable(std::string_view id);    // in CHARACTER_SELECT_LIST
bool isFighterId(std::string_view id);     // can be built as a fighter: selectable or a team member
bool isInCharacterIDS(std::string_view id);
// The id itself when `accept` holds for it; otherwise a log line naming `source` and nullopt.
std::optional<CharacterId> checkedId(std::string_view id, std::string_view source,
                                     bool (*accept)(std::string_view) = &isKnownId);
// Text of an outside id made safe for a log line: printable ASCII, at most 40 characters.
std::string printableId(std::string_view id);

// The path of a character's picture by asset index; nullopt (logged) for an id without one.
std::optional<std::string> bioPhotoPath(std::string_view id);   // "Images/Char_Bio/photo_char<i>.jpg"
std::optional<std::string> posePath(std::string_view id);       // "Images/Char_Ending/big_<i>.png"
std::optional<std::string> sharePicturePath(std::string_view id);  // "Images/Share/<i>.jpg"
// The skeleton folder of a fighter, "spine-data/Characters/<id>/"; nullopt (logged) for an id
// that cannot be built as a fighter, so no path is ever made from an unchecked id.
std::optional<std::string> fighterFolder(std::string_view id);

}  // namespace character_data
