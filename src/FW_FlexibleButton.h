#pragma once
// The text button whose nine-slice frame is sized to its label: white label, black shadow,
// the frame built from the nine 21 x 21 frames of the atlas "flex_button" overlapping by 3
// points. Pressing swaps the pressed set (frame, shadow, label at 0.9) in briefly, then
// calls onPress, with the timings of FW_Button.
#include <memory>
#include <optional>
#include <string>

#include "FW_Button.h"

struct FW_FlexibleButtonParams {
  FW_PressFn onPress;
  std::string id;
  std::optional<std::string> label;  // required
  std::string font;                  // empty: DEFAULT_FONT
  double fontSize = 20;
  double labelXOffset = 0, labelYOffset = 0;
  double labelAnchorX = 0.5, labelAnchorY = 0.5;
  FW_TouchOffset touchOffset;
  bool isUsingPressDelay = true;
  FW_ShadowPosition shadowPosition;
};

// The frame's geometry for a label of width w: middle columns and the frame's size.
struct FW_FlexLayout {
  int columns = 0;
  double halfMiddle = 0;  // m: half the width of the middle group
  double width = 0, height = 0;
  static FW_FlexLayout of(double labelWidth, double labelHeight);
};

class FW_FlexibleButton : public engine::display::Group {
 public:
  // nullptr, with the log line "should pass a TEXT LABEL to FW_Button!", without a label.
  static std::shared_ptr<FW_FlexibleButton> create(const FW_UIContext& ui, FW_FlexibleButtonParams params);

  std::string id;

  void SetEnabled(bool flag) { enabled_ = flag; }
  bool isBusy() const { return busy_; }
  // Tints every piece of both frames.
  void SetFillColor(double r, double g, double b);
  // The frame keeps the size the first label gave it.
  void SetLabel(const std::string& text);
  void clean();

  const std::shared_ptr<engine::display::Group>& normalFrame() const { return frame_; }
  const std::shared_ptr<engine::display::Group>& pressedFrame() const { return overFrame_; }
  const std::shared_ptr<engine::display::Text>& labelText() const { return label_; }
  const std::shared_ptr<engine::display::Text>& shadowText() const { return shadow_; }
  const std::shared_ptr<engine::display::Text>& pressedLabelText() const { return overLabel_; }
  const std::shared_ptr<engine::display::Text>& pressedShadowText() const { return overShadow_; }
  const std::shared_ptr<engine::display::Rect>& touchArea() const { return area_; }
  const FW_FlexLayout& layout() const { return layout_; }

  // The frame for a label of w x h from the atlas (pieces named flex_button1..9).
  static std::shared_ptr<engine::display::Group> buildFrame(const FW_UIContext& ui, double w, double h);

 protected:
  FW_FlexibleButton() = default;

 private:
  bool onTouch(const engine::input::TouchEvent& e);
  void showPressed(bool on);

  FW_UIContext ui_;
  FW_FlexibleButtonParams params_;
  FW_FlexLayout layout_;
  std::shared_ptr<engine::display::Group> frame_, overFrame_;
  std::shared_ptr<engine::display::Text> label_, shadow_, overLabel_, overShadow_;
  std::shared_ptr<engine::display::Rect> area_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  bool enabled_ = true;
  bool busy_ = false;
  engine::OwnerScope scope_;  // the press feedback; last, so it closes first
};
