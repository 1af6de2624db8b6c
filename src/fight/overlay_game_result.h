#pragma once
// `overlay_game_result`: the WIN, DRAW or LOSE title that closes a match. It pops in (scale
// 0.5 to 1.1 and alpha 1 in 300 ms, to 1 in 100 ms), holds 1200 ms and then hands the result
// back (onFinishAnimation), 1600 ms after it was made; its owner cleans it there. It stands
// over everything on screen (the stage's root) and takes every touch meanwhile.
#include "engine/core/report.h"
#include <functional>
#include <memory>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace fight {

class overlay_game_result : public engine::display::Group {
 public:
  struct Options {
    int userCondition = 0;                         // IS_WIN, IS_DRAW or IS_LOSE
    engine::Report<void(int result)> onFinishAnimation;  // none: logs
  };
  static constexpr int64_t kHoldMs = 1200;

  static std::shared_ptr<overlay_game_result> create(const FW_UIContext& ui, Options options);

  void show() {}
  void clean();

  const std::shared_ptr<engine::display::Image>& title() const { return title_; }

 protected:
  overlay_game_result() = default;

 private:
  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Image> title_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace fight
