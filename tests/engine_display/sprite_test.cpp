// Sprites: named sequences over sheets, timing, loop counts and their events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/sprite.h"
#include "engine/display/stage.h"
#include "support/test_support.h"

using namespace engine::display;

namespace {

struct SpriteFixture : ::testing::Test {
  std::filesystem::path dir = testsupport::freshDir();
  Stage stage{createNullRenderer(960, 640), testsupport::resources()};
  std::shared_ptr<ImageSheet> sheet, bigSheet;
  std::vector<std::string> events;

  void SetUp() override {
    PixelBuffer px;
    px.width = 64;
    px.height = 16;
    px.argb.assign(64 * 16, 0xffffffff);
    ASSERT_TRUE(savePixels(px, dir / "strip.png"));
    std::vector<SheetFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({i * 16, 0, 16, 16, 0, 0, 0, 0, "f" + std::to_string(i)});
    sheet = ImageSheet::load(stage.textures(), dir / "strip.png", frames);
    bigSheet = ImageSheet::load(stage.textures(), dir / "strip.png", {{0, 0, 32, 16, 0, 0, 0, 0, "wide"}});
  }
  std::shared_ptr<Sprite> make(std::vector<SequenceDef> seqs) {
    auto s = Sprite::create(sheet, std::move(seqs));
    s->onSequence = [this](const SpriteEvent& e) {
      events.push_back(e.phase + ":" + e.sequence + ":" + std::to_string(e.frame));
    };
    stage.root()->insert(s);
    return s;
  }
};

}  // namespace

TEST_F(SpriteFixture, ExplicitFramesTimeLoopCountAndEvents) {
  SequenceDef hit;
  hit.name = "hit";
  hit.frames = {3, 0, 2, 1};
  hit.time = 400;
  hit.loopCount = 2;
  auto s = make({hit});
  EXPECT_FALSE(s->isPlaying());
  s->play();
  stage.update(1000);  // the first update starts the clock
  EXPECT_EQ(s->sheetFrameIndex(), 3);
  stage.update(1099);
  EXPECT_EQ(s->frame(), 0);
  stage.update(1100);
  EXPECT_EQ(s->frame(), 1);
  EXPECT_EQ(s->sheetFrameIndex(), 0);
  stage.update(1350);
  stage.update(1400);
  stage.update(1500);
  stage.update(1850);  // past both passes
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->frame(), 3);
  EXPECT_EQ(s->sheetFrameIndex(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"began:hit:0", "next:hit:1", "next:hit:3", "loop:hit:0", "next:hit:1",
                                              "ended:hit:3"}));
  stage.update(3000);
  EXPECT_EQ(events.size(), 6u);  // nothing after the end
  s->play();                     // plays again from the start
  stage.update(3000);
  EXPECT_EQ(s->frame(), 0);
  EXPECT_EQ(events.back(), "began:hit:0");
}

TEST_F(SpriteFixture, SequencesOnTheirOwnSheetsNamesAndDefaults) {
  SequenceDef idle;
  idle.name = "idle";
  idle.start = 1;
  idle.count = 3;  // frames 1, 2, 3; no time: one frame per display frame
  SequenceDef wide;
  wide.name = "wide";
  wide.sheet = bigSheet;
  wide.frameNames = {"wide"};
  auto s = make({idle, wide});
  EXPECT_EQ(s->sequence(), "idle");
  EXPECT_EQ(s->numFrames(), 3);
  EXPECT_EQ(s->width(), 16);
  s->play();
  stage.update(0);
  stage.update(34);  // one display frame at 30 per second
  EXPECT_EQ(s->sheetFrameIndex(), 2);
  stage.update(100);  // three frames: the loop wraps (forever by default)
  EXPECT_EQ(s->sheetFrameIndex(), 1);
  EXPECT_TRUE(s->isPlaying());

  s->setSequence("wide");
  EXPECT_EQ(s->sequence(), "wide");
  EXPECT_EQ(s->width(), 32);  // the frame of the other sheet
  EXPECT_FALSE(s->isPlaying());
  s->setSequence("no such");
  EXPECT_EQ(s->sequence(), "wide");
}

TEST_F(SpriteFixture, PauseTimeScaleSetFrameAndBounce) {
  SequenceDef walk;
  walk.name = "walk";
  walk.start = 0;
  walk.count = 3;
  walk.time = 300;
  walk.bounce = true;
  auto s = make({walk});
  s->play();
  stage.update(0);
  stage.update(100);
  EXPECT_EQ(s->frame(), 1);
  s->pause();
  stage.update(900);
  EXPECT_EQ(s->frame(), 1);  // held while paused
  s->play();
  stage.update(1000);  // resynchronises: pause time does not count
  EXPECT_EQ(s->frame(), 1);
  stage.update(1100);
  EXPECT_EQ(s->frame(), 2);
  stage.update(1200);
  EXPECT_EQ(s->frame(), 1);  // on the way back
  s->timeScale = 0.5;
  stage.update(1400);
  EXPECT_EQ(s->frame(), 0);
  s->setFrame(2);
  EXPECT_EQ(s->frame(), 2);
  s->setFrame(99);
  EXPECT_EQ(s->frame(), 2);  // clamped
}

TEST_F(SpriteFixture, EndCallbackMayRemoveOrRestartSprites) {
  SequenceDef once;
  once.name = "once";
  once.count = 2;
  once.time = 100;
  once.loopCount = 1;
  SequenceDef again = once;
  again.name = "again";
  auto a = make({once});
  auto b = make({once, again});
  NodeHandle ha = a;
  a->onSequence = [&](const SpriteEvent& e) {
    if (e.phase == "ended") a->removeSelf();
  };
  b->onSequence = [&](const SpriteEvent& e) {
    events.push_back(e.phase + ":" + e.sequence);
    if (e.phase == "ended" && e.sequence == "once") {
      b->setSequence("again");
      b->play();
    }
  };
  a->play();
  b->play();
  stage.update(0);
  stage.update(200);
  EXPECT_EQ(a->parent(), nullptr);
  a.reset();
  EXPECT_TRUE(ha.expired());
  stage.update(200);
  stage.update(400);
  EXPECT_EQ(events, (std::vector<std::string>{"began:once", "ended:once", "began:again", "ended:again"}));
}

// The frame walk enters only groups holding a playing sprite; what it reaches, and in what
// order, is what a walk of every object reached: hidden screens' sprites play on, sprites
// moved between groups, removed with their group or paused are counted as they go.
TEST_F(SpriteFixture, FrameUpdatesReachPlayingSpritesWhereverTheyHangInTreeOrder) {
  SequenceDef loop;
  loop.name = "loop";
  loop.count = 4;
  loop.time = 400;
  std::vector<std::string> order;
  auto sprite = [&](const std::string& name) {
    auto s = Sprite::create(sheet, {loop});
    s->onSequence = [&order, name](const SpriteEvent& e) {
      if (e.phase == "began") order.push_back(name);
    };
    return s;
  };
  auto hidden = Group::create(), shown = Group::create(), inner = Group::create();
  hidden->isVisible = false;
  auto a = sprite("a"), b = sprite("b"), c = sprite("c"), still = sprite("still");
  hidden->insert(a);
  inner->insert(b);
  shown->insert(inner);
  shown->insert(still);
  stage.root()->insert(hidden);
  stage.root()->insert(shown);
  stage.root()->insert(c);
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 0) << "nothing plays yet";
  for (auto& s : {c, b, a}) s->play();
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 3);
  EXPECT_EQ(shown->frameUpdatersBelow(), 1);
  stage.update(0);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"})) << "tree order, the hidden screen's sprite too";

  // Moved into another group, then out with its group: the counts follow.
  hidden->insert(c);
  EXPECT_EQ(hidden->frameUpdatersBelow(), 2);
  inner->removeSelf();
  EXPECT_EQ(shown->frameUpdatersBelow(), 0);
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 2);
  stage.update(100);
  EXPECT_EQ(b->frame(), 0) << "no longer on the stage: not advanced";
  EXPECT_EQ(a->frame(), 1);
  shown->insert(inner);
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 3);

  // A sprite that stops (paused, or a play-once sequence at its end) leaves the walk.
  a->pause();
  EXPECT_EQ(hidden->frameUpdatersBelow(), 1);
  SequenceDef once;
  once.name = "once";
  once.count = 2;
  once.time = 100;
  once.loopCount = 1;
  auto d = Sprite::create(sheet, {once});
  stage.root()->insert(d);
  d->play();
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 3);
  stage.update(200);
  stage.update(400);
  EXPECT_FALSE(d->isPlaying());
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 2);
  stage.root()->removeAll();
  EXPECT_EQ(stage.root()->frameUpdatersBelow(), 0);
}
