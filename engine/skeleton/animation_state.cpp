#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::skeleton {

namespace {

const TaggedLog kLog("skeleton");

// Steps of 1/30 s do not add up exactly in binary; a key this close ahead counts as reached,
// so a key on a frame boundary lands in that frame, not one late. Far below one frame.
constexpr double kTimeSlack = 1e-5;

// The most events and completions one entry reports in one update. Far above any real step
// (a 1 ms loop with 30 events passes 33 times a frame), it bounds a step's work and memory.
constexpr size_t kMaxReportsPerUpdate = 1024;

using LocalPose = AnimationState::LocalPose;

float wrapDegrees(float d) { return d - 360.0f * std::floor((d + 180.0f) / 360.0f); }

// Value of a timeline at time t; false before its first key (the timeline then leaves the
// bone alone). Which keys are reached allows for the slack; the blend between them does not.
bool sample(const std::vector<VectorKey>& keys, float t, bool rotation, float& x, float& y) {
  const float reach = t + static_cast<float>(kTimeSlack);
  if (keys.empty() || reach < keys.front().time) return false;
  auto it = std::upper_bound(keys.begin(), keys.end(), reach,
                             [](float v, const VectorKey& k) { return v < k.time; });
  const VectorKey& k0 = *(it - 1);
  if (it == keys.end()) {
    x = k0.x;
    y = k0.y;
    return true;
  }
  const VectorKey& k1 = *it;
  // Between two equal keys the value holds (most keys of a fighter's poses do): k0 + 0 * progress
  // is k0 itself whatever the progress, but for a -0 (the sum makes it +0) and an infinity (the
  // difference is not a number). A rotation's y is not used.
  const auto holds = [](float a, float b) { return a == b && std::isfinite(a) && !(a == 0 && std::signbit(a)); };
  if (holds(k0.x, k1.x) && (rotation || holds(k0.y, k1.y))) {
    x = k0.x;
    y = k0.y;
    return true;
  }
  const float span = k1.time - k0.time;
  const float p = k0.curve.apply(span > 0 ? std::clamp((t - k0.time) / span, 0.0f, 1.0f) : 1.0f);
  const float dx = rotation ? wrapDegrees(k1.x - k0.x) : k1.x - k0.x;  // rotations take the short way
  x = k0.x + dx * p;
  y = k0.y + (k1.y - k0.y) * p;
  return true;
}

// Poses the bones' keyed values over `pose`: a working pose, or the bones themselves when nothing
// fades underneath (each value is made from the setup pose alone, so both give the same floats).
template <class Pose>
void poseBones(const Animation& anim, float t, const std::vector<Bone>& bones, Pose& pose) {
  for (const auto& tl : anim.bones) {
    const Bone& b = bones[tl.bone];
    auto& p = pose[tl.bone];
    float x, y;
    // Most bones key only their turn: the empty timelines are passed over here.
    if (!tl.rotate.empty() && sample(tl.rotate, t, true, x, y)) p.rotation = b.setupRotation + x;
    if (!tl.translate.empty() && sample(tl.translate, t, false, x, y)) {
      p.x = b.setupX + x;
      p.y = b.setupY + y;
    }
    if (!tl.scale.empty() && sample(tl.scale, t, false, x, y)) {
      p.scaleX = b.setupScaleX * x;
      p.scaleY = b.setupScaleY * y;
    }
  }
}

void blend(const std::vector<LocalPose>& from, std::vector<LocalPose>& to, float alpha) {
  for (size_t i = 0; i < to.size(); ++i) {
    LocalPose& t = to[i];
    const LocalPose& f = from[i];
    t.x = f.x + (t.x - f.x) * alpha;
    t.y = f.y + (t.y - f.y) * alpha;
    t.rotation = f.rotation + wrapDegrees(t.rotation - f.rotation) * alpha;
    t.scaleX = f.scaleX + (t.scaleX - f.scaleX) * alpha;
    t.scaleY = f.scaleY + (t.scaleY - f.scaleY) * alpha;
  }
}

void readPose(const std::vector<Bone>& bones, std::vector<LocalPose>& pose) {
  pose.resize(bones.size());  // kept from call to call: no allocation once grown
  for (size_t i = 0; i < bones.size(); ++i) pose[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
}

void writePose(const std::vector<LocalPose>& pose, std::vector<Bone>& bones) {
  for (size_t i = 0; i < bones.size(); ++i) {
    bones[i].x = pose[i].x;
    bones[i].y = pose[i].y;
    bones[i].rotation = pose[i].rotation;
    bones[i].scaleX = pose[i].scaleX;
    bones[i].scaleY = pose[i].scaleY;
  }
}

}  // namespace

void AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds) {
  mixes_[{from, to}] = std::max(0.0f, seconds);
}

float AnimationStateData::getMix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

float TrackEntry::mixAlpha() const {
  if (!mixingFrom || mixDuration <= 0) return 1;
  return static_cast<float>(std::min(1.0, mixTime / mixDuration));
}

float TrackEntry::animationTime() const {
  const double d = animation->duration;
  if (d <= 0) return 0;
  if (!loop) return static_cast<float>(std::min(time, d));
  const double local = std::fmod(time, d);
  return static_cast<float>(local + kTimeSlack >= d ? 0 : local);  // a pass that has completed
}

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(const Animation* anim, bool loop, float delay) const {
  auto e = std::make_shared<TrackEntry>();
  e->animation = anim;
  e->loop = loop;
  e->delay = std::max(0.0f, delay);
  return e;
}

bool AnimationState::setAnimation(int track, const std::string& animation, bool loop) {
  const Animation* anim = data_->skeletonData().findAnimation(animation);
  if (!anim || track < 0) {
    kLog("setAnimation: no animation", animation);
    return false;
  }
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
  auto entry = makeEntry(anim, loop, 0);
  entry->started = true;
  makeCurrent(track, std::move(entry));
  return true;
}

bool AnimationState::addAnimation(int track, const std::string& animation, bool loop, float delay) {
  const Animation* anim = data_->skeletonData().findAnimation(animation);
  if (!anim || track < 0) {
    kLog("addAnimation: no animation", animation);
    return false;
  }
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
  auto entry = makeEntry(anim, loop, delay);
  if (!tracks_[track]) {
    // An empty track starts it after its delay.
    entry->started = entry->delay <= 0;
    makeCurrent(track, std::move(entry));
    return true;
  }
  TrackEntry* last = tracks_[track].get();
  while (last->next) last = last->next.get();
  // Only the entry right behind the current one knows its start yet; the others learn it when
  // the entry before them becomes current.
  if (last == tracks_[track].get()) entry->startAt = queuedStart(*last, entry->delay);
  last->next = std::move(entry);
  return true;
}

double AnimationState::queuedStart(const TrackEntry& previous, float delay) {
  const double d = previous.animation->duration;
  double end;
  if (previous.loop && d > 0)
    end = d * (std::floor((previous.time + kTimeSlack) / d) + 1);  // end of the running pass
  else
    end = std::max(d, previous.time);
  return end + delay;
}

void AnimationState::makeCurrent(int track, std::shared_ptr<TrackEntry> entry) {
  std::shared_ptr<TrackEntry> old = tracks_[track];
  if (old) {
    for (const auto& st : old->animation->slots) slotsToRestore_.push_back(st.slot);
    const float mix = old->started ? data_->getMix(old->name(), entry->name()) : 0.0f;
    old->next.reset();
    // An interrupted crossfade keeps fading underneath, so the new one starts from the pose
    // on screen; without a mix the whole chain goes.
    if (mix <= 0) old->mixingFrom.reset();
    if (mix > 0) {
      entry->mixingFrom = old;
      entry->mixDuration = mix;
      entry->mixTime = 0;
    }
  }
  if (entry->next) entry->next->startAt = queuedStart(*entry, entry->next->delay);
  tracks_[track] = std::move(entry);
}

void AnimationState::clearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return;
  for (const auto& st : tracks_[track]->animation->slots) slotsToRestore_.push_back(st.slot);
  tracks_[track].reset();
}

void AnimationState::clearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

const TrackEntry* AnimationState::current(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track].get();
}

void AnimationState::update(float dtIn) {
  const double dt = std::max(0.0f, dtIn);
  for (size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> entry = tracks_[i];
    if (!entry) continue;
    double step = dt;
    if (!entry->started) {
      if (entry->delay > step + kTimeSlack) {
        entry->delay -= static_cast<float>(step);
        continue;
      }
      step = std::max(0.0, step - entry->delay);
      entry->delay = 0;
      entry->started = true;
    }
    advanceMixes(*entry, step);
    advance(static_cast<int>(i), std::move(entry), step);
  }
  dispatch();
}

void AnimationState::advanceMixes(TrackEntry& entry, double dt) {
  for (TrackEntry* e = &entry; e->mixingFrom; e = e->mixingFrom.get()) {
    e->mixingFrom->time += dt;
    e->mixTime += dt;
    if (e->mixTime + kTimeSlack >= e->mixDuration) {
      e->mixingFrom.reset();  // faded out, and so is everything beneath it
      break;
    }
  }
}

void AnimationState::advance(int track, std::shared_ptr<TrackEntry> entry, double dt) {
  for (;;) {
    const double before = entry->time;
    entry->time += dt;
    std::shared_ptr<TrackEntry> next = entry->next;
    const bool due = next && entry->time + kTimeSlack >= next->startAt;
    // When the queued entry takes over within this step, the reports stop where it starts.
    report(track, *entry, before, due ? std::max(before, next->startAt) : entry->time, due);
    entry->fresh = false;
    if (!due) return;
    // The queued entry takes over; what the old one played past its start carries over.
    dt = std::max(0.0, entry->time - next->startAt);
    next->started = true;
    makeCurrent(track, next);
    if (next->mixingFrom) {
      next->mixTime = dt;
      if (next->mixTime + kTimeSlack >= next->mixDuration) next->mixingFrom.reset();
    }
    entry = std::move(next);
  }
}

// Queues the events passed and the completions reached between two times of one entry. With
// `leaving`, the entry gives way at `now`: a pass that would begin there is not entered.
void AnimationState::report(int track, const TrackEntry& entry, double before, double now, bool leaving) {
  const Animation& anim = *entry.animation;
  const double d = anim.duration;
  const double b = before + kTimeSlack, e = now + kTimeSlack;
  auto eventsIn = [&](double lo, bool fromZero, double hi) {
    for (const auto& k : anim.events) {
      if ((fromZero ? k.time >= 0 : k.time > lo) && k.time <= hi) {
        const EventData& ed = data_->skeletonData().events[k.event];
        reports_.push_back({track, false, {}, Event{ed.name, k.intValue, k.stringValue, k.time}});
      }
    }
  };
  auto complete = [&] { reports_.push_back({track, true, anim.name, {}}); };

  if (!entry.loop || d <= 0) {
    eventsIn(b, entry.fresh, std::min(e, d));
    if (entry.fresh ? e >= d : (b < d && e >= d)) complete();
    return;
  }
  const double firstPass = entry.fresh ? 0 : std::floor(b / d);
  const double lastPass = std::max(firstPass, std::floor((leaving ? now - kTimeSlack : e) / d));
  // Passes are counted whole, and only the latest that the report budget allows are walked:
  // a step over a great many passes (a long stall, a tiny loop) stays bounded.
  const double budget = std::max(1.0, std::floor(double(kMaxReportsPerUpdate) / double(anim.events.size() + 1)));
  const double passes = lastPass - firstPass + 1;
  const double skipped = passes > budget ? passes - budget : 0;
  const auto walked = static_cast<int64_t>(std::min(passes, budget));
  for (int64_t k = 0; k < walked; ++k) {
    const double p = firstPass + skipped + double(k);
    const bool startsHere = entry.fresh || p > firstPass;
    eventsIn(b - p * d, startsHere, std::min(e - p * d, d));
    if (k + 1 < walked || (leaving && e >= (p + 1) * d)) complete();
  }
}

void AnimationState::dispatch() {
  // Listeners may set or queue animations; they see the reports of this update only.
  std::vector<Report> reports;
  reports.swap(reports_);
  for (const auto& r : reports) {
    if (r.complete) {
      if (onComplete) onComplete(r.track, r.animation);
    } else if (onEvent) {
      onEvent(r.track, r.event);
    }
  }
}

// The pose an entry shows over base_, into poses_[depth]: its animation, blended over what it
// fades in from (one level deeper).
void AnimationState::poseOf(const TrackEntry& entry, const std::vector<Bone>& bones, size_t depth) {
  if (poses_.size() <= depth) poses_.resize(depth + 1);
  poses_[depth] = base_;
  poseBones(*entry.animation, entry.animationTime(), bones, poses_[depth]);
  const float alpha = entry.mixAlpha();
  if (entry.mixingFrom && alpha < 1) {
    poseOf(*entry.mixingFrom, bones, depth + 1);
    blend(poses_[depth + 1], poses_[depth], alpha);
  }
}

void AnimationState::apply(Skeleton& skeleton) {
  if (&skeleton.data() != &data_->skeletonData()) {
    kLog("apply: the skeleton was made from other data");  // its bone indices would not match
    return;
  }
  skeleton.setBonesToSetupPose();
  // Slots keyed by an entry that left the track go back to their setup attachment first; the
  // entry now current may key them again below.
  for (int slot : slotsToRestore_) skeleton.setSlotToSetupPose(slot);
  slotsToRestore_.clear();

  auto& bones = skeleton.bones();
  for (const auto& entry : tracks_) {
    if (!entry || !entry->started) continue;
    if (!entry->mixingFrom || entry->mixAlpha() >= 1) {
      poseBones(*entry->animation, entry->animationTime(), bones, bones);  // no crossfade: straight on
    } else {
      readPose(bones, base_);
      poseOf(*entry, bones, 0);
      writePose(poses_[0], bones);
    }

    const float t = entry->animationTime();
    for (const auto& st : entry->animation->slots) {
      const float reach = t + static_cast<float>(kTimeSlack);
      if (st.attachment.empty() || reach < st.attachment.front().time) continue;
      auto it = std::upper_bound(st.attachment.begin(), st.attachment.end(), reach,
                                 [](float v, const AttachmentKey& k) { return v < k.time; });
      const std::string& key = (it - 1)->attachment;
      if (skeleton.slots()[st.slot].attachmentKey != key) skeleton.setAttachment(st.slot, key);
    }
  }
}

}  // namespace engine::skeleton
