#pragma once
// The immutable data of a skeleton, as read from its JSON file (see docs/skeleton-format.md):
// bones, slots, skins with their region attachments, named events and animations.
// One SkeletonData is shared by every Skeleton made from it; nothing here changes after loading.
//
// Coordinates are the file's: y grows upwards, rotations are degrees counter-clockwise.
// Lengths (bone positions, attachment offsets and sizes, translations) are already multiplied
// by the scale the file was loaded at.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::skeleton {

struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::bones; parents always come before children
  float length = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // setup pose, local to the parent
};

// What the picture maker made for one region attachment (a texture, say). The runtime only
// keeps it and hands it to whoever draws; geometry never depends on it.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
};

struct RegionAttachment {
  std::string name;  // the attachment's own name: its picture is named after it
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // placement on the slot's bone
  float width = 0, height = 0;                               // size of the picture, load-scaled
  // Drawn unmirrored where the skeleton shows it mirrored (writing that must stay readable).
  bool upright = false;
  std::shared_ptr<const PictureSource> picture;              // from the picture maker; may be null
};

struct SlotData {
  std::string name;
  int bone = -1;
  std::string attachment;  // key of the setup-pose attachment; empty for none
};

// A skin maps (slot, key) to an attachment. Slots and timelines refer to attachments by key;
// several skins may hold different attachments under the same key.
struct Skin {
  std::string name;
  std::map<std::pair<int, std::string>, RegionAttachment> attachments;

  const RegionAttachment* find(int slot, const std::string& key) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  std::string stringValue;
};

// How a key eases into the next one.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // Bezier control points, unit square

  // Progress (0..1) of the value for a time progress t (0..1).
  float apply(float t) const;
};

struct VectorKey {
  float time = 0;
  float x = 0, y = 0;  // a rotation uses x only (degrees)
  Curve curve;
};

// Rotate, translate and scale timelines of one bone, relative to the bone's setup pose:
// rotation and translation are added to it, scale multiplies it.
struct BoneTimelines {
  int bone = -1;
  std::vector<VectorKey> rotate, translate, scale;
};

struct AttachmentKey {
  float time = 0;
  std::string attachment;  // key of the attachment to show; empty empties the slot
};

struct SlotTimelines {
  int slot = -1;
  std::vector<AttachmentKey> attachment;
};

struct EventKey {
  float time = 0;
  int event = -1;  // index into SkeletonData::events
  int intValue = 0;
  std::string stringValue;
};

struct Animation {
  std::string name;
  float duration = 0;  // time of the last key of any timeline
  std::vector<BoneTimelines> bones;
  std::vector<SlotTimelines> slots;
  std::vector<EventKey> events;  // sorted by time
};

struct SkeletonData {
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order, back to front
  std::vector<Skin> skins;      // skins[0] is the default skin, named "default"
  std::vector<EventData> events;
  std::vector<Animation> animations;

  int findBone(const std::string& name) const;  // -1 when absent
  int findSlot(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const Skin& defaultSkin() const { return skins.front(); }
  const EventData* findEvent(const std::string& name) const;
  const Animation* findAnimation(const std::string& name) const;
};

}  // namespace engine::skeleton
