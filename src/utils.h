#pragma once
// The framework's small pure utilities: the tagged console printer, the overlap test of two
// boxes, thousands commas, splitting at a separator and the generated player alias.
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
class Clock;
}  // namespace engine

namespace utils {

// Content bounds of a display object.
struct Bounds {
  double xMin, yMin, xMax, yMax;
};

// The text form of one value as class_print writes it.
template <class T>
std::string printText(const T& v) {
  std::ostringstream s;
  if constexpr (std::is_same_v<T, bool>) s << (v ? "true" : "false");
  else s << v;
  return s.str();
}

// The line class_print prints: "tag: " then each value followed by a tab, then a line
// break. Values stop at the first absent one (nullopt).
std::string class_print_line(std::string_view tag, const std::vector<std::optional<std::string>>& values);
void class_print_emit(const std::string& line);

// Prints when `flag` is true; nothing otherwise.
template <class... Args>
void class_print(std::string_view tag, bool flag, const Args&... values) {
  if (!flag) return;
  std::vector<std::optional<std::string>> texts;
  auto add = [&](const auto& v) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, std::nullopt_t>) texts.push_back(std::nullopt);
    else texts.push_back(printText(v));
  };
  (add(values), ...);
  class_print_emit(class_print_line(tag, texts));
}

// True when the two boxes overlap (touching edges count); either box absent gives false.
// ignoreX / ignoreY let only the other axis decide.
bool hasCollided(const std::optional<Bounds>& a, const std::optional<Bounds>& b, bool ignoreX = false,
                 bool ignoreY = false);

// The digits of a whole number with a comma before every group of three from the right.
std::string DotNumber(long long n);
std::string DotNumber(const std::string& digits);

// The pieces between separators; a leading empty piece and a trailing separator add nothing.
std::vector<std::string> split(const std::string& text, const std::string& sep);

// The four word lists of the generated alias.
extern const std::array<std::string_view, 12> ALIAS_FIRST;
extern const std::array<std::string_view, 12> ALIAS_SECOND;
extern const std::array<std::string_view, 11> ALIAS_THIRD;
extern const std::array<std::string_view, 11> ALIAS_SUFFIX;

// One word of each list, drawn uniformly, joined without blanks.
std::string getFakeAlias(engine::Random& random);

}  // namespace utils
