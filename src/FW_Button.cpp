/*
 * Builds a button from one picture source and turns the start of a touch into a single, slightly
 * delayed onPress. The create function assembles the faces, touch area and label, then registers
 * the listener. From there onTouch plays one of two feedbacks, a face swap or a scale pop, with
 * busy_ refusing further touches meanwhile. Delays, tweens and the listener guard all go through
 * scope_, which clean ends together with the listener and the node.
 */
#include "FW_Button.h"

#include "FW_Modules/FW_Constants.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"
#include "image_sheets/sheet_drawing.h"

namespace d = engine::display;

namespace {
const engine::TaggedLog printer("FW_Button", false);
constexpr double kPopScale = 0.8;
constexpr int64_t kPopMs = 100;
constexpr double kFilePressedScale = 0.9;
}  // namespace

// With the press delay a swapped face takes 70 + 30 = 100 ms before onPress, without it 30 + 5 =
// 35 ms.
FW_PressTimings FW_pressTimings(bool isUsingPressDelay) {
  return isUsingPressDelay ? FW_PressTimings{70, 30} : FW_PressTimings{30, 5};
}

std::shared_ptr<d::Text> FW_makeText(const FW_UIContext& ui, const std::string& text, const std::string& font,
                                     double size, double wrapWidth, d::TextAlign align) {
  d::TextOptions o;
  o.text = text;
  o.font = font.empty() ? std::string(FW_Constants::DEFAULT_FONT) : font;
  o.fontSize = size;
  o.width = wrapWidth;
  o.align = align;
  return d::Text::create(ui.fonts, o);
}

std::shared_ptr<FW_Button> FW_Button::create(const FW_UIContext& ui, FW_ButtonParams p) {
  std::shared_ptr<d::Node> normal, over;
  // The first source present wins and the others are not tried: a sheet without a default frame
  // ends in null below, even if a file name was given.
  if (p.defaultFace) {
    normal = p.defaultFace;
    over = p.overFace;
  } else if (p.sheet) {
    if (p.defaultFrame) normal = image_sheets::newFrameImage(p.sheet, p.defaultFrame);
    if (p.overFrame) over = image_sheets::newFrameImage(p.sheet, p.overFrame);
  } else if (!p.defaultFile.empty()) {
    auto make = [&](const std::string& file) {
      // A size counts only when both width and height are given; one alone is ignored.
      return p.width && p.height ? d::Image::create(*ui.textures, file, *p.width, *p.height)
                                 : d::Image::create(*ui.textures, file);
    };
    normal = make(p.defaultFile);
    if (!p.overFile.empty()) {
      over = make(p.overFile);
      over->xScale = over->yScale = kFilePressedScale;
    }
  }
  // Only an image can report itself missing; a ready node of another kind is just checked for
  // null.
  auto picture = std::dynamic_pointer_cast<d::Image>(normal);
  if (!normal || (picture && picture->missing())) {
    engine::logLine("FW_Button", "should pass a default image to FW_Button!");
    return nullptr;
  }

  auto b = std::shared_ptr<FW_Button>(new FW_Button());
  b->ui_ = ui;
  b->id = p.id;
  b->scope_.bind(ui.timers, ui.transitions);
  if (over) {
    over->isVisible = false;
    b->insert(over);
  }
  b->insert(normal);
  // The offset's W and H add to the face's size: a face 100 wide with W 20 gets an area 120 wide.
  auto area = d::Rect::create(normal->width() + p.touchOffset.W, normal->height() + p.touchOffset.H);
  area->x = p.touchOffset.X;
  area->y = p.touchOffset.Y;
  area->alpha = 0.01;
  b->insert(area);
  if (p.label) {
    auto place = [&](const std::shared_ptr<d::Text>& t, double x, double y) {
      t->anchorX = p.labelAnchorX;
      t->anchorY = p.labelAnchorY;
      t->x = x;
      t->y = y;
    };
    if (p.useShadow) {
      b->shadow_ = FW_makeText(ui, *p.label, p.font, p.fontSize);
      b->shadow_->setFillColor(0, 0, 0);
      // Each shadow coordinate falls back to the label's offset on its own.
      place(b->shadow_, p.shadowPosition.x.value_or(p.labelXOffset), p.shadowPosition.y.value_or(p.labelYOffset));
      b->insert(b->shadow_);
    }
    b->label_ = FW_makeText(ui, *p.label, p.font, p.fontSize);
    b->label_->fill = p.labelColor;
    place(b->label_, p.labelXOffset, p.labelYOffset);
    b->insert(b->label_);
  }
  b->normal_ = normal;
  b->over_ = over;
  b->area_ = area;
  // The parameters are moved away here, so whatever reads p must stay above.
  b->params_ = std::move(p);
  // The listener captures a raw pointer, so it does not itself keep the button alive.
  b->listener_ = ui.touch->addListener(
      b->handle(), b->scope_.guard([self = b.get()](const engine::input::TouchEvent& e) { return self->onTouch(e); }));
  return b;
}

bool FW_Button::onTouch(const engine::input::TouchEvent& e) {
  // Ignored touches also answer true, just like handled ones.
  if (busy_ || !enabled_ || e.phase != engine::input::TouchPhase::Began) return true;
  printer("on press");
  busy_ = true;
  if (over_) {
    auto t = FW_pressTimings(params_.isUsingPressDelay);
    normal_->isVisible = false;
    over_->isVisible = true;
    // The event is captured by value because onPress runs after this call has returned.
    scope_.performWithDelay(t.shownMs, [this, e, settle = t.settleMs] {
      normal_->isVisible = true;
      over_->isVisible = false;
      scope_.performWithDelay(settle, [this, e] {
        auto keep = shared_from_this();  // onPress may drop the last hold on the button
        // Cleared before onPress here, whereas the pop below clears it only afterwards.
        busy_ = false;
        if (params_.onPress) params_.onPress(e);
      });
    });
    return true;
  }
  // Drops the node to 0.8 at once, then eases it back to 1 over 100 ms, overshooting slightly on
  // the way.
  auto pop = [&](const d::NodePtr& node, std::function<void()> done) {
    node->xScale = node->yScale = kPopScale;
    engine::tween::Params tp;
    tp.props.xScale = 1;
    tp.props.yScale = 1;
    tp.time = kPopMs;
    tp.easing = engine::tween::easing::outBack;
    tp.onComplete = std::move(done);
    scope_.to(node, tp);
  };
  pop(shared_from_this(), [this, e] {
    auto keep = shared_from_this();
    if (params_.onPress) params_.onPress(e);
    busy_ = false;
  });
  // The outer object is held weakly: if it is gone, only the button pops. Its own pop carries no
  // callback, so onPress still runs once.
  if (auto outer = params_.relatedOuterObject.lock()) pop(outer, nullptr);
  return true;
}

void FW_Button::SetFillColor(double r, double g, double b) {
  normal_->setFillColor(r, g, b);
  if (over_) over_->setFillColor(r, g, b);
}

// Changes existing texts only; a button created without a label stays without one.
void FW_Button::SetLabel(const std::string& text) {
  if (label_) label_->setText(text);
  if (shadow_) shadow_->setText(text);
}

void FW_Button::clean() {
  if (!scope_.alive()) return;
  printer("destroyed");
  scope_.clean();
  // Reset by hand, as the delayed steps that normally do it belonged to the scope just ended.
  busy_ = false;
  ui_.touch->removeListener(listener_);
  removeSelf();
}
