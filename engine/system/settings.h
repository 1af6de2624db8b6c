#pragma once
// Settings for keys, ids and addresses that must not live in the source: read from a
// settings file (JSON object of strings) and overridden by STARPUNCH_<KEY> environment
// variables (the key in upper case, e.g. STARPUNCH_API_URL). Values are never logged; a
// missing key reads as empty.
#include <map>
#include <string>
#include <vector>

namespace engine {

class Settings {
 public:
  // Loads the defaults, then the file (if any; "" for none), then the environment.
  static Settings load(const std::string& file);
  // Only the built-in defaults: harmless stand-in ids, no web API address or key.
  static Settings defaults();
  // Every key the defaults know, in a fixed order.
  static std::vector<std::string> knownKeys();
  // The environment variable that overrides a key.
  static std::string environmentName(const std::string& key);

  std::string get(const std::string& key) const;  // "" when missing
  bool has(const std::string& key) const { return !get(key).empty(); }
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace engine
