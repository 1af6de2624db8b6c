// The pause screen cleaned and dropped by its owner inside each of its reports (Resume,
// Equipment, Restart, Forfeit): the screen's call survives its owner freeing it (the
// sanitizer build sees any use after the free).
#include <gtest/gtest.h>

#include "controls/overlay_game_pause.h"
#include "support/freeing_owner.h"
#include "widgets/ui_fixture.h"

namespace {

using controls::overlay_game_pause;
using B = overlay_game_pause::ButtonIndex;

}  // namespace

TEST(FreedByOwner, ThePauseScreenSurvivesItsOwnerFreeingItInEachReport) {
  const struct {
    const char* what;
    B button;
  } rows[] = {{"Resume", B::Resume}, {"Equipment", B::Equipment}, {"Restart", B::Restart}, {"Forfeit", B::Forfeit}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    UiWorld w;
    w.hub.platform.runtime = w.rt.get();
    w.ui.root = w.rt->stage().root();
    fighter::TutorialState tutorial;
    testsupport::FreeingOwner<overlay_game_pause> o;
    overlay_game_pause::Options opts;
    opts.tutorial = &tutorial;
    opts.selectedChar = "GRANT HOLLIS";
    opts.onClose = opts.onEquipPressed = opts.onRestartPressed = opts.onExitPressed = o.answer(row.what);
    o.screen = overlay_game_pause::create(w.ui, std::move(opts));  // the owner keeps no copy of its reports
    w.rt->stage().root()->insert(o.screen);
    o.screen->show();
    std::weak_ptr<overlay_game_pause> seen = o.screen;
    w.run(800);
    const auto at = o.screen->button(row.button)->localToContent({0, 0});
    w.tap(float(at.x), float(at.y));
    w.run(1500);
    EXPECT_EQ(o.heard, std::vector<std::string>{row.what});
    EXPECT_TRUE(seen.expired()) << "freed by its owner";
    w.run(500);
  }
}
