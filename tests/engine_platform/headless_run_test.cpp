// The game binary run headless, as CI and `make run` without a display do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/display/renderer.h"
#include "engine/system/files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using engine::display::PixelBuffer;

namespace {

testsupport::CommandRun runGame(const std::string& args, const fs::path&) {
  return testsupport::runCommand(testsupport::gameBinary().string() + " " + args);
}

struct Rgb {
  int r, g, b;
};

Rgb at(const PixelBuffer& px, int x, int y) {
  auto p = px.at(x, y);
  return {PixelBuffer::redOf(p), PixelBuffer::greenOf(p), PixelBuffer::blueOf(p)};
}

// The menu's PLAY, green even while the black cover of its opening still fades.
void expectPlay(const PixelBuffer& px, int x, int y) {
  Rgb got = at(px, x, y);
  EXPECT_TRUE(got.g > got.r + 30 && got.g > got.b + 30) << "PLAY at " << x << "," << y << ": " << got.r << " " << got.g
                                                        << " " << got.b;
}

}  // namespace

TEST(HeadlessRun, StartScreenOnScreen) {
  auto dir = testsupport::freshDir();
  const auto shot = dir / "shot.png";
  auto r = runGame("--headless --frames 30 --documents " + (dir / "docs").string() + " --screenshot " + shot.string(),
                   dir);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("applicationStart"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("applicationExit"), std::string::npos) << r.output;
  auto px = engine::display::loadPixels(shot);
  ASSERT_TRUE(px) << "no screenshot";
  ASSERT_EQ(px->width, 960);
  ASSERT_EQ(px->height, 640);
  // The game's first screen: the main menu, with the green PLAY at the bottom bar's right end
  // and the gold edge under the top bar.
  auto count = [&](int x0, int y0, int x1, int y1, auto pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(at(*px, x, y));
    return n;
  };
  EXPECT_GT(count(720, 570, 930, 615, [](Rgb c) { return c.g > 150 && c.r < 120 && c.b < 120; }), 3000) << "PLAY";
  EXPECT_GT(count(0, 126, 960, 136, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }), 2000) << "the top bar";
  // The temporary folder lives inside the documents folder, and the documents exist.
  EXPECT_TRUE(fs::is_directory(dir / "docs" / "tmp"));
}

TEST(HeadlessRun, ScriptedRunWritesTheSeries) {
  auto dir = testsupport::freshDir();
  std::ofstream(dir / "script.txt") << "# hold Punch\n100 keydown J\n";
  const auto shot = dir / "shot.png";
  auto r = runGame("--headless --frames 12 --seed 3 --documents " + (dir / "docs").string() + " --input " +
                       (dir / "script.txt").string() + " --screenshot " + shot.string() + " --screenshot-every 5 " +
                       (dir / "series").string(),
                   dir);
  ASSERT_EQ(r.status, 0) << r.output;
  auto px = engine::display::loadPixels(shot);
  ASSERT_TRUE(px);
  expectPlay(*px, 760, 600);
  EXPECT_EQ(engine::Files::list(dir / "series"), (std::vector<std::string>{"frame_000005.png", "frame_000010.png"}));
}

TEST(HeadlessRun, ScreenshotsAreTheSameBytesRunToRun) {
  // A wide window letterboxes the content: the strips beside it are part of every picture.
  auto dir = testsupport::freshDir();
  for (const char* run : {"a", "b"}) {
    auto r = runGame(std::string("--headless --frames 20 --seed 5 --window 1136x640 --documents ") +
                         (dir / run / "docs").string() + " --screenshot-every 10 " + (dir / run / "shots").string(),
                     dir);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  for (const char* name : {"frame_000010.png", "frame_000020.png"}) {
    SCOPED_TRACE(name);
    auto a = engine::Files::read(dir / "a" / "shots" / name), b = engine::Files::read(dir / "b" / "shots" / name);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b);
    auto px = engine::display::loadPixels(dir / "a" / "shots" / name);
    ASSERT_TRUE(px);
    ASSERT_EQ(px->width, 1136);
    // The menu fills the whole window; PLAY keeps to its right edge (once the opening's black
    // cover has thinned).
    if (std::string(name) == "frame_000020.png") expectPlay(*px, 1136 - 200, 600);
  }
}

TEST(HeadlessRun, HelpAndBadFlags) {
  auto dir = testsupport::freshDir();
  auto help = runGame("--help", dir);
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--headless", "--frames N", "--screenshot-every K DIR", "--no-audio"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  auto bad = runGame("--frames", dir);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--frames needs N"), std::string::npos) << bad.output;
}

TEST(HeadlessRun, TemporaryFolderEmptiedAtLaunchButNeverTheSaves) {
  auto dir = testsupport::freshDir();
  fs::create_directories(dir / "docs");
  ASSERT_TRUE(engine::Files::write(dir / "docs" / "themainstate.json", "save"));
  const std::string args = "--headless --frames 2 --documents " + (dir / "docs").string();
  // The game makes the folder, marks it as its own, and empties it at the next launch.
  auto r = runGame(args + " --temp " + (dir / "t").string(), dir);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "t" / engine::Files::kTemporaryMarker));
  fs::create_directories(dir / "t" / "old");
  ASSERT_TRUE(engine::Files::write(dir / "t" / "old" / "ad.png", "ad"));
  r = runGame(args + " --temp " + (dir / "t").string(), dir);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(fs::exists(dir / "t" / "old"));
  // A temporary folder that is the documents folder is refused, and the save survives.
  r = runGame(args + " --temp " + (dir / "docs").string(), dir);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("is not used: it is or holds the documents folder"), std::string::npos) << r.output;
  // The game keeps a save it cannot read beside the new one rather than in place: the
  // bytes must survive somewhere in the documents folder.
  bool kept = false;
  for (const auto& name : engine::Files::list(dir / "docs"))
    if (name.rfind("themainstate.json", 0) == 0 && engine::Files::read(dir / "docs" / name) == "save") kept = true;
  EXPECT_TRUE(kept);
}

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_SaveGame.h"

// A --temp that reaches the documents through a link, documents that a link puts inside the
// temporary folder, or a plain folder of the player's own: the game refuses each with a line,
// runs on with the default temporary folder, and the career and the folder's files survive.
TEST(HeadlessRun, MistakenTemporaryFoldersCostNoSave) {
  struct Case {
    const char* what;
    std::string docsArg, tempArg;  // relative to the case's folder
    std::string docsReal;          // where the documents really are
    std::string keep;              // a player's file that must survive
  };
  const Case cases[] = {
      {"link to the documents, trailing separator", "DOCS", "L/", "DOCS", "DOCS/keep.txt"},
      {"link to the documents, as L/.", "DOCS", "L/.", "DOCS", "DOCS/keep.txt"},
      {"documents linked into the temporary folder", "LD", "T", "T/docs", "T/docs/keep.txt"},
      {"a home folder as --temp", "DOCS", "HOME", "DOCS", "HOME/notes.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = testsupport::freshDir();
    fs::create_directories(dir / c.docsReal);
    fs::create_directories(dir / "HOME");
    std::ofstream(dir / "HOME" / "notes.txt") << "mine";
    std::ofstream(dir / c.docsReal / "keep.txt") << "mine";
    fs::create_directory_symlink(dir / "DOCS", dir / "L");
    fs::create_directory_symlink(dir / "T" / "docs", dir / "LD");
    ASSERT_TRUE(engine::Files::write(dir / c.docsReal / "themainstate.json", scramble::encode(R"({"coins": 424242})")));
    ASSERT_TRUE(engine::Files::write(dir / c.docsReal / "themainstate.json.bak", scramble::encode(R"({"coins": 1})")));
    auto r = runGame("--headless --frames 3 --documents " + (dir / c.docsArg).string() + " --temp " +
                         (dir / c.tempArg).string(), dir);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("is not used"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("running on with the default temporary folder"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(dir / c.docsArg / "tmp" / engine::Files::kTemporaryMarker)) << "the default one is used";
    EXPECT_TRUE(fs::exists(dir / c.keep));
    EXPECT_TRUE(fs::exists(dir / c.docsReal / "themainstate.json.bak"));
    auto text = scramble::decode(engine::Files::read(dir / c.docsReal / "themainstate.json").value_or(""));
    ASSERT_TRUE(text);
    EXPECT_EQ(nlohmann::json::parse(*text).value("coins", int64_t{0}), 424242) << "the career went on";
  }
}
