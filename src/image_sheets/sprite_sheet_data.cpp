/*
 * Turns frame-table JSON into checked records, and those into sheet objects whose frames are found
 * by name or by position counted from 1. AtlasModules::require is the cached way in: it asks
 * readTable, which checks the catalogue, reads the file and hands the text to parseFrameTable, and
 * a good table then becomes a SpriteSheetData. Reasons for failure travel back as text through the
 * optional error pointer, and require is the place that logs them.
 */
#include "image_sheets/sprite_sheet_data.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/system/files.h"
#include "image_sheets/atlas_catalogue.h"

namespace image_sheets {

namespace {
const engine::TaggedLog log("image_sheets");
using nlohmann::json;

// A whole number in 0..1,000,000 (far past any atlas), never wrapped into the int.
bool readWhole(const json* v, const std::string& what, int& out, std::string& err) {
  // A null pointer stands for a key that is absent, so absent and wrongly typed values share one
  // message. A number written as 3.0 is a float to the parser and fails here too.
  if (!v || !v->is_number_integer()) {
    err = what + " missing or not a whole number";
    return false;
  }
  // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, so each
  // is compared in its own type: 1000000 passes, 1000001 and -1 do not.
  if (v->is_number_unsigned() ? v->get<uint64_t>() > 1'000'000u : (v->get<int64_t>() < 0 || v->get<int64_t>() > 1'000'000)) {
    err = what + " out of range";
    return false;
  }
  out = static_cast<int>(v->get<int64_t>());
  return true;
}

bool readInt(const json& o, const char* key, int& out, std::string& err) {
  auto it = o.find(key);
  return readWhole(it == o.end() ? nullptr : &*it, std::string("field \"") + key + "\"", out, err);
}
}  // namespace

SpriteSheetData::SpriteSheetData(const FrameTable& table) {
  sheet.sheetContentWidth = table.sheetContentWidth;
  sheet.sheetContentHeight = table.sheetContentHeight;
  // Must be filled before the names below are indexed, since frameCount() reads this list. With 3
  // frames, names at positions 0 and 4 are left out.
  sheet.frames = table.frames;
  // A name pointing past the frames (a broken table, which the validator reports) names
  // nothing, so every position handed out has its frame.
  for (const IndexEntry& e : table.frameIndex)
    if (e.position >= 1 && e.position <= frameCount()) frameIndex.emplace(e.name, e.position);
}

// The transparent hash and comparison let the view be looked up without building a string.
std::optional<int> SpriteSheetData::getFrameIndex(std::string_view name) const {
  auto it = frameIndex.find(name);
  if (it == frameIndex.end()) return std::nullopt;
  return it->second;
}

const SheetFrame* SpriteSheetData::frameAt(int position) const {
  if (position < 1 || position > frameCount()) return nullptr;
  // Position 1 is element 0. The pointer aims into this object's own list, so the caller must keep
  // the object alive while using it.
  return &sheet.frames[static_cast<size_t>(position - 1)];
}

// All or nothing: the first bad field ends the parse, and `error` is written only on failure.
std::optional<FrameTable> parseFrameTable(std::string_view text, std::string* error) {
  std::string err;
  auto fail = [&](std::string why) -> std::optional<FrameTable> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The final false turns parse exceptions off; bad text comes back as a discarded value instead.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  FrameTable t;
  if (!readInt(doc, "sheetContentWidth", t.sheetContentWidth, err) ||
      !readInt(doc, "sheetContentHeight", t.sheetContentHeight, err))
    return fail(err);
  auto frames = doc.find("frames");
  if (frames == doc.end() || !frames->is_array()) return fail("\"frames\" missing or not a list");
  for (size_t i = 0; i < frames->size(); ++i) {
    const json& f = (*frames)[i];
    std::string where = "frame " + std::to_string(i + 1) + ": ";
    if (!f.is_object()) return fail(where + "not an object");
    SheetFrame fr;
    if (!readInt(f, "x", fr.x, err) || !readInt(f, "y", fr.y, err) || !readInt(f, "width", fr.width, err) ||
        !readInt(f, "height", fr.height, err))
      return fail(where + err);
    // Trim fields come as a full set or not at all: a frame with just sourceX and sourceY counts 2
    // and is refused, while 0 leaves `trim` as it was built.
    int present = 0;
    for (const char* k : {"sourceX", "sourceY", "sourceWidth", "sourceHeight"}) present += f.contains(k) ? 1 : 0;
    if (present != 0 && present != 4) return fail(where + "carries some trim fields but not all four");
    if (present == 4) {
      TrimFields tf;
      if (!readInt(f, "sourceX", tf.sourceX, err) || !readInt(f, "sourceY", tf.sourceY, err) ||
          !readInt(f, "sourceWidth", tf.sourceWidth, err) || !readInt(f, "sourceHeight", tf.sourceHeight, err))
        return fail(where + err);
      fr.trim = tf;
    }
    t.frames.push_back(fr);
  }
  auto index = doc.find("frameIndex");
  if (index == doc.end() || !index->is_array()) return fail("\"frameIndex\" missing or not a list");
  for (const json& e : *index) {
    // Stored as [name, position] pairs, in the order written, so a doubled name survives to
    // be reported.
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number_integer())
      return fail("frameIndex entry is not a [name, position] pair");
    IndexEntry entry{e[0].get<std::string>(), 0};
    // Only the general range is checked here. A position beyond the frame list stays in the table,
    // and the SpriteSheetData constructor drops it.
    if (!readWhole(&e[1], "frameIndex position", entry.position, err)) return fail(err);
    t.frameIndex.push_back(std::move(entry));
  }
  return t;
}

std::optional<std::string> readResourceFile(const std::filesystem::path& path) { return engine::Files::read(path); }

AtlasModules::AtlasModules(std::filesystem::path resourceRoot) : root_(std::move(resourceRoot)) {}

// A twin's name is accepted only when its catalogue entry says it has one.
static bool isCatalogued(std::string_view module) {
  for (const AtlasInfo& a : atlasCatalogue())
    if (a.module == module || (a.hasTwin && twinModule(a.module) == module)) return true;
  return false;
}

// Goes past the cache and reads the file afresh at each call, so the caller gets the table as
// written, doubled names included.
std::optional<FrameTable> AtlasModules::readTable(std::string_view module, std::string* error) const {
  if (!isCatalogued(module)) {
    if (error) *error = "no such atlas module";
    return std::nullopt;
  }
  auto path = root_ / frameTablePath(module);
  auto text = readResourceFile(path);
  if (!text) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  return parseFrameTable(*text, error);
}

// A cached null counts as a hit: after a failure, this object neither reads the file nor logs
// again for that name, even if the file has changed since.
std::shared_ptr<const SpriteSheetData> AtlasModules::require(std::string_view module) {
  auto it = loaded_.find(module);
  if (it != loaded_.end()) return it->second;
  std::string err;
  std::shared_ptr<const SpriteSheetData> m;
  if (auto table = readTable(module, &err))
    m = std::make_shared<const SpriteSheetData>(*table);
  else
    log("cannot load module", std::string(module) + ":", err);
  // A failure is kept too, so a broken table is reported once, not at every require.
  loaded_.emplace(std::string(module), m);
  return m;
}

}  // namespace image_sheets
