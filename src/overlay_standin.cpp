/*
 * Draws a simple screen from a title, some lines and a list of buttons. build() makes the touch
 * shield once and keeps it, but replaces the panel and all it holds on each call, so a screen can
 * change its contents by building again. placeOnLeft() works on the result of the latest build(),
 * shifting its lines aside. cleanStandin() ends the callbacks, the shield's listener and the
 * buttons before the node leaves its parent.
 */
#include "overlay_standin.h"

#include <algorithm>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

namespace d = engine::display;

namespace {
constexpr double kTitleY = -170, kFirstLineY = -105, kLineStep = 38, kButtonsY = 170;
constexpr double kButtonGap = 24;
}  // namespace

void overlay_standin::build(const FW_UIContext& ui, const std::string& title, const std::vector<std::string>& lines,
                            std::vector<Button> buttons, double dimAlpha) {
  ui_ = ui;
  scope_.bind(ui.timers, ui.transitions);
  // Without a hub the default constants give the screen's size and centre.
  const auto& c = ui.hub ? ui.hub->constants : FW_Constants::Evaluated{};
  // Made on the first build only: a second shield would add a second listener and darken the
  // screen twice.
  if (!shield_) {
    shield_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
    shield_->x = c.ScreenCenterX;
    shield_->y = c.ScreenCenterY;
    shield_->setFillColor(0, 0, 0, 1);
    insert(shield_);
    // The screen takes every touch in its area: nothing under it is pressed.
    if (ui.touch) shieldListener_ = ui.touch->addListener(shield_, scope_.guard([](const engine::input::TouchEvent&) {
                                                              return true;
                                                            }));
  }
  shield_->alpha = dimAlpha;
  // The old buttons are cleaned before their group goes. A node set by placeOnLeft() sits in that
  // group too, so it must be placed again after a rebuild.
  for (auto& b : buttons_) b->clean();
  buttons_.clear();
  lineTexts_.clear();
  hasLeft_ = false;
  if (content_) content_->removeSelf();
  content_ = d::Group::create();
  content_->x = c.ScreenCenterX;
  content_->y = c.ScreenCenterY;
  insert(content_);

  panel_ = d::Rect::create(kPanelWidth, kPanelHeight);
  panel_->setFillColor(0.1, 0.1, 0.16, 0.95);
  panel_->name = "standin_panel";
  content_->insert(panel_);
  auto text = [&](const std::string& s, double size, double y, const char* font) {
    d::TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    o.align = d::TextAlign::Center;
    auto t = d::Text::create(ui.fonts, o);
    // A long line shrinks to the panel rather than leave it.
    const double room = kPanelWidth - 40;
    // The room is 680 points, so a text 850 wide is scaled to 0.8 in both directions and keeps its
    // shape.
    if (t->width() > room) t->xScale = t->yScale = room / t->width();
    t->y = y;
    content_->insert(t);
    return t;
  };
  auto head = text(title, 44, kTitleY, FW_Constants::FONT_HEADER.data());
  head->setFillColor(1.0, 0.85, 0.2);
  double y = kFirstLineY;
  for (const auto& line : lines) {
    auto t = text(line, 26, y, FW_Constants::FONT_TEXT.data());
    t->setFillColor(1, 1, 1);
    lineTexts_.push_back(t);
    y += kLineStep;
  }
  std::vector<std::shared_ptr<FW_FlexibleButton>> made;
  for (auto& b : buttons) {
    FW_FlexibleButtonParams p;
    p.id = b.id;
    p.label = b.label;
    p.fontSize = 26;
    // `buttons` was passed by value, so its handlers can be moved out. An empty handler gives a
    // button that does nothing.
    p.onPress = scope_.guard([fn = std::move(b.onPress)](const engine::input::TouchEvent&) {
      if (fn) fn();
    });
    if (auto button = FW_FlexibleButton::create(ui, std::move(p))) made.push_back(button);
  }
  double total = 0;
  for (auto& b : made) total += b->layout().width;
  // The max keeps the unsigned count from wrapping below zero when there are no buttons.
  total += kButtonGap * double(std::max<size_t>(made.size(), 1) - 1);
  double x = -total / 2;
  for (auto& b : made) {
    // Places centres while x tracks left edges. Widths of 200 and 160 make a total of 384: x
    // starts at -192, the centres fall at -92 and 112, and the row ends at 192.
    b->x = x + b->layout().width / 2;
    b->y = kButtonsY;
    x += b->layout().width + kButtonGap;
    content_->insert(b);
    buttons_.push_back(b);
  }
}

// Call it after build(): without a content group it does nothing, and it moves only the lines that
// exist by then.
void overlay_standin::placeOnLeft(const d::NodePtr& node, double width) {
  if (!node || !content_) return;
  // A node that reports no width is taken to have the wanted one already, which gives scale 1 and
  // avoids dividing by zero.
  const double w = node->width() > 0 ? node->width() : width;
  node->xScale = node->yScale = width / w;
  node->x = -kPanelWidth / 2 + 30 + width / 2;
  node->y = 0;
  node->isVisible = true;
  content_->insert(node);
  hasLeft_ = true;
  // The lines make room: they move to the right half.
  for (auto& t : lineTexts_) {
    // For a width of 240 the picture spans -330 to -90 and the lines get 390 points centred on
    // 135, from -60 to 330. That leaves 30 points between them and at both panel edges. The new
    // scale replaces the one from build().
    const double room = kPanelWidth - width - 90;
    const double scale = std::min(1.0, room / std::max(1.0, t->width()));
    t->xScale = t->yScale = scale;
    t->x = width / 2 + 15;
  }
}

std::shared_ptr<FW_FlexibleButton> overlay_standin::button(const std::string& id) const {
  for (const auto& b : buttons_)
    if (b->id == id) return b;
  return nullptr;
}

// Stays silent when there is no hub or its audio service is not an FW_Audio.
void overlay_standin::click() const {
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub ? ui_.hub->audio : nullptr))
    audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
}

// The scope goes first, so no guarded callback runs during the teardown. Zeroing the listener's id
// keeps a repeated call from removing it twice.
void overlay_standin::cleanStandin() {
  scope_.clean();
  if (ui_.touch && shieldListener_) ui_.touch->removeListener(shieldListener_);
  shieldListener_ = 0;
  for (auto& b : buttons_) b->clean();
  buttons_.clear();
  removeSelf();
}
