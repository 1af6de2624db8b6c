// An alert and the template screen cleaned and dropped by their owner inside their own close
// reports: the call survives the owner freeing the screen (the sanitizer build sees any use
// after the free).
#include <gtest/gtest.h>

#include "alert_fixture.h"
#include "overlay_alert.h"
#include "overlay_template.h"
#include "support/freeing_owner.h"
#include "ui_fixture.h"

TEST(FreedByOwner, AnAlertAndTheTemplateSurviveTheirOwnerFreeingThemInTheirReport) {
  {
    SCOPED_TRACE("alert, its button");
    UiWorld w;
    testsupport::FreeingOwner<overlay_alert> o;
    o.screen = overlay_alert::create(w.ui, "Title", "Message", {"NO", "YES"}, o.answer("pressed"));
    std::weak_ptr<overlay_alert> seen = o.screen;
    w.run(400);
    pressAt(w, centreOf(*o.screen->buttons()[1]->normalImage()));
    w.run(1000);
    EXPECT_EQ(o.heard, std::vector<std::string>{"pressed"});
    EXPECT_TRUE(seen.expired());
  }
  {
    SCOPED_TRACE("template, its close");
    UiWorld w;
    testsupport::FreeingOwner<overlay_template> o;
    o.screen = overlay_template::create(w.ui, {"Settings", o.answer("closed")});
    w.rt->stage().root()->insert(o.screen);
    std::weak_ptr<overlay_template> seen = o.screen;
    o.screen->show();
    w.run(350);
    o.screen->hide("back");
    w.run(500);
    EXPECT_EQ(o.heard, std::vector<std::string>{"closed"});
    EXPECT_TRUE(seen.expired());
  }
}
