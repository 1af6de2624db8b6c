#include <benchmark/benchmark.h>

#include "FW_Modules/FW_RosterFacts.h"
#include "FW_Modules/FW_SaveGame.h"
#include "engine/core/random.h"

namespace {
// A record as a player's would be after a while: every character with a drawn ladder.
SavedRecord fullRecord() {
  engine::Random random(1);
  RosterFacts roster = loadRosterFacts(random);
  SavedRecord r = buildDefaultRecord(roster);
  for (auto& [id, career] : r.charProgressData) career.opponentList.assign(12, id);
  return r;
}
}  // namespace

// The whole record to the file's digits, as every save does.
static void BM_SaveRecordEncode(benchmark::State& state) {
  SavedRecord r = fullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(scramble::encode(toJsonText(r)));
}
BENCHMARK(BM_SaveRecordEncode);

// The file's digits back into a record, as the start does.
static void BM_SaveRecordDecode(benchmark::State& state) {
  SavedRecord r = fullRecord();
  std::string digits = scramble::encode(toJsonText(r));
  for (auto _ : state) {
    SavedRecord back;
    mergeJsonText(back, *scramble::decode(digits));
    benchmark::DoNotOptimize(back.coins);
  }
}
BENCHMARK(BM_SaveRecordDecode);
