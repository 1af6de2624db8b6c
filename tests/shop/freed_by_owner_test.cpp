// The equipment and street-credit screens, each cleaned and dropped by its owner inside its
// own reports as the menu answers them (Back pressed, then closed): the screen's calls
// survive its owner freeing it (the sanitizer build sees any use after the free).
#include <gtest/gtest.h>

#include <functional>

#include "menus/overlay_equip.h"
#include "online/overlay_coin_store.h"
#include "shop_fixture.h"
#include "support/freeing_owner.h"

namespace {

using testsupport::FreeingOwner;

struct Row {
  const char* what;
  bool freeOnBack;  // the owner frees it at Back, else at the end of its leave
  bool equipment;
};

const Row kRows[] = {
    {"equipment screen, freed when closed", false, true},
    {"equipment screen, freed at Back", true, true},
    {"street-credit screen, freed when closed", false, false},
    {"street-credit screen, freed at Back", true, false},
};

template <class S>
void play(ShopWorld& w, FreeingOwner<S>& o, const std::shared_ptr<FW_Button>& back) {
  std::weak_ptr<S> seen = o.screen;
  w.run(1500);  // come in
  ASSERT_TRUE(back);
  w.tapNode(*back->normalImage());
  w.run(1500);
  EXPECT_FALSE(o.heard.empty()) << "the owner heard the report";
  EXPECT_TRUE(seen.expired()) << "freed by its owner";
  w.run(500);  // nothing of it runs on
}

}  // namespace

TEST(FreedByOwner, EachShopScreenSurvivesItsOwnerFreeingItInItsReport) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    ShopWorld w;
    w.hub.saveFile.lastTutorialIndex = FW_Constants::shopTutorialIndex() + 1;  // both open
    if (row.equipment) {
      FreeingOwner<overlay_equip> o;
      fighter::TutorialState tutorial;
      overlay_equip::Options opts;
      opts.character = "ZORBO";
      opts.tutorial = &tutorial;
      opts.onCloseButtonClicked = row.freeOnBack ? o.answer("back") : o.listen("back");
      opts.onClose = o.answer("closed");
      o.screen = overlay_equip::create(w.ui, std::move(opts));  // the owner keeps no copy of its reports
      w.rt->stage().root()->insert(o.screen);
      ASSERT_TRUE(o.screen->show("ZORBO", nullptr, {}));
      auto back = o.screen->backButton();
      play(w, o, back);
    } else {
      FreeingOwner<overlay_coin_store> o;
      overlay_coin_store::Params p;
      p.character = "ZORBO";
      p.onButtonCloseClicked = row.freeOnBack ? o.answer("back") : o.listen("back");
      p.onClose = o.answer("closed");
      o.screen = overlay_coin_store::create(w.ui, std::move(p));
      w.rt->stage().root()->insert(o.screen);
      ASSERT_TRUE(o.screen->show(false, true, "ZORBO"));
      auto back = o.screen->backButton();
      play(w, o, back);
    }
  }
}
