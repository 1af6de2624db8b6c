// The JSON reader every outside text goes through: it never throws, refuses what is nested
// too deep, and what it reads it writes back to the same value.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/json/json.h"
#include "fuzz_check.h"

namespace {
int depth(const nlohmann::json& v) {
  int deepest = 0;
  if (v.is_array() || v.is_object())
    for (const auto& e : v) deepest = std::max(deepest, depth(e));
  return (v.is_array() || v.is_object()) ? deepest + 1 : 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json value;
  std::string error;
  if (!engine::json::parse(text, value, &error)) {
    FUZZ_CHECK(value.is_null(), "a refused text leaves null");
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  FUZZ_CHECK(depth(value) <= engine::json::kMaxDepth, "nothing deeper than the limit is read");
  for (int indent : {-1, 2}) {
    nlohmann::json back;
    FUZZ_CHECK(engine::json::parse(engine::json::dump(value, indent), back), "its own text reads back");
    FUZZ_CHECK(back == value, "and gives the same value");
  }
  return 0;
}
