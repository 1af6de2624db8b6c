// What a new user meets in the first minutes with the binary: a run that cannot do what it
// was asked says so and exits non-zero, no display means headless, the log keeps secrets
// out and names what it skipped, the default folders follow the rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/system/files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Run = testsupport::CommandRun;

// The binary with `args`, the environment changed by `env` (e.g. "-u HOME X=1"), started in
// `cwd`; killed after two minutes so a run that never ends fails rather than hangs.
Run start(const std::string& args, const std::string& env = "", const fs::path& cwd = {}) {
  std::string cmd = (cwd.empty() ? "" : "cd '" + cwd.string() + "' && ") + "timeout 120 env " + env + " " +
                    testsupport::gameBinary().string() + " " + args;
  return testsupport::runCommand(cmd);
}

bool has(const Run& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::string kOffline = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY=";

}  // namespace

TEST(FirstMinutes, AMissingOrIncompleteResourceFolderStopsTheRun) {
  const fs::path dir = testsupport::freshDir();
  fs::create_directories(dir / "part" / "fonts");
  fs::create_directories(dir / "part" / "Images");
  ASSERT_TRUE(engine::Files::write(dir / "plain.txt", "x"));
  const struct {
    const char* what;
    fs::path resources;
    std::string says;
  } cases[] = {
      {"missing", dir / "nowhere", "does not exist"},
      {"incomplete", dir / "part", "is incomplete: it has no image_sheets, spine-data, audio"},
      {"a file", dir / "plain.txt", "is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shot = dir / (c.resources.filename().string() + ".png");
    auto r = start("--headless --frames 5 --documents " + (dir / "docs").string() + " --resources " +
                       c.resources.string() + " --screenshot " + shot.string(),
                   kOffline);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has(r, c.says)) << r.output;
    EXPECT_TRUE(has(r, "`make run` generates it")) << r.output;
    EXPECT_FALSE(fs::exists(shot)) << "no blank picture of a run that never started";
  }
}

TEST(FirstMinutes, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const fs::path dir = testsupport::freshDir();
  ASSERT_TRUE(engine::Files::write(dir / "plainfile", "x"));
  const std::string base = "--headless --frames 10 --documents " + (dir / "docs").string();
  const struct {
    const char* what;
    std::string args;
    int status;
    fs::path made;  // a picture the run must leave
  } cases[] = {
      {"into a folder still to be made", " --screenshot " + (dir / "new" / "deep" / "s.png").string(), 0,
       dir / "new" / "deep" / "s.png"},
      {"onto a folder", " --screenshot " + dir.string(), 1, {}},
      {"under a file", " --screenshot " + (dir / "plainfile" / "s.png").string(), 1, {}},
      {"a series under a file", " --screenshot-every 5 " + (dir / "plainfile" / "series").string(), 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = start(base + c.args, kOffline);
    EXPECT_EQ(r.status, c.status) << r.output;
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::exists(c.made));
    }
    EXPECT_EQ(has(r, "could not be written"), c.status != 0) << r.output;
  }
}

TEST(FirstMinutes, AnUnusableDocumentsFolderIsNamedOnceAtTheStart) {
  const fs::path dir = testsupport::freshDir();
  ASSERT_TRUE(engine::Files::write(dir / "notafolder", "x"));
  auto r = start("--headless --frames 40 --documents " + (dir / "notafolder").string(), kOffline);
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string line = "the documents folder \"" + (dir / "notafolder").string() +
                           "\" cannot be used (it is not a folder): progress will not be saved";
  EXPECT_EQ(count(r.output, line), 1u) << r.output;
  EXPECT_LT(r.output.find(line), r.output.find("applicationStart")) << "said before the game starts";
  EXPECT_FALSE(has(r, "the previous file stays")) << "there was none: " << r.output;
}

// When neither the asked nor the default temporary folder can serve, the run works in a
// fresh folder of the system's temporary folder and removes it at the end: runs that keep
// falling back must not pile folders up there.
TEST(FirstMinutes, AFolderMadeForOneRunGoesWithIt) {
  const fs::path dir = testsupport::freshDir();
  ASSERT_TRUE(engine::Files::write(dir / "notafolder", "x"));
  fs::create_directories(dir / "home");
  ASSERT_TRUE(engine::Files::write(dir / "home" / "notes.txt", "mine"));
  const struct {
    const char* what;
    std::string temp;  // the --temp flag, or none
  } cases[] = {
      {"documents unusable, no --temp", ""},
      {"documents unusable, a home folder as --temp", " --temp " + (dir / "home").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path sysTmp = dir / "systmp";
    fs::create_directories(sysTmp);
    auto r = start("--headless --frames 20 --documents " + (dir / "notafolder").string() + c.temp,
                   "TMPDIR=" + sysTmp.string() + " " + kOffline);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r, "running on with a fresh temporary folder " + (sysTmp / "starpunch-").string())) << r.output;
    EXPECT_EQ(engine::Files::list(sysTmp), std::vector<std::string>{}) << r.output;
    EXPECT_EQ(engine::Files::list(dir / "home"), std::vector<std::string>{"notes.txt"});
  }
}

TEST(FirstMinutes, NoDisplayThatShowsAnythingMeansHeadless) {
  const fs::path dir = testsupport::freshDir();
  const struct {
    const char* driver;
    std::string frames;  // flag given, or none
    std::string says;
  } cases[] = {
      {"offscreen", "", "(the video driver \"offscreen\" shows nothing): running headless for 300 frames"},
      {"dummy", "--frames 7", "(the video driver \"dummy\" shows nothing): running headless for 7 frames"},
      {"nosuchdriver", "", "(no video driver: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    auto r = start(c.frames + " --documents " + (dir / c.driver).string(),
                   "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=" + std::string(c.driver) + " " + kOffline);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r, c.says)) << r.output;
    EXPECT_TRUE(has(r, "applicationExit")) << "the run ends by itself: " << r.output;
  }
}

TEST(FirstMinutes, SecretsAndSettingsValuesStayOutOfTheLog) {
  const fs::path dir = testsupport::freshDir();
  const std::vector<std::string> secrets{"TOKEN1", "TOKEN2", "hunter2", "PRIVATEKEY1", "GAKEY1", "GASECRET1"};
  // Port 9 on this machine: nothing answers, so calls fail at once and send nothing away.
  for (const char* url : {"https://player:hunter2@127.0.0.1:9/api?k=TOKEN1#TOKEN2",
                          "http://player:hunter2@example.com/api?k=TOKEN1"}) {
    SCOPED_TRACE(url);
    auto r = start("--headless --frames 120 --documents " + (dir / "docs").string(),
                   std::string("STARPUNCH_API_URL='") + url + "' STARPUNCH_API_PRIVATEKEY=PRIVATEKEY1 STARPUNCH_GA_KEY=GAKEY1 "
                   "STARPUNCH_GA_SECRET=GASECRET1");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const auto& s : secrets) EXPECT_FALSE(has(r, s)) << s << " logged:\n" << r.output;
    EXPECT_TRUE(has(r, "127.0.0.1:9/api") || has(r, "example.com/api")) << "the address itself still shows";
  }
}

TEST(FirstMinutes, AnInputScriptNamesEveryLineItSkips) {
  const fs::path dir = testsupport::freshDir();
  const std::string script = std::string("100 key NoSuchKey\n200 keydown right\n300 key J now\n400 key J") + '\0' +
                             "K\n500 key J\n600 tap 1\n";
  ASSERT_TRUE(engine::Files::write(dir / "script.input", script));
  auto r = start("--headless --frames 30 --documents " + (dir / "docs").string() + " --input " +
                     (dir / "script.input").string(),
                 kOffline);
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* line : {"line 1: unknown key \"NoSuchKey\"", "line 2: unknown key \"right\"",
                                 "line 3: unknown key \"J now\"", "line 4: unknown key \"J\\x00K\"",
                                 "line 6: tap expects X Y"})
    EXPECT_TRUE(has(r, line)) << line << "\n" << r.output;
  EXPECT_FALSE(has(r, "line 5")) << "a good line is not reported";
  EXPECT_TRUE(has(r, "input script keys: A, AC Back, D, Down, Escape, I, J, K, L, Left, Left Shift, Right, Right Shift, S, Up, W"))
      << r.output;
}

TEST(FirstMinutes, DefaultFoldersFollowTheHomeAndXdgRules) {
  const fs::path dir = testsupport::freshDir();
  fs::create_directories(dir / "cwd");
  fs::create_directories(dir / "home");
  // Relative XDG folders count as none: the saves go under the home folder, nothing under the
  // folder the game was started in.
  auto r = start("--headless --frames 40", "HOME=" + (dir / "home").string() + " XDG_DATA_HOME=data XDG_CACHE_HOME=./cache " +
                                               kOffline,
                 dir / "cwd");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "home" / ".local" / "share" / "starpunch" / "themainstate.json")) << r.output;
  EXPECT_TRUE(fs::is_directory(dir / "home" / ".cache" / "starpunch" / "tmp"));
  EXPECT_TRUE(engine::Files::list(dir / "cwd").empty()) << "the current folder stays untouched";
}

TEST(FirstMinutes, TheLogNamesTheSavedCharacterNotADrawnOne) {
  const fs::path dir = testsupport::freshDir();
  const std::string docs = " --documents " + (dir / "docs").string();
  auto first = start("--headless --frames 40 --seed 1" + docs, kOffline);
  ASSERT_EQ(first.status, 0) << first.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first.output, m, std::regex("last character ([A-Z .-]+)"))) << first.output;
  const std::string saved = m[1];
  // Another seed would draw another default character; the log must only ever name the saved one.
  for (const char* seed : {"5", "9"}) {
    auto again = start(std::string("--headless --frames 40 --seed ") + seed + docs, kOffline);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_GE(count(again.output, "last character "), 1u) << again.output;
    EXPECT_EQ(count(again.output, "last character "), count(again.output, "last character " + saved + "\n"))
        << again.output;
  }
}
