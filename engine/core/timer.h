#pragma once
// One-shot, repeating and counted timers on the engine clock. They fire on frame
// boundaries (Timers::step), in due order; cancelling only flags the timer, so it is safe
// from inside any timer callback, including the timer's own. A timer given an owner (a
// Lifetime's watch) counts as cancelled from the moment that owner has gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

using TimerId = uint64_t;  // 0 is never a valid timer

struct TimerEvent {
  TimerId id = 0;
  int count = 0;  // how many times this timer has fired, this time included
  int64_t time = 0;
};

class Timers {
 public:
  explicit Timers(const Clock& clock) : clock_(clock) {}

  // iterations: 1 = once, n = n times, 0 or negative = until cancelled. owner: the timer
  // ends, without firing again, once owner has expired (an empty owner never does).
  TimerId performWithDelay(int64_t delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1,
                           std::weak_ptr<const void> owner = {});
  TimerId performWithDelay(int64_t delayMs, std::function<void()> fn, int iterations = 1,
                           std::weak_ptr<const void> owner = {}) {
    return performWithDelay(delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, iterations, std::move(owner));
  }

  // Returns false for an unknown or finished timer.
  bool cancel(TimerId id);
  void cancelAll();
  bool pause(TimerId id);
  bool resume(TimerId id);
  bool isActive(TimerId id) const;
  size_t activeCount() const;

  // Fires every timer due at the clock's current time.
  void step();

 private:
  struct Entry {
    TimerId id;
    int64_t delay;
    int64_t due;
    int remaining;  // <= 0: forever
    int fired = 0;
    bool cancelled = false;
    bool paused = false;
    int64_t pausedLeft = 0;
    std::function<void(const TimerEvent&)> fn;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    bool over() const { return cancelled || (hasOwner && owner.expired()); }
  };
  Entry* find(TimerId id);
  const Entry* find(TimerId id) const;

  const Clock& clock_;
  std::vector<Entry> entries_;
  TimerId nextId_ = 1;
  bool stepping_ = false;
};

// The per-frame event: listeners run in registration order; removal during dispatch is safe.
class FrameEvents {
 public:
  using ListenerId = uint64_t;
  ListenerId add(std::function<void()> fn);
  bool remove(ListenerId id);
  void dispatch();
  size_t count() const;

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> fn;
    bool removed = false;
  };
  // Each listener in a place of its own: one added during dispatch moves none, so the one
  // running is called where it stands instead of from a copy made for each call.
  std::vector<std::unique_ptr<Listener>> listeners_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
