#pragma once
// JSON reading and writing for outside input: nothing here throws. Include
// <nlohmann/json.hpp> where the value itself is used.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::json {

// Deeper documents than this are refused before parsing: nothing the game reads comes
// near it, and it keeps hostile input from exhausting the stack.
inline constexpr int kMaxDepth = 64;

// Parses text into out. On failure returns false, leaves out null and, when error is given,
// says why. Nesting deeper than kMaxDepth fails.
bool parse(std::string_view text, nlohmann::json& out, std::string* error = nullptr);

// Writes compact text (indent < 0) or indented text. Invalid UTF-8 in strings is replaced
// by U+FFFD rather than failing.
std::string dump(const nlohmann::json& value, int indent = -1);

// The deepest nesting of arrays and objects in text, ignoring brackets inside strings.
int nestingDepth(std::string_view text);

}  // namespace engine::json
