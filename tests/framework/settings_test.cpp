/*
 * Feeds hand-built settings answers to FW_LoadSetting::apply and checks what it leaves in the hub.
 * entry and openAnswer build the JSON body, answer wraps it, and a HubRig supplies the hub, with a
 * chosen platform where that matters. The live version in the answer opens or closes a gate, and
 * the social switches can be on only while it is open. Some hub values are replaced by each good
 * answer and others outlive it, so tests that apply several answers to one rig depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_LoadSetting.h"
#include "fakes.h"
#include "online/api_types.h"

using nlohmann::json;

namespace {

// An argument left out leaves its key out of the object instead of storing a null. The number is
// itself a json value, so a test can send 1 or the text "1" under action_int.
json entry(std::optional<std::string> str, std::optional<json> num = std::nullopt) {
  json e = json::object();
  if (str) e["action_str"] = *str;
  if (num) e["action_int"] = *num;
  return e;
}

online::ApiAnswer answer(json body) { return online::ApiAnswer(body); }

// Version 1.1 opens the gate and TW_ON is the only switch set to 1. Tests that overwrite one key
// rely on this: whether sharing is hidden then depends on the gate and on TW_ON alone.
json openAnswer() {
  return {{"APP:LiveAppVersion", entry("1.1")}, {"APP:SNAPCHAT_ON", entry(std::nullopt, 0)},
          {"APP:IG_ON", entry(std::nullopt, 0)}, {"APP:FB_ON", entry(std::nullopt, 0)},
          {"APP:TW_ON", entry(std::nullopt, 1)}, {"APP:SOCIAL_SHARE_URL", entry("https://example.invalid/s")}};
}

}  // namespace

TEST(LiveVersionGate, ComparesNumerically) {
  struct Case { double live; bool open; };
  // The rows 1.05 and 1.1 enclose the limit: 1.1 itself opens the gate, and higher versions such
  // as 1.2 and 2.0 keep it open.
  for (auto c : {Case{1.1, true}, {1.05, false}, {0.5, false}, {2.0, true}, {1.2, true}})
    EXPECT_EQ(FW_LoadSetting::gateOpen(c.live), c.open) << c.live;
}

TEST(RemoteSettings, FirstOpeningAnswerClearsHideCharOnceAndRefreshesTheMenu) {
  HubRig rig;
  int refreshed = 0;
  // The callback must be set before the first apply, because that call is the one expected to fire
  // it.
  rig.hub.SceneMenu_SettingLoaded = [&] { ++refreshed; };
  FW_LoadSetting::apply(rig.hub, answer(openAnswer()));
  // Hide_Stuff is the reverse of the gate: 0 when it is open, 1 when it is closed.
  EXPECT_EQ(rig.hub.Hide_Stuff, 0);
  EXPECT_DOUBLE_EQ(rig.hub.currentLiveVersion, 1.1);
  EXPECT_FALSE(rig.hub.saveFile.hideChar);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(rig.hub.socialShareURL, "https://example.invalid/s");
  EXPECT_EQ(rig.hub.TW_ON, 1);
  EXPECT_FALSE(rig.hub.isAllShareHide);

  // A later answer that closes the gate does not hide the characters again.
  json closed = openAnswer();
  closed["APP:LiveAppVersion"] = entry("1.05");
  FW_LoadSetting::apply(rig.hub, answer(closed));
  EXPECT_EQ(rig.hub.Hide_Stuff, 1);
  // This answer still carries TW_ON 1. The closed gate alone turns the switch to 0 and hides
  // sharing.
  EXPECT_EQ(rig.hub.TW_ON, 0);
  EXPECT_TRUE(rig.hub.isAllShareHide);
  EXPECT_FALSE(rig.hub.saveFile.hideChar);
  // The gate opens a second time on the same hub, yet the count stays at 1: the menu refresh
  // belongs to the first opening, like the clearing of hideChar.
  FW_LoadSetting::apply(rig.hub, answer(openAnswer()));
  EXPECT_EQ(refreshed, 1);
}

TEST(RemoteSettings, SwitchesByPlatformAndGate) {
  // The first four numbers are what the server sends, the exp fields what the hub must hold
  // afterwards. allHidden is true in exactly the rows where all four expected switches are 0.
  struct Case {
    const char* platform; const char* live; int snap, ig, fb, tw;
    int expSnap, expIg, expFb, expTw; bool allHidden;
  };
  const Case cases[] = {
      {"Android", "1.1", 0, 1, 0, 0, 0, 0, 0, 0, true},    // only Twitter can be on off iOS
      {"Android", "1.1", 1, 1, 1, 1, 0, 0, 0, 1, false},
      {"iPhone OS", "1.1", 1, 0, 0, 0, 1, 0, 0, 0, false},
      {"iPhone OS", "1.0", 1, 1, 1, 1, 0, 0, 0, 0, true},  // gate closed: all off
      {"iPhone OS", "not a number", 1, 1, 1, 1, 0, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " live " + c.live);
    HubRig rig(c.platform);
    // IG_ON goes in as text and the others as numbers, two forms a switch value may arrive in.
    json body = {{"APP:LiveAppVersion", entry(c.live)}, {"APP:SNAPCHAT_ON", entry(std::nullopt, c.snap)},
                 {"APP:IG_ON", entry(std::nullopt, std::to_string(c.ig))}, {"APP:FB_ON", entry(std::nullopt, c.fb)},
                 {"APP:TW_ON", entry(std::nullopt, c.tw)}};
    FW_LoadSetting::apply(rig.hub, answer(body));
    EXPECT_EQ(rig.hub.SNAPCHATHACK_ON, c.expSnap);
    EXPECT_EQ(rig.hub.IG_ON, c.expIg);
    EXPECT_EQ(rig.hub.FB_ON, c.expFb);
    EXPECT_EQ(rig.hub.TW_ON, c.expTw);
    EXPECT_EQ(rig.hub.isAllShareHide, c.allHidden);
  }
}

// Common C and C++ number parsers accept nan and inf and read 1.1 out of "1.1 beta". A plain
// conversion could therefore let such text through, and an infinite version would pass a
// greater-than check.
TEST(RemoteSettings, LiveVersionThatIsNoNumberKeepsTheGateClosed) {
  for (const char* live : {"nan", "NaN", "inf", "infinity", "1e999", "", "1.1 beta"}) {
    SCOPED_TRACE(std::string("live '") + live + "'");
    HubRig rig("iPhone OS");
    json body = openAnswer();
    body["APP:LiveAppVersion"] = entry(live);
    FW_LoadSetting::apply(rig.hub, answer(body));
    // 0.5 is also what a hub holds before a good answer, and it lies below the gate's limit.
    EXPECT_DOUBLE_EQ(rig.hub.currentLiveVersion, 0.5);
    EXPECT_EQ(rig.hub.Hide_Stuff, 1);
    EXPECT_TRUE(rig.hub.saveFile.hideChar);
    EXPECT_TRUE(rig.hub.isAllShareHide);
  }
}

TEST(RemoteSettings, TextsTablesAndMissingEntries) {
  HubRig rig;
  json body = openAnswer();
  body["APP:TIPS"] = entry("a,b,c");
  body["APP:Specials"] = entry("Double fame this weekend");
  body["APP:ASKFORRATING"] = entry(std::nullopt, 1);
  // The action_str of the modal and message settings is JSON text inside the JSON answer, so it
  // has to be parsed a second time.
  body["APP:SNAPCHAT_MODAL"] = entry(R"({"title": "Snap!", "body": "Send a snap"})");
  body["APP:MSG_FB"] = entry(R"({"gameover": "G @S_MSG", "firsttimeplay": "F", "ending": "E"})");
  body["APP:MSG_IG"] = entry("{broken");
  FW_LoadSetting::apply(rig.hub, answer(body));
  EXPECT_EQ(rig.hub.currentTIPS, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rig.hub.currentSpecials, "Double fame this weekend");
  EXPECT_EQ(rig.hub.ASKFORRATING, 1);
  EXPECT_EQ(rig.hub.SNAPCHAT_MODAL.title, "Snap!");
  EXPECT_EQ(rig.hub.constants.facebookMessage.at("gameover"), "G @S_MSG");
  // Constants evaluated anew serve as the reference for tables that the answer must leave
  // untouched.
  auto fresh = FW_Constants::evaluate({}, {}, {});
  EXPECT_EQ(rig.hub.constants.instagramMessage, fresh.instagramMessage);  // broken JSON: unchanged
  EXPECT_EQ(rig.hub.constants.twitterMessage, fresh.twitterMessage);      // absent: unchanged

  // An answer without those keys: no tips, no rating switch, the link falls back.
  FW_LoadSetting::apply(rig.hub, answer({{"APP:LiveAppVersion", entry("1.1")}}));
  // The same hub gets the second answer, so these optionals held values a moment ago. A missing
  // key empties them, whereas the message tables and the modal keep what the first answer brought.
  EXPECT_FALSE(rig.hub.currentTIPS.has_value());
  EXPECT_FALSE(rig.hub.ASKFORRATING.has_value());
  EXPECT_FALSE(rig.hub.currentSpecials.has_value());
  EXPECT_EQ(rig.hub.socialShareURL, "https://example.invalid/get");
  // The gate is open here, so the 0 comes from the missing key.
  EXPECT_EQ(rig.hub.TW_ON, 0);
  EXPECT_EQ(rig.hub.constants.facebookMessage.at("gameover"), "G @S_MSG");  // server tables stay
  EXPECT_EQ(rig.hub.SNAPCHAT_MODAL.body, "Send a snap");
}

TEST(RemoteSettings, ErrorAnswerKeepsTheLastKnownValues) {
  HubRig rig;
  FW_LoadSetting::apply(rig.hub, answer(openAnswer()));
  FW_LoadSetting::apply(rig.hub, online::ApiAnswer::networkError());
  EXPECT_DOUBLE_EQ(rig.hub.currentLiveVersion, 1.1);
  EXPECT_EQ(rig.hub.Hide_Stuff, 0);
  EXPECT_EQ(rig.hub.TW_ON, 1);
  EXPECT_EQ(rig.hub.socialShareURL, "https://example.invalid/s");

  // With no earlier answer there is nothing to keep but the starting state: version 0.5, gate
  // closed, characters and sharing hidden.
  HubRig fresh;
  FW_LoadSetting::apply(fresh.hub, online::ApiAnswer::networkError());
  EXPECT_DOUBLE_EQ(fresh.hub.currentLiveVersion, 0.5);
  EXPECT_EQ(fresh.hub.Hide_Stuff, 1);
  EXPECT_TRUE(fresh.hub.saveFile.hideChar);
  EXPECT_TRUE(fresh.hub.isAllShareHide);
}

// A number that does not fit its switch counts as no value, never as what 32 bits keep of it.
TEST(RemoteSettings, NumbersPastAnIntCountAsNoValue) {
  struct Case { json tw, rating; std::optional<int> expTw, expRating; };
  // 4294967297 is 2^32 + 1 and -4294967295 is -2^32 + 1. Cut to 32 bits both become 1, which would
  // switch Twitter on. 2147483648 is one past the largest int. The last two rows hold the limits
  // themselves, which must still be accepted.
  const Case cases[] = {
      {4294967297LL, "8589934593", 0, std::nullopt},
      {"4294967297", 8589934593LL, 0, std::nullopt},
      {-4294967295LL, "-4294967295", 0, std::nullopt},
      {2147483648LL, 9.0e15, 0, std::nullopt},
      {1, "2147483647", 1, 2147483647},
      {"1", -2147483648LL, 1, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    // dump keeps the quotes of a text value, so a failure shows whether "1" or 1 was sent.
    SCOPED_TRACE(c.tw.dump() + " / " + c.rating.dump());
    HubRig rig;
    json body = openAnswer();
    body["APP:TW_ON"] = entry(std::nullopt, c.tw);
    body["APP:ASKFORRATING"] = entry(std::nullopt, c.rating);
    FW_LoadSetting::apply(rig.hub, answer(body));
    // A value that does not fit shows up differently in the two settings: the switch falls to 0,
    // the rating becomes an empty optional.
    EXPECT_EQ(rig.hub.TW_ON, c.expTw);
    EXPECT_EQ(rig.hub.ASKFORRATING, c.expRating);
    EXPECT_EQ(rig.hub.isAllShareHide, c.expTw != 1);
  }
}
