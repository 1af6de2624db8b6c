#pragma once
// Helpers every test program may use.
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder for one test (its documents folder, say), under the build tree; unique per
// test and process so tests can run in parallel.
std::filesystem::path freshDir(const std::string& label = "");

// Where a test leaves pictures for a person to look at: build/<kind>/pictures/<Suite.Test>/
// (made on first use; every ctest run starts with an empty pictures folder).
std::filesystem::path pictureDir();

// The generated resource folder of this build.
std::filesystem::path resources();

// This build's folder (build/test for `make test`).
std::filesystem::path buildRoot();

// The game binary of this build.
std::filesystem::path gameBinary();

// The project's source folder. Tests find files beside them through it, not through
// __FILE__, which a compiler cache may rewrite to a path relative to the build folder.
std::filesystem::path sourceRoot();

// One run of a shell command, its standard error joined to its output.
struct CommandRun {
  int status = -1;  // the exit code; -1 when it could not start or was killed by a signal
  std::string output;
  // The output's last `chars` characters, enough to say why a long run failed.
  std::string tail(size_t chars = 4000) const;
};
CommandRun runCommand(const std::string& command);

}  // namespace testsupport
