// Nothing of the menu's screens runs after clean(): each is cleaned in the middle of its
// animations and timers, and the seconds after call none of its callbacks.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "menu_fixture.h"
#include "menus/character_display.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_character_select_slider.h"
#include "menus/overlay_credits.h"
#include "menus/overlay_loading.h"
#include "menus/overlay_setting.h"
#include "menus/partymode_button.h"
#include "menus/play_button.h"
#include "online/overlay_leaderboard.h"

namespace {

// Nine screens are built side by side and each is left with something under way. All are then
// cleaned together and the clock runs on, so a timer or animation that outlived its clean() would
// show up in the one shared counter.
TEST(MenuScreensClean, NoCallbackRunsOnceAScreenIsCleanedMidway) {
  MenuWorld w;
  int calls = 0;
  auto count = [&] { ++calls; };
  // Each entry copies its screen's pointer, so the screens stay alive to the end: the silence
  // afterwards has to come from clean(), not from their destruction.
  std::vector<std::function<void()>> cleans;

  auto loading = menus::overlay_loading::create(w.ui, {count, false, "mainmenu", ""});
  w.root->insert(loading);
  loading->show();
  cleans.push_back([=] { loading->clean(); });

  auto bio = menus::overlay_bio::create(w.ui, {"ZORBO", count});
  bio->hide();  // its exit under way
  cleans.push_back([=] { bio->clean(); });

  auto settings = overlay_setting::create(w.ui, {count});
  w.root->insert(settings);
  settings->show();
  // Hidden straight after show(), so the exit starts while the entrance is still fresh; its close
  // report is what must not arrive.
  settings->hide();
  cleans.push_back([=] { settings->clean(); });

  auto credits = menus::overlay_credits::create(w.ui, {count});
  w.root->insert(credits);
  credits->show();
  credits->hide();
  cleans.push_back([=] { credits->clean(); });

  auto grid = menus::overlay_character_select_slider::create(w.ui, {std::string("ZORBO"), [&](const std::string&) { ++calls; }, {}, {}, {}});
  w.root->insert(grid);
  grid->hide(true);
  cleans.push_back([=] { grid->clean(); });

  auto showcase = menus::character_display::create(w.ui, {300, 560, std::string("ZORBO"), true, count, true});
  w.root->insert(showcase);
  showcase->SelectChar("ZORBO");
  // A second choice straight after the first, so the display is cleaned in the middle of a change
  // of fighter.
  showcase->SelectChar("JEX-O");
  cleans.push_back([=] { showcase->clean(); });

  auto bar = engine::display::Group::create();
  w.root->insert(bar);
  auto play = menus::play_button::create(w.ui, {bar, [&](const std::optional<std::string>&) { ++calls; }});
  play->Blink();
  cleans.push_back([=] { play->clean(); });

  auto party = menus::partymode_button::create(w.ui, {480, 100, count});
  w.root->insert(party);
  cleans.push_back([=] { party->clean(); });

  online::overlay_leaderboard::Params lp;
  lp.char_ = "ZORBO";
  // All three reports share the counter, so it does not matter which of them would come late.
  lp.onClose = lp.onAnimationFinish = lp.onCloseAnimationFinish = count;
  auto boards = online::overlay_leaderboard::create(w.ui, lp);
  w.root->insert(boards);
  boards->show(std::string(online::overlay_leaderboard::kWorldwide));
  cleans.push_back([=] { boards->clean(); });

  calls = 0;  // the grid's selection at build counts nothing here
  // Gives the animations a few frames to get going. Reports in these frames count too, so no
  // screen may finish this early.
  w.frames(3);
  for (auto& c : cleans) c();
  for (auto& c : cleans) c();  // a second clean does nothing
  // Counted after the cleaning, so a node that is added or removed late changes the number.
  const size_t children = w.root->numChildren();
  w.run(4000);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(w.root->numChildren(), children);
  for (const auto& n : {loading->parent(), bio->parent(), settings->parent(), credits->parent(), grid->parent(),
                        showcase->parent(), play->parent(), party->parent(), boards->parent()})
    EXPECT_EQ(n, nullptr);
}

}  // namespace
