/*
 * Builds a row of three belt slots with a masked bar beneath, then redraws it from a match
 * position and a belt count. create makes every node once, and Update only toggles visibility,
 * changes texts and moves nodes, so it can be called repeatedly. The belt count picks which slot
 * carries the medal and fraction; that choice widens its slot, so the whole row is laid out again
 * and centred each time. After clean, Update returns without touching the emptied groups.
 */
#include "career/progress_indicator.h"

#include <algorithm>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "career/career_pictures.h"
#include "engine/core/log.h"
#include "engine/display/mask.h"
#include "engine/display/shapes.h"

namespace d = engine::display;
namespace cp = career_pictures;

namespace {

const engine::TaggedLog kLog("progress_indicator");
constexpr double kScale = 0.7;  // medal and belts
constexpr double kTextSize = 20;
constexpr double kExtraSize = 25;
constexpr double kGap = 20;        // between one slot's belt and the next slot
constexpr double kInnerGap = 5;    // between medal, fraction and belt
constexpr double kFractionW = 42;  // the fraction's column
// Indexed by slot together with the belt picture names and the group names, so all three lists
// must keep the same order.
constexpr std::array<const char*, 3> kShownNames{"BRONZE", "SILVER", "GOLD"};

std::shared_ptr<d::Text> text(const FW_UIContext& ui, const std::string& s, double size) {
  auto t = FW_makeText(ui, s, std::string(FW_Constants::DEFAULT_FONT), size);
  t->setFillColor(1, 1, 1);
  return t;
}

// Widths and heights as they appear on screen: a node's scale does not alter the picture sizes, so
// the layout has to multiply by it here.
double medalW() { return cp::kMedalSize.w * kScale; }
double beltW(int slot) { return cp::smallBeltSize(cp::kBeltNames[size_t(slot)]).w * kScale; }
double beltH(int slot) { return cp::smallBeltSize(cp::kBeltNames[size_t(slot)]).h * kScale; }

}  // namespace

std::shared_ptr<progress_indicator> progress_indicator::create(const FW_UIContext& ui, Params) {
  auto s = std::shared_ptr<progress_indicator>(new progress_indicator());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  for (int i = 0; i < 3; ++i) {
    Slot& slot = s->slots_[size_t(i)];
    const auto name = cp::kBeltNames[size_t(i)];
    slot.group = d::Group::create();
    slot.group->name = std::string(FW_Constants::BELT_NAME[size_t(i)]);
    slot.medal = d::Image::create(*ui.textures, cp::kMedal, cp::kMedalSize.w, cp::kMedalSize.h);
    slot.medal->xScale = slot.medal->yScale = kScale;
    slot.medal->x = medalW() / 2;
    slot.fraction = d::Group::create();
    slot.fraction->x = medalW() + kInnerGap + kFractionW / 2;
    slot.won = text(ui, "12", kTextSize);
    // The won count up left and the ladder's length down right of a slanted stroke that
    // crosses neither.
    slot.won->x = -9;
    slot.won->y = -15;
    auto stroke = d::Rect::create(2, 16);
    stroke->rotation = 25;
    stroke->setFillColor(1, 1, 1);
    auto of = text(ui, std::to_string(FW_Constants::MAX_OPPONENT_TO_BEAT), kTextSize);
    of->x = 9;
    of->y = 15;
    slot.fraction->insert(slot.won);
    slot.fraction->insert(stroke);
    slot.fraction->insert(of);
    const auto size = cp::smallBeltSize(name);
    slot.belt = d::Image::create(*ui.textures, cp::smallBelt(name, false), size.w, size.h);
    slot.greyBelt = d::Image::create(*ui.textures, cp::smallBelt(name, true), size.w, size.h);
    // Both versions of a belt share one place, so Update swaps them by visibility alone. This x
    // leaves room for the fraction in every slot; Update replaces it.
    for (const auto& b : {slot.belt, slot.greyBelt}) {
      b->xScale = b->yScale = kScale;
      b->x = medalW() + kInnerGap + kFractionW + kInnerGap + beltW(i) / 2;
    }
    slot.name = text(ui, kShownNames[size_t(i)], kTextSize);
    slot.name->x = slot.belt->x;
    slot.name->y = beltH(i) / 2 + 12;
    for (const d::NodePtr& n : {d::NodePtr(slot.medal), d::NodePtr(slot.fraction), d::NodePtr(slot.belt),
                                d::NodePtr(slot.greyBelt), d::NodePtr(slot.name)})
      slot.group->insert(n);
    s->insert(slot.group);
  }

  // The bar: the fill slides inside a group masked to the bar's window.
  s->bar_ = d::Group::create();
  s->bar_->y = kBarY;
  s->bar_->insert(d::Image::create(*ui.textures, cp::kBarBase, cp::kBarSize.w, cp::kBarSize.h));
  auto window = d::Group::create();
  // The mask sits on the group and not on the fill, so it stays put while the fill slides beneath
  // it.
  window->mask = d::Mask::fromPicture(*ui.textures, cp::kBarMask);
  s->fill_ = d::Image::create(*ui.textures, cp::kBarFill, cp::kBarSize.w, cp::kBarSize.h);
  window->insert(s->fill_);
  s->bar_->insert(window);
  s->bar_->insert(d::Image::create(*ui.textures, cp::kBarFrame, cp::kBarFrameSize.w, cp::kBarFrameSize.h));
  s->insert(s->bar_);

  s->extra_ = text(ui, "x2", kExtraSize);
  // Anchored at its left edge, so a longer count grows away from the row instead of into it.
  s->extra_->anchorX = 0;
  s->insert(s->extra_);
  return s;
}

void progress_indicator::Update(int lastOpponent, int endingTotal) {
  if (cleaned_) return;
  // The position is the match to be fought next, so the wins shown are one fewer: position 7 gives
  // 6, position 1 gives 0.
  const int m = std::clamp(lastOpponent, 1, FW_Constants::MAX_OPPONENT_TO_BEAT);
  const int b = std::max(endingTotal, 0);
  if (m != lastOpponent || b != endingTotal)
    kLog("Update with match", lastOpponent, "and belts", endingTotal, "draws match", m, "and belts", b);
  const int kinds = std::min(b, 3);
  const int w = m - 1;

  for (int i = 0; i < 3; ++i) {
    Slot& slot = slots_[size_t(i)];
    slot.group->x = 0;
    for (const d::NodePtr& n : {d::NodePtr(slot.medal), d::NodePtr(slot.fraction)}) {
      n->alpha = 0;
      n->isVisible = false;
    }
    const bool won = i < kinds;
    slot.belt->isVisible = won;
    slot.greyBelt->isVisible = !won;
  }
  // With three or more belts the index stays at 2, so the gold slot keeps the fraction although
  // its belt is already coloured.
  const int current = std::min(kinds, 2);
  Slot& now = slots_[size_t(current)];
  for (const d::NodePtr& n : {d::NodePtr(now.medal), d::NodePtr(now.fraction)}) {
    n->alpha = 1;
    n->isVisible = true;
  }
  now.won->setText(std::to_string(w));

  // Left to right; the slot with the fraction is wider, its belt standing after it. A belt's
  // column is as wide as its name where the name is the wider, so names never run together.
  double x = 0;
  for (int i = 0; i < 3; ++i) {
    Slot& slot = slots_[size_t(i)];
    const double column = std::max(beltW(i), slot.name->width());
    // Only the current slot reserves space for medal and fraction; in the others the belt's column
    // starts at the group's left edge.
    const double start = i == current ? medalW() + kInnerGap + kFractionW + kInnerGap : 0;
    const double beltX = start + column / 2;
    slot.belt->x = slot.greyBelt->x = slot.name->x = beltX;
    slot.group->x = x;
    x += start + column + (i < 2 ? kGap : 0);
  }
  const double rowWidth = x;
  // The slots were placed from 0 rightwards; moving each back by half the total centres the row on
  // the origin.
  for (auto& slot : slots_) slot.group->x -= rowWidth / 2;
  bar_->x = 0;

  // Hidden below three belts; three show "x2", four "x3".
  extra_->isVisible = b - 1 > 1;
  extra_->setText("x" + std::to_string(b - 1));
  extra_->x = rowWidth / 2 + 8;

  // Each belt is a third of the bar and each win a twelfth of that third: one belt and 6 wins give
  // (1 + 0.5) * 100 / 3 = 50. From three belts on it stays at 100.
  percent_ = std::min(100.0, (b + w / 12.0) * 100.0 / 3.0);
  // At 0 percent the fill lies one full bar width to the left, outside the window; at 50 half a
  // width, at 100 exactly on the bar.
  fill_->x = -cp::kBarSize.w + cp::kBarSize.w * percent_ / 100.0;
}

void progress_indicator::clean() {
  if (cleaned_) return;
  // Set before the teardown, so a second call returns at once.
  cleaned_ = true;
  kLog("Destroyed");
  scope_.clean();
  for (auto& slot : slots_) slot.group->removeAll();
  removeAll();
  removeSelf();
}
