#pragma once
// `overlay_tutorial_title`: the instruction banner. Two dark strips slide in from the screen's
// edges and meet in a band across the upper part of the screen, an instruction line fades in
// on it and, in some tutorial fights, a Next button pops in under the band's middle.
//
// What its callers do:
//   the fight    once per visit: create({OnSkipPressed}); for each tutorial step
//                show(INSTRUCTION, onShown, isDone, isShopTutorialFight, isFirstOpponent,
//                step, weaponFrame), onShown(step) arriving once the band has settled
//                (500 ms); hide(onHidden) before the next show; clean() at tear-down;
//   the street-credit screen's tutorial  show(message) alone (no Next, no callback).
// Next shows only when isDone, isShopTutorialFight and isFirstOpponent are all given and
// all false; it is enabled 400 ms after show. Its press plays the click, hides it and calls
// OnSkipPressed.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"

namespace controls {

class overlay_tutorial_title : public engine::display::Group {
 public:
  struct Options {
    std::function<void()> OnSkipPressed;  // none: nothing
  };
  static constexpr double kBandTop = 150, kBandHeight = 60, kOvershoot = 30;
  // Where the fight puts the band over each of its screens, clear of what a step asks for:
  // under the top bar's weapon slots in play, between the title and RESUME on the pause
  // screen, between the balance and the tabs on the equipment screen.
  static constexpr double kBandTopInPlay = 186, kBandTopPaused = 121, kBandTopOverShop = 86;

  static std::shared_ptr<overlay_tutorial_title> create(const FW_UIContext& ui, Options options);

  void show(const FW_Constants::InstructionLine& message, std::function<void(int step)> onShown = {},
            std::optional<bool> isDone = std::nullopt, std::optional<bool> isShopTutorialFight = std::nullopt,
            std::optional<bool> isFirstOpponent = std::nullopt, int step = 0,
            std::optional<int> weaponFrame = std::nullopt);
  void hide(std::function<void()> onHidden = {});
  void SkipButtonVisibility(bool visible);
  // Moves the band (its top edge, content y; kBandTop at creation) with its line and the
  // Next button, so that it lies clear of what the screen under it shows.
  void setBandTop(double top);
  double bandTop() const { return bandTop_; }
  void clean();

  const std::shared_ptr<FW_Button>& nextButton() const { return next_; }
  const std::shared_ptr<engine::display::Group>& textGroup() const { return text_; }
  const std::shared_ptr<engine::display::Rect>& leftStrip() const { return left_; }
  const std::shared_ptr<engine::display::Rect>& rightStrip() const { return right_; }
  double leftStart() const;
  double rightStart() const;
  double target() const;

 protected:
  overlay_tutorial_title() = default;

 private:
  void pressNext();
  void slideStrip(const std::shared_ptr<engine::display::Rect>& strip, double from, double past, double to,
                  std::function<void()> done);

  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> left_, right_;
  std::shared_ptr<engine::display::Group> text_;
  std::shared_ptr<FW_Button> next_;
  std::vector<engine::tween::TransitionId> hiding_;  // a hide's transitions while they run
  std::vector<std::function<void()>> onHidden_;      // the callers of that hide
  bool cleaned_ = false;
  double bandTop_ = kBandTop;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace controls
