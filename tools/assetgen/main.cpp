// Writes every stand-in asset into the resource folder: deterministic, so two runs give the
// same bytes, and fast, since the build runs it whenever the generator changes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "family.h"
#include "painted_words.h"

namespace assetgen {
std::vector<FamilyInfo>& families() {
  static std::vector<FamilyInfo> f;
  return f;
}
}  // namespace assetgen

int main(int argc, char** argv) {
  assetgen::Context ctx;
  ctx.out = "resources";
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) ctx.out = argv[++i];
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
    else {
      std::fprintf(stderr, "usage: assetgen [--out DIR] [--only FAMILY]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(ctx.out);
  assetgen::painted::setOutput(ctx.out);
  auto& fams = assetgen::families();
  // Static registration order depends on link order; sort so output never depends on it.
  std::sort(fams.begin(), fams.end(), [](auto& a, auto& b) { return a.name < b.name; });
  for (auto& f : fams) {
    if (!only.empty() && f.name != only) continue;
    try {
      assetgen::painted::setGenerator(f.name);
      f.generate(ctx);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: family %s failed: %s\n", f.name.c_str(), e.what());
      return 1;
    }
  }
  try {
    assetgen::painted::writeManifest(ctx.out / assetgen::painted::kManifestName, !only.empty());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
