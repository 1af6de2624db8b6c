/*
 * Checks the text side of the web API client without sending a request. The first tests turn
 * payloads into form text, JSON and call signatures and compare them with expected results. The
 * later ones go the other way, from parsed JSON through ApiAnswer to error records, leaderboards
 * and settings, with much of the input in the wrong shape. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/api_answers.h"
#include "online/api_encoding.h"
#include "support/api_test_server.h"

using namespace online;

// Escaping works on bytes, not characters: the two bytes \xC3\xA9 become %C3%A9. A space turns
// into + and a lone line feed into %0D%0A.
TEST(ApiEncoding, EscapesEveryByteButLettersDigitsAndSpaces) {
  struct Case {
    // Held as std::string, so the case built with an explicit length of 5 keeps its zero byte and
    // the x after it.
    std::string in, out;
  } cases[] = {
      {"G:12 3", "G%3A12+3"},
      {"a-b_c.d~e\nf \xC3\xA9", "a%2Db%5Fc%2Ed%7Ee%0D%0Af+%C3%A9"},
      {"", ""},
      {"AZaz09", "AZaz09"},
      {"a+b&c=d%", "a%2Bb%26c%3Dd%25"},
      {"line\r\nend", "line%0D%0D%0Aend"},  // an existing CR stays, the LF gains its own
      {std::string("nul\0x", 5), "nul%00x"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeFormText(c.in), c.out) << c.in;
}

// Names are escaped like values, and the pairs come out in order of name: leaderboard_id goes
// first although it is listed second.
TEST(ApiEncoding, FormEncodesPairsWithPlainNumbers) {
  EXPECT_EQ(formEncode({{"user_id", "G:12 3"}, {"leaderboard_id", 4}}), "leaderboard%5Fid=4&user%5Fid=G%3A12+3");
  EXPECT_EQ(formEncode({}), "");
  // Numbers carry no exponent and no needless fraction: 4.0 gives 4, and 1e20 gives all 21 digits
  // although it is beyond the int64_t range.
  struct Case {
    ApiValue value;
    std::string out;
  } cases[] = {
      {ApiValue(int64_t(-5)), "-5"}, {ApiValue(4.0), "4"},         {ApiValue(1.1), "1.1"},
      {ApiValue(1e20), "100000000000000000000"}, {ApiValue(true), "true"}, {ApiValue("a b"), "a+b"},
      {ApiValue(0.0000001), "0.0000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(formEncode({{"k", c.value}}), "k=" + c.out) << c.out;
}

TEST(ApiEncoding, JsonBodyKeepsTypes) {
  auto body = nlohmann::json::parse(
      jsonEncode({{"user_id", "G:12 3"}, {"score", 1200}, {"version", 1.1}, {"ok", false}, {"text", "\xC3\xA9\n"}}));
  EXPECT_EQ(body["user_id"], "G:12 3");
  EXPECT_TRUE(body["score"].is_number_integer());
  EXPECT_EQ(body["score"], 1200);
  EXPECT_DOUBLE_EQ(body["version"].get<double>(), 1.1);
  EXPECT_EQ(body["ok"], false);
  EXPECT_EQ(body["text"], "\xC3\xA9\n");
  // Broken UTF-8 from a caller does not stop the call.
  EXPECT_NO_THROW(nlohmann::json::parse(jsonEncode({{"bad", std::string("\xFF\xFE")}})));
  auto shown = nlohmann::json::parse(jsonEncodeWithout({{"signature", "abc"}, {"user_id", "u"}}, "signature"));
  EXPECT_FALSE(shown.contains("signature"));
  EXPECT_EQ(shown["user_id"], "u");
}

TEST(ApiEncoding, SignatureVectors) {
  const std::string key = testsupport::ApiTestServer::kTestKey;
  // The expected signatures hold for this one key, so a key of another length ends the test here
  // instead of as four wrong signatures.
  ASSERT_EQ(key.size(), 50u);
  struct Case {
    ApiPayload payload;
    int64_t n;
    std::string signature;
  } cases[] = {
      {{{"user_id", "G:12 3"}}, 1, "df9024bbf74b11dfa4a9124275aa97b8b3c7133c"},
      {{{"user_id", ""}}, 1, "9165cafd516a67f56f264b0461389e863117c13f"},
      {{}, 1, "9165cafd516a67f56f264b0461389e863117c13f"},  // no user id signs as the empty text
      {{{"user_id", "linux3f2a"}, {"score", 99}}, 58, "af625c8d1b0563929320134fd4f2f11e42e893fd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(callSignature(c.payload, "Starpunch Alley", key, c.n), c.signature);
  }
  // User id, app name, key and call number are joined without separators, and a numeric id is
  // written as text.
  EXPECT_EQ(signingText({{"user_id", 77}}, "App", "KEY", 12), "77AppKEY12");
}

TEST(ApiAnswers, ReadsErrorRecords) {
  // An empty code means that no error may be read. A call count is taken only as a whole number
  // from 0 to 2000000000: 57.0 gives 57, while 57.5, the text "57", -1 and 2000000001 are dropped
  // and the 409 itself is kept.
  struct Case {
    const char* body;
    std::optional<int64_t> code;
    std::string message;
    std::optional<int64_t> callCount;
  } cases[] = {
      {R"({"data":{}})", std::nullopt, "", std::nullopt},
      {R"({"error":{"code":406,"message":"Update the game"}})", 406, "Update the game", std::nullopt},
      {R"({"error":{"code":409,"message":"stale","call_count":0}})", 409, "stale", 0},
      {R"({"error":{"code":409,"call_count":57.0}})", 409, "", 57},
      {R"({"error":{"code":409,"call_count":57.5}})", 409, "", std::nullopt},
      {R"({"error":{"code":409,"call_count":"57"}})", 409, "", std::nullopt},
      {R"({"error":{"code":409,"call_count":-1}})", 409, "", std::nullopt},
      {R"({"error":{"code":409,"call_count":2000000001}})", 409, "", std::nullopt},
      {R"({"error":{"code":409,"call_count":2000000000}})", 409, "", 2000000000},
      {R"({"error":"plain text"})", 0, "plain text", std::nullopt},
      {R"({"error":null})", std::nullopt, "", std::nullopt},
  };
  for (const auto& c : cases) {
    ApiAnswer a(nlohmann::json::parse(c.body));
    // Must stop on a mismatch, because both optionals are dereferenced below.
    ASSERT_EQ(a.error.has_value(), c.code.has_value()) << c.body;
    if (!a.error) continue;
    EXPECT_EQ(a.error->code, *c.code) << c.body;
    EXPECT_EQ(a.error->message, c.message) << c.body;
    EXPECT_EQ(a.error->call_count, c.callCount) << c.body;
  }
  auto net = ApiAnswer::networkError();
  ASSERT_TRUE(net.error);
  EXPECT_EQ(net.error->code, 500);
  EXPECT_EQ(net.error->message, "network error");
  EXPECT_EQ(net.body()["error"]["code"], 500);
}

TEST(ApiAnswers, ReadsBoardsAndSettingsTolerantly) {
  ApiAnswer leaders(nlohmann::json::parse(R"({"data":{"leaders":[
      {"rank":1,"username":"Ann","user_id":"a1","score":900,"belts":2,"medals":30},
      "junk",
      {"rank":"2","username":"Bob","user_id":42,"score":800.0}],
      "rank":7,"score":100,"belts":0,"medals":3}})"));
  // The text row is skipped, which leaves two leaders. In the second, rank "2" becomes 2, user_id
  // 42 becomes "42" and the absent belts read as 0.
  auto l = readLeaders(leaders);
  ASSERT_EQ(l.leaders.size(), 2u);
  EXPECT_EQ(l.leaders[0].username, "Ann");
  EXPECT_EQ(l.leaders[0].medals, 30);
  EXPECT_EQ(l.leaders[1].rank, 2);
  EXPECT_EQ(l.leaders[1].user_id, "42");
  EXPECT_EQ(l.leaders[1].score, 800);
  EXPECT_EQ(l.leaders[1].belts, 0);
  EXPECT_EQ(l.rank, 7);
  EXPECT_EQ(l.medals, 3);

  for (const char* broken : {R"({})", R"({"data":[]})", R"({"data":{"leaders":{}}})", R"([1,2])"}) {
    ApiAnswer a(nlohmann::json::parse(broken));
    EXPECT_TRUE(readLeaders(a).leaders.empty()) << broken;
    EXPECT_TRUE(readLeaderboards(a).empty()) << broken;
  }

  ApiAnswer boards(nlohmann::json::parse(
      R"({"data":{"leaderboards":[{"name":"GRANT HOLLIS","fame":123,"player_count":4},{"name":"X"}]}})"));
  auto w = readLeaderboards(boards);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].name, "GRANT HOLLIS");
  EXPECT_EQ(w[0].fame, 123);
  EXPECT_EQ(w[0].player_count, 4);
  EXPECT_EQ(w[1].fame, 0);

  ApiAnswer settings(nlohmann::json::parse(R"({
      "APP:LiveAppVersion":{"action_str":"1.1","action_int":0},
      "APP:TW_ON":{"action_str":"","action_int":"1"},
      "APP:FB_ON":{"action_int":"on"},
      "APP:IG_ON":{"action_int":"1.0"},
      "APP:SNAPCHAT_ON":{"action_int":"nan"},
      "APP:junk":5})"));
  // Board fields fall back to 0, but a setting that is absent or unreadable has no value, so it
  // can be told from a real 0. The text 1.0 reads as 1, while on and nan are not numbers.
  auto s = readSettings(settings);
  EXPECT_EQ(s.count("APP:junk"), 0u);
  EXPECT_EQ(s["APP:LiveAppVersion"].action_str, "1.1");
  EXPECT_EQ(s["APP:TW_ON"].action_int, 1);
  EXPECT_FALSE(s["APP:FB_ON"].action_int.has_value());
  EXPECT_FALSE(s["APP:FB_ON"].action_str.has_value());
  EXPECT_EQ(s["APP:IG_ON"].action_int, 1);  // text that reads as a number
  EXPECT_FALSE(s["APP:SNAPCHAT_ON"].action_int.has_value());
  EXPECT_TRUE(readSettings(ApiAnswer::networkError()).empty());
}
