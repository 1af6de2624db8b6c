// Stand-in special-move atlases: SANTA's sled (every rectangle as listed) and the group
// fighter's seven members, a land and a run atlas each, on the 7 px grid.
#include "atlas/builder.h"
#include "family.h"
#include "src/image_sheets/atlas_catalogue.h"

using namespace assetgen::atlas;

namespace {

std::vector<AtlasDesc> specialAtlases() {
  std::vector<AtlasDesc> d;
  {
    // The sled's rectangles all come from its listed table; frame 15 shows frame 0's picture.
    AtlasDesc sled{image_sheets::sledModule(), {}};
    for (int n = 0; n <= 14; ++n) {
      Pic p = trimmedPic("SANTA-Variation-Santa_" + std::to_string(n), 199, 108, 0, 0);
      p.step = n + 1, p.steps = 16, p.number = n;
      sled.pics.push_back(p);
    }
    d.push_back(sled);
  }
  for (const auto& m : image_sheets::detail::crewlineSizes()) {
    // A leap that ends standing: the picture rises from its crouch to the top of the frame by
    // frame 5, then comes down and stands on the frame's bottom from frame 9.
    AtlasDesc land{image_sheets::crewlineLandModule(m.word), {}};
    const int tops[] = {91, 70, 42, 21, 0, 42, 84, 126};
    for (int n = 1; n <= 13; ++n) {
      Pic p = trimmedPic("CREWLINEMINI-" + m.frameWord + "-Land_" + std::to_string(n), m.landUntrimmed.width,
                         m.landUntrimmed.height, 84, n <= 8 ? 119 : 182, 0.5, 0.5);
      if (n <= 8)
        p.top = tops[n - 1];
      else
        p.bottom = p.keepHeight = true;
      p.step = n, p.steps = 13;
      land.pics.push_back(p);
    }
    d.push_back(land);
    // One running cycle near the top of the frame; frame 16 closes it on frame 0's picture.
    AtlasDesc run{image_sheets::crewlineRunModule(m.word), {}};
    const int runTops[] = {0, 7, 14, 7};
    for (int n = 0; n <= 15; ++n) {
      Pic p = trimmedPic("CREWLINEMINI-" + m.frameWord + "-Run_" + std::to_string(n), m.runUntrimmed.width,
                         m.runUntrimmed.height, 98, 154, 0.25 + 0.5 * (n % 4) / 3.0, 0.0);
      p.top = runTops[n % 4];
      p.step = n + 1, p.steps = 16, p.number = n;
      run.pics.push_back(p);
    }
    d.push_back(run);
  }
  return d;
}

}  // namespace

static assetgen::Family atlasSpecial("atlas_special", [](const assetgen::Context& ctx) {
  for (const AtlasDesc& d : specialAtlases()) buildAtlas(ctx, d);
  releaseFontCaches();
});
