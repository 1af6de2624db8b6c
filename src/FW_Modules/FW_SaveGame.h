#pragma once
// The saved record (the player's whole state) and the save service that keeps it in the
// scrambled file "themainstate.json" in the documents folder.
//
// The file is the record's JSON text, each byte shifted by the scramble shift and written as
// three decimal digits. Writes never cost the career: the new text goes to a temporary file
// that replaces the old one atomically, and the previous good file is kept as a backup. A
// file that cannot be read is moved aside (never overwritten), then the backup is tried, and
// only then do the defaults stand.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"

namespace engine {
class Random;
}

// Fields of a stored record that this build does not know: name -> JSON text, written back.
using UnknownFields = std::map<std::string, std::string>;

struct LeaderRow {
  double RANK = 0;
  std::string NAME;
  double AMOUNT = 0;
  double MEDAL = 0;
  double BELT = 0;
  std::optional<std::string> ID;  // written by the leaderboard screen only
  UnknownFields unknown;
};

struct WorldwideRow {
  std::string NAME;
  double FAME = 0;
  double PLAYER_COUNT = 0;
  UnknownFields unknown;
  bool missing = false;  // a hole in the stored list (null, or a gap in "1".."n"); the repair refills it
};

// A granted weapon line: a weapon id (the id of the saved counts) and how many.
struct PrizeItem {
  int index = 0;  // the weapon id
  int total = 0;
};

// One character's career; its rules and invariants are told with the career accessor
// (career/charProgressManager.h), through which the screens change it.
struct CharacterProgress {
  int64_t fame = 0;
  int64_t highestFame = 0;
  int lastOpponent = 1;
  int lives = FW_Constants::INITIAL_LIVES;
  bool unlockSpecialMove = false;
  std::vector<std::string> opponentList;
  int endingTotal = 0;
  int winTotal = 0;
  bool isUsingFreeLive = false;
  int checkPoint = 0;
  bool firstShare = false;
  UnknownFields unknown;
};

// A once-a-day marker: unset (stored as the number 0) until a day of the month is stored as
// two-digit text ("07").
struct DayMarker {
  std::string day;  // "" while unset
  bool isDay(const std::string& twoDigitDay) const { return !day.empty() && day == twoDigitDay; }
  bool operator==(const DayMarker&) const = default;
};

struct SavedRecord {
  double lastVersionRated = 0;
  int rateTimesAsked = 0;
  bool firstTimeSpecialMove = true;
  int SFX = 1;
  int BGM = 1;
  double SFX_VOL = 1;
  double BGM_VOL = 0.5;
  int audioSelected = 1;
  int difficulty = 2;
  bool vibrate = true;
  int64_t coins = FW_Constants::coins;
  std::string lastChar;
  int lastTutorialIndex = 0;
  int lastTutorialLoading = 0;
  DayMarker lastDaySnapChatSpecialPrize;
  bool showQuickEquipAlert = true;
  bool firstTimeDizzy = true;
  int freeSpecialMoveCounter = 0;
  int freeSpecialMove = 0;
  DayMarker lastDayFreeSpecialMove;
  bool hideChar = true;
  DayMarker lastDaySettingLoaded;
  std::vector<int64_t> weapondata;  // owned count by weapon id: weapondata[id - 1]
  std::map<std::string, std::vector<LeaderRow>> lastLeaderboardLoaded;
  std::map<std::string, CharacterProgress> charProgressData;
  std::vector<WorldwideRow> lastWorldwide;
  std::string LDR_Alias;
  std::string LDR_ID;
  int ftu_opensGame = 0;
  int ftu_selectChar = 0;
  int ftu_clickPlay = 0;
  int ftu_clickFight = 0;
  int ftu_win1 = 0;
  int ftu_win2 = 0;
  int ftu_win3 = 0;

  // Added by the framework start.
  int firstTimeUser = 0;
  int64_t unlockSSATime = 0;

  // Added at run time by the web API client and the share row; absent until then.
  std::optional<int64_t> call_count;
  std::optional<double> last_call_time;
  std::optional<int> IG_SHARE;

  UnknownFields unknown;

  // Owned count of weapon id (1-based); 0 for an id out of range.
  int64_t weaponCount(int weaponId) const;
  void setWeaponCount(int weaponId, int64_t count);  // grows the list when needed
};

// What the record needs of the roster and the weapon catalogue.
struct RosterFacts {
  std::vector<std::string> characterIDS;           // every character, in roster order
  std::vector<std::string> CHARACTER_SELECT_LIST;  // the selectable ones
  std::vector<std::string> serverControlled;       // hidden while the saved hideChar is true
  std::string currentCharacter;                    // the default last character
  int weaponCount = 0;                             // entries of the weapon catalogue
};

// Fills one character's defaults where missing: its career record and its block of
// PER_CHARACTER_LB_TO_SHOW cached leaderboard rows.
void FillCharacterDefaults(SavedRecord& record, const std::string& characterId);

// The record of a new player.
SavedRecord buildDefaultRecord(const RosterFacts& roster);

// The repair run on every start after the load (without the settings request, which the
// caller makes): a valid last character, every character, row and weapon present, the
// volumes reset and the tag team's special move unlocked.
void repairRecord(SavedRecord& record, const RosterFacts& roster, engine::Random& random);

// The record as JSON text, and back. mergeJsonText copies every top-level field of the text's
// object over the record, each replaced whole; fields of the wrong type keep the record's
// value, with a log line. It answers false (record untouched) when the text is not a JSON
// object.
std::string toJsonText(const SavedRecord& record);
bool mergeJsonText(SavedRecord& record, const std::string& text);

// The byte scramble of the save file.
namespace scramble {
inline constexpr int kShift = FW_Constants::SAVE_FILE_SHIFT;
std::string encode(const std::string& text, int shift = kShift);
// nullopt when the file is not all digits or a group does not give a byte.
std::optional<std::string> decode(const std::string& digits, int shift = kShift);
}  // namespace scramble

// The few file operations the save service needs, so tests can make them fail.
class SaveStorage {
 public:
  virtual ~SaveStorage() = default;
  virtual std::optional<std::string> read(const std::string& path) = 0;
  // Replaces the file atomically; on failure the old file stays as it was.
  virtual bool write(const std::string& path, const std::string& data) = 0;
  virtual bool remove(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
};

class FW_SaveGame {
 public:
  // The service for the file `name` in `documentsFolder`.
  static std::unique_ptr<FW_SaveGame> init(const std::string& name, std::string documentsFolder,
                                           std::shared_ptr<SaveStorage> storage,
                                           std::function<int64_t()> epochSeconds);

  void initialize(const std::string& name);

  // Writes the whole record; nothing when the name is empty. False when nothing was written.
  bool saveGame(const SavedRecord& record);
  // Reads the stored record over `record` (fields the file lacks keep their values).
  // Answers what was read: the file, its backup, or nothing.
  enum class LoadResult { Loaded, LoadedBackup, NoFile, Unreadable };
  LoadResult loadGame(SavedRecord& record);

  bool fileExists();
  std::string path() const;
  std::string backupPath() const;

 private:
  FW_SaveGame(std::string folder, std::shared_ptr<SaveStorage> storage, std::function<int64_t()> epochSeconds)
      : folder_(std::move(folder)), storage_(std::move(storage)), epochSeconds_(std::move(epochSeconds)) {}
  bool moveAside(const std::string& path, const std::string& bytes);
  std::optional<std::string> decodeFile(const std::string& bytes) const;

  std::string folder_;
  std::string name_;
  std::shared_ptr<SaveStorage> storage_;
  std::function<int64_t()> epochSeconds_;
};
