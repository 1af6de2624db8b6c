/*
 * Looks up where the words painted into a picture lie, from a JSON record, and places them on the
 * screen. paintedOnScreen scales the picture pixels that paintedInk returns to the node's box.
 */
#include "support/painted_ink.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/display/renderer.h"
#include "support/test_support.h"

namespace testsupport {

std::map<std::string, PaintedWord> paintedInk(const std::string& file) {
  // Read once, at the first call. A missing file gives an empty object and a malformed one a
  // discarded value, so both end in an empty map.
  static const nlohmann::json record = [] {
    std::ifstream in(resources() / "painted_words.json");
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
  }();
  std::map<std::string, PaintedWord> out;
  if (!record.is_object() || !record.contains("files") || !record["files"].contains(file)) return out;
  const auto& entry = record["files"][file];
  if (!entry.contains("ink")) return out;
  for (const auto& [word, ink] : entry["ink"].items()) {
    const auto& b = ink.at("box");
    out[word] = {ink.at("size").get<double>(), b[0].get<double>(), b[1].get<double>(), b[2].get<double>(),
                 b[3].get<double>()};
  }
  return out;
}

std::map<std::string, PaintedWord> paintedOnScreen(const std::string& file, const engine::display::Node& picture) {
  std::map<std::string, PaintedWord> out;
  const auto pixels = engine::display::pictureSize(resources() / file);
  const auto box = picture.contentBounds();
  if (!pixels || pixels->first <= 0 || pixels->second <= 0 || !box.valid) return out;
  // A picture 200 pixels wide shown 100 wide has sx 0.5, so x0 = 40 lands 20 points from the left
  // edge.
  const double sx = box.width() / pixels->first, sy = box.height() / pixels->second;
  for (const auto& [word, w] : paintedInk(file))
    out[word] = {w.size * sy, box.xMin + w.x0 * sx, box.yMin + w.y0 * sy, box.xMin + w.x1 * sx, box.yMin + w.y1 * sy};
  return out;
}

}  // namespace testsupport
