/*
 * Shows one text and, when a callBack is given, turns it into a link with an underline and a touch
 * listener. A press paints the text and its underline in the highlight colour and takes the focus
 * for that touch; the release paints color_ back and makes the call. Without a callBack there is
 * no underline and listener_ stays 0, which paintWith and clean check for.
 */
#include "FW_Label.h"

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"

namespace d = engine::display;

std::shared_ptr<FW_Label> FW_Label::create(const FW_UIContext& ui, FW_LabelParams p) {
  auto l = std::shared_ptr<FW_Label>(new FW_Label());
  l->ui_ = ui;
  const auto clr = FW_Constants::TEXT_CLR;
  l->color_ = p.color ? *p.color : d::Color{clr.r, clr.g, clr.b, clr.a};
  // Any other word, not only "left", gives left alignment.
  d::TextAlign align = p.align == "center" ? d::TextAlign::Center
                       : p.align == "right" ? d::TextAlign::Right
                                            : d::TextAlign::Left;
  l->text_ = FW_makeText(ui, p.text, p.font.empty() ? std::string(FW_Constants::FONT_TEXT) : p.font, p.fontSize,
                         p.width.value_or(0), align);
  if (p.height) l->text_->setHeight(*p.height);
  l->text_->anchorX = p.anchorX;
  l->text_->anchorY = p.anchorY;
  l->insert(l->text_);
  l->last_ = p.text;
  if (p.callBack) {
    const double tw = l->text_->width(), th = l->text_->height();
    l->underline_ = d::Rect::create(tw + 4, 2);
    // One text width plus 4, from the text's left edge, its middle 2 below the text.
    l->underline_->anchorX = 0;
    l->underline_->anchorY = 0.5;
    // For a 100 x 20 text anchored at its middle the line starts at -50, ends at 54 and lies at y
    // = 12.
    l->underline_->x = -tw * p.anchorX;
    l->underline_->y = th * (1 - p.anchorY) + 2;
    l->insert(l->underline_);
    l->listener_ = ui.touch->addListener(l->text_->handle(), l->life_.guard([self = l.get()](const engine::input::TouchEvent& e) {
      auto keep = self->shared_from_this();  // the callback may drop the last hold on the label
      return self->onTouch(e);
    }));
  }
  l->params_ = std::move(p);
  // Painted last, when the underline exists, so both parts get the same colour.
  l->paintWith(l->color_);
  return l;
}

FW_Label::~FW_Label() = default;

void FW_Label::paintWith(const d::Color& c) {
  text_->fill = c;
  if (underline_) underline_->fill = c;
}

// Only the touch that holds the focus can finish the press. A cancelled touch restores the colour
// without calling back. The call comes after the focus is cleared, and no member is used after it.
bool FW_Label::onTouch(const engine::input::TouchEvent& e) {
  using engine::input::TouchPhase;
  if (e.phase == TouchPhase::Began) {
    const auto h = FW_Constants::HIGHLIGHTED_CLR;
    paintWith({h.r, h.g, h.b, h.a});
    ui_.touch->setFocus(text_->handle(), e.id);
  } else if ((e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) &&
             ui_.touch->hasFocus(text_->handle(), e.id)) {
    paintWith(color_);
    ui_.touch->clearFocus(e.id);
    if (e.phase == TouchPhase::Ended && params_.callBack) params_.callBack();
  }
  return true;
}

// An empty string counts as a text: it is stored and shown.
void FW_Label::setText(std::optional<std::string> text) {
  if (text) last_ = *text;
  text_->setText(last_);
}

void FW_Label::clean() {
  if (!life_.alive()) return;
  life_.end();
  if (listener_) ui_.touch->removeListener(listener_);
  removeSelf();
}
