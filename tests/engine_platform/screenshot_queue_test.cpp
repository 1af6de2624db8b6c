// The screenshot queue: frames handed in are written whole, with the bytes a PNG written on the
// spot has, one after the other in the order given, however many wait; a file that cannot be
// written is named to the caller and the others are still written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/screenshot_queue.h"
#include "engine/display/png_file.h"
#include "engine/display/renderer.h"
#include "engine/system/files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using engine::display::PixelBuffer;

namespace {
PixelBuffer frame(int n) {
  PixelBuffer px;
  px.width = 64;
  px.height = 40;
  for (int i = 0; i < px.width * px.height; ++i) px.argb.push_back(0xff000000u | uint32_t(i * 2654435761u + n * 977u));
  return px;
}
}  // namespace

TEST(ScreenshotQueue, WritesEveryFrameWholeInOrderAndNamesWhatFailed) {
  const fs::path dir = testsupport::freshDir();
  const fs::path bad = dir / "missing-folder" / "frame_000005.png";
  std::vector<fs::path> files;
  {
    engine::app::ScreenshotQueue queue(3, 2);  // more frames than places: handing in waits
    for (int n = 0; n < 12; ++n) {
      const fs::path file = n == 5 ? bad : dir / ("frame_" + std::to_string(n) + ".png");
      files.push_back(file);
      queue.submit(file, frame(n));
    }
    queue.finish();
    EXPECT_EQ(queue.takeFailures(), std::vector<std::string>{bad.string()});
    EXPECT_TRUE(queue.takeFailures().empty()) << "each failure is named once";
  }
  std::optional<fs::file_time_type> last;
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    if (n == 5) {
      EXPECT_FALSE(fs::exists(files[size_t(n)]));
      continue;
    }
    auto bytes = engine::Files::read(files[size_t(n)]);
    ASSERT_TRUE(bytes);
    const auto px = frame(n);
    EXPECT_EQ(*bytes, *engine::display::encodePng(px.view()));
    // The same bytes savePixels writes.
    ASSERT_TRUE(engine::display::savePixels(px, dir / "direct.png"));
    EXPECT_EQ(*bytes, *engine::Files::read(dir / "direct.png"));
    const auto written = fs::last_write_time(files[size_t(n)]);
    if (last) {
      EXPECT_LE(*last, written) << "written after the one before";
    }
    last = written;
  }
}
