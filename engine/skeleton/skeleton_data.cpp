/*
 * Evaluates the easing of animation keys and looks up skeleton parts by name. The lookups scan in
 * order and return the first match as an index or as a pointer into the data's own containers, so
 * a pointer is good only while that container is neither destroyed nor grown.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>

namespace engine::skeleton {

const RegionAttachment* Skin::find(int slot, const std::string& key) const {
  auto it = attachments.find({slot, key});
  return it == attachments.end() ? nullptr : &it->second;
}

namespace {
// One coordinate of a cubic Bezier running from 0 to 1; the start point's term is zero and so left
// out.
float bezier(float p1, float p2, float u) {
  float v = 1 - u;
  return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}
}  // namespace

float Curve::apply(float t) const {
  switch (kind) {
    case Kind::Linear:
      return t;
    case Kind::Stepped:
      return t < 1 ? 0.0f : 1.0f;
    case Kind::Bezier:
      break;
  }
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // x(u) is monotonic because the loader keeps cx1, cx2 within [0, 1]; bisection is exact
  // enough after 24 halvings (below float resolution) and never diverges.
  float lo = 0, hi = 1;
  for (int i = 0; i < 24; ++i) {
    float mid = (lo + hi) / 2;
    if (bezier(cx1, cx2, mid) < t)
      lo = mid;
    else
      hi = mid;
  }
  // Unlike x, cy1 and cy2 have no range limit, so progress may overshoot: cy1 = cy2 = 2 at u = 0.5
  // gives 0.75 + 0.75 + 0.125 = 1.625.
  return bezier(cy1, cy2, (lo + hi) / 2);
}

int SkeletonData::findBone(const std::string& n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

const Skin* SkeletonData::findSkin(const std::string& n) const {
  for (const auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& n) const {
  for (const auto& e : events)
    if (e.name == n) return &e;
  return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& n) const {
  for (const auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

}  // namespace engine::skeleton
