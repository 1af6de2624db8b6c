#pragma once
// Save storage in memory that keeps every write of the main file, for tests that read what
// was written and when.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_SaveGame.h"

namespace testsupport {

struct MemorySaves : SaveStorage {
  std::map<std::string, std::string> files;
  std::vector<std::string> mainWrites;
  std::optional<std::string> read(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& path, const std::string& data) override {
    files[path] = data;
    if (path == "themainstate.json") mainWrites.push_back(data);
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool exists(const std::string& path) override { return files.count(path) > 0; }
};

}  // namespace testsupport
