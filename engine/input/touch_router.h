#pragma once
// Delivers touch events to listeners on display objects.
//
// Without focus, an event goes to the objects under its point, front to back (the hit test
// comes from the display: hidden objects are not hit, nearly transparent ones, alpha 0.01,
// are), each object's listeners in the order they were added; the first listener answering
// true (handled) stops it. An event no object handled goes to the global listeners, in
// order, until one handles it. After setFocus(object, id), every later event of that touch
// id goes to that object's listeners alone, wherever the finger is; the focus ends with
// setFocus({}, id) or clearFocus(id), when the object is gone, or after the touch's ended or
// cancelled event. Listeners may add and remove listeners and change focus while events are
// delivered.
//
// Objects are known by weak pointers: the router never keeps an object alive and skips
// (and forgets) objects that are gone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/touch_event.h"

namespace engine::input {

using TouchListener = std::function<bool(const TouchEvent&)>;  // true: handled

class TouchRouter {
 public:
  using ListenerId = uint64_t;
  using Target = std::weak_ptr<void>;
  // Answers the objects under a content point, front first.
  using HitTester = std::function<std::vector<Target>(float x, float y)>;

  void setHitTester(HitTester fn) { hitTest_ = std::move(fn); }
  // The hit tester ends its list with this where an object that holds touches (a screen
  // coming in or leaving) was hit: the touch is taken there and goes no further.
  static const Target& heldHere();

  ListenerId addListener(const Target& object, TouchListener fn);
  ListenerId addGlobalListener(TouchListener fn);
  // Sees every touch that begins on the object, before any listener hears it, and cannot
  // handle it (a scroll view stops its glide when a finger lands on one of its rows).
  ListenerId addBeganWatcher(const Target& object, std::function<void(const TouchEvent&)> fn);
  bool removeListener(ListenerId id);
  void removeListenersOf(const Target& object);
  bool hasListeners(const Target& object) const;

  void setFocus(const Target& object, TouchId id);  // an empty or expired object clears it
  void clearFocus(TouchId id) { focus_.erase(id); }
  bool hasFocus(const Target& object, TouchId id) const;

  // Fills xStart, yStart (and keeps time as given) and delivers; answers whether handled.
  bool deliver(TouchEvent e);

  // Touches currently down (began and not yet ended or cancelled), by id.
  size_t activeTouches() const { return starts_.size(); }

 private:
  struct Listener {
    ListenerId id;
    Target object;  // empty for global listeners
    bool global;
    TouchListener fn;
    bool watcher = false;
    bool removed = false;
  };
  bool sendTo(const Target& object, const TouchEvent& e);
  bool sendGlobal(const TouchEvent& e);
  void prune();

  HitTester hitTest_;
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
  std::map<TouchId, Target> focus_;
  struct Start {
    float x, y;
  };
  std::map<TouchId, Start> starts_;
};

}  // namespace engine::input
