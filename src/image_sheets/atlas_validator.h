#pragma once
// Checks atlas frame tables against every rule the modules obey: positions without gaps, byte
// order of names, bounds, overlaps and spacing, shared pictures, trim modes, overrun, the rows
// that must stand as listed, and the exact scale of the twins. Each problem is one readable line
// starting with the module's name.
#include <filesystem>
#include <string>
#include <vector>

#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sprite_sheet_data.h"

namespace image_sheets {

// One table on its own; `twin` selects the twin's spacing, overrun, grid and fixed rows.
std::vector<std::string> checkTable(const FrameTable& table, const AtlasInfo& atlas, bool twin);

// A twin table against its single-resolution table.
std::vector<std::string> checkTwin(const FrameTable& single, const FrameTable& twin, const AtlasInfo& atlas);

// Every catalogued module and atlas image of a resource folder.
std::vector<std::string> validateAtlases(const std::filesystem::path& resourceRoot);

// The single-resolution untrimmed size that a twin picture's size stands for.
int singleFromTwin(int twinSize, Scale k);

// Pixel size of a PNG file's image, or nothing when it is not a readable PNG.
std::optional<Size> pngSize(const std::filesystem::path& file);

}  // namespace image_sheets
