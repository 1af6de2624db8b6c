/*
 * Routes each touch event to listeners held in one flat list, where flags tell object listeners,
 * global listeners and watchers apart. deliver() fills in the touch's start, then sends to the
 * focused object alone or else walks the hit objects front to back and falls back to the global
 * listeners. Callbacks may change the list while it is being walked, so removal only sets a flag
 * while depth_ is above zero, and prune() erases the entries once the outermost delivery is over.
 */
#include "engine/input/touch_router.h"

#include <algorithm>

namespace engine::input {
namespace {

// Same object: neither pointer is expired and they share ownership.
bool same(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  // Neither sorting before the other means one shared owner. Two empty pointers would also pass
  // that test, hence the expired() checks first.
  return !a.expired() && !b.expired() && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TouchRouter::ListenerId TouchRouter::addListener(const Target& object, TouchListener fn) {
  listeners_.push_back({nextId_, object, false, std::move(fn)});
  return nextId_++;
}

TouchRouter::ListenerId TouchRouter::addGlobalListener(TouchListener fn) {
  listeners_.push_back({nextId_, {}, true, std::move(fn)});
  return nextId_++;
}

TouchRouter::ListenerId TouchRouter::addBeganWatcher(const Target& object, std::function<void(const TouchEvent&)> fn) {
  // The wrapper gives a watcher the same function type as other listeners; its answer is not read,
  // since sendTo() and sendGlobal() pass watchers over.
  Listener l{nextId_, object, false, [fn = std::move(fn)](const TouchEvent& e) {
               fn(e);
               return false;
             }};
  l.watcher = true;
  listeners_.push_back(std::move(l));
  return nextId_++;
}

bool TouchRouter::removeListener(ListenerId id) {
  for (auto& l : listeners_)
    if (l.id == id && !l.removed) {
      // Flagged first, because prune() may have to wait; the flag alone already keeps the listener
      // from being called.
      l.removed = true;
      prune();
      return true;
    }
  return false;
}

void TouchRouter::removeListenersOf(const Target& object) {
  for (auto& l : listeners_)
    if (!l.global && same(l.object, object)) l.removed = true;
  prune();
}

bool TouchRouter::hasListeners(const Target& object) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Listener& l) { return !l.removed && !l.global && !l.watcher && same(l.object, object); });
}

void TouchRouter::setFocus(const Target& object, TouchId id) {
  if (object.expired()) focus_.erase(id);
  else focus_[id] = object;
}

bool TouchRouter::hasFocus(const Target& object, TouchId id) const {
  auto it = focus_.find(id);
  return it != focus_.end() && same(it->second, object);
}

void TouchRouter::prune() {
  // Erasing now would shift the entries under the index loops of a delivery still running.
  if (depth_ > 0) return;  // erased after the delivery under way
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Listener& l) { return l.removed || (!l.global && l.object.expired()); }),
                   listeners_.end());
}

bool TouchRouter::sendTo(const Target& object, const TouchEvent& e) {
  // Index loop over the listeners present now; ones added meanwhile wait for the next event.
  const size_t n = listeners_.size();
  // Indexed anew at each step, as a listener that adds another may make the vector reallocate and
  // would break references and iterators.
  for (size_t i = 0; i < n; ++i) {
    if (listeners_[i].removed || listeners_[i].global || listeners_[i].watcher || !same(listeners_[i].object, object))
      continue;
    auto fn = listeners_[i].fn;  // survives the listener removing itself
    if (fn(e)) return true;
  }
  return false;
}

bool TouchRouter::sendGlobal(const TouchEvent& e) {
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i) {
    if (listeners_[i].removed || !listeners_[i].global) continue;
    auto fn = listeners_[i].fn;
    if (fn(e)) return true;
  }
  return false;
}

const TouchRouter::Target& TouchRouter::heldHere() {
  // The static token keeps its owner alive, so the marker does not expire and same() can recognise
  // it.
  static const std::shared_ptr<char> token = std::make_shared<char>(0);
  static const Target held = token;
  return held;
}

bool TouchRouter::deliver(TouchEvent e) {
  if (e.phase == TouchPhase::Began) {
    // A new Began for an id replaces the start kept from an earlier touch.
    starts_[e.id] = {e.x, e.y};
  } else if (auto it = starts_.find(e.id); it != starts_.end()) {
    e.xStart = it->second.x;
    e.yStart = it->second.y;
  } else {
    e.xStart = e.x;  // a touch we never saw begin: it starts here
    e.yStart = e.y;
  }
  if (e.phase == TouchPhase::Began) {
    e.xStart = e.x;
    e.yStart = e.y;
  }
  const bool finishing = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;

  ++depth_;
  bool handled = false;
  auto f = focus_.find(e.id);
  if (f != focus_.end() && f->second.expired()) {
    focus_.erase(f);
    f = focus_.end();
  }
  if (f != focus_.end()) {
    // Copied because a listener may clear or move the focus, which would change the map entry
    // during the call.
    Target focused = f->second;
    // A focused touch stays with its object: if no listener there handles it, neither the global
    // listeners nor the watchers hear of it.
    handled = sendTo(focused, e);
  } else {
    std::vector<Target> under = hitTest_ ? hitTest_(e.x, e.y) : std::vector<Target>{};
    bool held = false;
    for (size_t i = 0; i < under.size(); ++i)
      if (same(under[i], heldHere())) {
        // Objects in front of the marker still get the touch: {A, B, marker, C} becomes {A, B}.
        under.resize(i);
        held = true;
        break;
      }
    // Watchers run for all the objects left in the list, even those behind one that will handle
    // the touch.
    if (e.phase == TouchPhase::Began) {
      const size_t n = listeners_.size();
      for (const auto& obj : under)
        for (size_t i = 0; i < n; ++i)
          if (listeners_[i].watcher && !listeners_[i].removed && same(listeners_[i].object, obj)) {
            auto fn = listeners_[i].fn;
            fn(e);
          }
    }
    for (const auto& obj : under) {
      // A watcher or an earlier listener may have destroyed this object since the hit test.
      if (obj.expired()) continue;
      if (sendTo(obj, e)) {
        handled = true;
        break;
      }
    }
    if (held) handled = true;
    if (!handled) handled = sendGlobal(e);
  }
  --depth_;
  // Cleared only after delivery, so listeners of the final event still find the start counted and
  // any focus they hold in place.
  if (finishing) {
    starts_.erase(e.id);
    focus_.erase(e.id);
  }
  prune();
  return handled;
}

}  // namespace engine::input
