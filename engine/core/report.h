#pragma once
// Report<Sig>: a callback a screen hands back to its owner ("closed", "fight", "retry"). The
// owner's answer often cleans the screen and drops it, which frees the screen's Params, and
// with them the very function that is running. A Report calls from a shared copy of its
// function, so the function and its captures outlive the call whatever the owner frees.
//
// The screen's side of the bargain: after calling a report it touches nothing of itself,
// or it holds itself for the call (auto keep = shared_from_this()).
//
//   struct Params { engine::Report<void()> onClose; };
//   shrink.onComplete = [this] { params_.onClose(); };  // the owner may clean us here
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Sig>
class Report;

template <class R, class... A>
class Report<R(A...)> {
 public:
  using Function = std::function<R(A...)>;

  Report() = default;
  Report(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Report> &&
                                              std::is_invocable_r_v<R, const std::decay_t<F>&, A...>>>
  Report(F fn) {
    Function f(std::move(fn));
    if (f) fn_ = std::make_shared<const Function>(std::move(f));
  }

  explicit operator bool() const { return fn_ != nullptr; }

  // Throws std::bad_function_call when empty, as std::function does.
  R operator()(A... args) const {
    auto keep = fn_;  // the owner may free the holder of this report inside the call
    if (!keep) throw std::bad_function_call();
    return (*keep)(std::forward<A>(args)...);
  }

 private:
  std::shared_ptr<const Function> fn_;
};

}  // namespace engine
