#pragma once
// One atlas data module: every named frame's rectangle (and trim offsets) inside the atlas image
// and the index from frame name to position. Constant once built; shared by every user.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "image_sheets/frame_table.h"

namespace image_sheets {

class SpriteSheetData {
 public:
  // Builds the module from a table; a name given twice keeps its first position (the validator
  // reports such a table).
  explicit SpriteSheetData(const FrameTable& table);

  // The module's own sheet record: the same object at every call.
  const Sheet& getSheet() const { return sheet; }

  // Position (1 to n) of the frame named exactly `name`, or nothing. Silent by design: callers
  // only ask for names the atlas holds.
  std::optional<int> getFrameIndex(std::string_view name) const;

  // The frame at a position, or null outside 1..n.
  const SheetFrame* frameAt(int position) const;
  int frameCount() const { return static_cast<int>(sheet.frames.size()); }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Sheet sheet;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> frameIndex;
};

// Reads a frame table (JSON text). Nothing on malformed input, with the reason in `error`.
std::optional<FrameTable> parseFrameTable(std::string_view text, std::string* error = nullptr);

// Reads a whole file of the resource folder; the one place this module touches files.
std::optional<std::string> readResourceFile(const std::filesystem::path& path);

// The modules of one resource folder, each built on first require and then shared. Only the
// catalogued module names are loaded, so a name can never point the reader elsewhere.
class AtlasModules {
 public:
  explicit AtlasModules(std::filesystem::path resourceRoot);

  // The module, or null (with one log line) when the name is unknown or its table is missing
  // or broken.
  std::shared_ptr<const SpriteSheetData> require(std::string_view module);
  // The stored table behind a module, for the validator.
  std::optional<FrameTable> readTable(std::string_view module, std::string* error = nullptr) const;

  const std::filesystem::path& resourceRoot() const { return root_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const SpriteSheetData>, std::less<>> loaded_;
};

}  // namespace image_sheets
