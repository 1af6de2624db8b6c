#include "engine/core/timer.h"

#include <algorithm>

#include "engine/core/lifetime.h"

namespace engine {

TimerId Timers::performWithDelay(int64_t delayMs, std::function<void(const TimerEvent&)> fn, int iterations,
                                 std::weak_ptr<const void> owner) {
  if (delayMs < 0) delayMs = 0;
  Entry e;
  e.id = nextId_++;
  e.delay = delayMs;
  e.due = clock_.nowMs() + delayMs;
  e.remaining = iterations;
  e.fn = std::move(fn);
  e.hasOwner = watchesOwner(owner);
  e.owner = std::move(owner);
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

Timers::Entry* Timers::find(TimerId id) {
  for (auto& e : entries_)
    if (e.id == id && !e.over()) return &e;
  return nullptr;
}
const Timers::Entry* Timers::find(TimerId id) const {
  for (auto& e : entries_)
    if (e.id == id && !e.over()) return &e;
  return nullptr;
}

bool Timers::cancel(TimerId id) {
  Entry* e = find(id);
  if (!e) return false;
  e->cancelled = true;
  return true;
}

void Timers::cancelAll() {
  for (auto& e : entries_) e.cancelled = true;
}

bool Timers::pause(TimerId id) {
  Entry* e = find(id);
  if (!e || e->paused) return false;
  e->paused = true;
  e->pausedLeft = std::max<int64_t>(0, e->due - clock_.nowMs());
  return true;
}

bool Timers::resume(TimerId id) {
  Entry* e = find(id);
  if (!e || !e->paused) return false;
  e->paused = false;
  e->due = clock_.nowMs() + e->pausedLeft;
  return true;
}

bool Timers::isActive(TimerId id) const { return find(id) != nullptr; }

size_t Timers::activeCount() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.over(); }));
}

void Timers::step() {
  if (stepping_) return;  // a callback that steps the clock again must not re-enter
  stepping_ = true;
  const int64_t now = clock_.nowMs();
  // Timers added by callbacks wait for the next frame, as on the phone engine.
  const size_t n = entries_.size();
  // Fire in due order (then creation order) so long frames keep a sensible sequence.
  std::vector<size_t> due;
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.over()) e.cancelled = true;  // its owner has gone
    else if (!e.paused && e.due <= now) due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return entries_[a].due < entries_[b].due; });
  for (size_t i : due) {
    if (entries_[i].over() || entries_[i].paused) continue;  // an earlier callback may have ended it
    Entry& e = entries_[i];
    e.fired += 1;
    const bool last = e.remaining > 0 && e.fired >= e.remaining;
    if (last) e.cancelled = true;
    else e.due += std::max<int64_t>(e.delay, 1);  // a repeating timer fires at most once a frame
    if (!last && e.due <= now) e.due = now + std::max<int64_t>(e.delay, 1);
    TimerEvent ev{e.id, e.fired, now};
    auto fn = e.fn;  // the vector may grow inside the callback
    fn(ev);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
  stepping_ = false;
}

FrameEvents::ListenerId FrameEvents::add(std::function<void()> fn) {
  listeners_.push_back(std::make_unique<Listener>(Listener{nextId_, std::move(fn)}));
  return nextId_++;
}

bool FrameEvents::remove(ListenerId id) {
  for (auto& l : listeners_)
    if (l->id == id && !l->removed) {
      l->removed = true;
      return true;
    }
  return false;
}

size_t FrameEvents::count() const {
  return size_t(std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed; }));
}

void FrameEvents::dispatch() {
  ++depth_;
  const size_t n = listeners_.size();  // listeners added now start next frame
  for (size_t i = 0; i < n; ++i) {
    // Removed listeners are freed only after the outermost dispatch, so l outlives its call.
    Listener& l = *listeners_[i];
    if (!l.removed) l.fn();
  }
  if (--depth_ == 0) std::erase_if(listeners_, [](const auto& l) { return l->removed; });
}

}  // namespace engine
