#pragma once
// The framework's text label: one line sized to its text, or wrapped in a box. With a
// callBack it becomes a link: underlined, gold while pressed, and called once per completed
// tap (also when the finger lifts away, since the text holds the touch focus).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_UIContext.h"
#include "engine/core/lifetime.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

struct FW_LabelParams {
  std::string text;
  std::optional<double> width, height;
  std::string font;  // empty: FONT_TEXT
  double fontSize = 20;
  std::string align = "left";  // "left", "center", "right"
  std::optional<engine::display::Color> color;  // none: TEXT_CLR
  double anchorX = 0.5, anchorY = 0.5;
  std::function<void()> callBack;
};

class FW_Label : public engine::display::Group {
 public:
  static std::shared_ptr<FW_Label> create(const FW_UIContext& ui, FW_LabelParams params);
  ~FW_Label() override;

  // With a text, shows it; without, shows the last text again.
  void setText(std::optional<std::string> text = std::nullopt);
  void clean();

  const std::shared_ptr<engine::display::Text>& text() const { return text_; }
  const std::shared_ptr<engine::display::Rect>& underline() const { return underline_; }

 protected:
  FW_Label() = default;

 private:
  bool onTouch(const engine::input::TouchEvent& e);
  void paintWith(const engine::display::Color& c);

  FW_UIContext ui_;
  FW_LabelParams params_;
  engine::display::Color color_;
  std::shared_ptr<engine::display::Text> text_;
  std::shared_ptr<engine::display::Rect> underline_;
  std::string last_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  engine::Lifetime life_;  // the touch listener's; last, so it ends first
};
