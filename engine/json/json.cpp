/*
 * Wraps nlohmann's parser and writer so that their exceptions become return values. parse()
 * measures the nesting first and hands over only text within the limit.
 */
#include "engine/json/json.h"

#include <nlohmann/json.hpp>

namespace engine::json {

// One pass without recursion, so deep text costs no stack here. [{"a":"]"}] gives 2, as the
// bracket in the string is skipped.
int nestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

bool parse(std::string_view text, nlohmann::json& out, std::string* error) {
  out = nullptr;
  // Depth 64 still passes; 65 is refused.
  if (nestingDepth(text) > kMaxDepth) {
    if (error) *error = "nesting deeper than " + std::to_string(kMaxDepth);
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    out = nullptr;
    if (error) *error = e.what();
    return false;
  }
}

std::string dump(const nlohmann::json& value, int indent) {
  try {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";  // replace mode leaves nothing to throw on; kept so no exception escapes
  }
}

}  // namespace engine::json
