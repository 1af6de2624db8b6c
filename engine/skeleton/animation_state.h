#pragma once
// Playing animations on a skeleton: mix times between animations, and tracks on which
// animations are set, queued, advanced, crossfaded and applied.
//
//   auto mixes = std::make_shared<AnimationStateData>(data);
//   mixes->defaultMix = 0;
//   mixes->setMix("Idle", "Block", 0.1f);
//   AnimationState state(mixes);
//   state.onComplete = [](int track, const std::string& name) { ... };
//   state.onEvent = [](int track, const Event& e) { ... };
//   state.setAnimation(0, "Idle", true);
//   each frame: state.update(dt); state.apply(skeleton); skeleton.updateWorldTransform();
//
// Timing rules:
// - setAnimation replaces what plays on the track at once (also the same animation again,
//   which restarts it) and drops the track's queue; the change is crossfaded over the mix
//   time of the pair (previous animation, new animation).
// - addAnimation queues behind the last entry of the track. A queued entry starts `delay`
//   seconds after the one before it ends: a non-looping one at its end (or now, if it already
//   holds its last pose), a looping one at the end of the pass running when the entry becomes
//   next in line. On an empty track it starts after `delay` seconds.
// - A non-looping animation with nothing queued holds its last pose.
// - update(dt) reports, in the order they happen: each event whose time the current entry's
//   time passes (an event at 0 on the first step included, and again on every pass of a
//   loop), and a completion at the end of every pass of a looping animation and at the end of
//   a non-looping one. Entries being mixed out report nothing, and an entry that gives way
//   to a queued one reports nothing past the moment it does (a loop leaving at the end of a
//   pass reports that completion, not the events at the start of a pass it does not play).
// - A key less than 10 microseconds ahead counts as reached, so keys on frame boundaries fall
//   in their frame despite rounding in the sum of 1/30 s steps.
// - Reports are delivered at the end of update, before it returns. By then a queued entry that
//   was due has already become current; the name a completion carries is always that of the
//   animation that completed (the one current on the track when it completed).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine::skeleton {

class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  const SkeletonData& skeletonData() const { return *data_; }
  float defaultMix = 0;  // seconds, for every pair without a mix of its own
  void setMix(const std::string& from, const std::string& to, float seconds);
  float getMix(const std::string& from, const std::string& to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<std::string, std::string>, float> mixes_;
};

struct Event {
  std::string name;
  int intValue = 0;
  std::string stringValue;
  float time = 0;  // within the animation
};

// What plays on a track. Read it through AnimationState::current(); it is valid until the
// next call that changes the track (set, add, update, clear).
struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  float delay = 0;     // seconds asked to wait after the previous entry (or, on an empty track, now)
  double time = 0;     // seconds played, growing past the end (loops count on)
  double startAt = 0;  // for a queued entry: the previous entry's time at which this one starts
  bool started = false;  // false while a first entry still waits out its delay
  bool fresh = true;     // not stepped yet: its first step also reports what lies at time 0
  // The entry being crossfaded out, with the elapsed and total time of the fade. It may itself
  // still be fading in from another (a crossfade interrupted by the next one).
  std::shared_ptr<TrackEntry> mixingFrom;
  double mixTime = 0;
  float mixDuration = 0;
  std::shared_ptr<TrackEntry> next;  // the queue behind this entry

  const std::string& name() const { return animation->name; }
  // Weight of this entry in the crossfade: 0 when it has just started mixing in, 1 when the
  // previous entry no longer shows.
  float mixAlpha() const;
  // Time within the animation's current pass.
  float animationTime() const;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const AnimationStateData> data);

  std::function<void(int track, const std::string& animation)> onComplete;
  std::function<void(int track, const Event& event)> onEvent;

  // Both answer false (logged, nothing changes) for an animation the skeleton does not have.
  bool setAnimation(int track, const std::string& animation, bool loop);
  bool addAnimation(int track, const std::string& animation, bool loop, float delay);
  void clearTrack(int track);
  void clearTracks();

  // Advances every track by dt seconds (dt < 0 counts as 0).
  void update(float dt);
  // Poses the skeleton: bones go to their setup pose, then every track in order puts its
  // animation over them (a crossfade blends the two animations' poses by mixAlpha). Slots
  // follow the current entries' attachment keys. The skeleton must be made from the same
  // SkeletonData as this state's mixes (another is left alone, with a log line).
  void apply(Skeleton& skeleton);

  const TrackEntry* current(int track) const;

  struct LocalPose {
    float x, y, rotation, scaleX, scaleY;
  };

 private:
  struct Report {
    int track;
    bool complete;
    std::string animation;
    Event event;
  };
  std::shared_ptr<TrackEntry> makeEntry(const Animation* anim, bool loop, float delay) const;
  void makeCurrent(int track, std::shared_ptr<TrackEntry> entry);
  void advance(int track, std::shared_ptr<TrackEntry> entry, double dt);
  static void advanceMixes(TrackEntry& entry, double dt);
  void report(int track, const TrackEntry& entry, double before, double now, bool leaving);
  static double queuedStart(const TrackEntry& previous, float delay);
  void dispatch();
  void poseOf(const TrackEntry& entry, const std::vector<Bone>& bones, size_t depth);

  std::shared_ptr<const AnimationStateData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<Report> reports_;
  // Slots whose attachment an entry that has left the track keyed; apply() puts them back to
  // their setup attachment unless the entry now current keys them too.
  std::vector<int> slotsToRestore_;
  // apply()'s working poses, kept so that a frame allocates nothing: what the tracks before
  // made of the bones, and each level of a crossfade.
  std::vector<LocalPose> base_;
  std::vector<std::vector<LocalPose>> poses_;
};

}  // namespace engine::skeleton
