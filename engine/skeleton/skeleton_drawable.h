#pragma once
// A skeleton in the display tree: one node that draws every picture of a Skeleton, in draw
// order, as textured quads through the renderer's triangle path (consecutive pictures of one
// texture go out as one batch).
//
//   auto data = readSkeletonFile(folder / "FOO.json", 0.35f, picturesFromFolder(stage.textures(), folder));
//   auto skeleton = std::make_shared<Skeleton>(data.data);
//   auto node = SkeletonDrawable::create(skeleton);
//   group->insert(node);   // the node's own coordinates are the skeleton's picture coordinates
//
// The geometry comes from the Skeleton alone (Skeleton::updateWorldTransform), so positions,
// bounds and hit tests are the same with any renderer, with the "none" renderer, or with no
// pictures at all (a null picture maker): that is the headless geometry mode.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace engine::skeleton {

// What picturesFromFolder makes for each region attachment.
struct TexturePicture : PictureSource {
  display::Picture picture;
};

// A picture maker showing folder / (attachment name + ".png") from the texture cache. A
// missing file is logged once by the cache; its attachment keeps its geometry and draws nothing.
PictureMaker picturesFromFolder(display::TextureCache& cache, std::filesystem::path folder);

class SkeletonDrawable : public display::Node {
 public:
  static std::shared_ptr<SkeletonDrawable> create(std::shared_ptr<const Skeleton> skeleton);

  const Skeleton& skeleton() const { return *skeleton_; }

  // In own coordinates: the box around every current picture; width and height are its size.
  display::Bounds localBounds() const override;
  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  void setWidth(double) override {}
  void setHeight(double) override {}
  void paint(display::Painter& painter, const display::Transform& world, double alpha) const override;

  // A picture's box in content coordinates, as drawn (rotation and bone scale included); empty
  // when the picture is gone.
  display::Bounds contentBounds(const PictureRef& picture) const;
  using display::Node::contentBounds;
  // A point of the picture coordinates in content coordinates.
  display::Point toContent(Point p) const { return localToContent({p.x, p.y}); }

 protected:
  SkeletonDrawable() = default;
  // On a picture's quad, not just inside the box around all of them.
  bool containsLocal(display::Point p) const override;

 private:
  std::shared_ptr<const Skeleton> skeleton_;
  mutable std::vector<display::Vertex> vertices_;  // scratch of paint()
  mutable std::vector<int> indices_;
};

}  // namespace engine::skeleton
