#pragma once
// What the two saved-record targets share: an in-memory documents folder, a small roster,
// start-up's reading of a stored file, the shape every read record keeps, and the input's
// two forms.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "FW_Modules/FW_SaveGame.h"
#include "career/charProgressManager.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "fuzz_check.h"

namespace saved_record_rig {

inline const char* kFolder = "docs";
inline const char* kName = "themainstate.json";
inline std::string filePath() { return std::string(kFolder) + "/" + kName; }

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
inline const RosterFacts& roster() {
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
inline SavedRecord start(FW_SaveGame& save, FW_SaveGame::LoadResult& result) {
  SavedRecord record = buildDefaultRecord(roster());
  result = save.loadGame(record);
  engine::Random random(7);
  repairRecord(record, roster(), random);
  charProgressManager::repairRecords(record, roster().characterIDS);
  return record;
}

// Lists as long as the roster needs and never longer than the record can hold.
inline void checkShape(const SavedRecord& r) {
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

// The stored file an input stands for. An input after a "#" is the file itself (digits, or
// what a damaged disk holds); any other is the record's JSON text, scrambled into the file
// as the game writes it.
inline std::string storedFile(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && bytes[0] == '#') return bytes.substr(1);
  return scramble::encode(bytes);
}

// The folder holding that file, its save service, and the record start-up makes of it.
struct Started {
  std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
  std::unique_ptr<FW_SaveGame> save;
  FW_SaveGame::LoadResult result = FW_SaveGame::LoadResult::NoFile;
  SavedRecord record;

  explicit Started(const std::string& file) {
    storage->files[filePath()] = file;
    save = FW_SaveGame::init(kName, kFolder, storage, [] { return int64_t{1767614400}; });
    record = start(*save, result);
    checkShape(record);
    if (result == FW_SaveGame::LoadResult::Unreadable) {
      // An unreadable file is never lost: it waits beside the record, byte for byte.
      bool kept = false;
      for (const auto& [name, data] : storage->files) kept |= name != filePath() && data == file;
      FUZZ_CHECK(kept, "an unreadable save is kept aside");
    }
  }
};

}  // namespace saved_record_rig
