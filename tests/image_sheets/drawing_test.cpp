// Atlas frames on screen: drawn sizes and offsets of trimmed frames, the "@2x" image at scale 2
// with the single-resolution table mapped onto it, a frame that is not there, sequences playing
// by position, and headless screenshots of every atlas and of the sled and a kid running.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sheet_drawing.h"
#include "support/log_capture.h"
#include "support/test_support.h"

using namespace image_sheets;
namespace display = engine::display;

namespace {

using testsupport::LogCapture;

struct Screen {
  display::Stage stage;
  AtlasModules modules{testsupport::resources()};
  Screen(int w, int h) : stage(display::createSurfaceRenderer(w, h), testsupport::resources()) {}

  std::shared_ptr<display::ImageSheet> sheetOf(const std::string& module) {
    auto m = modules.require(module);
    EXPECT_TRUE(m) << module;
    return openSheet(stage.textures(), findAtlas(module)->image, m->getSheet());
  }
  // A picture of a named frame with its top left corner at (x, y).
  std::shared_ptr<display::Image> place(const std::string& module, const std::string& name, double x, double y) {
    auto img = newFrameImage(sheetOf(module), modules.require(module)->getFrameIndex(name));
    img->anchorX = img->anchorY = 0;
    img->x = x, img->y = y;
    stage.root()->insert(img);
    return img;
  }
  display::PixelBuffer shot() {
    stage.render();
    return stage.readScreen().value_or(display::PixelBuffer{});
  }
};

int alphaAt(const display::PixelBuffer& px, int x, int y) {
  // The screen is cleared to black; a drawn picture shows colour there.
  uint32_t p = px.at(x, y);
  return display::PixelBuffer::redOf(p) + display::PixelBuffer::greenOf(p) + display::PixelBuffer::blueOf(p);
}

struct Brightest {
  int x = 0, y = 0, value = 0;
};
// The brightest pixel of a rectangle of the screen.
Brightest brightestIn(const display::PixelBuffer& px, int x0, int y0, int w, int h) {
  Brightest b;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (int v = alphaAt(px, x, y); v > b.value) b = {x, y, v};
  return b;
}

std::filesystem::path screenshotDir() {
  static const auto dir = testsupport::freshDir("atlas_screens");
  return dir;
}

void save(display::Stage& stage, const std::string& name) {
  auto file = screenshotDir() / name;
  ASSERT_TRUE(stage.captureScreen(file));
  std::cout << "screenshot: " << file.string() << "\n";
}

}  // namespace

TEST(SheetDrawing, FramesDrawAtTheirUntrimmedSize) {
  Screen s(960, 640);
  struct Case { std::string module, name; int w, h; };
  const Case cases[] = {
      {"image_sheets.effect_EarthExplosion", "Fx_EarthExplosion1", 443, 419},  // trimmed to 35 x 24
      {"image_sheets.flex_button", "flex_button5", 21, 21},                    // trim that cuts nothing
      {"image_sheets.effect_data", "Fx_DamageLight1", 89, 79},                 // no trim fields
      {"image_sheets.effect_aura_front", "aura_front_11", 317, 424},
      {"image_sheets.gameplay_data2", "joystick_baseOn", 221, 220},
      {sledModule(), "SANTA-Variation-Santa_7", 199, 108},
      {crewlineLandModule("drovik"), "CREWLINEMINI-Drovik-Land_9", 126, 341},  // kept part reaches 2 px below
  };
  for (const Case& c : cases) {
    auto img = s.place(c.module, c.name, 0, 0);
    EXPECT_FALSE(img->missing()) << c.name;
    EXPECT_EQ(img->width(), c.w) << c.name;
    EXPECT_EQ(img->height(), c.h) << c.name;
    img->removeSelf();
  }
}

TEST(SheetDrawing, TrimmedFrameShowsItsKeptPartAtItsOffset) {
  Screen s(960, 640);
  // Kept 35 x 24 at (283, 292) inside 443 x 419: only that small part is painted.
  s.place("image_sheets.effect_EarthExplosion", "Fx_EarthExplosion1", 100, 100);
  auto px = s.shot();
  EXPECT_GT(brightestIn(px, 100 + 283, 100 + 292, 35, 24).value, 100);
  for (auto [x, y] : {std::pair{100 + 283 - 3, 100 + 292 + 12}, {100 + 283 + 38, 100 + 300}, {100 + 300, 100 + 292 - 3},
                      {100 + 300, 100 + 292 + 27}, {110, 110}, {100 + 440, 100 + 415}})
    EXPECT_EQ(alphaAt(px, x, y), 0) << x << "," << y;
}

TEST(SheetDrawing, AFrameThatIsNotThereLogsOnceAndDrawsNothing) {
  Screen s(960, 640);
  auto sheet = s.sheetOf("image_sheets.gameplay_data");
  auto position = s.modules.require("image_sheets.gameplay_data")->getFrameIndex("UI_AvatarChara24");
  EXPECT_FALSE(position);
  std::shared_ptr<display::Image> img;
  {
    LogCapture cap;
    img = newFrameImage(sheet, position);
    EXPECT_EQ(cap.lines.size(), 1u);
  }
  EXPECT_TRUE(img->missing());
  img->anchorX = img->anchorY = 0;
  s.stage.root()->insert(img);
  auto px = s.shot();
  long lit = 0;
  for (int y = 0; y < px.height; y += 4)
    for (int x = 0; x < px.width; x += 4) lit += alphaAt(px, x, y);
  EXPECT_EQ(lit, 0);
}

TEST(SheetDrawing, OpenAtlasByModuleName) {
  Screen s(960, 640);
  auto kid = openAtlas(s.modules, s.stage.textures(), crewlineRunModule("pellmond456"));
  ASSERT_TRUE(kid);
  EXPECT_EQ(kid.sheet->frameCount(), 17u);
  EXPECT_EQ(kid.image("CREWLINEMINI-Pellmond456-Run_3")->width(), 124);
  LogCapture cap;
  EXPECT_FALSE(openAtlas(s.modules, s.stage.textures(), "image_sheets.no_such_atlas"));
  auto none = OpenedAtlas{}.image("UI_ButtonPause");
  EXPECT_TRUE(none->missing());
  EXPECT_EQ(cap.lines.size(), 2u);  // the refused module, the missing frame
}

TEST(SheetDrawing, ScaleTwoOpensTheTwinAndMapsTheSingleTableOntoIt) {
  struct Case { std::string module, name; double ratio; };
  const Case cases[] = {
      {crewlineLandModule("drovik"), "CREWLINEMINI-Drovik-Land_9", 20.0 / 7},
      {"image_sheets.flex_button", "flex_button1", 2},
      {"image_sheets.effect_data", "dust_3", 2},
  };
  for (const Case& c : cases) {
    Screen big(1920, 1280);
    ASSERT_TRUE(big.stage.metrics().useImageSuffix);
    const std::string image = findAtlas(c.module)->image;
    EXPECT_EQ(big.stage.textures().chosenFile(image).filename().string(),
              std::filesystem::path(twinImage(image)).filename().string());
    auto img = big.place(c.module, c.name, 20, 20);
    auto sheet = big.sheetOf(c.module);
    EXPECT_NEAR(sheet->picture().pixelRatio, c.ratio, 1e-9) << c.module;

    // Same content size and place as at single resolution; the pixels are the twin's.
    Screen small(960, 640);
    auto one = small.place(c.module, c.name, 20, 20);
    EXPECT_EQ(img->width(), one->width());
    EXPECT_EQ(img->height(), one->height());
    auto hi = big.shot(), lo = small.shot();
    const SheetFrame& f = *big.modules.require(c.module)->frameAt(*big.modules.require(c.module)->getFrameIndex(c.name));
    const int ox = 20 + (f.trim ? f.trim->sourceX : 0), oy = 20 + (f.trim ? f.trim->sourceY : 0);
    // The brightest point of the picture at single resolution: inside its drawing.
    const Brightest b = brightestIn(lo, ox, oy, f.width, f.height);
    const double px = b.x + 0.5, py = b.y + 0.5;
    EXPECT_GT(alphaAt(hi, int(px * 2), int(py * 2)), 100) << c.module;
    if (f.width < 60) continue;  // too small for a patch of even colour
    EXPECT_NEAR(alphaAt(hi, int(px * 2), int(py * 2)), alphaAt(lo, int(px), int(py)), 40) << c.module;
    // Outside the kept part both are empty.
    EXPECT_EQ(alphaAt(hi, int((ox - 2) * 2), int(py * 2)), 0);
  }
  // An atlas without a twin keeps its single image at scale 2.
  Screen big(1920, 1280);
  EXPECT_EQ(big.stage.textures().chosenFile("Images/Effect/effect_data3.png").filename(), "effect_data3.png");
}

TEST(SheetDrawing, SequencesPlayByPositionAndTheKidSwitchesToItsRun) {
  Screen s(960, 640);
  const std::string landM = crewlineLandModule("brannagh"), runM = crewlineRunModule("brannagh");
  auto landSheet = s.sheetOf(landM), runSheet = s.sheetOf(runM);
  auto kid = display::Sprite::create(landSheet, {toSequenceDef(*findSequence(crewlineLandModule("drovik"), "kidsJump")),
                                                 toSequenceDef(*findSequence(crewlineRunModule("drovik"), "kidsRun"), runSheet)});
  auto sled = display::Sprite::create(s.sheetOf(sledModule()), {toSequenceDef(*findSequence(sledModule(), "santa"))});
  s.stage.root()->insert(kid);
  s.stage.root()->insert(sled);
  std::vector<std::string> phases;
  kid->onSequence = [&](const display::SpriteEvent& e) {
    phases.push_back(e.sequence + ":" + e.phase);
    if (e.sequence == "kidsJump" && e.phase == "ended") {
      kid->setSequence("kidsRun");
      kid->y += 100;
      kid->play();
    }
  };
  EXPECT_EQ(sled->width(), 199);
  EXPECT_EQ(sled->height(), 108);
  kid->play();
  sled->play();
  const std::vector<int> jump = {1, 6, 10, 11, 12, 13, 2, 3, 4, 5};
  s.stage.update(0);
  for (int i = 0; i < 10; ++i) {
    s.stage.update(i * 40 + 20);
    EXPECT_EQ(kid->sequence(), "kidsJump");
    EXPECT_EQ(kid->sheetFrameIndex() + 1, jump[i]) << "jump step " << i;
  }
  // Frame 16 of the sled is its 16th position; at 1000 ms a pass, 62.5 ms each.
  s.stage.update(1000 + 9 * 62.5 + 30);
  EXPECT_EQ(sled->sheetFrameIndex() + 1, 10);
  s.stage.update(450);
  s.stage.update(520);
  EXPECT_EQ(kid->sequence(), "kidsRun");
  EXPECT_TRUE(kid->isPlaying());
  EXPECT_NE(std::find(phases.begin(), phases.end(), "kidsJump:ended"), phases.end());
  // The run loops on its own sheet.
  for (int t = 600; t < 2000; t += 97) s.stage.update(t);
  EXPECT_TRUE(kid->isPlaying());
  EXPECT_EQ(kid->width(), 127);
  EXPECT_EQ(kid->height(), 176);
}

// Headless screenshots, looked at by a person: sample frames of every atlas, single and twin
// resolution, and the sled's and one kid's sequences frame by frame.
TEST(SheetDrawing, Screenshots) {
  for (auto [w, h, file] : {std::tuple{960, 640, "atlas_samples.png"}, {1920, 1280, "atlas_samples@2x.png"}}) {
    Screen s(w, h);
    const auto& all = atlasCatalogue();
    const int cols = 7;
    const double cw = 960.0 / cols, ch = 640.0 / 5;
    for (size_t i = 0; i < all.size(); ++i) {
      const AtlasInfo& a = all[i];
      const double cx = (i % cols) * cw, cy = (i / cols) * ch;
      auto m = s.modules.require(a.module);
      ASSERT_TRUE(m);
      auto sheet = openSheet(s.stage.textures(), a.image, m->getSheet());
      const int n = m->frameCount();
      const int picks[] = {1, (n + 1) / 2, n};
      for (int k = 0; k < 3; ++k) {
        auto img = newFrameImage(sheet, picks[k]);
        double fit = std::min((cw / 3 - 4) / img->width(), (ch - 26) / img->height());
        img->anchorX = 0.5, img->anchorY = 1;
        img->xScale = img->yScale = fit;
        img->x = cx + cw / 6 + k * cw / 3;
        img->y = cy + ch - 4;
        s.stage.root()->insert(img);
      }
      auto label = display::Text::create(s.stage.fonts(), {a.atlas, "native.systemFont", 10, cw - 4});
      label->anchorX = label->anchorY = 0;
      label->x = cx + 2, label->y = cy + 2;
      s.stage.root()->insert(label);
    }
    save(s.stage, file);
  }
  {
    // Each sequence laid out step by step: sled (16 steps), a kid's jump (10) and run (17).
    Screen s(960, 640);
    auto strip = [&](const std::string& module, const std::string& seq, const std::string& sheetModule, double y,
                     double scale) {
      auto sheet = s.sheetOf(sheetModule);
      auto def = toSequenceDef(*findSequence(module, seq));
      const int steps = int(findSequence(module, seq)->positions.size());
      for (int i = 0; i < steps; ++i) {
        auto sp = display::Sprite::create(sheet, {def});
        sp->setFrame(i);
        sp->anchorX = 0, sp->anchorY = 0;
        sp->xScale = sp->yScale = scale;
        sp->x = 4 + (i % 9) * 106, sp->y = y + (i / 9) * (sp->height() * scale + 4);
        s.stage.root()->insert(sp);
      }
    };
    strip(sledModule(), "santa", sledModule(), 4, 0.5);
    strip(crewlineLandModule("drovik"), "kidsJump", crewlineLandModule("zorbo"), 120, 0.3);
    strip(crewlineRunModule("drovik"), "kidsRun", crewlineRunModule("zorbo"), 360, 0.6);
    save(s.stage, "sequences.png");
  }
}
