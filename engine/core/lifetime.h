#pragma once
// A token an owner holds; callbacks bound to it do nothing once the owner is gone.
// This is how timers, transitions and listeners reach objects that may have been freed.
// An owner that starts timers and transitions keeps its Lifetime inside an OwnerScope
// (engine/core/owner_scope.h), which also stops what it started.
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;  // a copy would outlive the owner it stands for
  Lifetime& operator=(const Lifetime&) = delete;

  std::weak_ptr<void> watch() const { return token_; }
  // Ends the lifetime early (e.g. in clean()); bound callbacks stop firing at once.
  void end() { token_.reset(); }
  bool alive() const { return token_ != nullptr; }

  // Wraps fn so it runs only while this lifetime lasts. A guarded function with an answer
  // (a touch listener's "taken") answers a default value once the lifetime has ended. The
  // wrapper takes exactly the arguments fn takes, so it picks the right overload of a call
  // such as Timers::performWithDelay.
  template <class F>
  auto guard(F fn) const {
    return [w = watch(), fn = std::move(fn)](auto&&... args) -> std::invoke_result_t<const F&, decltype(args)...> {
      using R = std::invoke_result_t<const F&, decltype(args)...>;
      if constexpr (std::is_void_v<R>) {
        if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
      } else {
        if (w.expired()) return R{};
        return fn(std::forward<decltype(args)>(args)...);
      }
    };
  }

 private:
  std::shared_ptr<char> token_;
};

// True when w was taken from an owner, even one gone since; false for an empty one.
inline bool watchesOwner(const std::weak_ptr<const void>& w) {
  const std::weak_ptr<const void> none;
  return w.owner_before(none) || none.owner_before(w);
}

}  // namespace engine
