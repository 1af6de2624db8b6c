/*
 * Tests the reminders set when the player leaves, the gift carried by an incoming notification,
 * and the check made on return to the game, along with the vibration switch. Reminders are built
 * from the record's last character and the clock. A notification's gift key is kept in the hub's
 * notifcationPrize, and OnBackToGameCheck then calls the hook of the scene on show, which takes
 * the gift from there.
 */
#include <gtest/gtest.h>

#include "FW_Modules/FW_Reminders.h"
#include "fakes.h"

TEST(Reminders, FiveDatesTextsBadgesAndGifts) {
  HubRig rig;
  rig.hub.saveFile.lastChar = "ZORBO";
  int64_t now = rig.clock.epochSeconds();
  rig.hub.AddPlayGameRemindLocalNotification();
  const auto& p = rig.notifications->pending;
  // The loop below indexes five entries, so a wrong count has to stop the test here.
  ASSERT_EQ(p.size(), 5u);
  struct Expect { int days; const char* text; const char* gift; };
  const Expect e[] = {
      {1, "ZORBO just sent you a FREE gift! 🚀🙈", "weapon1"},
      {3, "Congrats! You Just Won 50,000 FREE Street Credits! 💯🎉", "streetcredits"},
      {7, "ZORBO Just Awarded a FREE Weapons Pack 🔫🔪", "weapon2"},
      {14, "ZORBO Just Awarded More FREE Weapon Packs 🔫🔪💣", "weapon3"},
      {21, "Congrats! You Just Won 100,000 FREE Street Credits!!! 💯🎉💯🎉", "streetcredits2"},
  };
  for (size_t i = 0; i < 5; ++i) {
    // Whole days from the moment of the call: the third reminder is due 7 * 86400 = 604800 seconds
    // later.
    EXPECT_EQ(p[i].fireEpochSeconds, now + e[i].days * 86400);
    EXPECT_EQ(p[i].alert, e[i].text);
    EXPECT_EQ(p[i].badge, static_cast<int>(i + 1));
    EXPECT_EQ(p[i].gift, e[i].gift);
  }
}

TEST(Reminders, LeavingTwiceCountsFromTheSecondTime) {
  HubRig rig;
  rig.hub.ResetPlayGameRemindLocalNotification();
  rig.hub.AddPlayGameRemindLocalNotification();
  rig.clock.advance(3600 * 1000);
  // The reset removes the first five. Without it ten would be pending, and the first would still
  // count from an hour earlier.
  rig.hub.ResetPlayGameRemindLocalNotification();
  rig.hub.AddPlayGameRemindLocalNotification();
  ASSERT_EQ(rig.notifications->pending.size(), 5u);
  EXPECT_EQ(rig.notifications->pending[0].fireEpochSeconds, rig.clock.epochSeconds() + 86400);

  // Cleared by hand, so an empty list afterwards means that nothing is scheduled for a record
  // without a last character.
  rig.notifications->pending.clear();
  rig.hub.saveFile.lastChar.clear();
  rig.hub.AddPlayGameRemindLocalNotification();
  EXPECT_TRUE(rig.notifications->pending.empty());
}

TEST(Reminders, LastFightPiece) {
  HubRig rig;
  FW_Reminders::ReminderRow row{0, {"LAST-FIGHT", " wants a rematch"}, "none"};
  auto& career = rig.hub.saveFile.charProgressData["ZORBO"];
  career.opponentList = {"VOLKARD", "CAL BLOCKTON"};
  // lastOpponent counts from 1, so 2 picks the second name in the list, CAL BLOCKTON.
  career.lastOpponent = 2;
  EXPECT_EQ(FW_Reminders::reminderText(row, rig.hub.saveFile, rig.hub.platform.roster.characterIDS, rig.random),
            "CAL BLOCKTON wants a rematch");
  career.opponentList.clear();
  // With no opponents listed the name is drawn at random, so the draw is repeated to show that
  // neither ZOV I DIVEVID nor ZORBO comes up.
  for (int i = 0; i < 50; ++i) {
    std::string t = FW_Reminders::reminderText(row, rig.hub.saveFile, rig.hub.platform.roster.characterIDS, rig.random);
    EXPECT_EQ(t.find("ZOV I DIVEVID"), std::string::npos);
    EXPECT_NE(t.rfind("ZORBO", 0), 0u);
  }
}

TEST(NotificationGift, ListenerAcceptsKnownKeysOnly) {
  // An empty optional means that no gift is waiting. The key "none" is different: it is a known
  // key and is stored as text.
  struct Case { FW_Reminders::IncomingNotification n; std::optional<std::string> before, after; };
  const Case cases[] = {
      {{true, "weapon2"}, std::nullopt, "weapon2"},
      {{true, "streetcredits2"}, "weapon1", "streetcredits2"},   // replaces a pending gift
      {{false, std::nullopt}, "weapon1", "weapon1"},             // no custom record
      {{true, std::nullopt}, "weapon1", std::nullopt},           // custom record without gift
      {{true, "free_everything"}, "weapon3", "weapon3"},         // unknown key ignored
      {{true, "none"}, "weapon3", "none"},
  };
  for (const auto& c : cases) {
    HubRig rig;
    rig.hub.notifcationPrize = c.before;
    FW_Reminders::onNotification(rig.hub, c.n);
    EXPECT_EQ(rig.hub.notifcationPrize, c.after) << c.n.gift.value_or("<no gift>");
  }
}

TEST(BackToGameCheck, MusicAndGiftHandOverByScene) {
  struct Case { const char* scene; const char* volume; bool menuHook, gameHook; };
  const Case cases[] = {
      {"scene_menu", "volume 0.1", true, false},
      {"scene_game", "volume 0.4", false, true},
      {"scene_other", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    HubRig rig;
    rig.scene = c.scene;
    int menu = 0, game = 0;
    rig.hub.SceneMenu_CheckBackToGame = [&] { ++menu; };
    rig.hub.SceneGame_CheckBackToGame = [&] { ++game; };
    rig.hub.notifcationPrize = "weapon1";
    rig.hub.OnBackToGameCheck();
    std::vector<std::string> expected;
    // A null volume marks a scene for which no volume call is expected; a std::string must not be
    // built from a null pointer.
    if (c.volume) expected.push_back(c.volume);
    EXPECT_EQ(rig.audio->calls, expected);
    rig.run(100);
    expected.push_back("play");
    EXPECT_EQ(rig.audio->calls, expected);  // music restarts 100 ms later
    EXPECT_EQ(menu, c.menuHook ? 1 : 0);
    EXPECT_EQ(game, c.gameHook ? 1 : 0);
    EXPECT_EQ(rig.analytics->events, std::vector<std::string>{"design:NotificationClicked:weapon1|none"});
    EXPECT_EQ(rig.hub.notifcationPrize, "weapon1");  // the scene's hook clears it, not the check
  }
  HubRig rig;
  // A gift of "none" must not reach the scene's hook. The hub has no analytics here either, while
  // the rig still holds the fake and can show that it received nothing.
  rig.hub.notifcationPrize = "none";
  int menu = 0;
  rig.hub.SceneMenu_CheckBackToGame = [&] { ++menu; };
  rig.hub.analytics.reset();
  rig.hub.OnBackToGameCheck();
  EXPECT_EQ(menu, 0);
  EXPECT_TRUE(rig.analytics->events.empty());
}

TEST(Vibrate, FollowsTheSavedSwitch) {
  HubRig rig;
  rig.hub.Vibrate();
  // Vibration is on at first, so the first call counts and the one after the switch is turned off
  // does not.
  rig.hub.saveFile.vibrate = false;
  rig.hub.Vibrate();
  EXPECT_EQ(rig.vibrations, 1);
}
