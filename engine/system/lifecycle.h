#pragma once
// Application lifecycle events. Start comes once, first; exit once, last; suspend and
// resume alternate in between (a resume without a suspend before it is dropped). Listeners
// run in registration order; removing one during dispatch is safe.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LifecycleEvent { Start, Suspend, Resume, Exit };
const char* lifecycleName(LifecycleEvent e);  // "applicationStart", ...

class Lifecycle {
 public:
  using ListenerId = uint64_t;
  ListenerId add(std::function<void(LifecycleEvent)> fn);
  bool remove(ListenerId id);

  // Dispatches e when it fits the order above; answers whether it was dispatched.
  bool dispatch(LifecycleEvent e);
  bool started() const { return started_; }
  bool suspended() const { return suspended_; }
  bool exited() const { return exited_; }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(LifecycleEvent)> fn;
    bool removed = false;
  };
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
  bool started_ = false, suspended_ = false, exited_ = false;
};

}  // namespace engine
