#pragma once
// `overlay_setting`: the settings panel. Until the settings screen is built this is a plain
// panel with its title and a close button: show() fades its veil in over 250 ms; the close
// button fades it out over 250 ms, hides it and calls onClose; clean() stops its animations
// and removes it.
#include <functional>
#include <memory>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"

class overlay_setting : public engine::display::Group {
 public:
  struct Options {
    std::function<void()> onClose;
  };
  static constexpr int64_t kFadeMs = 250;

  // Hidden when made; the caller inserts it (over everything) and calls show().
  static std::shared_ptr<overlay_setting> create(const FW_UIContext& ui, Options options);
  void show();
  void clean();

  const std::shared_ptr<FW_Button>& closeButton() const { return close_; }
  const std::shared_ptr<engine::display::Rect>& veil() const { return veil_; }

 protected:
  overlay_setting() = default;

 private:
  void pressClose();

  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> veil_;
  std::shared_ptr<engine::display::Group> panel_;
  std::shared_ptr<FW_Button> close_;
  engine::input::TouchRouter::ListenerId veilListener_ = 0;
  bool closing_ = false;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
