#pragma once
// Builds one stand-in atlas from a compact description: the pictures (untrimmed size, the part
// kept after trimming, where it sits), packed by the packer, drawn with cairo at single and twin
// resolution from one vector description, written with their frame tables.
#include <optional>
#include <string>
#include <vector>

#include "family.h"

namespace assetgen::atlas {

struct Pic {
  std::string name;  // the first name it serves; shared names come from the catalogue
  int uw = 0, uh = 0;  // untrimmed size
  bool trimmed = true;
  int kw = 0, kh = 0;  // kept size wanted; the packer may shrink it to fit
  double ax = 0.5, ay = 0.5;  // where the kept part sits inside the picture (0 left/top, 1 right/bottom)
  std::optional<int> top;     // an exact top offset instead of ay
  bool bottom = false;        // stands on the picture's bottom, reaching past it as far as allowed
  bool keepHeight = false;    // only the width may shrink to fit
  int step = 0, steps = 0;    // position in its animation (1-based); 0 for a still picture
  int number = -1;            // the frame number written on it, where not the step
};

struct AtlasDesc {
  std::string module;
  std::vector<Pic> pics;
  int twinUntrimmedDelta = 0;  // twin untrimmed size = 2 x single + this (where the catalogue gives none)
};

// Writes the atlas image, its twin and both frame tables; throws when the pictures cannot fit.
void buildAtlas(const Context& ctx, const AtlasDesc& desc);

// Lets go of cairo's font caches once a family is drawn, so the tool ends holding nothing.
void releaseFontCaches();

// Helpers for the descriptions.
Pic still(std::string name, int w, int h);  // an untrimmed frame
Pic trimmedPic(std::string name, int uw, int uh, int kw, int kh, double ax = 0.5, double ay = 0.5);
// A numbered family whose kept size grows (or shrinks) from the first to the last member.
std::vector<Pic> animated(const std::string& prefix, int first, int last, int uw, int uh, int kw0, int kh0, int kw1,
                          int kh1, double ax = 0.5, double ay = 0.5);

}  // namespace assetgen::atlas
