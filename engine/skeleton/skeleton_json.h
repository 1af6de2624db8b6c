#pragma once
// Reads skeleton data from our JSON format (docs/skeleton-format.md).
//
//   auto load = engine::skeleton::readSkeletonFile(path, 0.35f, maker);
//   if (!load) ...;   // load.error says why (already logged)
//
// Lengths are multiplied by `scale`. Once the file has passed every check, the picture maker
// is called for every region attachment of every skin (default skin first, then by slot and
// key); it may answer null (no picture: geometry only).
// A file that is missing, not JSON, or names something it does not define is rejected as a
// whole with a message naming the file and the faulty item (also logged, under "skeleton");
// nothing half-read is returned.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

namespace engine::skeleton {

using PictureMaker = std::function<std::shared_ptr<const PictureSource>(const RegionAttachment&)>;

struct SkeletonLoad {
  std::shared_ptr<const SkeletonData> data;  // null when rejected
  std::string error;                         // why it was rejected; empty on success
  explicit operator bool() const { return data != nullptr; }
};

SkeletonLoad readSkeletonJson(std::string_view text, float scale, const PictureMaker& maker = {},
                              std::string_view sourceName = "skeleton");
SkeletonLoad readSkeletonFile(const std::filesystem::path& path, float scale,
                              const PictureMaker& maker = {});

}  // namespace engine::skeleton
