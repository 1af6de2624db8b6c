// Fonts: free DejaVu faces and the Droid fallback face from Debian, copied into the resource folder so the game never
// opens a system path (phones have none).
#include <filesystem>
#include <stdexcept>

#include "family.h"

namespace fs = std::filesystem;

static assetgen::Family fonts("fonts", [](const assetgen::Context& ctx) {
  const fs::path src = "/usr/share/fonts/truetype/dejavu";
  fs::create_directories(ctx.out / "fonts");
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf"}) {
    if (!fs::exists(src / name)) throw std::runtime_error(std::string("missing system font ") + name);
    fs::copy_file(src / name, ctx.out / "fonts" / name, fs::copy_options::overwrite_existing);
  }
  // Names from the server come in any script: this face draws what DejaVu lacks (kana,
  // hanzi, hangul), 4 MB for all three.
  const fs::path fallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  if (!fs::exists(fallback)) throw std::runtime_error("missing system font " + fallback.string());
  fs::copy_file(fallback, ctx.out / "fonts" / fallback.filename(), fs::copy_options::overwrite_existing);
});
