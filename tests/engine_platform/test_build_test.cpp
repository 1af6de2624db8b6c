// What `make test` promises about itself: the project's code builds with warnings as errors,
// and every run starts from empty test folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/system/files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

TEST(TestBuild, ProjectCodeCompilesWithWarningsAsErrors) {
  const auto text = engine::Files::read(testsupport::buildRoot() / "compile_commands.json");
  ASSERT_TRUE(text) << "no compile_commands.json in " << testsupport::buildRoot();
  // Broken JSON gives a discarded value, not an exception, so the next check fails.
  const auto commands = nlohmann::json::parse(*text, nullptr, false);
  ASSERT_TRUE(commands.is_array());
  // The trailing slash keeps out a sibling folder whose name merely begins the same, such as
  // /a/srcgen beside /a/src.
  const std::string root = testsupport::sourceRoot().string() + "/";
  int ours = 0;
  for (const auto& c : commands) {
    const std::string file = c.value("file", "");
    if (file.rfind(root, 0) != 0) continue;
    ++ours;
    std::string command = c.value("command", "");
    // An entry may hold the arguments as an array instead; each is joined with a space before it,
    // which the search for " -Werror" needs.
    if (command.empty() && c.contains("arguments"))
      for (const auto& a : c["arguments"]) command += " " + a.get<std::string>();
    EXPECT_NE(command.find(" -Werror"), std::string::npos) << file;
  }
  // Without this, a filter matching no file would pass unchecked.
  EXPECT_GT(ours, 0);
}

TEST(TestBuild, EveryRunStartsWithEmptyTestFolders) {
  if (!std::getenv("STARPUNCH_CTEST")) GTEST_SKIP() << "only a ctest run empties the test folders first";
  const fs::path tmp(STARPUNCH_TEST_TMP), marker = tmp / ".run-started";
  ASSERT_TRUE(fs::exists(marker)) << "the run did not start by emptying " << tmp;
  const auto started = fs::last_write_time(marker);
  // The marker lies in the first folder and is compared with itself, hence at least as new, not
  // newer.
  for (const auto& dir : {tmp, fs::path(STARPUNCH_TEST_PICTURES)})
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_GE(fs::last_write_time(e.path()), started) << e.path() << " is left from an earlier run";
}
