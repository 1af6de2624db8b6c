#include "engine/system/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine {
namespace {

const TaggedLog kLog("settings");

// The built-in values. The stand-in services accept any id, so these only have to be
// non-empty and in the right form for the framework start to wire them. The web API
// address and its private key stay empty: with defaults no request leaves the machine.
const std::vector<std::pair<std::string, std::string>>& defaultTable() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"API_URL", ""},
      {"API_PRIVATEKEY", ""},
      {"iosAppId", "100000001"},
      {"fbAppID", "100000000000001"},
      {"GOOGLE_PROJECT_NUMBER", "100000000001"},
      {"SUPPORTEMAIL", "support@starpunch.invalid"},
      {"DEFAULT_LINK", "https://starpunch.invalid/"},
      {"GA_Key", "00000000000000000000000000000001"},
      {"GA_Secret", "0000000000000000000000000000000000000001"},
      {"GA_DataAPI", "0000000000000000000000000000000000000002"},
      {"gameThrive_AppID", "00000000-0000-4000-8000-000000000001"},
      {"MAT_AdvertiserID", "100001"},
      {"MAT_ConversionKey", "00000000000000000000000000000003"},
      {"Google_Conversion_ID", "none"},
      {"Google_Label", "none"},
      {"SSA_APP_KEY_IOS", "0000000a"},
      {"SSA_APP_KEY", "0000000b"},
      // The settings panel's store pages of the two music performers.
      {"STORE_PAGE_VOLKARD", "https://starpunch.invalid/music/volkard"},
      {"STORE_PAGE_TINWYRE_LADS", "https://starpunch.invalid/music/tinwyre-lads"},
      // "debug" adds the debug lines to the log (start-up time marks); anything else: none.
      {"LOG_LEVEL", ""},
  };
  return table;
}

void readFile(const std::string& file, std::map<std::string, std::string>& values) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    kLog("no settings file at", file, "- using defaults and environment");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  // The parser's message quotes the text it stopped at, which may be a secret: not logged.
  if (!json::parse(text.str(), doc) || !doc.is_object()) {
    kLog("settings file", file, "is not a JSON object of texts, ignored");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    if (v.is_string()) {
      values[it.key()] = v.get<std::string>();
    } else if (v.is_number()) {
      values[it.key()] = v.dump();  // ids written as numbers keep their digits
    } else if (v.is_null()) {
      values[it.key()] = "";
    } else {
      kLog("settings key", it.key(), "is neither text nor number, ignored");
    }
  }
}

}  // namespace

std::vector<std::string> Settings::knownKeys() {
  std::vector<std::string> keys;
  for (const auto& [k, v] : defaultTable()) keys.push_back(k);
  return keys;
}

std::string Settings::environmentName(const std::string& key) {
  std::string name = "STARPUNCH_";
  for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : '_';
  return name;
}

Settings Settings::defaults() {
  Settings s;
  for (const auto& [k, v] : defaultTable()) s.values_[k] = v;
  return s;
}

Settings Settings::load(const std::string& file) {
  Settings s = defaults();
  if (!file.empty()) readFile(file, s.values_);
  // The environment wins over the file, for every key known here or in the file.
  std::vector<std::string> keys;
  for (const auto& [k, v] : s.values_) keys.push_back(k);
  for (const auto& k : keys) {
    if (const char* env = std::getenv(environmentName(k).c_str())) s.values_[k] = env;
  }
  return s;
}

std::string Settings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace engine
