#include "engine/skeleton/skeleton_drawable.h"

#include "engine/display/painter.h"

namespace engine::skeleton {

PictureMaker picturesFromFolder(display::TextureCache& cache, std::filesystem::path folder) {
  return [&cache, folder = std::move(folder)](const RegionAttachment& a) -> std::shared_ptr<const PictureSource> {
    auto pic = std::make_shared<TexturePicture>();
    pic->picture = cache.picture(folder / (a.name + ".png"));
    return pic;
  };
}

std::shared_ptr<SkeletonDrawable> SkeletonDrawable::create(std::shared_ptr<const Skeleton> skeleton) {
  std::shared_ptr<SkeletonDrawable> node(new SkeletonDrawable());
  node->skeleton_ = std::move(skeleton);
  node->name = "skeleton " + node->skeleton_->data().name;
  return node;
}

display::Bounds SkeletonDrawable::localBounds() const {
  display::Bounds b;
  for (const auto& slot : skeleton_->slots())
    if (slot.picture)
      for (const auto& c : slot.picture->corners) b.add({c.x, c.y});
  return b;
}

display::Bounds SkeletonDrawable::contentBounds(const PictureRef& ref) const {
  display::Bounds b;
  auto pic = ref.lock();
  if (!pic) return b;
  const display::Transform t = contentTransform();
  for (const auto& c : pic->corners) b.add(t.apply({c.x, c.y}));
  return b;
}

namespace {
// Which side of the edge a -> b the point lies on (the sign of the cross product).
double side(const Point& a, const Point& b, display::Point p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

bool SkeletonDrawable::containsLocal(display::Point p) const {
  for (const auto& slot : skeleton_->slots()) {
    if (!slot.picture) continue;
    const auto& c = slot.picture->corners;
    bool allNeg = true, allPos = true;
    for (int i = 0; i < 4; ++i) {
      const double s = side(c[i], c[(i + 1) % 4], p);
      allNeg &= s <= 0;
      allPos &= s >= 0;
    }
    if (allNeg || allPos) return true;  // a parallelogram is convex; mirrored ones wind the other way
  }
  return false;
}

void SkeletonDrawable::paint(display::Painter& painter, const display::Transform& world, double alpha) const {
  const display::Texture* batch = nullptr;
  vertices_.clear();
  indices_.clear();
  auto flush = [&] {
    if (!vertices_.empty()) painter.triangles(batch, vertices_, indices_, world, fill, alpha, blendMode);
    vertices_.clear();
    indices_.clear();
  };
  // Each picture is a fan of four triangles around its centre. Two triangles forming a
  // rectangle would take SDL's software shortcut for rectangles, which draws mirrored pictures
  // turned by a quarter the wrong way round.
  static constexpr float kU[5] = {0, 1, 1, 0, 0.5f}, kV[5] = {0, 0, 1, 1, 0.5f};  // TL, TR, BR, BL, centre
  static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
  for (const auto& slot : skeleton_->slots()) {
    if (!slot.picture || !slot.attachment) continue;
    const auto* src = dynamic_cast<const TexturePicture*>(slot.attachment->picture.get());
    if (!src || src->picture.missing()) continue;  // geometry only: nothing to show
    const display::Texture* tex = src->picture.texture.get();
    if (tex != batch) flush();
    batch = tex;
    const int base = static_cast<int>(vertices_.size());
    const Picture& pic = *slot.picture;
    // An upright picture shown mirrored (its corners wind the other way on screen) takes its
    // texture mirrored back, so its writing reads; it keeps its place and turn.
    bool unmirror = false;
    if (slot.attachment->upright) {
      const display::Point tl = world.apply({pic.corners[0].x, pic.corners[0].y});
      const display::Point tr = world.apply({pic.corners[1].x, pic.corners[1].y});
      const display::Point bl = world.apply({pic.corners[3].x, pic.corners[3].y});
      unmirror = (tr.x - tl.x) * (bl.y - tl.y) - (tr.y - tl.y) * (bl.x - tl.x) < 0;
    }
    for (int i = 0; i < 4; ++i)
      vertices_.push_back({pic.corners[i].x, pic.corners[i].y, unmirror ? 1 - kU[i] : kU[i], kV[i]});
    vertices_.push_back({pic.x, pic.y, kU[4], kV[4]});
    for (int i : kFan) indices_.push_back(base + i);
  }
  flush();
}

}  // namespace engine::skeleton
