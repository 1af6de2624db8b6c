/*
 * Gives tests their folders, the paths of the build and a way to run a shell command. The folders
 * are named after the test that GoogleTest says is running; the paths are macros fixed when this
 * is compiled.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <atomic>

namespace testsupport {

namespace {
// "Suite.Test" of the running test, fit for a file name.
std::string testName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // GoogleTest has no current test outside a test body and its fixture, so such callers share one
  // name.
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "nontest";
  // Parameterized tests have slashes in their names, which would split the name into nested
  // folders.
  for (auto& c : name)
    if (c == '/') c = '_';
  return name;
}
}  // namespace

std::filesystem::path freshDir(const std::string& label) {
  static std::atomic<int> counter{0};
  const std::string name = testName();
  auto dir = std::filesystem::path(STARPUNCH_TEST_TMP) /
             (name + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + (label.empty() ? "" : "." + label));
  // A process id can come round again, so a folder left by an earlier run is emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path pictureDir() {
  auto dir = std::filesystem::path(STARPUNCH_TEST_PICTURES) / testName();
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path buildRoot() { return STARPUNCH_BUILD_ROOT; }
std::filesystem::path resources() { return STARPUNCH_TEST_RESOURCES; }
std::filesystem::path gameBinary() { return STARPUNCH_BINARY; }
std::filesystem::path sourceRoot() { return STARPUNCH_TEST_SOURCE_ROOT; }

std::string CommandRun::tail(size_t chars) const {
  return output.size() > chars ? output.substr(output.size() - chars) : output;
}

CommandRun runCommand(const std::string& command) {
  CommandRun r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int raw = pclose(p);
  // pclose gives a wait status, not the exit code: a shell ending with exit 3 must be unpacked to
  // 3. A shell killed by a signal has no code and gives -1.
  r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace testsupport
