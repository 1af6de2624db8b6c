#pragma once
// Transitions: one manager, stepped once per frame on the engine clock, animating display
// objects' properties (or any value through a setter) with time, delay, easing, a tag and
// a completion callback.
//
// Rules of this manager (the phone engine's where it has one):
// - Start values are taken when a transition starts: at once without a delay, else when
//   the delay has passed, so a chain of delayed transitions on one object continues from
//   wherever the previous one ended.
// - Two transitions on the same property both run; transitions are stepped in the order
//   they were made, so the later-made one wins each frame.
// - A transition reaching its end sets the exact end values, then runs onComplete.
//   Cancelling never runs onComplete. Cancelling, pausing and starting transitions from
//   inside onComplete (or any callback) is safe.
// - Targets are held weakly: a transition whose object has been freed just ends, without
//   onComplete (its callback would reach a gone object). An object that is only removed
//   from the tree but still held keeps animating, as in the phone engine.
// - A transition given an owner (a Lifetime's watch; OwnerScope gives its own) ends,
//   without any callback, once that owner has gone: it counts as cancelled at once.
// - Chains by delay: steps of one sequence are separate calls under one tag, each later
//   one delayed by the time of those before it; since start values are taken when the
//   delay ends, each step continues from where the previous one ended, and cancelling the
//   tag stops the steps still waiting too. No step nests in another's onComplete.
// - removeWhenDone: a short-lived picture leaves its group at the natural end (before
//   onComplete), so nothing has to keep it to remove it.
// - Paused transitions hold their place; resuming continues from there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/node.h"
#include "engine/tween/easing.h"

namespace engine::tween {

using TransitionId = uint64_t;  // 0 is never a valid transition

// Properties to animate; unset ones are left alone.
struct Props {
  std::optional<double> x, y, xScale, yScale, alpha, rotation, width, height;
  std::optional<double> maskX, maskY;
  std::optional<display::Color> fill;
};

struct Params {
  Props props;
  int64_t time = 500;  // ms; the phone engine's default
  int64_t delay = 0;   // ms before starting
  Easing easing = easing::linear;
  std::string tag;     // "" belongs to no tag
  bool delta = false;  // props are changes relative to the start values
  bool removeWhenDone = false;       // the target leaves its group at the natural end
  std::weak_ptr<const void> owner;   // ends the transition once expired; empty: none
  std::function<void()> onStart;     // when the delay has passed
  std::function<void()> onComplete;  // at the natural end only
};

class Transitions {
 public:
  explicit Transitions(const Clock& clock) : clock_(clock) {}

  // Animates target's props from their values at start to the given ones.
  TransitionId to(const display::NodePtr& target, Params params);
  // Sets the given props at once and animates back to the values they had.
  TransitionId from(const display::NodePtr& target, Params params);
  // Any value: apply(v) receives values from `from` to `to`; owner bounds its life (the
  // transition ends, without onComplete, once owner has expired; an empty owner leaves
  // params.owner in charge, and without either it never does).
  TransitionId value(std::weak_ptr<const void> owner, double from, double to, std::function<void(double)> apply,
                     Params params);

  // Each answers how many transitions it stopped (or paused / resumed).
  bool cancel(TransitionId id);
  int cancel(const std::string& tag);
  int cancel(const display::Node& target);
  int cancelAll();
  bool pause(TransitionId id);
  int pause(const std::string& tag);
  int pauseAll();
  bool resume(TransitionId id);
  int resume(const std::string& tag);
  int resumeAll();

  bool isActive(TransitionId id) const;  // started or waiting, not finished or cancelled
  size_t activeCount() const;
  size_t activeCount(const std::string& tag) const;

  // Moves every transition to the clock's current time; call once per frame.
  void step();

 private:
  struct Channel {
    double (*get)(const display::Node&) = nullptr;
    void (*set)(display::Node&, double) = nullptr;
    double from = 0, to = 0;
  };
  struct Entry {
    TransitionId id = 0;
    std::weak_ptr<display::Node> node;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    Params params;
    Props target;
    std::vector<Channel> channels;
    bool hasColor = false;
    display::Color colorFrom, colorTo;
    std::function<void(double)> apply;
    double valueFrom = 0, valueTo = 0;
    int64_t startAt = 0;   // clock time of the start (end of delay)
    bool started = false;    // start values taken
    bool announced = false;  // onStart has run
    bool finished = false;  // done or cancelled
    bool paused = false;
    int64_t pausedAt = 0;
  };
  TransitionId add(std::unique_ptr<Entry> e);
  std::unique_ptr<Entry> newEntry();
  void recycle(std::unique_ptr<Entry> e);
  bool targetGone(const Entry& e) const;
  static bool over(const Entry& e) { return e.finished || (e.hasOwner && e.owner.expired()); }
  void begin(Entry& e);
  void applyAt(Entry& e, double t);
  Entry* find(TransitionId id);
  const Entry* find(TransitionId id) const;
  template <class Pred>
  int finishIf(Pred pred);

  const Clock& clock_;
  // Each entry in a place of its own: finished ones leave the list without moving the rest.
  std::vector<std::unique_ptr<Entry>> entries_;
  // Finished entries, emptied, for the transitions made next (hits make a dozen a frame).
  std::vector<std::unique_ptr<Entry>> spare_;
  TransitionId nextId_ = 1;
  int stepping_ = 0;
};

}  // namespace engine::tween
