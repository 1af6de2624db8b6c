// Settings, SHA-1 and JSON: the pieces the web API client and the framework start build on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/crypto/sha1.h"
#include "engine/json/json.h"
#include "engine/system/settings.h"
#include "support/test_support.h"

using namespace engine;

TEST(Sha1, KnownVectors) {
  struct Case { std::string input, hex; };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      // A call signature: user id, game name, key and call number run together.
      {"G:12 3Starpunch AlleyTESTKEY-loopback-only-0123456789abcdefghijklmnopqr1",
       "df9024bbf74b11dfa4a9124275aa97b8b3c7133c"},
      {std::string("a\0b", 3), "4a3dec2d1f8245280855c42db0ee4239f917fdb8"},
  };
  for (const auto& c : cases) EXPECT_EQ(crypto::sha1Hex(c.input), c.hex) << c.input.size();
}

TEST(Json, ParsesGoodInputAndRefusesBadWithoutThrowing) {
  nlohmann::json v;
  ASSERT_TRUE(json::parse(R"({"a":[1,2,{"b":"c"}],"d":null})", v));
  EXPECT_EQ(v["a"][2]["b"], "c");

  const char* bad[] = {"", "{", "[1,2", "{\"a\":}", "nul", "{\"a\":1} trailing", "\"unterminated", "{'a':1}",
                       "\"\xff\xfe\"", "[1e99999]", "\"\\ud800\""};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(json::parse(text, v, &error)) << text;
    EXPECT_TRUE(v.is_null()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Json, NestingLimit) {
  auto nested = [](int depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  nlohmann::json v;
  EXPECT_TRUE(json::parse(nested(json::kMaxDepth, '[', ']'), v));
  std::string error;
  EXPECT_FALSE(json::parse(nested(json::kMaxDepth + 1, '[', ']'), v, &error));
  EXPECT_NE(error.find("nesting"), std::string::npos);
  // A hostile document far deeper than any stack would take.
  EXPECT_FALSE(json::parse(nested(1000000, '[', ']'), v));
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(json::parse("{\"a\":\"" + std::string(500, '[') + "\\\"]\"}", v));
  EXPECT_EQ(json::nestingDepth(R"({"a":[{"b":"]]]"}]})"), 3);
}

TEST(Json, DumpReplacesInvalidUtf8) {
  nlohmann::json v = {{"name", std::string("ok\xff\xfe") + "end"}, {"emoji", "\xF0\x9F\x91\x8A"}};
  std::string text;
  ASSERT_NO_THROW(text = json::dump(v));
  EXPECT_NE(text.find("ok\xEF\xBF\xBD"), std::string::npos);  // U+FFFD
  EXPECT_NE(text.find("\xF0\x9F\x91\x8A"), std::string::npos);  // valid UTF-8 untouched
  nlohmann::json back;
  EXPECT_TRUE(json::parse(text, back));
  EXPECT_EQ(json::dump(nlohmann::json::parse("[1,2]"), 2), "[\n  1,\n  2\n]");
}

namespace {
// Sets an environment variable for one test and restores it afterwards.
struct EnvVar {
  std::string name;
  EnvVar(std::string n, const char* value) : name(std::move(n)) { setenv(name.c_str(), value, 1); }
  ~EnvVar() { unsetenv(name.c_str()); }
};

std::string writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}
}  // namespace

TEST(Settings, DefaultsStartStandInsButSendNothingOffTheMachine) {
  auto s = Settings::load("");
  EXPECT_EQ(s.get("API_URL"), "");
  EXPECT_EQ(s.get("API_PRIVATEKEY"), "");
  EXPECT_FALSE(s.has("API_URL"));
  for (const char* key : {"GA_Key", "GA_Secret", "gameThrive_AppID", "SSA_APP_KEY", "SSA_APP_KEY_IOS", "fbAppID",
                          "GOOGLE_PROJECT_NUMBER", "MAT_AdvertiserID", "MAT_ConversionKey"})
    EXPECT_TRUE(s.has(key)) << key;
  EXPECT_EQ(s.get("GA_Key").size(), 32u);
  EXPECT_EQ(s.get("GA_Secret").size(), 40u);
  EXPECT_EQ(s.get("SSA_APP_KEY").size(), 8u);
  EXPECT_EQ(s.get("no such key"), "");
}

TEST(Settings, FileThenEnvironmentOverride) {
  auto dir = testsupport::freshDir();
  auto file = writeFile(dir / "settings.json",
                        R"({"API_URL":"http://127.0.0.1:1/","API_PRIVATEKEY":"file-key","GA_Key":"",)"
                        R"("iosAppId":389801252,"CUSTOM":"x","BAD":{"a":1}})");
  EnvVar env(Settings::environmentName("API_PRIVATEKEY"), "env-key");
  EnvVar env2(Settings::environmentName("gameThrive_AppID"), "");
  EXPECT_EQ(Settings::environmentName("gameThrive_AppID"), "STARPUNCH_GAMETHRIVE_APPID");

  auto s = Settings::load(file);
  EXPECT_EQ(s.get("API_URL"), "http://127.0.0.1:1/");
  EXPECT_EQ(s.get("API_PRIVATEKEY"), "env-key");
  EXPECT_EQ(s.get("GA_Key"), "");            // emptied by the file: the service is skipped
  EXPECT_EQ(s.get("gameThrive_AppID"), "");  // emptied by the environment
  EXPECT_EQ(s.get("iosAppId"), "389801252");
  EXPECT_EQ(s.get("CUSTOM"), "x");
  EXPECT_EQ(s.get("BAD"), "");
}

TEST(Settings, BrokenOrMissingFileKeepsDefaultsAndNeverLogsValues) {
  auto dir = testsupport::freshDir();
  std::string logged;
  setLogSink([&](std::string_view tag, std::string_view text) { logged += std::string(tag) + ": " + std::string(text) + "\n"; });
  const std::string secret = "very-secret-value-123";
  for (const std::string& text : {std::string("{\"API_PRIVATEKEY\":\"") + secret + "\"", std::string("[\"" + secret + "\"]"),
                                 std::string("{\"API_PRIVATEKEY\":\"") + secret + " x}", std::string("{\"API_PRIVATEKEY\":") + secret + "}"}) {
    auto s = Settings::load(writeFile(dir / "broken.json", text));
    EXPECT_EQ(s.get("API_PRIVATEKEY"), "");
    EXPECT_TRUE(s.has("GA_Key"));
  }
  auto missing = Settings::load((dir / "missing.json").string());
  EXPECT_TRUE(missing.has("GA_Key"));
  auto good = Settings::load(writeFile(dir / "good.json", "{\"API_PRIVATEKEY\":\"" + secret + "\",\"X\":[1]}"));
  EXPECT_EQ(good.get("API_PRIVATEKEY"), secret);
  resetLogSink();
  EXPECT_FALSE(logged.empty());
  EXPECT_EQ(logged.find(secret), std::string::npos) << logged;
}
