#pragma once
// Settings for keys, ids and addresses that must not live in the source: read from a
// settings file (JSON object of strings) and overridden by STARPUNCH_<KEY> environment
// variables. Values are never logged; a missing key reads as empty.
#include <map>
#include <string>

namespace engine {

class Settings {
 public:
  // Loads the defaults, then the file (if any), then the environment.
  static Settings load(const std::string& file);

  std::string get(const std::string& key) const;  // "" when missing
  bool has(const std::string& key) const { return !get(key).empty(); }
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace engine
