// The game-centre bridge and the player's identity, registered with the loopback web API.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_OutsideServices.h"
#include "menus/menu_fixture.h"
#include "online/FW_MultiPlayer.h"
#include "support/api_test_server.h"

namespace {

// Records the sign-in and score calls in order and keeps the listener, so that a test decides when
// a sign-in is answered and with what. The remaining services do nothing.
struct GameCentre : NativeAddIn {
  bool present = true;
  std::vector<std::string> calls;
  AddInListener listener;
  bool isInstagramInstalled() override { return false; }
  AddInResult postToInstagram(const std::optional<std::string>&, const std::optional<std::string>&) override { return {}; }
  AddInResult initSuperSonic(const std::optional<std::string>&, const std::optional<std::string>&, AddInListener) override {
    return {};
  }
  void showSuperSonic() override {}
  void showSuperSonicRewardedVideo(std::optional<std::string>) override {}
  void getOWCredits() override {}
  void addWatermark(const std::string&) override {}
  void initSnapChat(AddInListener) override {}
  void sendSnapChat() override {}
  void audio_init() override {}
  void audio_play() override {}
  void audio_pause() override {}
  AddInResult audio_volume(std::optional<double>) override { return {}; }
  AddInResult initMobileAppTracking(const std::optional<std::string>&, const std::optional<std::string>&,
                                    const std::optional<std::string>&) override {
    return {};
  }
  AddInResult initGoogleInstallTracking(const std::optional<std::string>&, const std::optional<std::string>&) override {
    return {};
  }
  bool hasGameCentre() const override { return present; }
  // Each GC_init replaces the listener, so answer() reaches the one registered last and needs a
  // GC_init before it.
  void GC_init(AddInListener l) override {
    calls.push_back("GC_init");
    listener = std::move(l);
  }
  void GC_authenticatePlayer() override { calls.push_back("GC_authenticatePlayer"); }
  void GC_postScore(const std::string& board, int64_t value) override {
    calls.push_back("GC_postScore " + board + " " + std::to_string(value));
  }
  // Matches the whole recorded text, so a score is found only with its board and value, as in
  // "GC_postScore board 10".
  int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
  void answer(const std::string& message) { listener({"Authed", message}); }
};

struct Analytics : AnalyticsService {
  // Reset by a test to see which id the player gets when analytics has none.
  std::optional<std::string> id;
  void newEvent(const std::string&, const AnalyticsEvent&) override {}
  std::optional<std::string> getUserID() override { return id; }
};

// Starts with a game centre present and an analytics id set. A test changes what it needs before
// bridge(), because init() acts on these at once.
struct IdentityWorld : MenuWorld {
  testsupport::ApiTestServer server;
  std::shared_ptr<GameCentre> addIn = std::make_shared<GameCentre>();
  std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
  IdentityWorld() {
    connect(server.baseUrl(), testsupport::ApiTestServer::kTestKey);
    hub.FWAddINS = addIn;
    hub.analytics = analytics;
    analytics->id = "ga-7f3a";
  }
  // Stands for one creation of the menu: a new bridge takes the old one's place in the hub and is
  // initialised. The old one lives on only if the test holds its pointer.
  std::shared_ptr<FW_MultiPlayer> bridge() {
    hub.MultiPlayer = FW_MultiPlayer::create(hub);
    hub.MultiPlayer->init();
    return hub.MultiPlayer;
  }
  // Every "users/" payload the server has received so far, once the open calls are done.
  std::vector<nlohmann::json> users() {
    // Waits first, since a registration still on its way would be missing from the server's list.
    // The list is not cleared, so the counts in a test grow from one call to the next.
    runUntil([&] { return api->openCalls() == 0; });
    std::vector<nlohmann::json> out;
    for (const auto& r : server.requests("users/")) out.push_back(r.json);
    return out;
  }
};

TEST(PlayerIdentity, FirstLaunchWithoutAGameCentreMakesALocalIdentityAndRegistersIt) {
  IdentityWorld w;
  w.addIn->present = false;
  w.hub.pushToken = "push-1";
  w.bridge();
  EXPECT_EQ(w.hub.playerID, "ga-7f3a") << "the analytics user id";
  EXPECT_FALSE(w.hub.playerName.empty()) << "a generated alias";
  EXPECT_EQ(w.hub.saveFile.LDR_ID, w.hub.playerID);
  EXPECT_EQ(w.hub.saveFile.LDR_Alias, w.hub.playerName);
  EXPECT_FALSE(w.hub.isAuthed);
  auto sent = w.users();
  ASSERT_EQ(sent.size(), 1u) << "registered once";
  EXPECT_EQ(sent[0]["user_id"], "ga-7f3a");
  EXPECT_EQ(sent[0]["username"], w.hub.playerName);
  EXPECT_EQ(sent[0]["push_token"], "push-1");
  EXPECT_EQ(sent[0]["celeb"], "none");
  EXPECT_EQ(sent[0]["email"], "");
  EXPECT_TRUE(w.server.player("ga-7f3a")) << "the server knows the player";
  // A request without any signature verdict counts as a failure here.
  EXPECT_TRUE(w.server.requests("users/")[0].signatureValid.value_or(false));
  // The next creation of the menu takes the saved pair and registers it again.
  const std::string alias = w.hub.playerName;
  w.bridge();
  EXPECT_EQ(w.hub.playerName, alias);
  EXPECT_EQ(w.users().size(), 2u);
  EXPECT_TRUE(w.addIn->calls.empty()) << "no game centre, no sign-in";

  // With neither a game centre nor an analytics id, the player id is the device type followed by
  // the hardware identifier.
  IdentityWorld noAnalytics;
  noAnalytics.addIn->present = false;
  noAnalytics.analytics->id.reset();
  noAnalytics.bridge();
  EXPECT_EQ(noAnalytics.hub.playerID, noAnalytics.hub.constants.DeviceType + noAnalytics.hub.constants.HardwareIdentifier);
}

TEST(PlayerIdentity, ARefusedSignInKeepsTheSavedIdentityAndOneSignInRunsAtATime) {
  IdentityWorld w;
  w.hub.saveFile.LDR_ID = "G:earlier";
  w.hub.saveFile.LDR_Alias = "EarlierAlias";
  // The pointer is kept so that this bridge can still be used after the second one replaces it in
  // the hub.
  auto first = w.bridge();
  EXPECT_EQ(w.addIn->calls, (std::vector<std::string>{"GC_init", "GC_authenticatePlayer"}));
  EXPECT_FALSE(first->checkIfThePlayerIsAuthenticated()) << "false while the sign-in is open";
  // The open sign-in is noted on the hub, not in one bridge, so neither a new bridge nor a score
  // sent through the old one starts another.
  w.bridge();
  first->submitScore("board", 10);
  EXPECT_EQ(w.addIn->count("GC_authenticatePlayer"), 1) << "no second sign-in while one is open";
  EXPECT_EQ(w.addIn->count("GC_postScore board 10"), 0) << "signed out: nothing posted";
  // Text that is not a list of players is a refusal. It closes the sign-in, and the saved pair is
  // registered once although two bridges were created.
  w.addIn->answer("No");
  EXPECT_FALSE(w.hub.isAuthed);
  EXPECT_EQ(w.hub.playerID, "G:earlier");
  EXPECT_EQ(w.hub.playerName, "EarlierAlias");
  auto sent = w.users();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["user_id"], "G:earlier");
  // Once answered, a score starts the next sign-in.
  first->submitScore("board", 10);
  // The score only triggers the sign-in; it is not posted while the player is signed out.
  EXPECT_EQ(w.addIn->count("GC_authenticatePlayer"), 2);
  EXPECT_EQ(w.addIn->count("GC_postScore board 10"), 0);
}

TEST(PlayerIdentity, ASignedInAliasReplacesTheIdentityAndTheChangeIsRegisteredOnce) {
  IdentityWorld w;
  w.analytics->id = "ga-first";
  w.addIn->present = false;
  w.bridge();  // a first launch without a game centre
  const std::string localId = w.hub.playerID, localAlias = w.hub.playerName;
  ASSERT_EQ(w.users().size(), 1u);
  // The same hub now gets a game centre, so the local pair saved above is what the signed-in
  // player replaces.
  w.addIn->present = true;
  auto b = w.bridge();
  w.addIn->answer(R"([{"playerID":"G:1234","alias":"Ace"}])");
  EXPECT_TRUE(w.hub.isAuthed);
  EXPECT_EQ(w.hub.playerID, "G:1234");
  EXPECT_EQ(w.hub.playerName, "Ace");
  EXPECT_EQ(w.hub.saveFile.LDR_ID, "G:1234");
  EXPECT_EQ(w.hub.saveFile.LDR_Alias, "Ace");
  auto sent = w.users();
  ASSERT_EQ(sent.size(), 2u);
  // The change travels as one payload: the old pair under the usual names and the new pair under
  // new_user_id and new_username, which lets the server link the two.
  EXPECT_EQ(sent[1]["user_id"], localId);
  EXPECT_EQ(sent[1]["username"], localAlias);
  EXPECT_EQ(sent[1]["new_user_id"], "G:1234");
  EXPECT_EQ(sent[1]["new_username"], "Ace");
  EXPECT_TRUE(b->checkIfThePlayerIsAuthenticated());
  b->submitScore("cgb_4", 5200);
  EXPECT_EQ(w.addIn->count("GC_postScore cgb_4 5200"), 1);
  // Signed in again with the same id: nothing is sent, even with another alias.
  w.hub.isAuthed = false;
  w.bridge();
  w.addIn->answer(R"([{"playerID":"G:1234","alias":"Ace II"}])");
  EXPECT_EQ(w.users().size(), 2u);
  // Only a changed id is registered; a changed alias still updates the name held by the hub.
  EXPECT_EQ(w.hub.playerName, "Ace II");
}

// Covers an empty message, an empty list, JSON that is cut off, absent fields, an empty id and an
// id that is a number. A sign-in needs an id that is non-empty text, together with an alias.
TEST(PlayerIdentity, AnAnswerWithoutAPlayerCountsAsARefusal) {
  for (const char* message : {"", "[]", "{", "[{}]", R"([{"playerID":"G:9"}])", R"([{"playerID":"","alias":"x"}])",
                              R"([{"playerID":7,"alias":"x"}])"}) {
    SCOPED_TRACE(message);
    // A new world for each message, so an identity saved by one case cannot hide a failure in the
    // next.
    IdentityWorld w;
    w.bridge();
    w.addIn->answer(message);
    EXPECT_FALSE(w.hub.isAuthed);
    EXPECT_EQ(w.hub.playerID, "ga-7f3a") << "the local identity";
    // Were this left set, no later sign-in could start, because only one may be open at a time.
    EXPECT_FALSE(w.hub.gameCentreSignInOpen);
  }
}

TEST(PlayerIdentity, NoPushTokenOrScoreIsSentWhileTheNameIsEmpty) {
  IdentityWorld w;
  struct Push : PushService {
    void RegisterForNotifications() override {}
    void SendTag(const std::string&, const std::string&) override {}
  } push;
  FW_GameThrive::onIds(w.hub, push, std::string("tok-early"));
  EXPECT_TRUE(w.users().empty()) << "no name yet: the token is only kept";
  // Created without init(), so no sign-in has run and the name is still empty when the score is
  // submitted.
  auto b = FW_MultiPlayer::create(w.hub);
  w.hub.isAuthed = true;  // as if signed in, but the name never arrived
  b->submitScore("cgb_1", 10);
  EXPECT_EQ(w.addIn->count("GC_postScore cgb_1 10"), 0);
  // Signed out again and without a game centre, init() takes the local path: the player gets a
  // name, and with it the first registration can go out.
  w.hub.isAuthed = false;
  w.addIn->present = false;
  b->init();
  auto sent = w.users();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["push_token"], "tok-early") << "the kept token goes with the first registration";
}

}  // namespace
