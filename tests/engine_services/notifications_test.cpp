// The reminder schedule kept across runs, and how it comes back as launch notifications.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/system/notifications.h"
#include "support/test_support.h"

using namespace engine;

namespace {

// Schedules five reminders against a manual clock, drops the object, and builds new ones later
// over the same documents folder to see what was kept. A reminder that came due between runs turns
// up as the launch notification, while one that comes due during a run goes to the listener from
// update(). The schedule file is the only link between runs, and the clock moves only when a test
// moves it. Damaged files and a run with no folder are covered as well.
constexpr int64_t kDay = 86400;
const int64_t kStart = ManualClock::kDefaultEpochStart;

// The delay is in seconds from the moment of scheduling, and the gift travels in the
// notification's custom data.
struct Reminder { int64_t delay; std::string text; std::string gift; };
// Order matters: scheduleAll numbers badges by position, so the 7-day entry gets badge 3, and the
// restart cases expect exactly that.
const Reminder kReminders[] = {
    {1 * kDay, "ZORBO just sent you a FREE gift! \xF0\x9F\x9A\x80\xF0\x9F\x99\x88", "weapon1"},
    {3 * kDay, "Congrats! You Just Won 50,000 FREE Street Credits!", "streetcredits"},
    {7 * kDay, "ZORBO Just Awarded a FREE Weapons Pack", "weapon2"},
    {14 * kDay, "ZORBO Just Awarded More FREE Weapon Packs", "weapon3"},
    {21 * kDay, "Congrats! You Just Won 100,000 FREE Street Credits!!!", "streetcredits2"},
};

void scheduleAll(Notifications& n, const Clock& clock) {
  int badge = 1;
  for (const auto& r : kReminders) {
    CivilTime utc = Clock::civil(clock.epochSeconds() + r.delay);  // tests run with TZ=UTC
    n.scheduleAtUtc(utc, r.text, badge++, {{"gift", r.gift}});
  }
}

}  // namespace

TEST(Notifications, UtcDates) {
  // Pins the epoch start to noon UTC on 5 January 2026; 21 days on is 26 January at the same hour.
  EXPECT_EQ(Notifications::utcToEpoch({2026, 1, 5, 12, 0, 0}), kStart);
  EXPECT_EQ(Notifications::utcToEpoch({2026, 1, 26, 12, 0, 0}), kStart + 21 * kDay);
}

TEST(Notifications, ScheduleSurvivesARestartAndDueOnesLaunchTheGame) {
  auto docs = testsupport::freshDir().string();
  {
    ManualClock clock(kStart);
    Notifications n(clock, docs);
    EXPECT_FALSE(n.launchNotification());
    scheduleAll(n, clock);
    scheduleAll(n, clock);  // leaving twice: the game cancels first, so this must replace...
    n.cancelAll();
    scheduleAll(n, clock);  // ...and five remain
    // Two rounds were scheduled before cancelAll and one after it, so five means that cancelling
    // dropped all the earlier entries.
    ASSERT_EQ(n.scheduled().size(), 5u);
  }
  struct Case { int64_t after; std::optional<std::string> gift; int badge; size_t left; };
  // At 8 days the delays of 1, 3 and 7 days have passed, so weapon2 with badge 3 launches and the
  // 14 and 21 day entries are left. One second short of a day, nothing is due and all five stay.
  const Case cases[] = {
      {kDay - 1, std::nullopt, 0, 5},
      {kDay, "weapon1", 1, 4},
      {8 * kDay, "weapon2", 3, 2},  // three came due; the latest launches
      {30 * kDay, "streetcredits2", 5, 0},
  };
  for (const auto& c : cases) {
    // Starting up uses up the due reminders in the file, so each case works on its own copy and
    // the original keeps all five for the next case and for the checks after the loop.
    auto copy = testsupport::freshDir("copy");
    std::filesystem::copy_file(std::filesystem::path(docs) / Notifications::kFileName, copy / Notifications::kFileName);
    ManualClock later(kStart + c.after);
    Notifications n(later, copy.string());
    EXPECT_EQ(n.scheduled().size(), c.left) << c.after;
    if (!c.gift) {
      EXPECT_FALSE(n.launchNotification()) << c.after;
      continue;
    }
    ASSERT_TRUE(n.launchNotification()) << c.after;
    const auto& e = *n.launchNotification();
    EXPECT_EQ(e.custom.at("gift"), *c.gift);
    EXPECT_TRUE(e.hasCustom);
    EXPECT_EQ(e.badge, c.badge);
    EXPECT_EQ(e.applicationState, "inactive");
    // Only once: the next start has nothing to launch with.
    ManualClock again(kStart + c.after + 1);
    // Same folder, one second later. No other reminder falls due in that second, so a launch
    // notification here could only be a repeat.
    Notifications next(again, copy.string());
    EXPECT_FALSE(next.launchNotification());
  }
  // The text survives byte for byte, emoji included.
  ManualClock clock(kStart + kDay);
  Notifications n(clock, docs);
  EXPECT_EQ(n.launchNotification()->alert, kReminders[0].text);
  EXPECT_EQ(n.scheduled().front().fireAt, kStart + 3 * kDay);
}

TEST(Notifications, LaunchGiftFromTheCommandLine) {
  ManualClock clock;
  Notifications n(clock, testsupport::freshDir().string());
  n.setLaunchGift("streetcredits");
  ASSERT_TRUE(n.launchNotification());
  EXPECT_EQ(n.launchNotification()->custom.at("gift"), "streetcredits");
  EXPECT_EQ(n.launchNotification()->applicationState, "inactive");
}

TEST(Notifications, DueWhileRunningGoesToTheListenerInOrder) {
  ManualClock clock;
  Notifications n(clock, testsupport::freshDir().string());
  std::vector<std::string> got;
  n.setListener([&](const NotificationEvent& e) { got.push_back(e.custom.count("gift") ? e.custom.at("gift") : "(none)"); });
  // Scheduled latest first, so delivery order has to come from the due times; "a" and "a2" share
  // one and keep the order they were scheduled in.
  n.schedule(clock.epochSeconds() + 20, "b", 2, {{"gift", "b"}});
  n.schedule(clock.epochSeconds() + 10, "a", 1, {{"gift", "a"}});
  n.schedule(clock.epochSeconds() + 10, "a2", 1, {});
  n.update();
  EXPECT_TRUE(got.empty());
  // The clock advances in milliseconds while due times are in seconds: 15 s passes both entries at
  // 10 s but not the one at 20 s, which the next 10 s reaches.
  clock.advance(15000);
  n.update();
  EXPECT_EQ(got, (std::vector<std::string>{"a", "(none)"}));
  clock.advance(10000);
  n.update();
  EXPECT_EQ(got.size(), 3u);
  EXPECT_TRUE(n.scheduled().empty());
}

TEST(Notifications, BrokenScheduleFileStartsEmpty) {
  auto docs = testsupport::freshDir();
  for (const char* text : {"", "{", "[1,2,{\"fireAt\":\"soon\"}]", "{\"fireAt\":1}", "[[[[]]]]"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Notifications reads it.
    std::ofstream(docs / Notifications::kFileName) << text;
    ManualClock clock;
    Notifications n(clock, docs.string());
    EXPECT_TRUE(n.scheduled().empty()) << text;
    EXPECT_FALSE(n.launchNotification()) << text;
  }
  // Without a documents folder it still works in memory.
  ManualClock clock;
  Notifications memory(clock, "");
  memory.schedule(clock.epochSeconds() + 1, "x", 1, {});
  EXPECT_EQ(memory.scheduled().size(), 1u);
}
