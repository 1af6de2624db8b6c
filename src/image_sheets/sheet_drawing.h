#pragma once
// What users do with an atlas module on screen: open an image sheet over the atlas image, make
// still pictures from a frame position, and turn a sequence into the sprite's form. The engine's
// sheet draws a trimmed frame at its untrimmed size and picks the "@2x" image on screens of
// scale 2 or more, mapping this single-resolution table onto it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/sprite.h"
#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sprite_sheet_data.h"

namespace image_sheets {

// An image sheet from an atlas image path and a module's getSheet(). A kept rectangle that
// reaches past its untrimmed picture (the group's atlases) is drawn whole: those pixels are
// part of the picture, only the frame's measured size stays the untrimmed one.
// With `names` (the frames' names in position order), the sheet's frames can also be asked
// for by name.
std::shared_ptr<engine::display::ImageSheet> openSheet(engine::display::TextureCache& textures,
                                                       const std::string& imagePath, const Sheet& sheet,
                                                       const std::vector<std::string>* names = nullptr);

// A still picture of the frame at `position` (1-based, as getFrameIndex answers). With no
// position the engine logs one line and the picture draws nothing.
std::shared_ptr<engine::display::Image> newFrameImage(const std::shared_ptr<engine::display::ImageSheet>& sheet,
                                                      std::optional<int> position);

// A sequence over positions, for a sprite; `sheet` when the sequence lies on a sheet of its own.
engine::display::SequenceDef toSequenceDef(const SequenceInfo& sequence,
                                           std::shared_ptr<engine::display::ImageSheet> sheet = nullptr);

// A catalogued atlas ready to draw: its module and an image sheet over its image.
struct OpenedAtlas {
  std::shared_ptr<const SpriteSheetData> module;
  std::shared_ptr<engine::display::ImageSheet> sheet;
  explicit operator bool() const { return module && sheet; }
  // A still picture of a named frame; a missing name or atlas logs one line and draws nothing.
  std::shared_ptr<engine::display::Image> image(std::string_view frameName) const;
};

// Requires a module by name and opens its sheet on the image the catalogue gives it. Empty
// (the require logged why) when the module cannot be loaded.
OpenedAtlas openAtlas(AtlasModules& modules, engine::display::TextureCache& textures, std::string_view module);

}  // namespace image_sheets
