#pragma once
// OwnerScope: what one owner (a widget, an overlay, a fighter, an effect) started on the
// shared timers and transitions, so that one clean() stops all of it. The owner holds one
// as a member and starts its timers and transitions through it instead of the managers.
//
// It owns:
// - the owner's Lifetime. guard(fn) binds any other callback the owner hands out (touch
//   listeners, skeleton events, hub hooks, network answers) to it;
// - every timer started with performWithDelay or performInSlot;
// - the named timer slots: one timer per name, starting one cancels the one it held
//   (a "run" readiness timer restarted on each run, the music's "fade" and "ramp");
// - every transition started with to, from or value, whatever its tag.
// All of these are bound to the lifetime in the managers themselves, so clean() (or the
// scope's destruction, which needs no manager to be alive) cancels them at once: none of
// their callbacks fires after, and the managers drop them on their next step.
//
// It leaves:
// - tags. A transition keeps the tag it was given: the owner's own (an alert's id) to
//   pause or cancel a group of its steps, or one the game shares on purpose ("game",
//   "player"). Cleaning an owner stops only its own transitions under a shared tag; those
//   other owners started under it keep running;
// - display objects (held by their groups: the owner removes its group), touch listeners
//   (the router drops them with their node; guard their functions), and anything started
//   directly on the managers.
//
// After clean() the scope starts nothing: the calls answer 0. Declare the scope as the
// owner's last member, so it closes before the members its callbacks reach go.
//
//   class Splash : public engine::display::Group {
//     engine::OwnerScope scope_;  // bound to the runtime's managers when built
//     void pop() {
//       engine::tween::Params grow, shrink;
//       grow.props.xScale = grow.props.yScale = 1.2;
//       grow.time = 100;
//       shrink.props.xScale = shrink.props.yScale = 0;
//       shrink.time = 200;
//       shrink.delay = grow.time;       // a chain by delay, not a nested onComplete
//       shrink.removeWhenDone = true;   // the picture leaves its group at the end
//       scope_.to(picture_, grow);
//       scope_.to(picture_, shrink);
//       scope_.performInSlot("blink", 500, [this] { blink(); });
//     }
//     void clean() { scope_.clean(); removeSelf(); }
//   };
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/lifetime.h"
#include "engine/core/timer.h"
#include "engine/tween/transition.h"

namespace engine {

class OwnerScope {
 public:
  // Unbound: bind() before starting anything (calls answer 0 until then).
  OwnerScope() = default;
  OwnerScope(Timers* timers, tween::Transitions* transitions) : timers_(timers), transitions_(transitions) {}
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

  // The managers to start on (the runtime's); they must outlive the owner's clean().
  void bind(Timers* timers, tween::Transitions* transitions) {
    timers_ = timers;
    transitions_ = transitions;
  }

  // Open until clean().
  bool alive() const { return life_.alive(); }
  const Lifetime& lifetime() const { return life_; }
  template <class F>
  auto guard(F fn) const {
    return life_.guard(std::move(fn));
  }

  // Timers, as Timers::performWithDelay.
  TimerId performWithDelay(int64_t delayMs, std::function<void()> fn, int iterations = 1);
  TimerId performWithDelay(int64_t delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  // The timer of a named slot; the slot's previous timer is cancelled first.
  TimerId performInSlot(const std::string& slot, int64_t delayMs, std::function<void()> fn, int iterations = 1);
  // False when the slot held no running timer.
  bool cancelSlot(const std::string& slot);
  bool slotActive(const std::string& slot) const;

  // Transitions, as Transitions::to, from and value (the value bounded by this scope).
  tween::TransitionId to(const display::NodePtr& target, tween::Params params);
  tween::TransitionId from(const display::NodePtr& target, tween::Params params);
  tween::TransitionId value(double from, double to, std::function<void(double)> apply, tween::Params params);

  // Cancels everything above and ends the lifetime; calling it again does nothing.
  void clean();

 private:
  bool canStart() const { return life_.alive() && timers_; }
  bool canAnimate() const { return life_.alive() && transitions_; }

  Timers* timers_ = nullptr;
  tween::Transitions* transitions_ = nullptr;
  std::map<std::string, TimerId> slots_;
  Lifetime life_;
};

}  // namespace engine
