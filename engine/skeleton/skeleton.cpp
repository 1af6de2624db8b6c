#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"

namespace engine::skeleton {

namespace {
const TaggedLog kLog("skeleton");
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Exactly the same value (a -0 is not a 0): what was made from it is what it would make again.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

void Bone::setToSetupPose() {
  x = setupX;
  y = setupY;
  rotation = setupRotation;
  scaleX = setupScaleX;
  scaleY = setupScaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.reserve(data_->bones.size());
  for (const auto& bd : data_->bones) {
    Bone b;
    b.data = &bd;
    b.parent = bd.parent;
    b.setupX = bd.x;
    b.setupY = bd.y;
    b.setupRotation = bd.rotation;
    b.setupScaleX = bd.scaleX;
    b.setupScaleY = bd.scaleY;
    b.setToSetupPose();
    bones_.push_back(b);
  }
  slots_.reserve(data_->slots.size());
  for (const auto& sd : data_->slots) {
    Slot s;
    s.data = &sd;
    s.bone = sd.bone;
    slots_.push_back(std::move(s));
  }
  setSlotsToSetupPose();
}

Bone* Skeleton::findBone(const std::string& name) {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
  int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& key) const {
  if (key.empty()) return nullptr;
  if (skin_)
    if (const auto* a = skin_->find(slot, key)) return a;
  return data_->defaultSkin().find(slot, key);
}

bool Skeleton::setAttachment(const std::string& slot, const std::string& key) {
  int i = data_->findSlot(slot);
  if (i < 0) {
    kLog("setAttachment: no slot", slot);
    return false;
  }
  return setAttachment(i, key);
}

bool Skeleton::setAttachment(int slot, const std::string& key) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return false;
  Slot& s = slots_[slot];
  const RegionAttachment* a = getAttachment(slot, key);
  s.attachment = a;
  s.attachmentKey = a ? key : std::string();
  return a != nullptr;
}

bool Skeleton::setSkin(const std::string& name) {
  const Skin* next = nullptr;
  if (!name.empty()) {
    next = data_->findSkin(name);
    if (!next) {
      kLog("setSkin: no skin", name);
      return false;
    }
  }
  const Skin* old = skin_;
  skin_ = next;
  // Every shown key is looked up again in the new order (new skin, then default skin).
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.attachmentKey.empty())
      setAttachment(static_cast<int>(i), s.attachmentKey);
    else if (!old && !s.data->attachment.empty() && getAttachment(static_cast<int>(i), s.data->attachment))
      setAttachment(static_cast<int>(i), s.data->attachment);
  }
  return true;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) setSlotToSetupPose(static_cast<int>(i));
}

void Skeleton::setSlotToSetupPose(int slot) { setAttachment(slot, slots_[slot].data->attachment); }

void Skeleton::updateWorldTransform() {
  const bool flipChanged = flipX_ != doneFlipX_;
  doneFlipX_ = flipX_;
  for (auto& bone : bones_) {
    // The same inputs give the same transform: only moved bones and their children are done.
    const bool parentMoved = bone.parent >= 0 && bones_[bone.parent].moved;
    if (bone.done && !flipChanged && !parentMoved && sameBits(bone.rotation, bone.doneRotation) &&
        sameBits(bone.x, bone.doneX) && sameBits(bone.y, bone.doneY) && sameBits(bone.scaleX, bone.doneScaleX) &&
        sameBits(bone.scaleY, bone.doneScaleY)) {
      bone.moved = false;
      continue;
    }
    bone.moved = true;
    bone.done = true;
    bone.doneX = bone.x;
    bone.doneY = bone.y;
    bone.doneRotation = bone.rotation;
    bone.doneScaleX = bone.scaleX;
    bone.doneScaleY = bone.scaleY;
    // The turn and scale matrix is kept while they hold: a bone moved by its parent or by its
    // own translation alone takes it as it was.
    if (!bone.localDone || !sameBits(bone.rotation, bone.localRotation) || !sameBits(bone.scaleX, bone.localScaleX) ||
        !sameBits(bone.scaleY, bone.localScaleY)) {
      const float rad = bone.rotation * kDegToRad;
      const float cs = std::cos(rad), sn = std::sin(rad);
      bone.la = cs * bone.scaleX;
      bone.lb = -sn * bone.scaleY;
      bone.lc = sn * bone.scaleX;
      bone.ld = cs * bone.scaleY;
      bone.localDone = true;
      bone.localRotation = bone.rotation;
      bone.localScaleX = bone.scaleX;
      bone.localScaleY = bone.scaleY;
    }
    float la = bone.la, lb = bone.lb;
    const float lc = bone.lc, ld = bone.ld;
    if (bone.parent < 0) {
      float x = bone.x;
      if (flipX_) {
        // Mirroring the root row mirrors every descendant with it.
        x = -x;
        la = -la;
        lb = -lb;
      }
      bone.a = la;
      bone.b = lb;
      bone.c = lc;
      bone.d = ld;
      bone.worldX = x;
      bone.worldY = bone.y;
      continue;
    }
    const Bone& p = bones_[bone.parent];
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
  }

  for (auto& slot : slots_) {
    if (!slot.attachment) {
      slot.picture.reset();
      continue;
    }
    if (!slot.picture || slot.picture->attachment != slot.attachment) {
      auto pic = std::make_shared<Picture>();
      const RegionAttachment& r = *slot.attachment;
      pic->name = r.name;
      pic->slot = static_cast<int>(&slot - slots_.data());
      pic->attachment = &r;
      pic->width = r.width;
      pic->height = r.height;
      const float rad = r.rotation * kDegToRad;
      const float cs = std::cos(rad), sn = std::sin(rad);
      pic->ra = cs * r.scaleX;
      pic->rb = -sn * r.scaleY;
      pic->rc = sn * r.scaleX;
      pic->rd = cs * r.scaleY;
      pic->hw = r.width / 2;
      pic->hh = r.height / 2;
      slot.picture = std::move(pic);
    } else if (!bones_[slot.bone].moved) {
      continue;  // placed from the same bone before
    }
    placePicture(slot, *slot.picture);
  }
}

void Skeleton::placePicture(const Slot& slot, Picture& pic) const {
  const Bone& bone = bones_[slot.bone];
  const RegionAttachment& r = *pic.attachment;
  // Attachment matrix on the bone, then the bone's world matrix.
  const float ra = pic.ra, rb = pic.rb, rc = pic.rc, rd = pic.rd;
  const float ma = bone.a * ra + bone.b * rc, mb = bone.a * rb + bone.b * rd;
  const float mc = bone.c * ra + bone.d * rc, md = bone.c * rb + bone.d * rd;
  const float cx = bone.a * r.x + bone.b * r.y + bone.worldX;
  const float cy = bone.c * r.x + bone.d * r.y + bone.worldY;

  // To group coordinates: y flips, so the image's own y-down axis maps through [ma -mb; -mc md].
  pic.x = cx;
  pic.y = -cy;
  pic.ma = ma;
  pic.mb = mb;
  pic.mc = mc;
  pic.md = md;

  // Corner (u, v) = (+-hw, +-hh) is (cx + ma * u - mb * v, -cy - mc * u + md * v); a product with
  // -hw is the negated product with hw, so four products serve all corners with the same floats.
  const float mau = ma * pic.hw, mbv = mb * pic.hh, mcu = mc * pic.hw, mdv = md * pic.hh;
  const float xl = cx - mau, xr = cx + mau, yl = -cy + mcu, yr = -cy - mcu;  // u = -hw and u = +hw
  pic.corners[0] = {xl + mbv, yl - mdv};
  pic.corners[1] = {xr + mbv, yr - mdv};
  pic.corners[2] = {xr - mbv, yr + mdv};
  pic.corners[3] = {xl - mbv, yl + mdv};
  pic.bounds.xMin = pic.bounds.xMax = pic.corners[0].x;
  pic.bounds.yMin = pic.bounds.yMax = pic.corners[0].y;
  for (const auto& p : pic.corners) {
    pic.bounds.xMin = std::min(pic.bounds.xMin, p.x);
    pic.bounds.xMax = std::max(pic.bounds.xMax, p.x);
    pic.bounds.yMin = std::min(pic.bounds.yMin, p.y);
    pic.bounds.yMax = std::max(pic.bounds.yMax, p.y);
  }
}

// A negative determinant is a mirrored picture: its turn is read from the mirrored x axis.
float Picture::rotation() const {
  const float det = ma * md - mb * mc;
  return (det >= 0 ? std::atan2(-mc, ma) : std::atan2(mc, -ma)) * kRadToDeg;
}

float Picture::scaleX() const {
  const float len = std::hypot(ma, mc);
  return ma * md - mb * mc >= 0 ? len : -len;
}

float Picture::scaleY() const {
  const float len = std::hypot(ma, mc);
  return len > 0 ? (ma * md - mb * mc) / scaleX() : 0;
}

std::vector<std::shared_ptr<const Picture>> Skeleton::pictures() const {
  std::vector<std::shared_ptr<const Picture>> out;
  out.reserve(slots_.size());
  for (const auto& s : slots_)
    if (s.picture) out.push_back(s.picture);
  return out;
}

PictureRef Skeleton::findPicture(const std::string& attachmentName) const {
  for (const auto& s : slots_)
    if (s.picture && s.picture->name == attachmentName) return s.picture;
  return {};
}

}  // namespace engine::skeleton
