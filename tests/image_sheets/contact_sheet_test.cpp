// Contact sheets, for a person to look at: every frame of every atlas at single resolution on
// a grey ground, inside a light box of its untrimmed size, with its name under the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sheet_drawing.h"
#include "support/test_support.h"

using namespace image_sheets;
namespace display = engine::display;

namespace {

constexpr double kGap = 10, kLabel = 16, kSheetWidth = 1800;

struct Cell {
  std::string name;
  int index = 0;
  double w = 0, h = 0, x = 0, y = 0;  // the untrimmed box and where it goes
};

// Shelves left to right, a new shelf when the row is full.
double layOut(std::vector<Cell>& cells) {
  double x = kGap, y = kGap, shelf = 0;
  for (Cell& c : cells) {
    const double cw = std::max(c.w, 7.0 * double(c.name.size()));
    if (x + cw + kGap > kSheetWidth && x > kGap) x = kGap, y += shelf + kLabel + kGap, shelf = 0;
    c.x = x, c.y = y;
    x += cw + kGap;
    shelf = std::max(shelf, c.h);
  }
  return y + shelf + kLabel + kGap;
}

}  // namespace

TEST(AtlasContactSheets, EveryFrameOfEveryAtlasWithItsName) {
  AtlasModules modules{testsupport::resources()};
  for (const AtlasInfo& a : atlasCatalogue()) {
    auto m = modules.require(a.module);
    ASSERT_TRUE(m) << a.module;
    std::vector<Cell> cells;
    for (const std::string& name : a.names) {
      auto index = m->getFrameIndex(name);
      ASSERT_TRUE(index) << a.module << " / " << name;
      const SheetFrame& f = *m->frameAt(*index);
      cells.push_back({name, *index, double(f.trim ? f.trim->sourceWidth : f.width),
                       double(f.trim ? f.trim->sourceHeight : f.height)});
    }
    const double height = layOut(cells);
    // Content points the size of the screen: drawn at single resolution.
    display::StageConfig config;
    config.contentWidth = kSheetWidth, config.contentHeight = std::ceil(height);
    config.clearColor = {0.42, 0.42, 0.46, 1};
    display::Stage stage(display::createSurfaceRenderer(int(kSheetWidth), int(config.contentHeight)),
                         testsupport::resources(), config);
    ASSERT_EQ(stage.metrics().scale, 1);
    auto sheet = openSheet(stage.textures(), a.image, m->getSheet());
    for (const Cell& c : cells) {
      auto box = display::Rect::create(c.w, c.h);
      box->anchorX = box->anchorY = 0;
      box->x = c.x, box->y = c.y;
      box->setFillColor(0.5, 0.5, 0.55);
      box->setStrokeColor(0.75, 0.75, 0.8);
      box->strokeWidth = 1;
      stage.root()->insert(box);
      auto img = newFrameImage(sheet, c.index);
      ASSERT_FALSE(img->missing()) << a.module << " / " << c.name;
      EXPECT_EQ(img->width(), c.w) << c.name;
      img->anchorX = img->anchorY = 0;
      img->x = c.x, img->y = c.y;
      stage.root()->insert(img);
      auto label = display::Text::create(stage.fonts(), {c.name, "native.systemFont", 11, 0});
      label->anchorX = label->anchorY = 0;
      label->setFillColor(1, 1, 1);
      label->x = c.x, label->y = c.y + c.h + 2;
      stage.root()->insert(label);
    }
    std::string file = a.atlas + ".png";
    std::replace(file.begin(), file.end(), ' ', '_');
    const auto path = testsupport::pictureDir() / file;
    ASSERT_TRUE(stage.captureScreen(path)) << path;
    std::cout << "contact sheet: " << path.string() << "\n";
  }
}
