#pragma once
// The pattern the game's overlays follow: a touch-swallowing cover, a title with a rule
// under it, a slide in from the left and out to the right, and a clean-up of everything it
// made.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <string>

#include "FW_Label.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

class overlay_template : public engine::display::Group {
 public:
  struct Params {
    std::string title = "I'm the template!";
    engine::Report<void(const std::string& event)> onClose;  // none: logs "Window Closed"
  };
  static std::shared_ptr<overlay_template> create(const FW_UIContext& ui, Params params);

  void show();
  void hide(const std::string& event = "");
  void clean();

  const std::shared_ptr<engine::display::Rect>& cover() const { return cover_; }
  const std::shared_ptr<FW_Label>& title() const { return title_; }
  const std::shared_ptr<engine::display::Rect>& rule() const { return rule_; }

 protected:
  overlay_template() = default;

 private:
  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> cover_, rule_;
  std::shared_ptr<FW_Label> title_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  engine::OwnerScope scope_;  // the slides; last, so it closes first
};
