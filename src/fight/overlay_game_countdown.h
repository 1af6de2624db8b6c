#pragma once
// `overlay_game_countdown`: the banner that opens an ordinary match. The fighters' names slide
// in around the versus picture, then FIGHT pops up with the announcer's call and shakes for 19
// frames; then it tells the fight (onFinishAnimation), whose StartPlay cleans it. Play starts
// about 3.3 s after the banner is made.
//
// Its timeline runs from creation (the fight makes it hidden at the match start and shows it
// once the black cover has faded, 500 ms later); the shake is driven by Update(), which the
// fight calls once per countdown frame, so it follows the frame rate. Touches on it reach
// nothing below.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace fight {

class overlay_game_countdown : public engine::display::Group {
 public:
  struct Options {
    std::vector<std::string> player;          // the player's id, then the opponent's
    engine::Report<void()> onFinishAnimation;  // none: logs
  };
  static constexpr int64_t kNamesAtMs = 1000;     // the names start to slide in
  static constexpr int64_t kFightDelayMs = 500;   // after the opponent's name has arrived
  static constexpr int kShakeFrames = 19;

  static std::shared_ptr<overlay_game_countdown> create(const FW_UIContext& ui, Options options);

  void show() { isVisible = true; }
  void Update();
  void clean();

  // Pieces, for the fight and tests.
  const engine::display::NodePtr& playerName() const { return playerName_; }
  const engine::display::NodePtr& opponentName() const { return opponentName_; }
  const engine::display::NodePtr& versus() const { return versus_; }
  const std::shared_ptr<engine::display::Image>& fightPicture() const { return fight_; }
  const std::shared_ptr<engine::display::Group>& namesGroup() const { return names_; }
  int shakeCounter() const { return counter_; }
  double fightBaseX() const { return baseX_; }
  double fightBaseY() const { return baseY_; }

 protected:
  overlay_game_countdown() = default;

 private:
  void build();
  void namesIn();
  void fightIn();

  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Group> names_;
  engine::display::NodePtr playerName_, opponentName_, versus_;
  std::shared_ptr<engine::display::Image> fight_;
  double baseX_ = 0, baseY_ = 0;
  int counter_ = -1;  // -1 idle, 1..19 while shaking
  engine::input::TouchRouter::ListenerId listener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace fight
