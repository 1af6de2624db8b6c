/*
 * Builds modal alerts and runs them from pop-in to removal. An alert's create() calls begin() for
 * the id, dimmer and content group, adds panel, labels and buttons to that group, and ends with
 * finish(). A press goes through click() to hide(), whose last transition tells the listener and
 * then calls clean(). Transitions and press handlers hang on one scope, which clean() closes
 * before it takes the parts down. The text fitting helpers at the top pick font sizes by measuring
 * real text nodes.
 */
#include "overlay_alert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/random.h"
#include "engine/input/touch_router.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"
#include "image_sheets/sheet_drawing.h"
#include "image_sheets/sprite_sheet_data.h"

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr int64_t kGrowMs = 250, kSettleMs = 50;  // pop-in
constexpr int64_t kSwellMs = 50, kShrinkMs = 250;  // close
}  // namespace

namespace {
constexpr double kSmallestSize = 8;  // below this a text is unreadable anyway
constexpr double kSizeStep = 0.5;
}  // namespace

// Gives the largest size on a half-point grid, at or below the estimate, at which one line fits.
// At size 40 a text 330 wide with 300 allowed gives 36.36, floored to 36, and is then measured
// again. At size 8 the search stops, whether or not the line fits.
double FW_fitLineSize(const FW_UIContext& ui, const std::string& text, const std::string& font, double size,
                      double maxWidth) {
  double width = FW_makeText(ui, text, font, size)->width();
  // An empty text measures zero and leaves here, which also keeps the division below from dividing
  // by zero.
  if (width <= maxWidth || width <= 0) return size;
  // Widths grow about in step with the size; the loop mends what hinting adds.
  double s = std::max(kSmallestSize, std::floor(size * maxWidth / width / kSizeStep) * kSizeStep);
  while (s > kSmallestSize && FW_makeText(ui, text, font, s)->width() > maxWidth) s -= kSizeStep;
  return s;
}

// Steps down from the asked size by half a point until the wrapped text fits, building a text node
// for each try. From 54 down to the floor of 8 that is at most 92 steps, and 8 is returned even
// when it does not fit.
double FW_fitWrappedSize(const FW_UIContext& ui, const std::string& text, const std::string& font, double size,
                         double wrapWidth, double maxHeight) {
  auto fits = [&](double s) {
    auto t = FW_makeText(ui, text, font, s, wrapWidth);
    if (t->height() > maxHeight) return false;
    // Height alone is not enough: a single word wider than the wrap width can stick out sideways,
    // so each line's ink is measured as well.
    for (const auto& line : t->lineInkBoxes())
      if (line.width() > wrapWidth) return false;
    return true;
  };
  double s = size;
  while (s > kSmallestSize && !fits(s)) s -= kSizeStep;
  return s;
}

// An alert without labels still gets one button, so the player has a way to close it.
std::vector<std::string> alertLabels(std::vector<std::string> labels) {
  if (labels.empty()) labels.push_back("OK");
  return labels;
}

// Answers null when an atlas frame is wanted but the context has no atlases or the atlas does not
// open, so callers must test the result.
std::shared_ptr<d::Image> FW_pictureNode(const FW_UIContext& ui, const character_data::Picture& pic) {
  if (pic.source == character_data::Picture::Source::AtlasFrame) {
    if (!ui.atlases) return nullptr;
    // The roster names an atlas by its short name; the catalogue keeps it under "image_sheets.".
    std::string module = image_sheets::findAtlas(pic.sheet) ? pic.sheet : "image_sheets." + pic.sheet;
    auto atlas = image_sheets::openAtlas(*ui.atlases, *ui.textures, module);
    if (!atlas) return nullptr;
    return atlas.image(pic.frame);
  }
  // The given size counts only when both sides are positive; otherwise the image is created from
  // its path alone.
  if (pic.width > 0 && pic.height > 0) return d::Image::create(*ui.textures, pic.path, pic.width, pic.height);
  return d::Image::create(*ui.textures, pic.path);
}

AlertSkeleton::~AlertSkeleton() = default;

// Must run first, and on an alert already held by a shared_ptr: the other methods use the ui_,
// scope_ and content_ set here, and shared_from_this() needs an owner.
void AlertSkeleton::begin(const FW_UIContext& ui, const std::string& kind, bool logging, AlertListener listener) {
  ui_ = ui;
  scope_.bind(ui.timers, ui.transitions);
  log_ = engine::TaggedLog(kind, logging);
  FW_Globals& hub = *ui.hub;
  int count;
  // This kind counts in its own optional hub field, where unset reads as 0, so the first alert
  // gets 1. Other kinds share the alertCounters map, each under its own key.
  if (kind == overlay_alert::kKind) {
    count = hub.overlay_alert.value_or(0) + 1;
    hub.overlay_alert = count;
  } else {
    count = ++hub.alertCounters[kind];
  }
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s_%s", std::to_string(count).c_str(), kind.c_str());
  id = buf;
  if (listener) listener_ = std::move(listener);
  else listener_ = [log = log_](const AlertEvent&) { log("Window Closed"); };

  const auto& c = hub.constants;
  dimmer_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  dimmer_->x = c.ScreenCenterX;
  dimmer_->y = c.ScreenCenterY;
  dimmer_->setFillColor(0, 0, 0);
  dimmer_->alpha = 0.5;
  insert(dimmer_);
  dimmerListener_ = ui.touch->addListener(dimmer_->handle(), [](const engine::input::TouchEvent&) { return true; });

  content_ = d::Group::create();
  content_->x = c.ScreenCenterX;
  content_->y = c.ScreenCenterY;
  insert(content_);
  // The root's hold keeps the alert alive when a caller drops the returned pointer. Without a root
  // the caller has to keep and insert it.
  if (ui.root) ui.root->insert(shared_from_this());
}

void AlertSkeleton::addPanel(const char* file, double w, double h) {
  panelW_ = w;
  panelH_ = h;
  panel_ = d::Image::create(*ui_.textures, file, w, h);
  content_->insert(panel_);
}

std::shared_ptr<FW_Label> AlertSkeleton::addLabel(FW_LabelParams params, double x, double y) {
  auto l = FW_Label::create(ui_, std::move(params));
  l->x = x;
  l->y = y;
  content_->insert(l);
  labels_.push_back(l);
  return l;
}

std::shared_ptr<d::Image> AlertSkeleton::addImage(const std::string& file, double w, double h, double x, double y) {
  auto img = d::Image::create(*ui_.textures, file, w, h);
  img->x = x;
  img->y = y;
  content_->insert(img);
  return img;
}

void AlertSkeleton::click(std::variant<int, std::string> index) {
  // An audio object of another type, or none, just means no sound; the alert closes all the same.
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
  hide(AlertEvent{"clicked", std::move(index)});
}

// The lambda holds a bare `this`, so it is handed out only through the guard of the scope that
// clean() closes.
FW_PressFn AlertSkeleton::pressFor(std::variant<int, std::string> index) {
  return scope_.guard([this, index](const engine::input::TouchEvent&) { click(index); });
}

// Buttons listed here are the ones findText() searches and clean() takes down, so a button
// inserted some other way would miss both.
std::shared_ptr<FW_Button> AlertSkeleton::adopt(std::shared_ptr<FW_Button> b, double x, double y) {
  if (!b) return nullptr;  // the button logged why
  b->x = x;
  b->y = y;
  content_->insert(b);
  buttons_.push_back(b);
  return b;
}

std::shared_ptr<FW_Button> AlertSkeleton::addButton(FW_ButtonParams params, double x, double y,
                                                    std::variant<int, std::string> index) {
  // Replaces whatever onPress the caller set: a button added here closes the alert with its index.
  params.onPress = pressFor(std::move(index));
  return adopt(FW_Button::create(ui_, std::move(params)), x, y);
}

std::shared_ptr<FW_Button> AlertSkeleton::addGoldButton(const std::string& label, double w, double h, double x,
                                                        double y, int index) {
  FW_ButtonParams p;
  p.defaultFile = alert_layout::kGoldButton;
  p.width = w;
  p.height = h;
  p.label = label;
  p.font = std::string(FW_Constants::DEFAULT_FONT);
  // The label is fitted to a share of the button's width rather than all of it, which leaves room
  // at both ends.
  p.fontSize = FW_fitLineSize(ui_, label, p.font, alert_layout::kGoldFontSize, w * alert_layout::kLabelRoom);
  const auto c = FW_Constants::TEXT_BUTTON_ALERT_COLOR;
  p.labelColor = {c.r, c.g, c.b, 1};
  p.useShadow = true;
  p.id = "alertButton";
  return addButton(std::move(p), x, y, index);
}

std::shared_ptr<FW_Button> AlertSkeleton::addPictureButton(const std::string& file, const std::string& pressed,
                                                           double w, double h, double x, double y,
                                                           std::variant<int, std::string> index,
                                                           const std::string& buttonId) {
  FW_ButtonParams p;
  p.defaultFile = file;
  p.overFile = pressed;
  p.width = w;
  p.height = h;
  p.id = buttonId;
  return addButton(std::move(p), x, y, std::move(index));
}

// Labels are searched before buttons, and only visible labels count, while a button's visibility
// is not looked at. The first exact match wins; null means no match.
std::shared_ptr<d::Text> AlertSkeleton::findText(const std::string& text) const {
  for (const auto& l : labels_)
    if (l->text()->text() == text && l->isVisible) return l->text();
  for (const auto& b : buttons_)
    if (b->labelText() && b->labelText()->text() == text) return b->labelText();
  return nullptr;
}

void AlertSkeleton::finish() {
  isVisible = false;
  show();
}

// The scale runs from 0.1 to 1.1 in 250 ms and back to 1 in another 50. The settle step waits out
// the grow time, so the two never pull at the scale together.
void AlertSkeleton::show() {
  if (cleaned()) return;
  isVisible = true;
  dimmer_->alpha = 0.5;
  content_->xScale = content_->yScale = 0.1;
  // Grow, then settle: one chain under the alert's id.
  tw::Params grow;
  grow.props.xScale = grow.props.yScale = 1.1;
  grow.time = kGrowMs;
  grow.easing = tw::easing::inSine;
  grow.tag = id;
  tw::Params settle = grow;
  settle.props.xScale = settle.props.yScale = 1;
  settle.time = kSettleMs;
  settle.delay = kGrowMs;
  scope_.to(content_, grow);
  scope_.to(content_, settle);
}

// The listener hears about 300 ms after the call, 50 for the swell and 250 for the shrink.
// onHide() runs before the first change, onShrunk() after the last and before the listener.
void AlertSkeleton::hide(const AlertEvent& event) {
  if (cleaned()) return;
  onHide();
  dimmer_->alpha = 0.01;  // out of sight, still catching touches
  // Swell, then shrink: one chain under the alert's id; the listener hears once shrunk.
  tw::Params swell;
  swell.props.xScale = swell.props.yScale = 1.1;
  swell.time = kSwellMs;
  swell.easing = tw::easing::inSine;
  swell.tag = id;
  tw::Params shrink = swell;
  shrink.props.xScale = shrink.props.yScale = 0.01;
  shrink.time = kShrinkMs;
  shrink.delay = kSwellMs;
  shrink.onComplete = [this, event] {
    auto keep = shared_from_this();  // the listener may drop the last hold on the alert
    onShrunk();
    isVisible = false;
    // Calls a copy, so the running function stays whole even if listener_ changes meanwhile. If
    // the listener cleans the alert itself, the clean() that follows returns at once.
    auto listener = listener_;
    if (listener) listener(event);
    clean();
  };
  scope_.to(content_, swell);
  scope_.to(content_, shrink);
}

void AlertSkeleton::clean() {
  if (cleaned()) return;
  auto keep = shared_from_this();  // the parent may hold the last reference
  scope_.clean();
  for (const auto& b : buttons_) b->clean();
  for (const auto& l : labels_) l->clean();
  ui_.touch->removeListener(dimmerListener_);
  removeSelf();
}

std::shared_ptr<overlay_alert> overlay_alert::create(const FW_UIContext& ui, Params p) {
  using namespace alert_layout;
  // The pointer has to exist before begin(), which inserts the alert into the root through
  // shared_from_this().
  auto a = std::shared_ptr<overlay_alert>(new overlay_alert());
  a->begin(ui, kKind, true, std::move(p.listener));
  a->addPanel(kLargePanel, kLargePanelW, kLargePanelH);
  // Positions are relative to the content group's origin at the panel's centre, with y growing
  // downwards, so the top edge is negative.
  const double top = -kLargePanelH / 2, bottom = kLargePanelH / 2;
  const auto font = std::string(FW_Constants::DEFAULT_FONT);
  const auto labels = alertLabels(std::move(p.labels));

  if (p.extra && p.extra->type == "char_avatar") {
    // The cosmetic generator is preferred where the platform has one; the main generator is only
    // the fallback.
    auto& random = ui.hub->platform.cosmeticRandom ? *ui.hub->platform.cosmeticRandom : *ui.hub->platform.random;
    if (auto pic = character_data::GetAvatar(p.extra->name, "big", random)) {
      a->avatar_ = FW_pictureNode(ui, *pic);
      if (a->avatar_) {
        // Inside the top right corner, a little in from both edges.
        a->avatar_->anchorX = 1;
        a->avatar_->anchorY = 0;
        a->avatar_->x = kLargePanelW / 2 - 12;
        a->avatar_->y = top + 12;
      }
    }
  }

  // Title: top edge fixed near the panel's top, so a wrapped title grows downwards. Beside an
  // avatar it wraps in the room left of it, so the picture never covers it.
  constexpr double kTextWidth = 620, kTitleTop = 40, kGap = 12;
  double titleLeft = -kTextWidth / 2, titleRight = kTextWidth / 2;
  // With its anchor at 1, the avatar's x is its right edge, so x minus width is its left one. For
  // x 338 and width 150 the title ends at 176: it is 486 wide and centred at -67.
  if (a->avatar_) titleRight = std::min(titleRight, a->avatar_->x - a->avatar_->width() - kGap);
  FW_LabelParams title;
  title.text = p.title;
  title.width = titleRight - titleLeft;
  title.font = font;
  // Two lines at most: a caller's longer title shrinks rather than pushing the message down.
  const double twoLines = FW_makeText(ui, "X\nX", font, 54)->height();
  title.fontSize = FW_fitWrappedSize(ui, p.title, font, 54, *title.width, twoLines);
  title.align = "center";
  title.color = d::Color{0, 0, 0, 1};
  title.anchorY = 0;
  auto titleLabel = a->addLabel(title, (titleLeft + titleRight) / 2, top + kTitleTop);
  // An empty title takes no height, so the message may use that space.
  const double titleBottom = p.title.empty() ? top + kTitleTop : top + kTitleTop + titleLabel->text()->height();
  if (a->avatar_) a->content()->insert(a->avatar_);

  const double single = FW_Constants::ALERT_BUTTON_WIDTH * 2 * 0.73;
  const double wide = FW_Constants::ALERT_BUTTON_WIDTH * 2 * 1.4 * 0.73;
  const double w = labels.size() == 1 ? single : wide;
  const double rowY = bottom - kGoldButtonH / 2 - kButtonMargin;
  // The centres stand wide + 16 apart, which leaves 16 points between the two buttons.
  const double side = wide / 2 + 8;  // two buttons side by side, a small gap between them
  double buttonsTop = rowY - kGoldButtonH / 2;
  if (labels.size() == 1) {
    a->addGoldButton(labels[0], w, kGoldButtonH, 0, rowY, 1);
  } else if (labels.size() == 2) {
    a->addGoldButton(labels[0], w, kGoldButtonH, -side, rowY, 1);
    a->addGoldButton(labels[1], w, kGoldButtonH, side, rowY, 2);
  } else {
    // Three labels take two rows 10 points apart, the third centred below the pair. Indexes follow
    // label order from 1, and labels past the third get no button.
    const double upperY = rowY - kGoldButtonH - 10;
    a->addGoldButton(labels[0], w, kGoldButtonH, -side, upperY, 1);
    a->addGoldButton(labels[1], w, kGoldButtonH, side, upperY, 2);
    a->addGoldButton(labels[2], w, kGoldButtonH, 0, rowY, 3);
    buttonsTop = upperY - kGoldButtonH / 2;
  }

  // Message: centred just above the panel's centre, shrunk only when it would reach the
  // title (or the avatar) above or the buttons below.
  const double messageY = labels.size() >= 3 ? -110 : -50;
  double above = titleBottom;
  if (a->avatar_) above = std::max(above, a->avatar_->y + a->avatar_->height());
  // The message grows both ways from its centre, so the nearer obstacle sets half the height. With
  // the centre at -50, the title ending at -150 and buttons from 90, the halves are 88 and 128,
  // giving 176.
  const double room = 2 * std::min(messageY - above - kGap, buttonsTop - kGap - messageY);
  FW_LabelParams message;
  message.text = p.message;
  message.width = kTextWidth;
  message.font = font;
  message.fontSize = FW_fitWrappedSize(ui, p.message, font, p.title.empty() ? 54 : 40, kTextWidth, room);
  message.align = "center";
  message.color = d::Color{0, 0, 0, 1};
  a->addLabel(message, 0, messageY);

  a->finish();
  return a;
}

void installShowAlert(FW_Globals& hub, const FW_UIContext& ui) {
  hub.showAlert = [ui](const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       std::function<void(int)> listener) {
    AlertListener l;
    if (listener)
      l = [listener](const AlertEvent& e) {
        // Only a numeric index reaches this plain listener; an event that carries a string index
        // is dropped.
        if (auto* i = std::get_if<int>(&e.index)) listener(*i);
      };
    overlay_alert::create(ui, title, message, buttons, l);
  };
}
