#pragma once
// Helpers every test program may use.
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder for one test (its documents folder, say), under the build tree; unique per
// test and process so tests can run in parallel.
std::filesystem::path freshDir(const std::string& label = "");

// The generated resource folder of this build.
std::filesystem::path resources();

// The game binary of this build.
std::filesystem::path gameBinary();

// The project's source folder. Tests find files beside them through it, not through
// __FILE__, which a compiler cache may rewrite to a path relative to the build folder.
std::filesystem::path sourceRoot();

}  // namespace testsupport
