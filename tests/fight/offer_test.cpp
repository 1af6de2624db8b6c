/*
 * Checks how a fighter's special move is offered during a fight, for credits or for a watched
 * video, and how each answer leads back to the fight. The Offer fixture stands in for the fight:
 * its two callbacks only count their calls. The saved record decides which alert appears, so each
 * test fills it before Show, then presses a button and lets the game's clock run. FakeVideo
 * reports through FW_SSA::onEvent on the world's timers, so a video's end depends on run() and not
 * on real time.
 */
#include <gtest/gtest.h>

#include <map>

#include "FW_Modules/FW_INAPP.h"
#include "FW_Modules/FW_OutsideServices.h"
#include "engine/core/clock.h"
#include "engine/core/owner_scope.h"
#include "engine/system/dialogs.h"
#include "fight/special_move_offer.h"
#include "overlay_alertWithCharPose.h"
#include "support/memory_saves.h"
#include "widgets/alert_fixture.h"

namespace {

using fight::special_move_offer;

// A video network that reports as the stand-in does: opened at once, rewarded and closed
// when the video ends, or failed.
struct FakeVideo : RewardedVideoService {
  // Borrowed, not owned: both belong to the UiWorld base of Offer, which is destroyed after the
  // fixture's own members.
  FW_Globals* hub;
  engine::Timers* timers;
  bool fails = false;
  int shown = 0;
  static constexpr int64_t kVideoMs = 3000;
  FakeVideo(FW_Globals& h, engine::Timers& t) : hub(&h), timers(&t) {}
  void init() override {}
  void showRewardedVideo() override {
    ++shown;
    // The failure arrives 100 ms after the call has returned, so the offer is already waiting when
    // it comes.
    if (fails) {
      timers->performWithDelay(100, [this] { FW_SSA::onEvent(*hub, {"RVAdFailed", "not available"}); });
      return;
    }
    // Sent before showRewardedVideo returns, so the caller must be ready for an event inside its
    // own call.
    FW_SSA::onEvent(*hub, {"RVDidOpen", ""});
    timers->performWithDelay(kVideoMs, [this] {
      // The reward comes before the close, in the same callback: when the close is handled, the
      // reward has already been reported.
      FW_SSA::onEvent(*hub, {"RVAdRewarded", "25"});
      FW_SSA::onEvent(*hub, {"RVDidClose", ""});
    });
  }
  void showOfferwall() override {}
  void getOWCredits() override {}
};

struct Offer : UiWorld {
  // Declared before offer, which is built on it, so it is also destroyed after it.
  engine::OwnerScope scope{&rt->timers(), &rt->transitions()};
  int resumed = 0, results = 0;
  std::unique_ptr<special_move_offer> offer;
  std::shared_ptr<FakeVideo> video;
  Offer() {
    hub.platform.runtime = rt.get();
    // Fills in dialogs only where the world has none; the checks of the activity indicator read
    // them.
    if (!rt->dialogs) rt->dialogs = std::make_shared<engine::Dialogs>(rt->clock());
    hub.INAPP = FW_INAPP::create(hub);
    hub.videoRewards = VideoRewardFlags{};
    video = std::make_shared<FakeVideo>(hub, rt->timers());
    hub.SSA = video;
    special_move_offer::Host h;
    h.resume = [this] { ++resumed; };
    h.onPurchaseResult = [this](bool, const auto&, const auto&) { ++results; };
    offer = std::make_unique<special_move_offer>(ui, scope, h);
  }
  // Runs before any member is destroyed, so the scope is cleaned while the offer and the counters
  // its callbacks reach still exist.
  ~Offer() { scope.clean(); }
  std::string today() const { return rt->clock().dayOfMonthText(); }
  // Presses the shown alert's button `n` (1-based) and lets it close.
  void press(int n) {
    ASSERT_TRUE(offer->alert());
    auto alert = offer->alert();
    ASSERT_GE(int(alert->buttons().size()), n);
    run(400);
    // The centre is worked out after the 400 ms, so the press lands where the button stands by
    // then and not where it was while the alert opened.
    pressAt(*this, centreOf(*alert->buttons()[size_t(n - 1)]));
    run(800);
  }
  std::shared_ptr<engine::display::Text> text(const std::string& t) const {
    return offer->alert() ? offer->alert()->findText(t) : nullptr;
  }
  // The newest alert on the screen.
  std::shared_ptr<AlertSkeleton> topAlert() const {
    // Walks the root's children from the end, where the latest additions stand, so an alert on top
    // of another is found first.
    for (auto it = rt->stage().root()->children().rbegin(); it != rt->stage().root()->children().rend(); ++it)
      if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(*it)) return a;
    return nullptr;
  }
};

}  // namespace

TEST(SpecialMoveOffer, TheVideoIsOfferedAfterThreeRefusalsOncePerDay) {
  struct Case {
    int refusals;
    const char* lastDay;
    special_move_offer::Kind kind;
  };
  using K = special_move_offer::Kind;
  // Today is "07" throughout. Two refusals are one too few; three bring the video when the last
  // one was on "06", but not when it was on "07", as that day's video is used up.
  for (const Case k : {Case{0, "", K::Purchase}, Case{2, "", K::Purchase}, Case{3, "", K::Video},
                       Case{3, "06", K::Video}, Case{3, "07", K::Purchase}}) {
    SCOPED_TRACE(testing::Message() << k.refusals << " refusals, last " << k.lastDay);
    EXPECT_EQ(special_move_offer::choose(k.refusals, k.lastDay, "07"), k.kind);
  }
}

TEST(SpecialMoveOffer, MaybeLaterResumesAndCountsARefusalUpToThree) {
  for (int before : {0, 2, 3}) {
    SCOPED_TRACE(before);
    Offer o;
    o.hub.saveFile.freeSpecialMoveCounter = before;
    // Needed for the case that starts at three refusals, which would otherwise bring up the video
    // offer, with other buttons.
    o.hub.saveFile.lastDayFreeSpecialMove.day = o.today();  // the video was had today
    o.offer->Show("BIG ROLO");
    ASSERT_TRUE(o.offer->alert());
    EXPECT_TRUE(o.text("Support BIG ROLO and Kick Ass At the Same Time!"));
    EXPECT_FALSE(o.offer->alert()->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE")) << "the purchase offer";
    o.press(1);
    EXPECT_EQ(o.resumed, 1);
    // 0 becomes 1, 2 becomes 3, and 3 stays 3.
    EXPECT_EQ(o.hub.saveFile.freeSpecialMoveCounter, std::min(before + 1, 3));
  }
}

TEST(SpecialMoveOffer, GetMoveSpendsExactlyThePriceOrShowsNotEnoughAndSpendsNothing) {
  struct Case {
    int64_t coins;
    bool bought;
  };
  // The price is 500000: the first balance pays it exactly and ends at 0, the second keeps 400000,
  // and the third is one credit short.
  for (const Case k : {Case{500000, true}, Case{900000, true}, Case{499999, false}}) {
    SCOPED_TRACE(k.coins);
    Offer o;
    o.hub.saveFile.coins = k.coins;
    o.offer->Show("BIG ROLO");
    o.press(2);
    if (k.bought) {
      EXPECT_EQ(o.hub.saveFile.coins, k.coins - 500000);
      EXPECT_TRUE(o.hub.saveFile.charProgressData["BIG ROLO"].unlockSpecialMove);
      EXPECT_EQ(o.results, 1) << "the fight's purchase reaction takes over";
      EXPECT_EQ(o.resumed, 0) << "its alert resumes the fight";
      continue;
    }
    EXPECT_EQ(o.hub.saveFile.coins, k.coins);
    EXPECT_FALSE(o.hub.saveFile.charProgressData["BIG ROLO"].unlockSpecialMove);
    auto notEnough = o.topAlert();
    ASSERT_TRUE(notEnough);
    EXPECT_TRUE(notEnough->findText("Not enough Street Credits"));
    EXPECT_EQ(o.resumed, 0);
    // The steps of press() written out, because this notice was found on the stage and press()
    // works on offer->alert(). The fight resumes only once it is dismissed.
    o.run(400);
    pressAt(o, centreOf(*notEnough->buttons().front()));
    o.run(800);
    EXPECT_EQ(o.resumed, 1);
    EXPECT_EQ(o.results, 0);
  }
}

TEST(SpecialMoveOffer, AWatchedVideoGrantsOneFreeUseWrittenAtOnceAndTheFightWaitsForItsClose) {
  Offer o;
  // The test keeps its own reference to the storage, so it can read back what the game wrote.
  auto storage = std::make_shared<testsupport::MemorySaves>();
  o.hub.save = FW_SaveGame::init("themainstate.json", "", storage, [] { return int64_t{0}; });
  o.hub.hasSaveFile = true;
  o.hub.saveFile.freeSpecialMoveCounter = 3;
  o.offer->Show("SANTA");
  ASSERT_TRUE(o.offer->alert()->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE")) << "the video offer";
  o.press(2);
  EXPECT_EQ(o.video->shown, 1);
  EXPECT_TRUE(o.rt->dialogs->activityIndicatorVisible());
  // The video has opened and reports on: the fight stays paused behind it.
  o.run(2500);
  EXPECT_EQ(o.resumed, 0);
  o.run(1200);
  // With the 800 ms inside press(), 4500 ms have passed since the button was pressed, well beyond
  // the video's 3000, so the reward must have been handled.
  auto earned = o.topAlert();
  ASSERT_TRUE(earned);
  EXPECT_TRUE(earned->findText("1 free special move earned!"));
  EXPECT_TRUE(earned->findText("You got 1 FREE special move for watching a video"));
  EXPECT_FALSE(o.rt->dialogs->activityIndicatorVisible());
  EXPECT_EQ(o.hub.saveFile.freeSpecialMove, 1);
  EXPECT_EQ(o.hub.saveFile.freeSpecialMoveCounter, 0);
  EXPECT_EQ(o.hub.saveFile.lastDayFreeSpecialMove.day, o.today());
  EXPECT_EQ(o.hub.videoRewards->rewardFreeMove, 0);
  SavedRecord stored;
  ASSERT_TRUE(storage->files.count("themainstate.json"));
  // Decoded into a fresh record, so the check reads the stored text and not the live one in the
  // hub.
  mergeJsonText(stored, *scramble::decode(storage->files.at("themainstate.json")));
  EXPECT_EQ(stored.freeSpecialMove, 1) << "written at once";
  EXPECT_EQ(o.resumed, 0);
  o.press(1);
  EXPECT_EQ(o.resumed, 1) << "AWESOME resumes";
  EXPECT_FALSE(o.scope.slotActive(special_move_offer::kPollSlot));
}

TEST(SpecialMoveOffer, WithoutAVideoTheFightResumesAtOnceAndNothingIsGranted) {
  struct Case {
    const char* name;
    bool service, fails;
  };
  for (const Case k : {Case{"no video service", false, false}, Case{"the video fails", true, true}}) {
    SCOPED_TRACE(k.name);
    Offer o;
    // Only the hub's reference goes; the fixture still holds the video, so the next line can set
    // its flag in both cases.
    if (!k.service) o.hub.SSA.reset();
    o.video->fails = k.fails;
    o.hub.saveFile.freeSpecialMoveCounter = 3;
    o.offer->Show("MADDOXA");
    o.press(2);
    o.run(1000);
    EXPECT_EQ(o.resumed, 1);
    EXPECT_EQ(o.hub.saveFile.freeSpecialMove, 0);
    EXPECT_EQ(o.hub.saveFile.freeSpecialMoveCounter, 3) << "the video offer stays for the next request";
    EXPECT_FALSE(o.rt->dialogs->activityIndicatorVisible());
    EXPECT_FALSE(o.scope.slotActive(special_move_offer::kPollSlot));
    if (!k.service) {
      // The notice is still open here although the fight has already resumed: it informs the
      // player and holds nothing up.
      auto notice = o.topAlert();
      ASSERT_TRUE(notice);
      EXPECT_TRUE(notice->findText(special_move_offer::kNoVideo));
    }
  }
}
