#pragma once
// The button widget: an id, a normal and a pressed picture (files, or frames of an image
// sheet), a size, and callbacks.
//
// Touches: "began" on the button shows the pressed picture, takes the focus for that touch
// and reports began (onEvent, then onPress). While held, moving off shows the normal
// picture again and back on the pressed one ("moved" reported). Lifting the finger reports
// "ended" wherever it is (so holders never stay stuck), and onRelease only when lifted on
// the button; a cancelled touch is reported as "ended" off the button. The button swallows
// every touch it gets. A disabled button shows its normal picture and lets touches pass.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/input/touch_router.h"

namespace engine::widgets {

struct ButtonEvent {
  std::string id;     // the button's id
  std::string phase;  // "began", "moved", "ended"
  bool withinBounds = true;
  input::TouchEvent touch;
};

// The touch area moved by x, y and grown by w, h (half on each side) around the pictures.
struct TouchOffset {
  double x = 0, y = 0, w = 0, h = 0;
};

struct ButtonOptions {
  std::string id;
  // Pictures from files (resource-relative)...
  std::string defaultFile, overFile;
  // ...or frames of a sheet (used when sheet is set).
  std::shared_ptr<display::ImageSheet> sheet;
  std::string defaultFrame, overFrame;
  double width = 0, height = 0;  // 0: the picture's own size
  TouchOffset touchOffset;
  std::function<void(const ButtonEvent&)> onEvent;
  std::function<void(const ButtonEvent&)> onPress;
  std::function<void(const ButtonEvent&)> onRelease;
};

class Button : public display::Group {
 public:
  static std::shared_ptr<Button> create(input::TouchRouter& router, display::TextureCache& textures,
                                        ButtonOptions options);

  const std::string& id() const { return options_.id; }
  bool isPressed() const { return pressed_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  // The touch area in own coordinates.
  display::Bounds touchArea() const;

 protected:
  Button() = default;

 private:
  bool onTouch(input::TouchRouter& router, const input::TouchEvent& e);
  void showPressed(bool on);
  ButtonEvent event(const char* phase, bool within, const input::TouchEvent& e) const;

  ButtonOptions options_;
  display::NodePtr normal_, over_;
  std::shared_ptr<display::Node> hitArea_;
  bool enabled_ = true;
  bool pressed_ = false;        // pressed picture showing
  input::TouchId holder_ = -1;  // the touch holding the button, -1 none
};

}  // namespace engine::widgets
