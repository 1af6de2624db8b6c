// The menu's screens, each cleaned and dropped by its owner inside its own close report, as
// the menu answers them: the screen's call survives its owner freeing it (the sanitizer
// build sees any use after the free).
#include <gtest/gtest.h>

#include <functional>

#include "controls/overlay_movement_list.h"
#include "menu_fixture.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_credits.h"
#include "menus/overlay_loading.h"
#include "menus/overlay_setting.h"
#include "online/overlay_leaderboard.h"
#include "support/freeing_owner.h"

namespace {

using testsupport::FreeingOwner;
using Seen = std::weak_ptr<engine::display::Node>;

// Lets the screen settle, closes it and gives it 1500 ms to report. The weak pointer is taken
// first because the owner may have dropped the screen by the end, and it does not keep the screen
// alive itself. close gets a plain reference for the same reason: a shared pointer held here would
// put off the very free under test.
template <class S>
Seen opened(MenuWorld& w, const std::shared_ptr<FreeingOwner<S>>& o, int64_t settleMs, const std::function<void(S&)>& close) {
  Seen seen = o->screen;
  w.run(settleMs);
  close(*o->screen);
  w.run(1500);
  return seen;
}

// The screens are of different classes; wrapping each whole run in one function type lets a single
// loop go through them. play returns a weak pointer to the screen and fills heard with the reports
// its owner got.
struct Row {
  const char* what;
  std::function<Seen(MenuWorld&, std::vector<std::string>& heard)> play;
};

// In each row the owner is made before its screen, because create() already needs the owner's
// answer as its callback; the screen is handed to the owner right after.
const Row kRows[] = {
    {"biography, its close",
     [](MenuWorld& w, std::vector<std::string>& heard) {
       auto o = std::make_shared<FreeingOwner<menus::overlay_bio>>();
       o->screen = menus::overlay_bio::create(w.ui, {"ZORBO", o->answer("close")});
       w.root->insert(o->screen);
       auto seen = opened<menus::overlay_bio>(w, o, 1000, [](menus::overlay_bio& s) { s.hide(); });
       // Copied out because the owner is local to this function and is not returned.
       heard = o->heard;
       return seen;
     }},
    {"settings, close",
     [](MenuWorld& w, std::vector<std::string>& heard) {
       auto o = std::make_shared<FreeingOwner<overlay_setting>>();
       o->screen = overlay_setting::create(w.ui, {o->answer("close")});
       w.root->insert(o->screen);
       o->screen->show();
       auto seen = opened<overlay_setting>(w, o, 1000, [](overlay_setting& s) { s.hide(); });
       heard = o->heard;
       return seen;
     }},
    {"credits, Back",
     [](MenuWorld& w, std::vector<std::string>& heard) {
       auto o = std::make_shared<FreeingOwner<menus::overlay_credits>>();
       o->screen = menus::overlay_credits::create(w.ui, {o->answer("close")});
       w.root->insert(o->screen);
       o->screen->show();
       auto seen = opened<menus::overlay_credits>(w, o, 1000, [](menus::overlay_credits& s) { s.hide(); });
       heard = o->heard;
       return seen;
     }},
    {"move list, its close",
     [](MenuWorld& w, std::vector<std::string>& heard) {
       auto o = std::make_shared<FreeingOwner<controls::overlay_movement_list>>();
       o->screen = controls::overlay_movement_list::create(w.ui, {"ZORBO", o->answer("close")});
       auto seen = opened<controls::overlay_movement_list>(w, o, 1000,
                                                           [](controls::overlay_movement_list& s) { s.hide(); });
       heard = o->heard;
       return seen;
     }},
    {"leaderboards, Back then the end of the slide-out",
     [](MenuWorld& w, std::vector<std::string>& heard) {
       auto o = std::make_shared<FreeingOwner<online::overlay_leaderboard>>();
       online::overlay_leaderboard::Params p;
       p.char_ = "ZORBO";
       // This screen reports twice. Back goes to listen() and the end of the slide-out to
       // answer(), as the screen has to live past the first report for the second to come.
       p.onClose = o->listen("back pressed");
       p.onCloseAnimationFinish = o->answer("closed");
       o->screen = online::overlay_leaderboard::create(w.ui, std::move(p));
       w.root->insert(o->screen);
       o->screen->show(std::string(online::overlay_leaderboard::kWorldwide));
       auto seen = opened<online::overlay_leaderboard>(w, o, 1500, [](online::overlay_leaderboard& s) { s.hide(); });
       heard = o->heard;
       return seen;
     }},
    {"loading screen, loaded",
     [](MenuWorld& w, std::vector<std::string>& heard) {
       auto o = std::make_shared<FreeingOwner<menus::overlay_loading>>();
       o->screen = menus::overlay_loading::create(w.ui, {o->answer("loaded"), false, "mainmenu", ""});
       w.root->insert(o->screen);
       // Does not go through opened(), since nobody closes this screen: it reports by itself once
       // loaded. The weak pointer is taken before show(), while the owner surely still holds the
       // screen.
       Seen seen = o->screen;
       o->screen->show();
       w.run(6000);  // its wait, then its report
       heard = o->heard;
       return seen;
     }},
};

}  // namespace

// Each row gets a world of its own, so nothing left by one screen can touch the next. A heard
// report shows that the callback ran, and the expired pointer that no one still holds the screen;
// a forgotten shared pointer, say in a timer, would fail here.
TEST(FreedByOwner, EachMenuScreenSurvivesItsOwnerFreeingItInItsReport) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    MenuWorld w;
    std::vector<std::string> heard;
    auto seen = row.play(w, heard);
    EXPECT_FALSE(heard.empty()) << "the owner heard the report";
    EXPECT_TRUE(seen.expired()) << "freed by its owner";
    w.run(500);  // nothing of it runs on
  }
}
