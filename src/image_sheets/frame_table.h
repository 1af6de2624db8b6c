#pragma once
// The stored shape of an atlas frame table and its writer. Standard library only, so the
// stand-in generator writes exactly what the game reads.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace image_sheets {

// Where a trimmed frame's kept rectangle lies inside its untrimmed picture.
struct TrimFields {
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  bool operator==(const TrimFields&) const = default;
};

// One frame rectangle, in pixels of the module's own image. A frame has all four trim fields
// or none.
struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  std::optional<TrimFields> trim;
  bool operator==(const SheetFrame&) const = default;

  // The size the frame draws at: the untrimmed picture's size.
  int drawnWidth() const { return trim ? trim->sourceWidth : width; }
  int drawnHeight() const { return trim ? trim->sourceHeight : height; }
  bool sameRect(const SheetFrame& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// The image-sheet description handed to the engine.
struct Sheet {
  std::vector<SheetFrame> frames;  // position p is frames[p - 1]
  int sheetContentWidth = 0;
  int sheetContentHeight = 0;
};

// A frame table as stored: the frames by position and the name index as written, entry by
// entry. What the validator checks and what a module is built from.
struct IndexEntry {
  std::string name;
  int position = 0;
};
struct FrameTable {
  int sheetContentWidth = 0;
  int sheetContentHeight = 0;
  std::vector<SheetFrame> frames;
  std::vector<IndexEntry> frameIndex;

  // The name at each position (empty where none), for readers of a well-formed table.
  std::vector<std::string> namesByPosition() const {
    std::vector<std::string> names(frames.size());
    for (const IndexEntry& e : frameIndex)
      if (e.position >= 1 && e.position <= static_cast<int>(names.size()) && names[e.position - 1].empty())
        names[e.position - 1] = e.name;
    return names;
  }
  void add(std::string name, SheetFrame f) {
    frames.push_back(f);
    frameIndex.push_back({std::move(name), static_cast<int>(frames.size())});
  }
};

// The stored text: {"sheetContentWidth", "sheetContentHeight", "frames": [...], "frameIndex":
// [[name, position], ...]}, one entry a line so the tables stay readable.
inline std::string writeFrameTable(const FrameTable& table) {
  // JSON string escaping: quotes, backslashes and control characters (which a reader
  // refuses raw), so the table reads back whatever its names hold.
  auto quoted = [](const std::string& s) {
    static const char* const kHex = "0123456789abcdef";
    std::string q = "\"";
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        q += '\\';
        q += c;
      } else if (u < 0x20) {
        q += "\\u00";
        q += kHex[u >> 4];
        q += kHex[u & 0xf];
      } else {
        q += c;
      }
    }
    return q + "\"";
  };
  std::ostringstream out;
  out << "{\"sheetContentWidth\": " << table.sheetContentWidth << ", \"sheetContentHeight\": " << table.sheetContentHeight
      << ",\n\"frames\": [\n";
  for (size_t i = 0; i < table.frames.size(); ++i) {
    const SheetFrame& f = table.frames[i];
    out << "  {\"x\": " << f.x << ", \"y\": " << f.y << ", \"width\": " << f.width << ", \"height\": " << f.height;
    if (f.trim)
      out << ", \"sourceX\": " << f.trim->sourceX << ", \"sourceY\": " << f.trim->sourceY
          << ", \"sourceWidth\": " << f.trim->sourceWidth << ", \"sourceHeight\": " << f.trim->sourceHeight;
    out << "}" << (i + 1 < table.frames.size() ? "," : "") << "\n";
  }
  out << "],\n\"frameIndex\": [\n";
  for (size_t i = 0; i < table.frameIndex.size(); ++i)
    out << "  [" << quoted(table.frameIndex[i].name) << ", " << table.frameIndex[i].position << "]"
        << (i + 1 < table.frameIndex.size() ? "," : "") << "\n";
  out << "]}\n";
  return out.str();
}

}  // namespace image_sheets
