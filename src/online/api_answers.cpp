/*
 * Turns decoded web API answers into plain structs. The two board readers start from the body's
 * "data" object, while the settings reader walks the body itself; rows or values that are not
 * objects are skipped. Numbers go through whole(), and board names and ids through textField and
 * then serverText. The functions share no state, and an answer of the wrong shape gives an empty
 * result.
 */
#include "online/api_answers.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace online {

namespace {

using nlohmann::json;

// Reads a whole number from a JSON number or from text, cutting fractions toward zero: 12.7 and
// "12.7" both give 12. Anything it cannot hold exactly enough is nullopt.
std::optional<int64_t> whole(const json& v) {
  if (v.is_number_integer()) {
    // Above INT64_MAX the conversion below would wrap to a negative number.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
    return v.get<int64_t>();
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The limit is 2^53, below which a double holds every whole number exactly; it also keeps the
    // cast in range.
    if (std::isfinite(d) && std::fabs(d) < 9.007199254740992e15) return int64_t(std::trunc(d));
    return std::nullopt;
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    int64_t n = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked:
    // "12abc" would otherwise pass as 12.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return n;
    // Text such as "1.0" still reads as a number; "nan" and "inf" do not.
    double d = 0;
    // The fixed format leaves an exponent unread, so "1e5" fails the end check.
    auto rd = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::fixed);
    if (rd.ec == std::errc() && rd.ptr == s.data() + s.size() && !s.empty() && std::isfinite(d) &&
        std::fabs(d) < 9.007199254740992e15)
      return int64_t(std::trunc(d));
  }
  return std::nullopt;
}

// A missing or unusable field gives 0, which callers cannot tell from a real 0.
int64_t wholeField(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? 0 : whole(*it).value_or(0);
}

// Whole numbers are accepted too, so an id sent as 42 reads as "42".
std::string textField(const json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
  return {};
}

const json* dataObject(const ApiAnswer& answer) {
  const json& body = answer.body();
  if (!body.is_object()) return nullptr;
  auto it = body.find("data");
  return it != body.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

std::string serverText(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < maxChars;) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
    // continuation byte in this place gets 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
    // Only one byte is skipped, so a good character right after a broken lead survives: C3 41
    // loses C3 and keeps "A".
    if (!ok) {  // a stray byte
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For C3 A9 it leaves 3, and (3 << 6) |
    // 0x29 gives 0xE9.
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    // Overlong forms spell a character in more bytes than it needs, as C1 81 does for "A".
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool invalid = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
    if (!control && !overlong && !invalid) {
      out.append(text.substr(i, len));
      // Only kept characters count toward the cap, and each may take up to four bytes.
      ++chars;
    }
    i += len;
  }
  return out;
}

LeadersAnswer readLeaders(const ApiAnswer& answer) {
  LeadersAnswer out;
  const json* data = dataObject(answer);
  if (!data) return out;
  if (auto rows = data->find("leaders"); rows != data->end() && rows->is_array()) {
    for (const auto& row : *rows) {
      if (!row.is_object()) continue;
      out.leaders.push_back({wholeField(row, "rank"), serverText(textField(row, "username"), kMaxServerName),
                             serverText(textField(row, "user_id"), kMaxServerId),
                             wholeField(row, "score"), wholeField(row, "belts"), wholeField(row, "medals")});
    }
  }
  // The player's own standing is read even when the rows are missing.
  out.rank = wholeField(*data, "rank");
  out.score = wholeField(*data, "score");
  out.belts = wholeField(*data, "belts");
  out.medals = wholeField(*data, "medals");
  return out;
}

std::vector<WorldwideEntry> readLeaderboards(const ApiAnswer& answer) {
  std::vector<WorldwideEntry> out;
  const json* data = dataObject(answer);
  if (!data) return out;
  auto rows = data->find("leaderboards");
  if (rows == data->end() || !rows->is_array()) return out;
  for (const auto& row : *rows) {
    if (!row.is_object()) continue;
    out.push_back({serverText(textField(row, "name"), kMaxServerName), wholeField(row, "fame"),
                   wholeField(row, "player_count")});
  }
  return out;
}

std::map<std::string, RemoteSetting> readSettings(const ApiAnswer& answer) {
  std::map<std::string, RemoteSetting> out;
  const json& body = answer.body();
  if (!body.is_object() || answer.error) return out;
  for (const auto& [key, value] : body.items()) {
    if (!value.is_object()) continue;
    RemoteSetting s;
    if (auto str = value.find("action_str"); str != value.end() && str->is_string()) s.action_str = str->get<std::string>();
    // Unlike wholeField, this keeps an unusable number apart from a real 0.
    if (auto n = value.find("action_int"); n != value.end()) s.action_int = whole(*n);
    out[key] = std::move(s);
  }
  return out;
}

}  // namespace online
