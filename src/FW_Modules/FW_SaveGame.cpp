/*
 * Turns the player's record into scrambled JSON text and back, and guards the file that holds it.
 * Loading passes the bytes through scramble::decode, parseText and readObject, which lays the
 * stored fields over whatever the record already holds; so buildDefaultRecord belongs before the
 * load and repairRecord after it. Saving goes the other way through rowJson and scramble::encode.
 * Both directions walk the same visitFields lists, so a field's name and type are settled in one
 * place. FW_SaveGame decides which file is read, kept as backup or moved aside, by whether its
 * content still decodes to a JSON object.
 */
#include "FW_Modules/FW_SaveGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "fighter/character_data.h"

using nlohmann::json;

namespace {
// Outside text (a file, a server answer) parsed without throwing and with a nesting limit;
// a value that is discarded when it does not parse.
json parseText(std::string_view text) {
  json v;
  if (!engine::json::parse(text, v)) return json(json::value_t::discarded);
  return v;
}
}  // namespace

namespace {

const engine::TaggedLog kLog("FW_SaveGame");

// ---- reading one value; a value of the wrong type or out of range keeps the current one --

void wrongType(const std::string& where) { kLog("field", where, "has the wrong type; its default is kept"); }
void outOfRange(const std::string& where) { kLog("field", where, "is out of range; its default is kept"); }

// A JSON number as a whole number in [lo, hi], a fraction rounded half away from zero;
// nullopt outside, so a huge number is never wrapped into the field.
std::optional<int64_t> wholeIn(const json& v, int64_t lo, int64_t hi) {
  // Unsigned comes first because the parser stores non-negative whole numbers that way, and one
  // above 2^63 - 1 would turn negative if read as int64_t. For an int field, 3000000000 is above
  // 2147483647 and gives nullopt.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) return std::nullopt;
    return n;
  }
  // Only numbers with a fraction or exponent get here: 2.5 becomes 3 and -2.5 becomes -3. The
  // range is tested after rounding, so for an int 2147483647.5 rounds up to 2147483648 and is
  // refused. The test must precede the cast, because casting a double outside the target's range
  // is undefined.
  const double r = std::round(v.get<double>());
  // double(hi) + 1 is exact for both bounds used (2^31 and 2^63), and so is double(lo).
  if (!std::isfinite(r) || r < static_cast<double>(lo) || r >= static_cast<double>(hi) + 1.0) return std::nullopt;
  return static_cast<int64_t>(r);
}

// The bounds come from the member's own type, so one body serves int and int64_t. `out` is
// assigned only after both tests pass, which is what keeps the default on a bad value.
template <class Int>
bool readWhole(const json& v, Int& out, const std::string& where) {
  if (!v.is_number()) {
    wrongType(where);
    return false;
  }
  auto n = wholeIn(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  if (!n) {
    outOfRange(where);
    return false;
  }
  out = static_cast<Int>(*n);
  return true;
}

// The readValue overloads are picked by the member's type at compile time. Each answers whether it
// set `out`, and a false answer leaves `out` as it was.
bool readValue(const json& v, int& out, const std::string& where) { return readWhole(v, out, where); }
bool readValue(const json& v, int64_t& out, const std::string& where) { return readWhole(v, out, where); }
bool readValue(const json& v, double& out, const std::string& where) {
  if (v.is_number()) out = v.get<double>();
  else wrongType(where);
  return v.is_number();
}
// Strict on purpose of type: a stored 0 or 1 is not taken as a bool and leaves the current value.
bool readValue(const json& v, bool& out, const std::string& where) {
  if (v.is_boolean()) out = v.get<bool>();
  else wrongType(where);
  return v.is_boolean();
}
bool readValue(const json& v, std::string& out, const std::string& where) {
  if (v.is_string()) out = v.get<std::string>();
  else wrongType(where);
  return v.is_string();
}
// Any number, not just 0, clears the marker; text is taken as it is, without checking that it
// names a day.
bool readValue(const json& v, DayMarker& out, const std::string& where) {
  if (v.is_string()) out.day = v.get<std::string>();
  else if (v.is_number()) out.day.clear();  // 0: never set
  else wrongType(where);
  return v.is_string() || v.is_number();
}
template <class T>
bool readValue(const json& v, std::optional<T>& out, const std::string& where) {
  // The value is read into a copy and assigned only on success, so a bad number neither creates an
  // absent field nor alters a present one. Null returns before the type test, so it causes no log
  // line.
  T value = out.value_or(T{});
  if (v.is_null()) return false;
  bool typeOk = std::is_same_v<T, std::string> ? v.is_string() : v.is_number();
  if (!typeOk) {
    wrongType(where);
    return false;
  }
  if (!readValue(v, value, where)) return false;  // an absent field stays absent
  out = value;
  return true;
}

// The most entries each stored list can hold: its size in the record. Indexes past it are
// dropped on reading, so a stored list can never grow the record beyond its shape.
size_t mostEntries(std::string_view field) {
  // For a table of lists, such as lastLeaderboardLoaded, this bound applies to each inner list and
  // not to the number of keys. The two catalogue sizes are asked for on every call, so they follow
  // the loaded data.
  if (field == "opponentList") return static_cast<size_t>(FW_Constants::MAX_OPPONENT_TO_BEAT);  // the ladder
  if (field == "lastLeaderboardLoaded") return static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW);  // a board
  if (field == "lastWorldwide") return character_data::characterIDS().size();  // one row per character
  if (field == "weapondata") return weapon_data::WEAPONS().size();             // one count per weapon
  return 1000;  // a list added later: a small bound until it is given its size here
}

// Lists arrive as JSON arrays, or as objects keyed "1".."n" (an empty object is an empty
// list). At most `most` entries are taken; the rest are dropped with one log line.
std::optional<std::vector<const json*>> listItems(const json& v, const std::string& where, size_t most) {
  // The result holds pointers into `v`, not copies; `v` must outlive it.
  std::vector<const json*> items;
  size_t dropped = 0;
  if (v.is_array()) {
    for (const auto& e : v) {
      if (items.size() < most) items.push_back(&e);
      else ++dropped;
    }
  } else if (v.is_object()) {
    // Object keys come in text order, where "10" sorts before "2"; this map puts them back in
    // numeric order.
    std::map<size_t, const json*> byIndex;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      size_t i = 0;
      // The whole key must be a number from 1 up: "", "0", "-1" or "2x" rejects the entire list,
      // since its positions could not be trusted. A number too long for size_t is still a valid
      // key and is counted as dropped below.
      auto r = std::from_chars(key.data(), key.data() + key.size(), i);
      if (key.empty() || r.ptr != key.data() + key.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) ||
          (r.ec == std::errc() && i < 1)) {
        wrongType(where);
        return std::nullopt;
      }
      // The error code is tested before the index because from_chars leaves `i` at 0 on overflow,
      // and a 0 here would become items[-1] further down. Refusing indexes above `most` also caps
      // the allocation that follows, whatever number a key holds.
      if (r.ec != std::errc() || i > most) ++dropped;
      else byIndex[i] = &it.value();
    }
    // The list is as long as its highest kept index, with gaps pointing at a shared null. With
    // `most` at 5, keys "1" and "3" give three items, the second null, so later entries keep their
    // positions.
    const size_t last = byIndex.empty() ? 0 : byIndex.rbegin()->first;
    static const json kNull;
    items.assign(last, &kNull);
    for (auto& [i, e] : byIndex) items[i - 1] = e;
  } else {
    wrongType(where);
    return std::nullopt;
  }
  if (dropped > 0)
    kLog("field", where, "holds more than its", std::to_string(most), "entries;", std::to_string(dropped),
         "beyond them are dropped");
  return items;
}

// Declared ahead because objects, lists and tables nest in one another, and the templates below
// need these overloads visible before their own bodies.
template <class T>
bool readValue(const json& v, std::vector<T>& out, const std::string& where, size_t most);
template <class T>
bool readValue(const json& v, std::map<std::string, T>& out, const std::string& where, size_t most);
bool readValue(const json& v, CharacterProgress& out, const std::string& where);
bool readValue(const json& v, LeaderRow& out, const std::string& where);
bool readValue(const json& v, WorldwideRow& out, const std::string& where);

// Tells readObject which members need the overload with a size bound. Optionals and rows do not
// match and take the plain one.
template <class T>
struct IsListOrTable : std::false_type {};
template <class T>
struct IsListOrTable<std::vector<T>> : std::true_type {};
template <class T>
struct IsListOrTable<std::map<std::string, T>> : std::true_type {};

// ---- the field lists of each record; one list serves reading, writing and known names ---

template <class Row, class V>
void visitFields(Row& r, V&& f) {
  // Row is const when writing and non-const when reading, hence remove_const_t. A type that is
  // none of the three rows falls through to the SavedRecord list. A member left out here is never
  // read or written as a field: WorldwideRow::missing is such a one, a mark that lives only in
  // memory. A renamed string would make old files' values land among the unknown fields.
  if constexpr (std::is_same_v<std::remove_const_t<Row>, LeaderRow>) {
    f("RANK", r.RANK);
    f("NAME", r.NAME);
    f("AMOUNT", r.AMOUNT);
    f("MEDAL", r.MEDAL);
    f("BELT", r.BELT);
    f("ID", r.ID);
  } else if constexpr (std::is_same_v<std::remove_const_t<Row>, WorldwideRow>) {
    f("NAME", r.NAME);
    f("FAME", r.FAME);
    f("PLAYER_COUNT", r.PLAYER_COUNT);
  } else if constexpr (std::is_same_v<std::remove_const_t<Row>, CharacterProgress>) {
    f("fame", r.fame);
    f("highestFame", r.highestFame);
    f("lastOpponent", r.lastOpponent);
    f("lives", r.lives);
    f("unlockSpecialMove", r.unlockSpecialMove);
    f("opponentList", r.opponentList);
    f("endingTotal", r.endingTotal);
    f("winTotal", r.winTotal);
    f("isUsingFreeLive", r.isUsingFreeLive);
    f("checkPoint", r.checkPoint);
    f("firstShare", r.firstShare);
  } else {
    f("lastVersionRated", r.lastVersionRated);
    f("rateTimesAsked", r.rateTimesAsked);
    f("firstTimeSpecialMove", r.firstTimeSpecialMove);
    f("SFX", r.SFX);
    f("BGM", r.BGM);
    f("SFX_VOL", r.SFX_VOL);
    f("BGM_VOL", r.BGM_VOL);
    f("audioSelected", r.audioSelected);
    f("difficulty", r.difficulty);
    f("vibrate", r.vibrate);
    f("coins", r.coins);
    f("lastChar", r.lastChar);
    f("lastTutorialIndex", r.lastTutorialIndex);
    f("lastTutorialLoading", r.lastTutorialLoading);
    f("lastDaySnapChatSpecialPrize", r.lastDaySnapChatSpecialPrize);
    f("showQuickEquipAlert", r.showQuickEquipAlert);
    f("firstTimeDizzy", r.firstTimeDizzy);
    f("freeSpecialMoveCounter", r.freeSpecialMoveCounter);
    f("freeSpecialMove", r.freeSpecialMove);
    f("lastDayFreeSpecialMove", r.lastDayFreeSpecialMove);
    f("hideChar", r.hideChar);
    f("lastDaySettingLoaded", r.lastDaySettingLoaded);
    f("weapondata", r.weapondata);
    f("lastLeaderboardLoaded", r.lastLeaderboardLoaded);
    f("charProgressData", r.charProgressData);
    f("lastWorldwide", r.lastWorldwide);
    f("LDR_Alias", r.LDR_Alias);
    f("LDR_ID", r.LDR_ID);
    f("ftu_opensGame", r.ftu_opensGame);
    f("ftu_selectChar", r.ftu_selectChar);
    f("ftu_clickPlay", r.ftu_clickPlay);
    f("ftu_clickFight", r.ftu_clickFight);
    f("ftu_win1", r.ftu_win1);
    f("ftu_win2", r.ftu_win2);
    f("ftu_win3", r.ftu_win3);
    f("firstTimeUser", r.firstTimeUser);
    f("unlockSSATime", r.unlockSSATime);
    f("call_count", r.call_count);
    f("last_call_time", r.last_call_time);
    f("IG_SHARE", r.IG_SHARE);
  }
}

template <class Row>
const std::set<std::string>& knownNames() {
  // Built once per row type by visiting a throwaway row with a visitor that notes the names and
  // ignores the members.
  static const std::set<std::string> names = [] {
    std::set<std::string> n;
    Row r;
    visitFields(r, [&](const char* name, auto&) { n.insert(name); });
    return n;
  }();
  return names;
}

// Reads an object's known fields over `row` and keeps the others as unknown fields.
template <class Row>
bool readObject(const json& v, Row& row, const std::string& where) {
  if (!v.is_object()) {
    wrongType(where);
    return false;
  }
  // An absent or null field returns early and keeps the member's present value, so a file written
  // before a field existed still loads with its default.
  visitFields(row, [&](const char* name, auto& member) {
    auto it = v.find(name);
    if (it == v.end() || it->is_null()) return;
    if constexpr (IsListOrTable<std::decay_t<decltype(member)>>::value)
      readValue(*it, member, where + "." + name, mostEntries(name));
    else
      readValue(*it, member, where + "." + name);
  });
  const auto& known = knownNames<Row>();
  // Kept as JSON text so that rowJson can write it back: a record saved by a build with more
  // fields does not lose them when this one saves it.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!known.count(it.key())) row.unknown[it.key()] = it->dump();
  return true;
}

bool readValue(const json& v, CharacterProgress& out, const std::string& where) { return readObject(v, out, where); }
bool readValue(const json& v, LeaderRow& out, const std::string& where) { return readObject(v, out, where); }
bool readValue(const json& v, WorldwideRow& out, const std::string& where) { return readObject(v, out, where); }

template <class T>
bool readValue(const json& v, std::vector<T>& out, const std::string& where, size_t most) {
  // The new list is built aside, so a value that is no list at all leaves the old one intact. An
  // entry of the wrong type becomes a default in its own place instead of being skipped:
  // weapondata [2, "x", 5] reads as [2, 0, 5], and weapon 3 still has its 5. Log positions count
  // from 1. A null worldwide row is marked missing for repairRecord.
  auto items = listItems(v, where, most);
  if (!items) return false;
  std::vector<T> list;
  for (size_t i = 0; i < items->size(); ++i) {
    T value{};
    if (!(*items)[i]->is_null()) readValue(*(*items)[i], value, where + "[" + std::to_string(i + 1) + "]");
    else if constexpr (std::is_same_v<T, WorldwideRow>) value.missing = true;
    list.push_back(std::move(value));
  }
  out = std::move(list);  // replaced whole
  return true;
}

// A table of lists keyed by character id; `most` bounds each list.
template <class T>
bool readValue(const json& v, std::map<std::string, T>& out, const std::string& where, size_t most) {
  if (!v.is_object()) {
    wrongType(where);
    return false;
  }
  // A key whose value has the wrong type still enters the table, with a default value; for a
  // leaderboard that is an empty list, which FillCharacterDefaults later fills up.
  std::map<std::string, T> table;
  for (auto it = v.begin(); it != v.end(); ++it) {
    T value{};
    if constexpr (IsListOrTable<T>::value) readValue(it.value(), value, where + "." + it.key(), most);
    else readValue(it.value(), value, where + "." + it.key());
    table[it.key()] = std::move(value);
  }
  out = std::move(table);  // replaced whole
  return true;
}

// ---- writing ------------------------------------------------------------------------

json toJson(int v) { return v; }
json toJson(int64_t v) { return v; }
json toJson(double v) { return v; }
json toJson(bool v) { return v; }
json toJson(const std::string& v) { return v; }
// An unset day goes out as the number 0, which the DayMarker reader turns back into an empty day.
json toJson(const DayMarker& v) { return v.day.empty() ? json(0) : json(v.day); }
template <class Row>
json rowJson(const Row& r);
json toJson(const CharacterProgress& v) { return rowJson(v); }
json toJson(const LeaderRow& v) { return rowJson(v); }
json toJson(const WorldwideRow& v) { return rowJson(v); }
template <class T>
json toJson(const std::vector<T>& v) {
  json a = json::array();
  for (const auto& e : v) a.push_back(toJson(e));
  return a;
}
template <class T>
json toJson(const std::map<std::string, T>& v) {
  json o = json::object();
  for (const auto& [k, e] : v) o[k] = toJson(e);
  return o;
}

template <class Row>
json rowJson(const Row& r) {
  json o = json::object();
  // Unknown fields go in first, so a known field of the same name overwrites them. Their text is
  // parsed again, because storing it directly would turn an object into a quoted string.
  for (const auto& [name, text] : r.unknown) {
    json parsed = parseText(text);
    if (!parsed.is_discarded()) o[name] = std::move(parsed);
  }
  visitFields(r, [&](const char* name, const auto& member) {
    using M = std::decay_t<decltype(member)>;
    // Picks out the optional members by their has_value. An empty one gets no key at all, not a
    // null, so absent stays absent across a save and a load.
    if constexpr (requires { member.has_value(); typename M::value_type; } &&
                  !std::is_same_v<M, std::string>) {
      if (member.has_value()) o[name] = toJson(*member);
      else o.erase(name);
    } else {
      o[name] = toJson(member);
    }
  });
  return o;
}

void fillLeaderRows(std::vector<LeaderRow>& rows) {
  // Rows take their defaults field by field when parsed, so only missing rows are added.
  if (rows.size() < static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW))
    rows.resize(static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW));
}

}  // namespace

// ---- record -------------------------------------------------------------------------

int64_t SavedRecord::weaponCount(int weaponId) const {
  if (weaponId < 1 || static_cast<size_t>(weaponId) > weapondata.size()) return 0;
  return weapondata[static_cast<size_t>(weaponId - 1)];
}

void SavedRecord::setWeaponCount(int weaponId, int64_t count) {
  // This test must come before the cast, where a negative id would turn into a huge size. Setting
  // id 5 in a list of two grows it to five entries, with ids 3 and 4 at 0.
  if (weaponId < 1) return;
  if (static_cast<size_t>(weaponId) > weapondata.size()) weapondata.resize(static_cast<size_t>(weaponId), 0);
  weapondata[static_cast<size_t>(weaponId - 1)] = count;
}

void FillCharacterDefaults(SavedRecord& record, const std::string& characterId) {
  // Neither line disturbs what is there: try_emplace leaves an existing career alone, and the rows
  // are only topped up. That lets the same call serve new records and repairs of loaded ones.
  record.charProgressData.try_emplace(characterId);
  fillLeaderRows(record.lastLeaderboardLoaded[characterId]);
}

SavedRecord buildDefaultRecord(const RosterFacts& roster) {
  SavedRecord r;
  r.lastChar = roster.currentCharacter;
  // Worldwide rows are matched to characters by position, so they must be pushed in roster order;
  // repairRecord relies on the same order.
  for (size_t i = 0; i < roster.characterIDS.size(); ++i) {
    FillCharacterDefaults(r, roster.characterIDS[i]);
    r.lastWorldwide.push_back({roster.characterIDS[i], 0, 0, {}});
  }
  r.weapondata.assign(static_cast<size_t>(std::max(0, roster.weaponCount)), 0);
  return r;
}

void repairRecord(SavedRecord& record, const RosterFacts& roster, engine::Random& random) {
  const auto& selectable = roster.CHARACTER_SELECT_LIST;
  // Runs only when the last character is not selectable. One that is selectable but currently
  // hidden is kept.
  if (!selectable.empty() &&
      std::find(selectable.begin(), selectable.end(), record.lastChar) == selectable.end()) {
    // While the server keeps its characters hidden, the draw leaves them out: the grid could
    // not show the character the player would find selected.
    std::vector<std::string> pool;
    for (const auto& id : selectable) {
      bool hidden = record.hideChar && std::find(roster.serverControlled.begin(), roster.serverControlled.end(), id) !=
                                           roster.serverControlled.end();
      if (!hidden) pool.push_back(id);
    }
    // When every selectable character is hidden, the full list is used, so the draw below never
    // faces an empty pool.
    if (pool.empty()) pool = selectable;
    // The draw is used as a position counted from 1: a pick of 1 takes pool[0].
    auto pick = random.random(static_cast<int64_t>(pool.size()));
    record.lastChar = pool[static_cast<size_t>(pick - 1)];
  }
  for (size_t i = 0; i < roster.characterIDS.size(); ++i) {
    const auto& id = roster.characterIDS[i];
    FillCharacterDefaults(record, id);
    // Each pass adds at most one row, and going up in order is enough: after pass i the list has
    // at least i + 1 rows. Rows that were read keep their content, and only holes are refilled.
    if (record.lastWorldwide.size() <= i) record.lastWorldwide.push_back({id, 0, 0, {}});
    else if (record.lastWorldwide[i].missing) record.lastWorldwide[i] = {id, 0, 0, {}};
  }
  // Grows only: counts beyond the catalogue are kept. A negative weaponCount becomes 0 in the
  // test, which then fails, so it never reaches the resize.
  if (record.weapondata.size() < static_cast<size_t>(std::max(0, roster.weaponCount)))
    record.weapondata.resize(static_cast<size_t>(roster.weaponCount), 0);
  // These replace whatever the load brought in, so the repair has to come after it. The indexing
  // below creates the career entry if the roster did not supply one.
  record.SFX_VOL = 1;
  record.BGM_VOL = 0.5;
  record.charProgressData["ZOV I DIVEVID"].unlockSpecialMove = true;
}

std::string toJsonText(const SavedRecord& record) {
  json o = rowJson(record);
  // Invalid UTF-8 in a text (never written by the game itself) is replaced, not thrown.
  return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool mergeJsonText(SavedRecord& record, const std::string& text) {
  json v = parseText(text);
  if (v.is_discarded() || !v.is_object()) return false;
  readObject(v, record, "saveFile");
  return true;
}

// ---- scramble -----------------------------------------------------------------------

namespace scramble {
namespace {
// Goes round by 255, not 256: -1 becomes 254 and 256 becomes 1, while 0 and 255 stay. Only one
// turn is corrected, so the shift may be at most 255 in size for the result to fit a byte. On this
// circle 0 and 255 meet, which the record's text does not run into: UTF-8 JSON output contains
// neither byte.
int wrap(int s) { return s < 0 ? s + 255 : s > 255 ? s - 255 : s; }
}  // namespace

std::string encode(const std::string& text, int shift) {
  // Each byte's three digits depend only on the byte and on its place being odd or even: the
  // 512 triplets are worked out once, then copied (the record is written at every match's end).
  char digits[2][256][3];
  for (int odd = 0; odd < 2; ++odd)
    for (int byte = 0; byte < 256; ++byte) {
      // Odd places add the shift and even places subtract it. With a shift of 10, "AA" (65, 65)
      // becomes 75 and 55, written "075055"; the leading zeros keep every group three digits wide,
      // which decode depends on.
      const int s = wrap(odd ? byte + shift : byte - shift);
      digits[odd][byte][0] = static_cast<char>('0' + s / 100);
      digits[odd][byte][1] = static_cast<char>('0' + (s / 10) % 10);
      digits[odd][byte][2] = static_cast<char>('0' + s % 10);
    }
  std::string out(text.size() * 3, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const bool odd = (i % 2) == 0;  // position i + 1 counted from 1
    std::memcpy(&out[3 * i], digits[odd][static_cast<unsigned char>(text[i])], 3);
  }
  return out;
}

std::optional<std::string> decode(const std::string& digits, int shift) {
  // Checked for the whole input first, so the arithmetic below can take each character as a digit.
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::string out;
  out.reserve(digits.size() / 3 + 1);
  for (size_t start = 0, j = 0; start < digits.size(); start += 3, ++j) {
    // A last group cut short is read from the digits it has, so "07" counts as 7; whether the text
    // is whole is left to the JSON parse that follows in the callers.
    int value = 0;
    for (size_t k = start; k < std::min(start + 3, digits.size()); ++k) value = value * 10 + (digits[k] - '0');
    if (value > 255) return std::nullopt;  // no written group is above 255: the file is damaged
    bool odd = (j % 2) == 0;
    // The signs are the reverse of encode's. With a shift of 10, "075055" gives 75 - 10 and 55 +
    // 10, both 65, hence "AA".
    int t = wrap(odd ? value - shift : value + shift);
    out += static_cast<char>(static_cast<unsigned char>(t));
  }
  return out;
}
}  // namespace scramble

// ---- the service --------------------------------------------------------------------

std::unique_ptr<FW_SaveGame> FW_SaveGame::init(const std::string& name, std::string documentsFolder,
                                               std::shared_ptr<SaveStorage> storage,
                                               std::function<int64_t()> epochSeconds) {
  // Plain new because the constructor is private, out of make_unique's reach.
  std::unique_ptr<FW_SaveGame> s(new FW_SaveGame(std::move(documentsFolder), std::move(storage), std::move(epochSeconds)));
  s->initialize(name);
  return s;
}

void FW_SaveGame::initialize(const std::string& name) { name_ = name; }

std::string FW_SaveGame::path() const {
  // An empty path is the signal that saving is off: loadGame answers NoFile, saveGame false, and
  // storage is not touched. With no folder the name alone is the path.
  if (name_.empty()) return {};
  return folder_.empty() ? name_ : folder_ + "/" + name_;
}

std::string FW_SaveGame::backupPath() const { return path().empty() ? std::string() : path() + ".bak"; }

bool FW_SaveGame::fileExists() { return !path().empty() && storage_ && storage_->exists(path()); }

// Makes the same checks as decodeStored below but hands back the text; saveGame uses it to judge
// whether the old file is good enough to become the backup.
std::optional<std::string> FW_SaveGame::decodeFile(const std::string& bytes) const {
  if (bytes.empty()) return std::nullopt;
  auto text = scramble::decode(bytes);
  if (!text) return std::nullopt;
  json v = parseText(*text);
  if (v.is_discarded() || !v.is_object()) return std::nullopt;
  return text;
}

bool FW_SaveGame::moveAside(const std::string& file, const std::string& bytes) {
  // Without a clock the stamp is 0. A second file in the same second gets "-2", the next "-3",
  // until a free name is found.
  std::string aside = file + ".unreadable-" + std::to_string(epochSeconds_ ? epochSeconds_() : 0);
  // Two files moved aside in the same second must not replace one another.
  for (int n = 2; storage_->exists(aside); ++n)
    aside = file + ".unreadable-" + std::to_string(epochSeconds_ ? epochSeconds_() : 0) + "-" + std::to_string(n);
  // The copy is written before the original is removed, so a failed write leaves the bytes where
  // they were. The false answer then makes saveGame give up instead of replacing them.
  if (!storage_->write(aside, bytes)) {
    kLog("could not keep the unreadable file", file, "aside; it stays in place");
    return false;
  }
  storage_->remove(file);
  kLog("the unreadable file", file, "was kept as", aside);
  return true;
}

namespace {
// A stored file's record, parsed once: absent when the file is not a scrambled JSON object.
std::optional<json> decodeStored(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  auto text = scramble::decode(bytes);
  if (!text) return std::nullopt;
  json v = parseText(*text);
  if (v.is_discarded() || !v.is_object()) return std::nullopt;
  return v;
}
}  // namespace

FW_SaveGame::LoadResult FW_SaveGame::loadGame(SavedRecord& record) {
  if (path().empty() || !storage_) return LoadResult::NoFile;
  bool hadMain = storage_->exists(path());
  if (hadMain) {
    auto bytes = storage_->read(path());
    if (bytes) {
      // The record is touched only once the whole file has decoded, so a damaged file leaves no
      // half-read fields behind before the backup is tried.
      if (auto stored = decodeStored(*bytes)) {
        readObject(*stored, record, "saveFile");
        return LoadResult::Loaded;
      }
      // The answer is not needed here: the backup is tried either way, and if the file stayed in
      // place, saveGame meets it again and tries to move it before writing.
      moveAside(path(), *bytes);
    } else {
      kLog("the save file", path(), "cannot be read");
    }
  }
  // The backup stands in for a main file that is unreadable or gone.
  if (storage_->exists(backupPath())) {
    // A bad backup is only logged, neither moved nor removed, and the record keeps the values it
    // came with.
    if (auto bytes = storage_->read(backupPath())) {
      if (auto stored = decodeStored(*bytes)) {
        readObject(*stored, record, "saveFile");
        kLog("the record was read from the backup", backupPath());
        return LoadResult::LoadedBackup;
      }
    }
    kLog("the backup", backupPath(), "cannot be read either; the defaults stand");
  }
  // Tells a player with a damaged main file from one without any; only the main file counts, so a
  // lone unreadable backup also gives NoFile.
  return hadMain ? LoadResult::Unreadable : LoadResult::NoFile;
}

bool FW_SaveGame::saveGame(const SavedRecord& record) {
  if (path().empty() || !storage_) return false;
  std::string text = toJsonText(record);
  if (text.empty()) return false;
  const bool existed = storage_->exists(path());
  if (existed) {
    // The old file is decoded again at every save, so a damaged one never replaces a good backup.
    // The backup is refreshed before the main file is written and so stays one save behind it. A
    // failed refresh is logged but does not stop the save. When the main file is gone, this block
    // is skipped and the backup stays as it is.
    auto old = storage_->read(path());
    if (old && decodeFile(*old)) {
      if (!storage_->write(backupPath(), *old)) kLog("could not refresh the backup", backupPath());
    } else if (old) {
      // Never write over a file that could not be read: it may be a career worth recovering.
      if (!moveAside(path(), *old)) return false;
    } else {
      kLog("the save file", path(), "cannot be read; it is not written over");
      return false;
    }
  }
  if (!storage_->write(path(), scramble::encode(text))) {
    if (existed) kLog("could not write", path(), "; the previous file stays");
    else kLog("could not write", path(), "; progress is not saved");
    return false;
  }
  return true;
}
