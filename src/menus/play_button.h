#pragma once
// `play_button`: the menu's PLAY. A press reports the mode the first-use flag decides
// ("arcade" once the saved `ftu_clickPlay` is 1, none before) and ends any blink; Blink()
// swells and shrinks the button until the first PLAY ever. It plays no sound itself: the menu
// does.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"

namespace menus {

class play_button : public engine::display::Group {
 public:
  struct Params {
    std::shared_ptr<engine::display::Group> parent;
    std::function<void(const std::optional<std::string>& mode)> OnPlayTouch;
  };
  static constexpr const char* kTag = "play_button";
  static constexpr const char* kBlinkTag = "blink";

  static std::shared_ptr<play_button> create(const FW_UIContext& ui, Params params);

  void Blink();
  void SetPosition(double x, double y);
  void clean();

  // The mode a press reports now.
  std::optional<std::string> mode() const;
  const std::shared_ptr<FW_Button>& mainButton() const { return button_; }

 protected:
  play_button() = default;

 private:
  void press();
  void blinkStep();

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<FW_Button> button_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
