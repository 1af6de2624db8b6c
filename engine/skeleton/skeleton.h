#pragma once
// One skeleton instance made from shared SkeletonData: its bones' poses, its slots' current
// attachments, its skin, its mirror flag and the pictures of its visible attachments.
//
//   Skeleton sk(load.data);
//   sk.setFlipX(true);          // mirrored horizontally
//   sk.setToSetupPose();
//   sk.updateWorldTransform();  // bone world transforms, then the pictures
//   for (const auto& pic : sk.pictures()) ...   // draw order, back to front
//
// Bone and slot values are in skeleton space (y up, rotation counter-clockwise, degrees).
// Pictures are in the coordinates of the skeleton's display group (y down, rotation clockwise
// on screen), with the skeleton's origin at the group's origin; this is also the headless
// geometry: everything below is computed without any renderer.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace engine::skeleton {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // This skeleton's setup pose, copied from the data. It may be changed at run time (a bone's
  // setup scale, say); timelines are applied relative to it, so such a change shows through
  // every animation.
  float setupX = 0, setupY = 0, setupRotation = 0, setupScaleX = 1, setupScaleY = 1;
  // The current local pose.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // World transform (skeleton space, mirror included): world = [a b; c d] * local + (worldX, worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  const std::string& name() const { return data->name; }
  void setToSetupPose();

 private:
  friend class Skeleton;
  // The local pose the world transform was last computed from: a bone whose pose (bit for bit)
  // and parent did not move keeps its world transform (and its slots their pictures' places).
  float doneX = 0, doneY = 0, doneRotation = 0, doneScaleX = 1, doneScaleY = 1;
  bool done = false;
  bool moved = false;  // in the last updateWorldTransform
  // The local turn and scale matrix and the values it was made from.
  float la = 1, lb = 0, lc = 0, ld = 1;
  float localRotation = 0, localScaleX = 1, localScaleY = 1;
  bool localDone = false;
};

struct Point {
  float x = 0, y = 0;
};

struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
};

// The display image of the region attachment a slot shows. Replaced by a new Picture whenever
// the slot's attachment changes and dropped when the slot is emptied (both at the next
// updateWorldTransform), so a PictureRef held across frames tells when its picture is gone.
struct Picture {
  std::string name;  // the attachment's name
  int slot = -1;
  const RegionAttachment* attachment = nullptr;
  // Group coordinates (y down). x, y is the picture's centre; the picture is drawn as
  // translate(x, y) * rotate(rotation() degrees, clockwise) * scale(scaleX(), scaleY()) of a
  // width x height image centred on the origin. A mirrored picture has a negative scaleX().
  float x = 0, y = 0;
  float width = 0, height = 0;  // the attachment's own (load-scaled) size, not scaled by bones
  std::array<Point, 4> corners;  // top-left, top-right, bottom-right, bottom-left of the image
  Rect bounds;                   // axis-aligned box around the corners
  // Worked out from the placement when asked (drawing needs only the corners).
  float rotation() const;
  float scaleX() const;
  float scaleY() const;

 private:
  friend class Skeleton;
  float ma = 1, mb = 0, mc = 0, md = 1;  // the image's axes in skeleton space (y up)
  float ra = 1, rb = 0, rc = 0, rd = 1;  // the attachment's own turn and scale, made once
  float hw = 0, hh = 0;                  // half the width and height
};

using PictureRef = std::weak_ptr<const Picture>;

struct Slot {
  const SlotData* data = nullptr;
  int bone = -1;
  std::string attachmentKey;  // empty when the slot shows nothing
  const RegionAttachment* attachment = nullptr;
  std::shared_ptr<Picture> picture;  // made by updateWorldTransform

  const std::string& name() const { return data->name; }
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  // A copy would share its pictures with the original.
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;
  Skeleton(Skeleton&&) = default;
  Skeleton& operator=(Skeleton&&) = default;

  const SkeletonData& data() const { return *data_; }

  // Bones and slots live as long as the skeleton; pointers to them stay valid until then.
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  Bone* findBone(const std::string& name);
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Slot* findSlot(const std::string& name);

  // Switches skins by name ("" for none). Slots showing an attachment of the old skin take the
  // new skin's attachment under the same key; with no old skin, slots showing nothing take the
  // new skin's setup attachment. Answers false (and changes nothing) for an unknown skin.
  bool setSkin(const std::string& name);
  const Skin* skin() const { return skin_; }

  // The attachment under `key` for a slot: the current skin's, else the default skin's.
  const RegionAttachment* getAttachment(int slot, const std::string& key) const;
  // Shows the attachment under `key` in the named slot. The empty key, or one that neither
  // skin holds for that slot, empties the slot. Answers whether the slot now shows it; an
  // unknown slot changes nothing and answers false.
  bool setAttachment(const std::string& slot, const std::string& key);
  bool setAttachment(int slot, const std::string& key);

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setSlotToSetupPose(int slot);

  // Mirrors the skeleton horizontally about its origin. Bones keep their local values; only
  // the world transforms and the pictures are mirrored.
  void setFlipX(bool flip) { flipX_ = flip; }
  bool getFlipX() const { return flipX_; }

  // Computes every bone's world transform from the local poses, then brings the pictures up to
  // date: made for newly shown attachments, replaced on a change, dropped for emptied slots,
  // and placed.
  void updateWorldTransform();

  // The current pictures in draw order (back to front).
  std::vector<std::shared_ptr<const Picture>> pictures() const;
  // The first picture in draw order whose attachment has this name; empty when none.
  PictureRef findPicture(const std::string& attachmentName) const;

 private:
  void placePicture(const Slot& slot, Picture& pic) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
  bool flipX_ = false;
  bool doneFlipX_ = false;  // the mirror of the last updateWorldTransform
};

}  // namespace engine::skeleton
