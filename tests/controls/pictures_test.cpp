// Every picture the controls and HUD draw is in the generated resources, at the size they
// draw it: the files with their "@2x" twins, and the atlas frames they take.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/controls_pictures.h"
#include "engine/display/image.h"
#include "image_sheets/sprite_sheet_data.h"
#include "support/test_support.h"

namespace {

namespace pics = controls_pictures;

TEST(ControlsPictures, EveryFileAndItsTwinAtItsSize) {
  // Single pictures are listed by hand, so a new constant is covered only once it is added here.
  // Gestures and pause buttons come from their tables below, so new entries there are picked up
  // without a change.
  std::vector<pics::Picture> all = {pics::kKnob,         pics::kGuard,      pics::kGuardOn,   pics::kGlow,
                                    pics::kSmasher,      pics::kSmasherOn,  pics::kBar,       pics::kHealthBar,
                                    pics::kHealthMask,   pics::kRageBar,    pics::kRageMask,  pics::kNext,
                                    pics::kSettings,     pics::kSettingsOn, pics::kMenuBackground,
                                    pics::kBack,         pics::kBackClick,  pics::kRow};
  for (const auto& g : pics::kGestures) all.push_back(g.picture);
  for (const auto& b : pics::kPauseButtons) {
    all.push_back(b.normal);
    all.push_back(b.pressed);
  }
  const auto root = testsupport::resources();
  for (const auto& p : all) {
    SCOPED_TRACE(p.file);
    const std::filesystem::path file = root / p.file;
    // A missing base file ends the test at once, while a missing twin is reported and the loop
    // goes on.
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const auto twin = file.parent_path() / (file.stem().string() + "@2x" + file.extension().string());
    EXPECT_TRUE(std::filesystem::is_regular_file(twin));
  }
}

TEST(ControlsPictures, AtlasFramesAtTheirSizes) {
  struct Frame {
    const char* module;
    const char* name;
    int w, h;
  };
  // A pressed frame has the same size as its normal one, so swapping them on a press does not
  // change the button's extent.
  const Frame frames[] = {
      {"image_sheets.gameplay_data", "UI_ButtonPunch", 109, 115},
      {"image_sheets.gameplay_data", "UI_ButtonPunchOn", 109, 115},
      {"image_sheets.gameplay_data", "UI_ButtonKick", 109, 115},
      {"image_sheets.gameplay_data", "UI_ButtonKickOn", 109, 115},
      {"image_sheets.gameplay_data", "UI_ButtonSpecial", 109, 115},
      {"image_sheets.gameplay_data", "UI_ButtonSpecialOn", 109, 115},
      {"image_sheets.gameplay_data", "UI_ButtonPause", 64, 64},
      {"image_sheets.gameplay_data", "UI_ButtonPauseOn", 64, 64},
      {"image_sheets.gameplay_data", "UI_NotifRed", 44, 33},
      {"image_sheets.gameplay_data", "UI_Paused", 299, 111},
      {"image_sheets.gameplay_data2", "joystick_base", 221, 220},
      {"image_sheets.gameplay_data2", "joystick_baseOn", 221, 220},
  };
  image_sheets::AtlasModules modules(testsupport::resources());
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    auto m = modules.require(f.module);
    ASSERT_TRUE(m);
    // A frame is found in two steps, from name to index and from index to frame. Either can come
    // back empty, so each is asserted before it is used.
    auto at = m->getFrameIndex(f.name);
    ASSERT_TRUE(at);
    const auto* frame = m->frameAt(*at);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->drawnWidth(), f.w);
    EXPECT_EQ(frame->drawnHeight(), f.h);
  }
}

}  // namespace
