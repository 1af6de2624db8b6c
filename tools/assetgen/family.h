#pragma once
// Each asset family registers itself with one static Family object in its own source file.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Context {
  std::filesystem::path out;  // the resource folder being written
};

struct FamilyInfo {
  std::string name;
  std::function<void(const Context&)> generate;
};

std::vector<FamilyInfo>& families();

struct Family {
  Family(std::string name, std::function<void(const Context&)> fn) {
    families().push_back({std::move(name), std::move(fn)});
  }
};

}  // namespace assetgen
