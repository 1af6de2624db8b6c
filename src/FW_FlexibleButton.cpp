/*
 * Builds a text button around its measured label and runs the press that ends in onPress. The
 * normal label is made first, because its width and height decide the frame pieces, the pressed
 * copy and the touch area. Both sets are children of the group from the start, so a press only
 * switches which one is visible. A touch passes from the router's listener to onTouch, which
 * starts two delays on scope_, and busy_ stays up until the second one ends.
 */
#include "FW_FlexibleButton.h"

#include "engine/core/log.h"
#include "image_sheets/sheet_drawing.h"
#include "image_sheets/sprite_sheet_data.h"

namespace d = engine::display;

namespace {
const engine::TaggedLog printer("FW_FlexibleButton", false);
constexpr double kPiece = 21;    // every frame of the atlas is 21 x 21
constexpr double kOverlap = 3;   // pieces overlap their neighbours by this much
constexpr double kColumn = kPiece - kOverlap;
constexpr double kPressedScale = 0.9;
}  // namespace

// Takes 18 off the width until it falls below zero, so a width of zero still gives one column. For
// a 50 x 20 label the rest goes 32, 14, -4: three columns, halfMiddle (54 + 3) / 2 = 28.5, width
// 93 and height 56.
FW_FlexLayout FW_FlexLayout::of(double w, double h) {
  FW_FlexLayout l;
  double r = w;
  while (r >= 0) {
    r -= kColumn;
    ++l.columns;
  }
  l.halfMiddle = (kColumn * l.columns + kOverlap) / 2;
  l.width = 2 * l.halfMiddle + 2 * (kPiece - kOverlap);  // 18n + 39: each corner reaches 18 past the middle
  l.height = h + 2 * (kPiece - kOverlap);
  return l;
}

std::shared_ptr<d::Group> FW_FlexibleButton::buildFrame(const FW_UIContext& ui, double w, double h) {
  auto frame = d::Group::create();
  auto atlas = ui.atlases ? image_sheets::openAtlas(*ui.atlases, *ui.textures, "image_sheets.flex_button")
                          : image_sheets::OpenedAtlas{};
  // The anchor is the piece's edge or corner that faces the middle of the frame, so x and y name
  // the inner point from which the piece grows outwards. A piece the atlas cannot give is left out
  // and the rest is still built.
  auto piece = [&](int n, double ax, double ay, double x, double y) {
    std::shared_ptr<d::Image> img = atlas.image("flex_button" + std::to_string(n));
    if (!img) return std::shared_ptr<d::Image>();
    img->setSize(kPiece, kPiece);
    img->anchorX = ax;
    img->anchorY = ay;
    img->x = x;
    img->y = y;
    return img;
  };
  const auto l = FW_FlexLayout::of(w, h);
  // Negative y is up. At h = 20 the corners end at -7 and 7 while the side pieces span -10 to 10,
  // which gives the 3 points of overlap.
  const double m = l.halfMiddle, top = -h / 2 + kOverlap, bottom = h / 2 - kOverlap;
  // Corners first, then the side edges, then the middle on top.
  for (auto c : {piece(1, 1, 1, -m + kOverlap, top), piece(3, 0, 1, m - kOverlap, top),
                 piece(7, 1, 0, -m + kOverlap, bottom), piece(9, 0, 0, m - kOverlap, bottom)})
    if (c) frame->insert(c);
  if (auto left = piece(4, 1, 0.5, -m + kOverlap, 0)) {
    left->setHeight(h);
    frame->insert(left);
  }
  if (auto right = piece(6, 0, 0.5, m - kOverlap, 0)) {
    right->setHeight(h);
    frame->insert(right);
  }
  auto middle = d::Group::create();
  for (int i = 1; i <= l.columns; ++i) {
    const double x = (i - 1) * kColumn;
    if (auto p = piece(2, 0, 1, x, top)) middle->insert(p);
    if (auto p = piece(5, 0, 0.5, x, 0)) {
      p->setHeight(h);
      middle->insert(p);
    }
    if (auto p = piece(8, 0, 0, x, bottom)) middle->insert(p);
  }
  // The columns were laid rightwards from 0 and end at 18n + 3, which is 2m, so this shift centres
  // them.
  middle->x = -m;
  frame->insert(middle);
  return frame;
}

std::shared_ptr<FW_FlexibleButton> FW_FlexibleButton::create(const FW_UIContext& ui, FW_FlexibleButtonParams p) {
  if (!p.label) {
    engine::logLine("FW_FlexibleButton", "should pass a TEXT LABEL to FW_Button!");
    return nullptr;
  }
  auto b = std::shared_ptr<FW_FlexibleButton>(new FW_FlexibleButton());
  b->ui_ = ui;
  b->id = p.id;
  b->scope_.bind(ui.timers, ui.transitions);

  auto text = [&](bool shadow) {
    auto t = FW_makeText(ui, *p.label, p.font, p.fontSize);
    t->anchorX = p.labelAnchorX;
    t->anchorY = p.labelAnchorY;
    if (shadow) {
      t->setFillColor(0, 0, 0);
      // A coordinate left empty falls back to the label's offset: with labelXOffset 5 and no x,
      // the shadow stands at 5.
      t->x = p.shadowPosition.x.value_or(p.labelXOffset);
      t->y = p.shadowPosition.y.value_or(p.labelYOffset);
    } else {
      t->setFillColor(1, 1, 1);
      t->x = p.labelXOffset;
      t->y = p.labelYOffset;
    }
    return t;
  };
  b->label_ = text(false);
  const double w = b->label_->width(), h = b->label_->height();
  b->layout_ = FW_FlexLayout::of(w, h);

  // Pressed set (hidden, at 0.9, standing where the normal set stands), then the normal set,
  // then the touch area.
  b->overFrame_ = buildFrame(ui, w, h);
  b->overShadow_ = text(true);
  b->overLabel_ = text(false);
  for (const d::NodePtr& n : {d::NodePtr(b->overFrame_), d::NodePtr(b->overShadow_), d::NodePtr(b->overLabel_)}) {
    n->xScale = n->yScale = kPressedScale;
    n->isVisible = false;
    b->insert(n);
  }
  b->frame_ = buildFrame(ui, w, h);
  b->shadow_ = text(true);
  b->insert(b->frame_);
  b->insert(b->shadow_);
  b->insert(b->label_);
  b->area_ = d::Rect::create(b->layout_.width + p.touchOffset.W, b->layout_.height + p.touchOffset.H);
  b->area_->x = p.touchOffset.X;
  b->area_->y = p.touchOffset.Y;
  b->area_->alpha = 0.01;
  b->insert(b->area_);
  // The move must stay after the last use of p, since the text lambda reads it by reference.
  b->params_ = std::move(p);

  // The listener holds a plain pointer, so it does not keep the button alive by itself.
  b->listener_ = ui.touch->addListener(
      b->handle(), b->scope_.guard([self = b.get()](const engine::input::TouchEvent& e) { return self->onTouch(e); }));
  return b;
}

void FW_FlexibleButton::showPressed(bool on) {
  overFrame_->isVisible = overShadow_->isVisible = overLabel_->isVisible = on;
  frame_->isVisible = shadow_->isVisible = label_->isVisible = !on;
}

// Returns true for every touch, also when disabled or busy. enabled_ is read only here, so
// disabling the button during a press does not call that press off. The event is copied into both
// delays because they run after this call has returned.
bool FW_FlexibleButton::onTouch(const engine::input::TouchEvent& e) {
  if (busy_ || !enabled_ || e.phase != engine::input::TouchPhase::Began) return true;
  printer("on press");
  busy_ = true;
  showPressed(true);
  auto t = FW_pressTimings(params_.isUsingPressDelay);
  scope_.performWithDelay(t.shownMs, [this, e, settle = t.settleMs] {
    showPressed(false);
    scope_.performWithDelay(settle, [this, e] {
      auto keep = shared_from_this();  // onPress may drop the last hold on the button
      // Lowered before the call, so onPress already sees isBusy() as false.
      busy_ = false;
      if (params_.onPress) params_.onPress(e);
    });
  });
  return true;
}

void FW_FlexibleButton::SetFillColor(double r, double g, double b) {
  for (const auto& frame : {frame_, overFrame_}) {
    for (const auto& piece : frame->children()) {
      // buildFrame inserts single images and one group, the middle columns, whose pieces lie one
      // level deeper.
      if (piece->isGroup()) {
        for (const auto& p : static_cast<d::Group&>(*piece).children()) p->setFillColor(r, g, b);
      } else {
        piece->setFillColor(r, g, b);
      }
    }
  }
}

void FW_FlexibleButton::SetLabel(const std::string& text) {
  for (const auto& t : {label_, shadow_, overLabel_, overShadow_}) t->setText(text);
}

// A second call does nothing. busy_ is reset by hand because the delayed step that would lower it
// is dropped with the scope.
void FW_FlexibleButton::clean() {
  if (!scope_.alive()) return;
  printer("destroyed");
  scope_.clean();
  busy_ = false;
  ui_.touch->removeListener(listener_);
  removeSelf();
}
