// The picture button, the nine-slice button and the label on the headless display tree.
#include <gtest/gtest.h>

#include "FW_Button.h"
#include "FW_FlexibleButton.h"
#include "FW_Label.h"
#include "image_sheets/sheet_drawing.h"
#include "image_sheets/sprite_sheet_data.h"
#include "ui_fixture.h"

using engine::input::TouchPhase;
namespace d = engine::display;

namespace {

// Sends touches by screen position to buttons and labels on a UiWorld's stage, lets frames or time
// pass, then reads back visibility, scale, colour and callback counts. pictureButton() builds the
// usual button, whose onPress writes into Presses, and Floor lies beneath to count touches that
// fall through. Touches are followed by frames() before their effect is checked, and run() carries
// a press to its end. Callbacks hold references to the test's locals, so those must stay alive
// while the world is stepped.
struct Presses {
  std::vector<int64_t> at;  // clock time of each onPress
  std::vector<TouchPhase> phase;  // of the event onPress receives
};

// Places the button at 480, 320, the middle of the 960 by 640 stage, where the tests tap it.
// Without a pressed picture the button shrinks as a whole instead of swapping pictures.
std::shared_ptr<FW_Button> pictureButton(UiWorld& w, Presses& p, bool withPressed, bool delay = true) {
  FW_ButtonParams bp;
  bp.defaultFile = "Images/Menu/button_submit.png";
  if (withPressed) bp.overFile = "Images/Menu/button_submitClick.png";
  bp.width = 239;
  bp.height = 65;
  bp.isUsingPressDelay = delay;
  bp.label = "GO";
  bp.useShadow = true;
  bp.onPress = [&w, &p](const engine::input::TouchEvent& e) {
    p.at.push_back(w.now());
    p.phase.push_back(e.phase);
  };
  auto b = FW_Button::create(w.ui, bp);
  b->x = 480;
  b->y = 320;
  w.rt->stage().root()->insert(b);
  return b;
}

// Records touches that reach the screen under the widgets.
struct Floor {
  int touches = 0;
  explicit Floor(UiWorld& w) {
    rect = d::Rect::create(960, 640);
    // Anchored at its top left corner, the rectangle covers the stage from 0, 0 to 960, 640.
    rect->anchorX = rect->anchorY = 0;
    // Inserted at index 0, so it lies under widgets whether they are added before or after it.
    w.rt->stage().root()->insert(0, rect);
    w.rt->touch().addListener(rect->handle(), [this](const engine::input::TouchEvent&) {
      ++touches;
      return true;
    });
  }
  std::shared_ptr<d::Rect> rect;
};

}  // namespace

// Follows one press frame by frame for each kind of button. The pressed picture goes first and
// onPress comes later, so the picture is already back to normal when the callback runs.
TEST(FW_Button, PressTimingByKind) {
  struct Case {
    const char* what;
    bool withPressed, delay;
    int64_t pressAfter;  // onPress this long after the touch, to the frame
    int64_t releaseAfter;  // pressed picture hidden again (0: no pressed picture)
  } cases[] = {
      {"pressed picture, long delay", true, true, 100, 70},
      {"pressed picture, short delay", true, false, 35, 30},
      {"pop without pressed picture", false, true, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    Presses p;
    auto b = pictureButton(w, p, c.withPressed, c.delay);
    w.touch(TouchPhase::Began, 480, 320);
    w.frames();
    // Taken after the frame that handles the touch, so the delays are counted from when the button
    // reacted.
    const int64_t t0 = w.now();
    EXPECT_TRUE(b->isBusy());
    if (c.withPressed) {
      EXPECT_FALSE(b->normalImage()->isVisible);
      EXPECT_TRUE(b->pressedImage()->isVisible);
      EXPECT_DOUBLE_EQ(b->pressedImage()->xScale, 0.9);
    } else {
      EXPECT_LT(b->xScale, 0.85);
    }
    const std::string labelBefore = b->labelText()->text();
    // Stops at the first press, or 70 ms after it was due so that a lost press fails instead of
    // looping forever. Frames are coarse, so between the release time and 34 ms after it neither
    // picture is checked. For the long delay that gap runs from 70 to 104 ms.
    while (w.now() < t0 + c.pressAfter + 70 && p.at.empty()) {
      w.frames();
      if (c.withPressed && w.now() < t0 + c.releaseAfter) {
        EXPECT_TRUE(b->pressedImage()->isVisible);
      }
      if (c.withPressed && w.now() >= t0 + c.releaseAfter + 34) {
        EXPECT_TRUE(b->normalImage()->isVisible);
      }
    }
    ASSERT_EQ(p.at.size(), 1u);
    EXPECT_GE(p.at[0], t0 + c.pressAfter);
    // Two 34 ms allowances: a press due at 100 ms may come anywhere from 100 up to, but not
    // including, 168.
    EXPECT_LT(p.at[0], t0 + c.pressAfter + 2 * 34);
    EXPECT_EQ(p.phase[0], TouchPhase::Began) << "onPress gets the touch-down event";
    EXPECT_FALSE(b->isBusy());
    EXPECT_DOUBLE_EQ(b->xScale, 1);
    EXPECT_EQ(b->labelText()->text(), labelBefore);
    if (c.withPressed) {
      EXPECT_TRUE(b->normalImage()->isVisible);
      EXPECT_FALSE(b->pressedImage()->isVisible);
    }
  }
}

// A touch the button does not act on must still not reach what lies beneath it. This holds while a
// press is running and while the button is disabled.
TEST(FW_Button, BusyDisabledAndSlidingTouchesAreSwallowed) {
  UiWorld w;
  Floor floor(w);
  Presses p;
  auto b = pictureButton(w, p, true);

  w.tap(480, 320);
  w.frames();
  w.tap(480, 320);  // while busy
  w.frames();
  // Long enough for a wrongly queued second press to show up as well.
  w.run(300);
  EXPECT_EQ(p.at.size(), 1u);
  EXPECT_EQ(floor.touches, 0) << "every touch on the button is swallowed";

  b->SetEnabled(false);
  EXPECT_FALSE(b->IsEnabled());
  w.tap(480, 320);
  w.frames();
  EXPECT_TRUE(b->normalImage()->isVisible) << "a disabled button looks unchanged";
  EXPECT_FALSE(b->pressedImage()->isVisible);
  w.run(300);
  EXPECT_EQ(p.at.size(), 1u);
  EXPECT_EQ(floor.touches, 0);

  b->SetEnabled(true);
  // The touch-down lands on the floor, so sliding onto the button and lifting there must not count
  // as a press.
  w.touch(TouchPhase::Began, 50, 50);  // begins on the floor, slides onto the button
  w.touch(TouchPhase::Moved, 480, 320);
  w.touch(TouchPhase::Ended, 480, 320);
  w.frames();
  w.run(300);
  EXPECT_EQ(p.at.size(), 1u) << "only a touch-down on the button presses it";
  EXPECT_FALSE(b->isBusy());
}

// clean() may stop only its own button's animation and timers. Both kinds are tried because one
// swaps pictures and the other scales the button.
TEST(FW_Button, CleaningOneButtonLeavesAnotherPressRunning) {
  for (bool withPressed : {true, false}) {
    SCOPED_TRACE(withPressed ? "pressed picture" : "pop");
    UiWorld w;
    Presses pa, pb;
    auto a = pictureButton(w, pa, withPressed);
    auto b = pictureButton(w, pb, withPressed);
    // Both buttons are created at the same spot, so this one is moved away to be tapped alone.
    b->y = 100;
    w.tap(480, 100);
    w.frames();
    ASSERT_TRUE(b->isBusy());
    a->clean();
    w.run(300);
    EXPECT_EQ(pb.at.size(), 1u);
    EXPECT_FALSE(b->isBusy());
    // clean() also takes the button off the stage; the object itself lives on through the test's
    // pointer.
    EXPECT_EQ(a->parent(), nullptr);
  }
}

TEST(FW_Button, LabelShadowTintAndMissingPicture) {
  UiWorld w;
  LogLines log;
  Presses p;
  auto b = pictureButton(w, p, true);
  ASSERT_TRUE(b->shadowText());
  EXPECT_EQ(b->shadowText()->fill, (d::Color{0, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(b->shadowText()->x, -2);
  EXPECT_DOUBLE_EQ(b->shadowText()->y, 2);
  // One call must change label and shadow together, or the old word would show behind the new one.
  b->SetLabel("AGAIN");
  EXPECT_EQ(b->labelText()->text(), "AGAIN");
  EXPECT_EQ(b->shadowText()->text(), "AGAIN");
  b->SetFillColor(1, 0, 0);
  EXPECT_EQ(b->normalImage()->fill, (d::Color{1, 0, 0, 1}));
  EXPECT_EQ(b->pressedImage()->fill, (d::Color{1, 0, 0, 1}));
  // Colouring the button leaves the touch area nearly invisible.
  EXPECT_DOUBLE_EQ(b->touchArea()->alpha, 0.01);

  FW_ButtonParams bare;
  bare.defaultFile = "Images/Menu/buttonClose.png";
  // Given as x, y, extra width and extra height. The 75 by 75 picture therefore gets a touch area
  // of 95 by 105, moved 10 to the right.
  bare.touchOffset = {10, -5, 20, 30};
  auto plain = FW_Button::create(w.ui, bare);
  ASSERT_TRUE(plain);
  plain->SetLabel("nothing");  // no label: no effect, no failure
  EXPECT_FALSE(plain->labelText());
  EXPECT_DOUBLE_EQ(plain->touchArea()->width(), 75 + 20);
  EXPECT_DOUBLE_EQ(plain->touchArea()->height(), 75 + 30);
  EXPECT_DOUBLE_EQ(plain->touchArea()->x, 10);

  // Sheet frames keep their own size, and the pressed frame its full scale.
  auto atlas = image_sheets::openAtlas(*w.ui.atlases, *w.ui.textures, "image_sheets.flex_button");
  ASSERT_TRUE(atlas);
  FW_ButtonParams sheet;
  sheet.sheet = atlas.sheet;
  sheet.defaultFrame = 1;
  sheet.overFrame = 2;
  // Deliberately different from the frame's own size: the width of 21 below shows that this is
  // ignored for sheets.
  sheet.width = sheet.height = 200;  // for file pictures only
  auto framed = FW_Button::create(w.ui, sheet);
  ASSERT_TRUE(framed);
  EXPECT_DOUBLE_EQ(framed->normalImage()->width(), 21);
  EXPECT_DOUBLE_EQ(framed->pressedImage()->xScale, 1);
  sheet.defaultFrame.reset();
  EXPECT_EQ(FW_Button::create(w.ui, sheet), nullptr) << "a sheet without a normal frame";

  // A failed create() returns a null pointer, not a button without a picture, so callers have to
  // check the result.
  for (const char* file : {"", "Images/Menu/no_such_picture.png"}) {
    FW_ButtonParams bad;
    bad.defaultFile = file;
    EXPECT_EQ(FW_Button::create(w.ui, bad), nullptr) << file;
  }
  EXPECT_TRUE(log.has("FW_Button: should pass a default image to FW_Button!"));
}

// The expected widths follow 39 + 18 per column, with a new column at each full 18 of label width.
// A label 100 wide needs 6 columns, giving 147, while 17.9 still fits in one and 18 takes two.
TEST(FW_FlexibleButton, FrameSizeFollowsTheLabel) {
  struct Case {
    double w;
    int columns;
    double width;
  } cases[] = {{0, 1, 57}, {17.9, 1, 57}, {18, 2, 75}, {100, 6, 147}};
  for (const auto& c : cases) {
    auto l = FW_FlexLayout::of(c.w, 20);
    EXPECT_EQ(l.columns, c.columns) << c.w;
    EXPECT_DOUBLE_EQ(l.width, c.width) << c.w;
    EXPECT_DOUBLE_EQ(l.height, 56) << c.w;
  }

  UiWorld w;
  auto frame = FW_FlexibleButton::buildFrame(w.ui, 100, 30);
  // Four corners, two sides, the middle group of 6 columns x 3 pieces.
  ASSERT_EQ(frame->numChildren(), 7u);
  EXPECT_EQ(std::static_pointer_cast<d::Group>(frame->child(6))->numChildren(), 18u);
  // The frame is centred on its origin: 147 wide gives 73.5 to each side. The height is the
  // label's 30 plus 36, so 33 up and down.
  auto b = frame->localBounds();
  EXPECT_NEAR(b.xMin, -73.5, 1e-9);
  EXPECT_NEAR(b.xMax, 73.5, 1e-9);
  EXPECT_NEAR(b.yMin, -33, 1e-9);
  EXPECT_NEAR(b.yMax, 33, 1e-9);
}

TEST(FW_FlexibleButton, PressSwapsThePressedSetAndSetLabelKeepsTheFrame) {
  UiWorld w;
  LogLines log;
  int presses = 0;
  FW_FlexibleButtonParams p;
  p.label = "PLAY";
  p.fontSize = 30;
  p.onPress = [&](const engine::input::TouchEvent&) { ++presses; };
  auto b = FW_FlexibleButton::create(w.ui, p);
  ASSERT_TRUE(b);
  b->x = 480;
  b->y = 320;
  w.rt->stage().root()->insert(b);
  EXPECT_EQ(b->labelText()->fill, (d::Color{1, 1, 1, 1}));
  // Kept to compare after SetLabel(), which changes the text but must not rebuild the frame around
  // it.
  const double width = b->normalFrame()->width();
  EXPECT_NEAR(width, b->layout().width, 1e-9);

  w.tap(480, 320);
  w.frames();
  EXPECT_TRUE(b->pressedFrame()->isVisible);
  EXPECT_FALSE(b->normalFrame()->isVisible);
  EXPECT_DOUBLE_EQ(b->pressedFrame()->xScale, 0.9);
  w.run(200);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(b->pressedFrame()->isVisible);
  EXPECT_TRUE(b->normalFrame()->isVisible);

  b->SetLabel("A MUCH LONGER LABEL");
  EXPECT_EQ(b->labelText()->text(), "A MUCH LONGER LABEL");
  EXPECT_NEAR(b->normalFrame()->width(), width, 1e-9);

  // Parameters without a label are refused with a null pointer and a log line.
  EXPECT_EQ(FW_FlexibleButton::create(w.ui, {}), nullptr);
  EXPECT_TRUE(log.has("FW_FlexibleButton: should pass a TEXT LABEL to FW_Button!"));
}

// The pressed set is drawn at 0.9 scale but must keep the same offsets as the normal set, or the
// text would jump when pressed.
TEST(FW_FlexibleButton, PressedSetStandsWhereTheNormalSetStands) {
  struct Case {
    const char* what;
    FW_ShadowPosition shadow;
    double labelX, labelY;
    double shadowX, shadowY;
  } cases[] = {
      {"default shadow", {}, 0, 0, -2, 2},
      {"given shadow, offset label", {4, -3}, 6, 5, 4, -3},
      {"shadow y left out takes the label's", {4, std::nullopt}, 6, 5, 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    FW_FlexibleButtonParams p;
    p.label = "PLAY";
    p.labelXOffset = c.labelX;
    p.labelYOffset = c.labelY;
    p.shadowPosition = c.shadow;
    auto b = FW_FlexibleButton::create(w.ui, p);
    ASSERT_TRUE(b);
    for (const auto& t : {b->shadowText(), b->pressedShadowText()}) {
      EXPECT_DOUBLE_EQ(t->x, c.shadowX);
      EXPECT_DOUBLE_EQ(t->y, c.shadowY);
    }
    for (const auto& t : {b->labelText(), b->pressedLabelText()}) {
      EXPECT_DOUBLE_EQ(t->x, c.labelX);
      EXPECT_DOUBLE_EQ(t->y, c.labelY);
    }
    EXPECT_DOUBLE_EQ(b->pressedShadowText()->xScale, 0.9);
    EXPECT_DOUBLE_EQ(b->pressedLabelText()->yScale, 0.9);
  }
}

TEST(FW_Label, SetTextAndDefaults) {
  UiWorld w;
  FW_LabelParams p;
  p.text = "first";
  auto l = FW_Label::create(w.ui, p);
  const auto c = FW_Constants::TEXT_CLR;
  EXPECT_EQ(l->text()->fill, (d::Color{c.r, c.g, c.b, c.a}));
  EXPECT_DOUBLE_EQ(l->text()->options().fontSize, 20);
  l->setText("second");
  EXPECT_EQ(l->text()->text(), "second");
  // Changes the text object behind the label's back. The label keeps its own copy of the last text
  // it was given, so the next call brings back "second".
  l->text()->setText("scribbled");
  l->setText();
  EXPECT_EQ(l->text()->text(), "second") << "no argument shows the last text again";
  l->setText("");
  EXPECT_EQ(l->text()->text(), "");
  // This plain label was given no callBack, and it has no underline.
  EXPECT_FALSE(l->underline());
}

// The touch-down decides which link a touch belongs to. Lifting the finger elsewhere still calls
// back, but a cancelled touch or one that began off the label does not.
TEST(FW_Label, LinkCallsOncePerCompletedTap) {
  struct Case {
    const char* what;
    std::vector<std::tuple<TouchPhase, float, float>> touches;
    int calls;
  } cases[] = {
      {"tap on it", {{TouchPhase::Began, 480, 320}, {TouchPhase::Ended, 480, 320}}, 1},
      {"lifted away", {{TouchPhase::Began, 480, 320}, {TouchPhase::Moved, 50, 50}, {TouchPhase::Ended, 50, 50}}, 1},
      {"cancelled", {{TouchPhase::Began, 480, 320}, {TouchPhase::Cancelled, 480, 320}}, 0},
      {"began elsewhere", {{TouchPhase::Began, 50, 50}, {TouchPhase::Ended, 480, 320}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    int calls = 0;
    FW_LabelParams p;
    p.text = "privacy policy";
    p.fontSize = 30;
    p.color = d::Color{0, 0, 1, 1};
    p.callBack = [&] { ++calls; };
    auto l = FW_Label::create(w.ui, p);
    l->x = 480;
    l->y = 320;
    w.rt->stage().root()->insert(l);
    ASSERT_TRUE(l->underline());
    // The line starts at the text's left edge, so the 4 extra points all stick out on the right.
    EXPECT_NEAR(l->underline()->width(), l->text()->width() + 4, 1e-9);
    {
      // From the text's left edge, its middle 2 points below the text.
      const auto text = l->text()->contentBounds(), line = l->underline()->contentBounds();
      EXPECT_NEAR(line.xMin, text.xMin, 1e-6);
      EXPECT_NEAR(line.xMax, text.xMax + 4, 1e-6);
      EXPECT_NEAR((line.yMin + line.yMax) / 2, text.yMax + 2, 1e-6);
    }
    // The first touch is sent alone, so the highlight can be checked before the rest of the row
    // ends it.
    auto [phase0, x0, y0] = c.touches[0];
    w.touch(phase0, x0, y0);
    w.frames();
    const auto h = FW_Constants::HIGHLIGHTED_CLR;
    // True for the rows whose first touch lands on the label; the row that begins elsewhere skips
    // the highlight check.
    if (x0 == 480) {
      EXPECT_EQ(l->text()->fill, (d::Color{h.r, h.g, h.b, h.a}));
      EXPECT_EQ(l->underline()->fill, (d::Color{h.r, h.g, h.b, h.a}));
    }
    for (size_t i = 1; i < c.touches.size(); ++i) {
      auto [ph, x, y] = c.touches[i];
      w.touch(ph, x, y);
    }
    w.frames();
    EXPECT_EQ(calls, c.calls);
    // The colour given at creation must be back in every row, after a cancelled touch too.
    EXPECT_EQ(l->text()->fill, (d::Color{0, 0, 1, 1}));
  }
}

// Draws one column of buttons with different label lengths for a person to look at. The test
// checks that the picture could be written, not what it shows.
TEST(FW_FlexibleButton, Screenshot) {
  UiWorld w;
  auto bg = d::Rect::create(960, 640);
  bg->anchorX = bg->anchorY = 0;
  bg->setFillColor(0.15, 0.25, 0.5);
  w.rt->stage().root()->insert(bg);
  double y = 120;
  for (const char* label : {"", "GO", "PLAY NOW", "A LONGER LABEL THAN MOST"}) {
    FW_FlexibleButtonParams p;
    p.label = label;
    p.fontSize = 30;
    auto b = FW_FlexibleButton::create(w.ui, p);
    b->x = 480;
    b->y = y;
    y += 120;
    w.rt->stage().root()->insert(b);
  }
  const auto dir = testsupport::pictureDir();
  // Creates the output folder if needed; an existing one is no error.
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(w.rt->screenshot((dir / "flexible_buttons.png").string()));
}
