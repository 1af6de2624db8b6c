#pragma once
// The special-move title `overlay_special_move_name`: the screen darkens and the move's name
// drops in from above the top edge. In the fight streaks and debris fly behind it and the
// name fades 700 ms after it lands; in the menu the showcase passed as `charDisplay` is
// moved in on top, so the fighter stays bright above the dimmer, and the name stays until
// Hide. From new to clean a full-screen shield takes every touch.
//
// Its coordinates are the screen's: the owner places the group so they line up in its
// layer (the fight: at (-ScreenHalfWidth - ScreenLeftX, -ScreenHalfHeight) in its title
// layer; the menu: at the origin).
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

namespace effects {

class overlay_special_move_name final : public engine::display::Group {
 public:
  struct Params {
    std::optional<std::string> char_;  // `char`: default the saved lastChar
    std::optional<double> targetY;     // where the title rests: default its height * 0.5 + 20
    engine::Report<void()> onTextComplete;  // once faded out and cleaned
    bool isGame = false;                   // the fight's form
    engine::display::NodePtr charDisplay;  // moved in on top of everything
  };
  // `new`: built, not shown; in the fight the particles already move, unseen.
  static std::shared_ptr<overlay_special_move_name> create(const FW_UIContext& ui, Params params);
  ~overlay_special_move_name() override;

  // Lays the title of id's special move out ahead (the fight's load does it for its
  // fighters): shaping a title this size costs milliseconds inside a frame of play.
  static void PrepareTitle(const FW_UIContext& ui, const std::string& id);

  // Darkens the screen and drops the title in; called once, after the owner's insert.
  void Show();
  // Fades the whole overlay out over 200 ms, then cleans it and calls onTextComplete.
  void Hide();
  // Stops every step and removes everything; the overlay cannot be used afterwards.
  void clean();

  static constexpr double kBrickTitleSize = 70;
  static constexpr double kTitleSize = 90;

  const std::shared_ptr<engine::display::Rect>& shield() const { return shield_; }
  const std::shared_ptr<engine::display::Rect>& dimmer() const { return dimmer_; }
  const std::shared_ptr<engine::display::Text>& title() const { return title_; }
  const std::shared_ptr<engine::display::Group>& particles() const { return particles_; }
  double restY() const { return restY_; }
  bool cleaned() const { return cleaned_; }

 private:
  overlay_special_move_name() = default;
  void build();
  static engine::display::TextOptions titleOptions(const std::string& id);
  int R(int a, int b) const;
  void streak(const engine::display::NodePtr& s);
  void debris(const engine::display::NodePtr& d);

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> shield_, dimmer_;
  std::shared_ptr<engine::display::Group> particles_;
  std::shared_ptr<engine::display::Text> title_;
  std::vector<engine::display::NodePtr> streaks_, debris_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  double restY_ = 0;
  bool hiding_ = false;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before what its callbacks reach
};

}  // namespace effects
