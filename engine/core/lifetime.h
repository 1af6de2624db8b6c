#pragma once
// A token an owner holds; callbacks bound to it do nothing once the owner is gone.
// This is how timers, transitions and listeners reach objects that may have been freed.
#include <memory>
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

  // Wraps fn so it runs only while this lifetime lasts.
  template <class F>
  auto guard(F fn) const {
    return [w = watch(), fn = std::move(fn)](auto&&... args) {
      if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<char> token_;
};

}  // namespace engine
