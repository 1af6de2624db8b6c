// The README tells a newcomer what the build really does: where the binary is, every flag
// the binary takes, and the network delay headless runs replay with.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/app/launch_options.h"
#include "engine/net/replay_http.h"
#include "engine/system/files.h"
#include "support/test_support.h"

namespace {
std::string readme() { return engine::Files::read(testsupport::sourceRoot() / "README.md").value_or(""); }
}  // namespace

TEST(Readme, NamesTheBinaryWhereTheBuildPutsIt) {
  const std::string text = readme();
  ASSERT_FALSE(text.empty());
  // This build's binary is build/<kind>/src/starpunch: the README names the run build's.
  const auto binary = testsupport::gameBinary();
  EXPECT_EQ(binary.filename(), "starpunch");
  EXPECT_EQ(binary.parent_path().filename(), "src");
  EXPECT_NE(text.find("`build/run/src/starpunch`"), std::string::npos);
  EXPECT_NE(text.find("build/test/pictures/"), std::string::npos);
}

TEST(Readme, ListsExactlyTheFlagsTheBinaryTakes) {
  const std::string text = readme();
  std::set<std::string> listed;
  const std::regex row(R"(\n\| `(--[a-z-]+)[^`]*` \|)");
  for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) listed.insert((*it)[1]);
  std::set<std::string> taken;
  for (const auto& f : engine::app::flagTable()) taken.insert(f.name);
  EXPECT_EQ(listed, taken);
}

TEST(Readme, StatesTheHeadlessNetworkDelay) {
  const std::string said = std::to_string(engine::net::kHeadlessNetworkDelayMs) + " ms of game time";
  EXPECT_NE(readme().find(said), std::string::npos) << "the README should say \"" << said << "\"";
}
