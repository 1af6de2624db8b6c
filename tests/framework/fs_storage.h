#pragma once
// Save storage on the real file system for tests, with switches that make writes fail.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FW_Modules/FW_SaveGame.h"

class FsStorage : public SaveStorage {
 public:
  std::optional<std::string> read(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool write(const std::string& path, const std::string& data) override {
    ++writes;
    std::string tmp = path + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      if (!out) return false;
      // A failing write leaves half a temporary file behind, as a crash would.
      out << (failWritesTo == path ? data.substr(0, data.size() / 2) : data);
    }
    if (failWritesTo == path) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
  }
  bool remove(const std::string& path) override {
    std::error_code ec;
    return std::filesystem::remove(path, ec);
  }
  bool exists(const std::string& path) override { return std::filesystem::exists(path); }

  std::string failWritesTo;  // a path whose writes stop between the temporary file and the rename
  int writes = 0;
};
