#pragma once
// The plain screen the fight's later screens stand on until they are built: a touch shield
// over the whole screen, a dark panel with a title, a few lines and a row of text buttons.
// The loading, results, championship, stage, equipment and leaderboards screens each keep
// their own interface and registry key and draw themselves with it, so the real screen
// replaces its stand-in file by file. Whether a screen is open is its node's `isVisible`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FW_FlexibleButton.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

class overlay_standin : public engine::display::Group {
 public:
  struct Button {
    std::string id;     // the real screen's button id, so scripts and tests find it
    std::string label;
    std::function<void()> onPress;
  };
  static constexpr double kPanelWidth = 720, kPanelHeight = 460;

  // The button of that id, or null.
  std::shared_ptr<FW_FlexibleButton> button(const std::string& id) const;
  const std::vector<std::shared_ptr<engine::display::Text>>& lines() const { return lineTexts_; }
  const std::shared_ptr<engine::display::Rect>& panel() const { return panel_; }

 protected:
  overlay_standin() = default;
  // Builds (or rebuilds) the panel; the screen stays as visible as it was.
  void build(const FW_UIContext& ui, const std::string& title, const std::vector<std::string>& lines,
             std::vector<Button> buttons, double dimAlpha = 0.7);
  // A picture or group placed on the panel's left half (the final blow), kept to the panel.
  void placeOnLeft(const engine::display::NodePtr& node, double width);
  // The button click of the audio service.
  void click() const;
  // Stops what the screen started and removes it.
  void cleanStandin();
  engine::OwnerScope& scope() { return scope_; }
  const FW_UIContext& ui() const { return ui_; }

 private:
  FW_UIContext ui_;
  std::shared_ptr<engine::display::Rect> shield_, panel_;
  std::shared_ptr<engine::display::Group> content_;
  std::vector<std::shared_ptr<engine::display::Text>> lineTexts_;
  std::vector<std::shared_ptr<FW_FlexibleButton>> buttons_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  bool hasLeft_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
