#pragma once
// The answer fields the callers read, taken out of a decoded answer with every field checked:
// a missing or mistyped field reads as its empty value instead of failing the caller. Names
// and ids from the server are text to show or compare, nothing more: control characters are
// dropped and the length is capped, so a board can neither run off its row nor carry a
// terminal escape into a log line.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/api_types.h"

namespace online {

inline constexpr size_t kMaxServerName = 32;  // characters: far above a player alias, fits a board row
inline constexpr size_t kMaxServerId = 64;    // characters: room for any game-centre or analytics id
// Text from the server made safe to show: control characters (C0, DEL, C1) dropped, invalid
// UTF-8 bytes dropped, at most `maxChars` characters kept.
std::string serverText(std::string_view text, size_t maxChars);

// get_leaders: the board's leading rows in order and the asking player's own standing.
struct LeaderEntry {
  int64_t rank = 0;
  std::string username;
  std::string user_id;
  int64_t score = 0;
  int64_t belts = 0;
  int64_t medals = 0;
};
struct LeadersAnswer {
  std::vector<LeaderEntry> leaders;
  int64_t rank = 0;
  int64_t score = 0;
  int64_t belts = 0;
  int64_t medals = 0;
};
LeadersAnswer readLeaders(const ApiAnswer& answer);

// get_leaderboards: one row per character, in board order.
struct WorldwideEntry {
  std::string name;  // a character id
  int64_t fame = 0;
  int64_t player_count = 0;
};
std::vector<WorldwideEntry> readLeaderboards(const ApiAnswer& answer);

// get_settings: the "APP:" keys, each with its text and whole-number value (the number may
// arrive as digits in a text).
struct RemoteSetting {
  std::optional<std::string> action_str;
  std::optional<int64_t> action_int;
};
std::map<std::string, RemoteSetting> readSettings(const ApiAnswer& answer);

}  // namespace online
