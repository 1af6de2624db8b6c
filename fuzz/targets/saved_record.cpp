// The saved record as start-up meets it: a stored file decoded, loaded over the defaults and
// repaired, then saved and read back as it was.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "FW_Modules/FW_SaveGame.h"
#include "career/charProgressManager.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "fuzz_check.h"

namespace {

const char* kFolder = "docs";
const char* kName = "themainstate.json";

class MemoryStorage final : public SaveStorage {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> read(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& path, const std::string& data) override {
    files[path] = data;
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool exists(const std::string& path) override { return files.count(path) > 0; }
};

// A roster of four (the shape rules are the same for any): the record stays small, so the
// fuzzer tries many more files a second than with all nineteen.
const RosterFacts& roster() {
  static const RosterFacts facts = [] {
    RosterFacts r;
    r.characterIDS = {"ZORBO", "CAL BLOCKTON", "VOLKARD", "ZOV I DIVEVID"};
    r.CHARACTER_SELECT_LIST = {"ZORBO", "CAL BLOCKTON", "VOLKARD"};
    r.serverControlled = {"VOLKARD"};
    r.currentCharacter = "ZORBO";
    r.weaponCount = 6;
    return r;
  }();
  return facts;
}

// What start-up does: the defaults, the stored file over them, then the repairs.
SavedRecord start(FW_SaveGame& save, FW_SaveGame::LoadResult& result) {
  SavedRecord record = buildDefaultRecord(roster());
  result = save.loadGame(record);
  engine::Random random(7);
  repairRecord(record, roster(), random);
  charProgressManager::repairRecords(record, roster().characterIDS);
  return record;
}

// Lists as long as the roster needs and never longer than the record can hold.
void checkShape(const SavedRecord& r) {
  FUZZ_CHECK(r.weapondata.size() >= static_cast<size_t>(roster().weaponCount) &&
                 r.weapondata.size() <= weapon_data::WEAPONS().size(),
             "a count per catalogue weapon");
  FUZZ_CHECK(r.lastWorldwide.size() >= roster().characterIDS.size() &&
                 r.lastWorldwide.size() <= character_data::characterIDS().size(),
             "a worldwide row per character");
  for (const auto& [id, rows] : r.lastLeaderboardLoaded)
    FUZZ_CHECK(rows.size() <= static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW), "a board of at most ten");
  for (const auto& id : roster().characterIDS) {
    auto rows = r.lastLeaderboardLoaded.find(id);
    FUZZ_CHECK(rows != r.lastLeaderboardLoaded.end() &&
                   rows->second.size() == static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW),
               "a board of rows per character");
    FUZZ_CHECK(r.charProgressData.count(id) == 1, "a career per character");
  }
  for (const auto& [id, career] : r.charProgressData)
    FUZZ_CHECK(career.opponentList.size() <= static_cast<size_t>(FW_Constants::MAX_OPPONENT_TO_BEAT),
               "a ladder of at most twelve");
}

void fromStoredFile(const std::string& bytes) {
  auto storage = std::make_shared<MemoryStorage>();
  const std::string path = std::string(kFolder) + "/" + kName;
  storage->files[path] = bytes;
  auto save = FW_SaveGame::init(kName, kFolder, storage, [] { return int64_t{1767614400}; });
  FW_SaveGame::LoadResult result;
  const SavedRecord first = start(*save, result);
  checkShape(first);
  if (result == FW_SaveGame::LoadResult::Unreadable) {
    // An unreadable file is never lost: it waits beside the record, byte for byte.
    bool kept = false;
    for (const auto& [name, data] : storage->files) kept |= name != path && data == bytes;
    FUZZ_CHECK(kept, "an unreadable save is kept aside");
  }
  FUZZ_CHECK(save->saveGame(first), "the repaired record saves");
  const std::string text = toJsonText(first);
  FUZZ_CHECK(text.size() < 100 * bytes.size() + 200000, "the record stays in proportion to its file");
  const SavedRecord second = start(*save, result);
  FUZZ_CHECK(result == FW_SaveGame::LoadResult::Loaded, "a saved record loads");
  FUZZ_CHECK(toJsonText(second) == text, "a saved record reads back as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The scramble works modulo 255, so bytes 0 and 255 share a code; neither is ever in the
  // JSON text it carries (UTF-8 has no 255, JSON no raw 0), and every other text comes back.
  if (bytes.find_first_of(std::string("\0\xff", 2)) == std::string::npos)
    FUZZ_CHECK(scramble::decode(scramble::encode(bytes)) == bytes, "the scramble gives every text back");
  // An input after a "#" is the stored file itself (digits, or what a damaged disk holds);
  // any other is the record's JSON text, scrambled into the file as the game writes it.
  if (!bytes.empty() && bytes[0] == '#') fromStoredFile(bytes.substr(1));
  else fromStoredFile(scramble::encode(bytes));
  return 0;
}
