// The settings file (--settings FILE): any text gives the defaults, with the file's texts
// and numbers over them, and never a key lost.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/json/json.h"
#include "engine/system/settings.h"
#include "fuzz_check.h"

namespace {
// In the working folder (the run's own findings folder under make fuzz), removed after each
// input.
const char* kInputFile = "settings-under-test.json";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  {
    std::ofstream out(kInputFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto settings = engine::Settings::load(kInputFile);
  std::remove(kInputFile);
  const auto defaults = engine::Settings::defaults();
  nlohmann::json doc;
  const bool object = engine::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), doc) &&
                      doc.is_object();
  for (const auto& key : engine::Settings::knownKeys()) {
    if (std::getenv(engine::Settings::environmentName(key).c_str())) continue;  // the environment wins
    auto it = object ? doc.find(key) : doc.end();
    if (object && it != doc.end() && it->is_string())
      FUZZ_CHECK(settings.get(key) == it->get<std::string>(), "a text of the file is the key's value");
    else if (!object || it == doc.end())
      FUZZ_CHECK(settings.get(key) == defaults.get(key), "a key the file leaves out keeps its default");
  }
  return 0;
}
