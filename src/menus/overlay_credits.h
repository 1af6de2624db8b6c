#pragma once
// `overlay_credits`: a full-screen white page with the credits picture and the build's
// version. show() fades it in while the picture rises into place; its back button fades it
// out and then calls onClose, where the settings panel cleans it.
#include "engine/core/report.h"
#include <functional>
#include <memory>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace menus {

class overlay_credits : public engine::display::Group {
 public:
  struct Params {
    engine::Report<void()> onClose;  // none: a log line
  };
  static constexpr const char* kTag = "Credits";

  // At alpha 0; the caller inserts it and calls show().
  static std::shared_ptr<overlay_credits> create(const FW_UIContext& ui, Params params);
  void show();
  void hide();
  void clean();

  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<engine::display::Image>& creditsPicture() const { return picture_; }
  const std::shared_ptr<engine::display::Text>& versionText() const { return version_; }

 protected:
  overlay_credits() = default;

 private:
  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> page_;
  std::shared_ptr<engine::display::Image> picture_;
  std::shared_ptr<engine::display::Text> version_;
  std::shared_ptr<FW_Button> back_;
  engine::input::TouchRouter::ListenerId pageListener_ = 0;
  bool closing_ = false, cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
