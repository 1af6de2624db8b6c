// Input scripts (--input FILE): any text reads into actions in time order, and playing them
// hands each one out once, the release halves one frame later.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/input/input_script.h"
#include "fuzz_check.h"

namespace {
int64_t later(int64_t t, int64_t by) { return t > std::numeric_limits<int64_t>::max() - by ? std::numeric_limits<int64_t>::max() : t + by; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = engine::input::parseInputScript(text);
  for (size_t i = 0; i < parsed.actions.size(); ++i) {
    FUZZ_CHECK(parsed.actions[i].timeMs >= 0, "no time before the start");
    FUZZ_CHECK(i == 0 || parsed.actions[i - 1].timeMs <= parsed.actions[i].timeMs, "actions in time order");
  }
  // Loaded at launch, and at a late clock as a windowed run may be: times count from there.
  for (int64_t startMs : {int64_t{0}, int64_t{1767614400000}}) {
    engine::input::InputScript script(parsed.actions, startMs);
    size_t handed = 0;
    for (const auto& a : parsed.actions) handed += script.due(later(a.timeMs, startMs)).size();
    handed += script.due(std::numeric_limits<int64_t>::max()).size();
    handed += script.due(std::numeric_limits<int64_t>::max()).size();  // the release halves
    FUZZ_CHECK(handed == parsed.actions.size(), "every action is handed out once");
    FUZZ_CHECK(script.finished(), "and then the script is over");
  }
  return 0;
}
