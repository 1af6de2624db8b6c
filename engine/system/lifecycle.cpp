/*
 * Checks each lifecycle event against the state flags and passes those that fit to the registered
 * listeners. Listeners may call add, remove or dispatch while an event is being delivered. Removal
 * therefore only marks an entry, and the outermost dispatch erases the marked ones once its loop
 * has ended.
 */
#include "engine/system/lifecycle.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
const TaggedLog log("lifecycle");
}

const char* lifecycleName(LifecycleEvent e) {
  switch (e) {
    case LifecycleEvent::Start: return "applicationStart";
    case LifecycleEvent::Suspend: return "applicationSuspend";
    case LifecycleEvent::Resume: return "applicationResume";
    case LifecycleEvent::Exit: break;
  }
  return "applicationExit";
}

Lifecycle::ListenerId Lifecycle::add(std::function<void(LifecycleEvent)> fn) {
  listeners_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

bool Lifecycle::remove(ListenerId id) {
  for (auto& l : listeners_)
    if (l.id == id && !l.removed) {
      l.removed = true;
      return true;
    }
  return false;
}

bool Lifecycle::dispatch(LifecycleEvent e) {
  bool fits = false;
  switch (e) {
    case LifecycleEvent::Start: fits = !started_; break;
    case LifecycleEvent::Suspend: fits = started_ && !exited_ && !suspended_; break;
    case LifecycleEvent::Resume: fits = started_ && !exited_ && suspended_; break;
    case LifecycleEvent::Exit: fits = started_ && !exited_; break;
  }
  if (!fits) return false;
  // The flags change before any listener runs, so a listener that asks for the state, or
  // dispatches again, meets the new one.
  if (e == LifecycleEvent::Start) started_ = true;
  if (e == LifecycleEvent::Suspend) suspended_ = true;
  if (e == LifecycleEvent::Resume) suspended_ = false;
  if (e == LifecycleEvent::Exit) exited_ = true;
  log(lifecycleName(e));
  ++depth_;
  // Index loop: a listener may add listeners; those join from the next event.
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i)
    if (!listeners_[i].removed) {
      // The copy also covers a listener that adds another: push_back may move the vector's storage
      // while the function runs.
      auto fn = listeners_[i].fn;  // a copy survives the listener removing itself
      fn(e);
    }
  // Erasing in a nested dispatch would shift the entries under the outer loop's index and shrink
  // the list below its n.
  if (--depth_ == 0)
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.removed; }),
                     listeners_.end());
  return true;
}

}  // namespace engine
