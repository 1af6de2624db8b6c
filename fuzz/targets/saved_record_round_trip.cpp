// The saved record's whole cycle: a stored file read as start-up reads it (the same inputs
// as saved_record), the repaired record saved, and read back as it was.
#include <cstdint>
#include <string>

#include "saved_record_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  saved_record_rig::Started started(saved_record_rig::storedFile(data, size));
  FUZZ_CHECK(started.save->saveGame(started.record), "the repaired record saves");
  const std::string text = toJsonText(started.record);
  FW_SaveGame::LoadResult result;
  const SavedRecord second = saved_record_rig::start(*started.save, result);
  FUZZ_CHECK(result == FW_SaveGame::LoadResult::Loaded, "a saved record loads");
  FUZZ_CHECK(toJsonText(second) == text, "a saved record reads back as it was");
  return 0;
}
