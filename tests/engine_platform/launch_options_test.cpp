/*
 * Checks command-line parsing and the arithmetic of frame lengths. The parsing tests hand a list
 * of words to parseLaunchOptions and read back an error text beside an options record; an empty
 * error means the words were accepted. The help test holds the usage text against the flag table,
 * and the last test sums frame lengths over three seconds of game time.
 */
#include <gtest/gtest.h>

#include "engine/app/launch_options.h"
#include "engine/app/runtime.h"

using namespace engine::app;

TEST(LaunchOptions, EveryFlag) {
  auto r = parseLaunchOptions({"--headless", "--frames", "30", "--seed", "77", "--documents", "/d", "--resources", "/r",
                               "--temp", "/t", "--settings", "s.json", "--screenshot", "a.png", "--screenshot-every",
                               "5", "shots", "--input", "in.txt", "--window", "1136x640", "--notification",
                               "weapon2", "--no-video", "--no-addin", "--accept-gamecentre", "--no-audio"});
  ASSERT_EQ(r.error, "");
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.seed, 77u);
  EXPECT_EQ(o.documents, "/d");
  EXPECT_EQ(o.resources, "/r");
  EXPECT_EQ(o.temp, "/t");
  EXPECT_EQ(o.settings, "s.json");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.screenshotEvery, 5);
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_EQ(o.input, "in.txt");
  EXPECT_EQ(o.windowW, 1136);
  EXPECT_EQ(o.windowH, 640);
  EXPECT_EQ(o.notification, "weapon2");
  EXPECT_TRUE(o.noVideo && o.noAddin && o.acceptGamecentre && o.noAudio);
  // The raw words are kept too, flags and values alike: 28 strings were passed in.
  EXPECT_EQ(o.args.size(), 28u);
  auto none = parseLaunchOptions({});
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.options.headless);
  EXPECT_FALSE(none.options.seed);
  // Zero stands for no limit given. It cannot clash with a real count, since the parser refuses
  // --frames 0.
  EXPECT_EQ(none.options.frames, 0);
}

TEST(LaunchOptions, BadArgumentsAreReported) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // A flag with too few values names what it needs, so --screenshot-every with 5 but no directory
  // fails; a value of the wrong form is quoted back in the message.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument: --frobnicate"},
      {{"--frames"}, "--frames needs N"},
      {{"--frames", "0"}, "--frames 0: expected a whole number of at least 1"},
      {{"--frames", "ten"}, "--frames ten: expected a whole number of at least 1"},
      {{"--seed", "-1"}, "--seed -1: expected a whole number"},
      {{"--screenshot-every", "5"}, "--screenshot-every needs K DIR"},
      {{"--window", "big"}, "--window big: expected WIDTHxHEIGHT, e.g. 1136x640"},
      {{"--window", "0x640"}, "--window 0x640: expected WIDTHxHEIGHT, e.g. 1136x640"},
      {{"--documents", ""}, "--documents : empty value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(parseLaunchOptions(c.args).error, c.error);
  }
}

TEST(LaunchOptions, HelpListsTheWholeTable) {
  auto text = usageText();
  for (const auto& f : flagTable()) EXPECT_NE(text.find(f.name), std::string::npos) << f.name;
}

TEST(FrameTime, ThirtyFramesMakeASecond) {
  int64_t total = 0;
  for (int64_t i = 0; i < 90; ++i) {
    auto d = frameDurationMs(i);
    EXPECT_TRUE(d == 33 || d == 34) << d;
    total += d;
    // At i = 29, 59 and 89 the sum must be exactly 1000, 2000 and 3000: steps of 33, 33, 34 make
    // 100 ms every three frames, so rounding never builds up.
    if (i % 30 == 29) {
      EXPECT_EQ(total, (i + 1) / 30 * 1000);
    }
  }
  EXPECT_EQ(frameDurationMs(0), 33);
  EXPECT_EQ(frameDurationMs(1), 33);
  EXPECT_EQ(frameDurationMs(2), 34);
}
