// Every widget kind that starts timers and transitions stops all of them in clean(): cleaned
// mid-animation or mid-timer (and then freed), nothing of it moves or calls back again,
// while a second one of the same kind and another owner's "game" transition run on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "FW_Button.h"
#include "FW_FlexibleButton.h"
#include "FW_Modules/FW_Spinner.h"
#include "alert_fixture.h"
#include "engine/core/owner_scope.h"
#include "overlay_alert_freecredit.h"
#include "overlay_template.h"

namespace d = engine::display;

namespace {

// One owner made for the test: how to clean it, a value its animation or timer moves, and
// the test's only hold on it (dropped a while after the clean, so it is freed).
struct Made {
  std::function<void()> start;  // after both are made and settled; may be empty
  std::function<void()> clean;
  std::function<double()> probe;
  std::shared_ptr<void> hold;
};

struct Kind {
  const char* name;
  std::function<Made(UiWorld&, int index, int& fired)> make;
  int64_t settleMs;   // before start
  int64_t cleanAtMs;  // after start: mid-animation or mid-timer
};

double shown(const d::Node& n) { return n.isVisible ? 1 : 0; }

Made button(UiWorld& w, int i, int& fired, bool pressedPicture) {
  FW_ButtonParams p;
  p.defaultFile = "Images/Menu/button_submit.png";
  if (pressedPicture) p.overFile = "Images/Menu/button_submitClick.png";
  p.width = 239;
  p.height = 65;
  p.onPress = [&fired](const engine::input::TouchEvent&) { ++fired; };
  // The pop also pops a picture outside the button: that one outlives it to be looked at.
  auto outer = d::Rect::create(10, 10);
  p.relatedOuterObject = outer;
  auto b = FW_Button::create(w.ui, p);
  b->x = 480;
  b->y = 150 + 300 * i;
  w.rt->stage().root()->insert(b);
  auto normal = b->normalImage();
  return {[&w, b] { w.tap(float(b->x), float(b->y)); }, [b] { b->clean(); },
          pressedPicture ? std::function<double()>([normal] { return shown(*normal); })
                         : std::function<double()>([outer] { return outer->xScale; }),
          b};
}

const Kind kKinds[] = {
    {"picture button, pressed picture timer", [](UiWorld& w, int i, int& f) { return button(w, i, f, true); }, 0, 60},
    {"picture button, pop", [](UiWorld& w, int i, int& f) { return button(w, i, f, false); }, 0, 80},
    {"nine-slice button",
     [](UiWorld& w, int i, int& fired) {
       FW_FlexibleButtonParams p;
       p.label = "PLAY";
       p.onPress = [&fired](const engine::input::TouchEvent&) { ++fired; };
       auto b = FW_FlexibleButton::create(w.ui, p);
       b->x = 480;
       b->y = 150 + 300 * i;
       w.rt->stage().root()->insert(b);
       auto pressed = b->pressedFrame();
       return Made{[&w, b] { w.tap(float(b->x), float(b->y)); }, [b] { b->clean(); },
                   [pressed] { return shown(*pressed); }, b};
     },
     0, 60},
    {"alert popping in",
     [](UiWorld& w, int, int& fired) {
       auto a = overlay_alert::create(w.ui, "T", "M", {"OK"}, [&fired](const AlertEvent&) { ++fired; });
       auto content = a->content();
       return Made{nullptr, [a] { a->clean(); }, [content] { return content->xScale; }, a};
     },
     0, 150},
    {"alert closing",
     [](UiWorld& w, int, int& fired) {
       auto a = overlay_alert::create(w.ui, "T", "M", {"OK"}, [&fired](const AlertEvent&) { ++fired; });
       auto content = a->content();
       return Made{[a] { a->hide(AlertEvent{}); }, [a] { a->clean(); }, [content] { return content->xScale; }, a};
     },
     400, 150},
    {"credit alert's burst",
     [](UiWorld& w, int, int& fired) {
       auto a = overlay_alert_freecredit::create(w.ui, {"Boom!", 500, {"OK"}, [&fired](const AlertEvent&) { ++fired; }});
       auto burst = a->burst();
       return Made{nullptr, [a] { a->clean(); }, [burst] { return burst->rotation; }, a};
     },
     400, 500},
    {"overlay sliding out under the overlays' shared tag",
     [](UiWorld& w, int, int& fired) {
       auto o = overlay_template::create(w.ui, {"Shared", [&fired](const std::string&) { ++fired; }});
       o->show();
       auto cover = o->cover();
       return Made{[o] { o->hide("closed"); }, [o] { o->clean(); }, [cover] { return cover->x; }, o};
     },
     400, 150},
    {"spinner",
     [](UiWorld& w, int, int&) {
       auto s = FW_Spinner::create(w.ui);
       auto wheel = s->wheel();
       return Made{nullptr, [s] { s->clean(); }, [wheel] { return wheel->rotation; }, s};
     },
     0, 500},
};

}  // namespace

TEST(OwnerClean, NothingOfACleanedWidgetRunsOnWhileOthersDo) {
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    UiWorld w;
    // Another owner's transition under the game's shared tag.
    engine::OwnerScope game(w.ui.timers, w.ui.transitions);
    auto marker = d::Rect::create(1, 1);
    bool gameDone = false;
    engine::tween::Params g;
    g.props.x = 100;
    g.time = 2000;
    g.tag = "game";
    g.onComplete = [&] { gameDone = true; };
    game.to(marker, g);

    int firedA = 0, firedB = 0;
    Made a = kind.make(w, 0, firedA);
    Made b = kind.make(w, 1, firedB);
    w.run(kind.settleMs);
    if (a.start) a.start();
    if (b.start) b.start();
    w.run(kind.cleanAtMs);
    const int firedBefore = firedA;
    const double probeA = a.probe(), probeB = b.probe();
    a.clean();
    bool aMoved = false, bMoved = false;
    for (int i = 0; i < 100; ++i) {
      if (i == 20) {
        a.hold.reset();  // freed now: a late callback would reach freed memory
        a.start = a.clean = nullptr;
      }
      w.frames();
      aMoved |= a.probe() != probeA;
      bMoved |= b.probe() != probeB;
    }
    EXPECT_EQ(firedA, firedBefore) << "a callback of the cleaned one ran";
    EXPECT_FALSE(aMoved) << "the cleaned one's animation or timer went on";
    EXPECT_TRUE(bMoved || firedB > 0) << "the other one of the same kind stopped too";
    EXPECT_TRUE(gameDone) << "another owner's transition under a shared tag stopped";
  }
}
