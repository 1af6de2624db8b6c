/*
 * Builds small strings and tests two boxes for overlap, keeping no state between calls. A console
 * line is made in two steps: the values are joined into one string, which is then cut at its first
 * ": " into the tag and text the engine's log takes. The alias comes from the caller's random
 * source, so it depends on that source's state.
 */
#include "utils.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace utils {

std::string class_print_line(std::string_view tag, const std::vector<std::optional<std::string>>& values) {
  std::string line(tag);
  line += ": ";
  for (const auto& v : values) {
    if (!v) break;
    line += *v;
    line += '\t';
  }
  line += '\n';
  return line;
}

void class_print_emit(const std::string& line) {
  // The console adds its own line end after the printed line break.
  std::string_view text(line);
  // Without ": " in the line, the whole line serves as both the tag and the text.
  auto colon = text.find(": ");
  engine::logLine(text.substr(0, colon), colon == std::string_view::npos ? text : text.substr(colon + 2));
}

bool hasCollided(const std::optional<Bounds>& a, const std::optional<Bounds>& b, bool ignoreX, bool ignoreY) {
  if (!a || !b) return false;
  // Two spans overlap when the lower end of one lies inside the other, and testing both ways also
  // covers a box wholly inside the other. Spans 0 to 10 and 10 to 20 pass, as 10 <= 10.
  bool x = ignoreX || (a->xMin <= b->xMin && b->xMin <= a->xMax) || (b->xMin <= a->xMin && a->xMin <= b->xMax);
  bool y = ignoreY || (a->yMin <= b->yMin && b->yMin <= a->yMax) || (b->yMin <= a->yMin && a->yMin <= b->yMax);
  return x && y;
}

std::string DotNumber(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // n - i digits are still to come. "1234567" gets commas at i = 1 (6 left) and i = 4 (3 left),
    // giving 1,234,567; i > 0 keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string DotNumber(long long n) { return DotNumber(std::to_string(n < 0 ? 0 : n)); }

std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  // An empty separator would be found at every start without moving it on, so the loop below would
  // never end.
  if (sep.empty()) return {text};
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string::npos) break;
    // Empty pieces between two separators are kept: ",a,,b," split at "," gives "a", "" and "b".
    if (!(at == 0 && start == 0)) pieces.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

const std::array<std::string_view, 12> ALIAS_FIRST{"The", "A",      "Big",   "Lil", "Fun", "x_x",
                                                    "Da",  "Little", "Small", "Ug",  "Hey", "Mo"};
const std::array<std::string_view, 12> ALIAS_SECOND{"Giant", "Oak",  "$_$",  "Moon",  "killer", "Super",
                                                     "Pear",  "Apple", "Pine", "Surly", "Sad",    "Wall"};
const std::array<std::string_view, 11> ALIAS_THIRD{"Tree",   "Man",   "Woman",  "Boy",  "Chief", "Cheese",
                                                    "Juice",  "Miser", "Slappy", "Weed", "City"};
const std::array<std::string_view, 11> ALIAS_SUFFIX{"1st", "2nd", "3rd", "I", "II", "III", "IV", "", "", "", ""};

namespace {
template <size_t N>
std::string_view draw(const std::array<std::string_view, N>& list, engine::Random& random) {
  // The draw counts from 1, so 1..N becomes index 0..N-1.
  return list[static_cast<size_t>(random.random(static_cast<int64_t>(N)) - 1)];
}
}  // namespace

std::string getFakeAlias(engine::Random& random) {
  std::string alias;
  alias += draw(ALIAS_FIRST, random);
  alias += draw(ALIAS_SECOND, random);
  alias += draw(ALIAS_THIRD, random);
  alias += draw(ALIAS_SUFFIX, random);
  return alias;
}

}  // namespace utils
