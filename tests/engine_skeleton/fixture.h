/*
 * Turns a fixture name into a path under the source tree and reads arm.json from there, at a
 * chosen load scale and with an optional picture maker.
 */
#pragma once
// Loads the hand-written skeletons beside this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/skeleton/skeleton_json.h"
#include "support/test_support.h"

namespace skeletontest {

inline std::filesystem::path fixture(const std::string& name) {
  return testsupport::sourceRoot() / "tests" / "engine_skeleton" / "fixtures" / name;
}

// A failed read is recorded without stopping the test, and load.data is returned either way.
inline std::shared_ptr<const engine::skeleton::SkeletonData> loadArm(float scale = 1,
                                                                     const engine::skeleton::PictureMaker& maker = {}) {
  auto load = engine::skeleton::readSkeletonFile(fixture("arm.json"), scale, maker);
  EXPECT_TRUE(load) << load.error;
  return load.data;
}

}  // namespace skeletontest
