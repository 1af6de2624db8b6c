// The contrast measure screen tests use for words on coloured faces: light grey on purple
// reads poorly, white on purple and dark on cream read, and a word that draws nothing has no
// contrast at all (never a pass by default).
#include "support/ink_contrast.h"

#include <gtest/gtest.h>

#include "FW_Button.h"
#include "engine/display/shapes.h"
#include "ui_fixture.h"

namespace d = engine::display;

TEST(InkContrast, TellsWordsThatReadFromWordsThatDoNot) {
  struct Case {
    const char* name;
    d::Color face, ink;
    bool reads;
  } cases[] = {
      {"grey on purple", {0.45, 0.25, 0.75, 1}, {0.671, 0.671, 0.671, 1}, false},
      {"white on purple", {0.45, 0.25, 0.75, 1}, {1, 1, 1, 1}, true},
      {"light green on cream", {0.95, 0.92, 0.82, 1}, {0.45, 0.85, 0.35, 1}, false},
      {"dark green on cream", {0.95, 0.92, 0.82, 1}, {0.15, 0.35, 0.1, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld w;
    auto face = d::Rect::create(600, 200);
    face->x = 480;
    face->y = 320;
    face->fill = c.face;
    w.rt->stage().root()->insert(face);
    auto word = FW_makeText(w.ui, "+200,000", "", 80);
    word->x = 480;
    word->y = 320;
    word->fill = c.ink;
    w.rt->stage().root()->insert(word);
    const auto got = testsupport::inkContrast(w.rt->stage(), *word);
    EXPECT_GT(got.pixels, 100);
    EXPECT_EQ(got.median >= testsupport::kReadableContrast, c.reads) << got.median;
    EXPECT_TRUE(word->isVisible) << "left as it was";
  }
}

TEST(InkContrast, AWordThatDrawsNothingHasNone) {
  UiWorld w;
  auto word = FW_makeText(w.ui, "LOADING", "", 60);
  word->x = 480;
  word->y = 320;
  word->alpha = 0;
  w.rt->stage().root()->insert(word);
  const auto got = testsupport::inkContrast(w.rt->stage(), *word);
  EXPECT_EQ(got.pixels, 0);
  EXPECT_LT(got.median, testsupport::kReadableContrast);
}
