// The career's screens and the popup they open, each cleaned and dropped by its owner inside
// its own close or navigation report, as the menu and the fight answer them: the screen's
// call survives its owner freeing it (the sanitizer build sees any use after the free).
#include <gtest/gtest.h>

#include <functional>

#include "career/overlay_ending.h"
#include "career/overlay_stage.h"
#include "online/overlay_supportyourcharacter.h"
#include "results_fixture.h"
#include "support/freeing_owner.h"

namespace {

using testsupport::FreeingOwner;

// Whether `b` takes a touch now: enabled, shown, its screen come in.
bool ready(const FW_Button& b) {
  for (const engine::display::Node* n = &b; n; n = n->parent())
    if (n->holdsTouches) return false;
  return b.IsEnabled() && shown(b);
}

// Runs frames until `b` takes touches, at most `limitMs`; then taps its centre.
void pressWhenReady(ResultsWorld& w, const std::shared_ptr<FW_Button>& b, int64_t limitMs) {
  ASSERT_TRUE(b);
  const int64_t until = w.now() + limitMs;
  while (w.now() < until && !ready(*b)) w.frames(1);
  ASSERT_TRUE(ready(*b)) << "never ready";
  w.tapOn(*b->normalImage());
}

struct Row {
  const char* what;
  // Opens the screen with the freeing owner, presses its control; answers the screen, so
  // the test can see it go.
  std::function<std::weak_ptr<engine::display::Node>(ResultsWorld&, std::vector<std::string>& heard)> play;
};

template <class S>
std::shared_ptr<FreeingOwner<S>> owner() {
  return std::make_shared<FreeingOwner<S>>();
}

std::weak_ptr<engine::display::Node> popup(ResultsWorld& w, std::vector<std::string>& heard, bool fight,
                                           bool freeOnFight) {
  auto o = owner<overlay_supportyourcharacter>();
  overlay_supportyourcharacter::Params p;
  p.character = "ZORBO";
  p.condition = "firsttimeplay";
  p.onClose = o->answer("close");
  if (fight) p.onFightPressed = freeOnFight ? o->answer("fight") : o->listen("fight");
  o->screen = overlay_supportyourcharacter::create(w.ui, std::move(p));  // the owner keeps no copy of its reports
  w.root->insert(o->screen);
  o->screen->show();
  std::weak_ptr<engine::display::Node> seen = o->screen;
  pressWhenReady(w, fight ? o->screen->fightButton() : o->screen->closeButton(), 1000);
  w.run(1000);
  heard = o->heard;
  return seen;
}

std::weak_ptr<engine::display::Node> stage(ResultsWorld& w, std::vector<std::string>& heard, bool fromGameplay,
                                           bool fight) {
  w.ui.root = w.root;
  w.hub.saveFile.charProgressData.at(w.who).firstShare = true;  // FIGHT starts at once
  auto o = owner<overlay_stage>();
  overlay_stage::Options opts;
  opts.isFromGameplay = fromGameplay;
  opts.onClose = o->answer("close");
  opts.onFightButtonPressed = o->answer("fight");
  o->screen = overlay_stage::create(w.ui, std::move(opts));
  w.root->insert(o->screen);
  o->screen->show(w.who);
  std::weak_ptr<engine::display::Node> seen = o->screen;
  pressWhenReady(w, fight ? o->screen->fightButton() : o->screen->backButton(), 3000);
  w.run(1500);
  heard = o->heard;
  return seen;
}

std::weak_ptr<engine::display::Node> results(ResultsWorld& w, std::vector<std::string>& heard, int result) {
  auto o = owner<overlay_game_over>();
  w.afterMatch(3, result);
  auto opts = w.options(result);
  opts.onNavigationButtonPressed = o->answer("navigate");
  o->screen = w.open(std::move(opts));
  w.screen.reset();  // the owner's hold is the only one
  std::weak_ptr<engine::display::Node> seen = o->screen;
  auto s = o->screen;
  auto button = result == FW_Constants::IS_WIN ? s->nextButton() : s->rematchButton();
  s.reset();
  pressWhenReady(w, button, 15000);
  w.run(1500);
  heard = o->heard;
  return seen;
}

std::weak_ptr<engine::display::Node> championship(ResultsWorld& w, std::vector<std::string>& heard) {
  w.ui.root = w.root;
  auto o = owner<overlay_ending>();
  o->screen = overlay_ending::create(w.ui, {.char_ = w.who, .beltTotal = 1, .onMainmenuButtonPressed = o->answer("back")});
  w.root->insert(o->screen);
  auto update = w.rt->frameEvents().add([weak = std::weak_ptr<overlay_ending>(o->screen)] {
    if (auto s = weak.lock()) s->Update();
  });
  std::weak_ptr<engine::display::Node> seen = o->screen;
  // CONTINUE pages on; then the play-next-belt button leaves.
  pressWhenReady(w, o->screen->continueButton(), 20000);
  pressWhenReady(w, o->screen->playNextBelt(), 5000);
  w.run(1000);
  w.rt->frameEvents().remove(update);
  heard = o->heard;
  return seen;
}

const Row kRows[] = {
    {"support popup, close", [](ResultsWorld& w, auto& h) { return popup(w, h, false, false); }},
    {"support popup with FIGHT, its close after FIGHT",
     [](ResultsWorld& w, auto& h) { return popup(w, h, true, false); }},
    {"support popup, FIGHT", [](ResultsWorld& w, auto& h) { return popup(w, h, true, true); }},
    {"stage screen from a fight, Back", [](ResultsWorld& w, auto& h) { return stage(w, h, true, false); }},
    {"stage screen from the menu, Back", [](ResultsWorld& w, auto& h) { return stage(w, h, false, false); }},
    {"stage screen, FIGHT", [](ResultsWorld& w, auto& h) { return stage(w, h, true, true); }},
    {"results after a win, NEXT", [](ResultsWorld& w, auto& h) { return results(w, h, FW_Constants::IS_WIN); }},
    {"results after a loss, REMATCH", [](ResultsWorld& w, auto& h) { return results(w, h, FW_Constants::IS_LOSE); }},
    {"championship, play the next belt", [](ResultsWorld& w, auto& h) { return championship(w, h); }},
};

}  // namespace

TEST(FreedByOwner, EachCareerScreenSurvivesItsOwnerFreeingItInItsReport) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    ResultsWorld w;
    std::vector<std::string> heard;
    auto seen = row.play(w, heard);
    EXPECT_FALSE(heard.empty()) << "the owner heard the report";
    EXPECT_TRUE(seen.expired()) << "freed by its owner";
    w.run(500);  // nothing of it runs on
  }
}
