/*
 * Turns atlas tables and sequences into the engine's display objects. Positions count from 1 on
 * the atlas side and from 0 on the engine side, so each crossing subtracts 1. openAtlas pairs a
 * module with a sheet, and OpenedAtlas::image then looks a name up in the module and draws from
 * that sheet.
 */
#include "image_sheets/sheet_drawing.h"

namespace image_sheets {

namespace display = engine::display;

std::shared_ptr<display::ImageSheet> openSheet(display::TextureCache& textures, const std::string& imagePath,
                                               const Sheet& sheet, const std::vector<std::string>* names) {
  std::vector<display::SheetFrame> frames;
  frames.reserve(sheet.frames.size());
  // Names are used only when there is one for each frame; otherwise the whole sheet stays unnamed.
  const bool named = names && names->size() == sheet.frames.size();
  for (const SheetFrame& f : sheet.frames) {
    display::SheetFrame e;
    // frames.size() is the index of the frame being built, as it is appended last.
    if (named) e.name = (*names)[frames.size()];
    e.x = f.x, e.y = f.y, e.width = f.width, e.height = f.height;
    if (f.trim) {
      e.sourceX = f.trim->sourceX, e.sourceY = f.trim->sourceY;
      e.sourceWidth = f.trim->sourceWidth, e.sourceHeight = f.trim->sourceHeight;
    }
    frames.push_back(e);
  }
  return display::ImageSheet::load(textures, imagePath, std::move(frames));
}

std::shared_ptr<display::Image> newFrameImage(const std::shared_ptr<display::ImageSheet>& sheet,
                                              std::optional<int> position) {
  // Position 1 becomes 0, and no position becomes -1.
  return display::Image::create(sheet, position ? *position - 1 : -1);
}

display::SequenceDef toSequenceDef(const SequenceInfo& sequence, std::shared_ptr<display::ImageSheet> sheet) {
  display::SequenceDef d;
  d.name = sequence.name;
  d.sheet = std::move(sheet);
  // A positive count means a run: first 5 and count 3 give start 4. Otherwise the listed positions
  // are converted one by one.
  if (sequence.count > 0) {
    d.start = sequence.first - 1;
    d.count = sequence.count;
  } else {
    for (int p : sequence.positions) d.frames.push_back(p - 1);
  }
  d.time = sequence.timeMs;
  d.loopCount = sequence.loopCount;
  return d;
}

std::shared_ptr<display::Image> OpenedAtlas::image(std::string_view frameName) const {
  return newFrameImage(sheet, module ? module->getFrameIndex(frameName) : std::nullopt);
}

OpenedAtlas openAtlas(AtlasModules& modules, display::TextureCache& textures, std::string_view module) {
  OpenedAtlas a;
  const AtlasInfo* info = findAtlas(module);
  a.module = modules.require(module);
  // Returns an empty pair even if one half was found, so the bool test fails.
  if (!a.module || !info) return {};
  // Named frames, so widgets that take a sheet and a frame name can use the sheet too.
  a.sheet = openSheet(textures, info->image, a.module->getSheet(), &info->names);
  return a;
}

}  // namespace image_sheets
