/*
 * Shows the fighters as a scrolling grid of three columns and reports each selection through
 * onSelect. build makes the touch catcher, the list, one cell per roster id and the frame, then
 * selects the starting character. Later selections come from onCellTouch and take the same path
 * through select, which moves the frame, tells the owner and scrolls the list. Positions count
 * from 1 in roster order, and cellCentre turns them into places for cells, frame and scrolling
 * alike.
 */
#include "menus/overlay_character_select_slider.h"

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "menus/menu_common.h"
#include "overlay_alert.h"

namespace menus {

namespace d = engine::display;
namespace pics = menu_pictures;
using engine::input::TouchPhase;

namespace {
const engine::TaggedLog kLog("overlay_character_select_slider");
}

d::Point overlay_character_select_slider::cellCentre(int position) {
  // Positions below 1 count as 1. Position 5 gives p = 4, which is the middle column (4 % 3 = 1)
  // of the second row (4 / 3 = 1).
  const int p = std::max(1, position) - 1;
  return {kCentreX[p % 3], kTopMargin + kPitch * (p / 3)};
}

double overlay_character_select_slider::offsetFor(int position, double listHeight) {
  const size_t n = character_data::CHARACTER_SELECT_LIST().size();
  const double lastRowY = cellCentre(int(std::max<size_t>(n, 1))).y;
  const double spacer = lastRowY + kSpacerBelow;
  // The offset that would bring the cell's centre to kSelectedAt; the two limits below then
  // correct it near either end of the grid.
  double t = kSelectedAt - cellCentre(position).y;
  t = std::max(t, listHeight - (spacer + 0.5));  // the content's end never rises above the list's bottom
  // This limit has to come last. If the content is shorter than the list, say a spacer at 400 in a
  // height of 500, the line above gives at least 99.5, and this one brings it back to 0.5 so the
  // grid stays at the top.
  return std::min(t, 0.5);                        // nor its top down into the list
}

std::shared_ptr<overlay_character_select_slider> overlay_character_select_slider::create(const FW_UIContext& ui,
                                                                                       Params params) {
  std::shared_ptr<overlay_character_select_slider> g(new overlay_character_select_slider());
  g->ui_ = ui;
  g->scope_.bind(ui.timers, ui.transitions);
  if (!params.onSelect) params.onSelect = [](const std::string&) {};
  if (!params.IsLockedFromMenu) params.IsLockedFromMenu = [] { return false; };
  g->params_ = std::move(params);
  // build makes the first selection, so onSelect runs before create has returned the grid to its
  // caller.
  g->build();
  return g;
}

double overlay_character_select_slider::listHeight() const { return ui_.hub->constants.actualScreenHeight - 20; }
double overlay_character_select_slider::spacerY() const { return spacer_ ? spacer_->y : 0; }

const std::string& overlay_character_select_slider::selectedId() const {
  // The function returns a reference, so the empty result needs a string that outlives the call.
  static const std::string none;
  return selected_ >= 1 && size_t(selected_) <= cells_.size() ? cells_[size_t(selected_ - 1)].id : none;
}

const overlay_character_select_slider::Cell* overlay_character_select_slider::cell(const std::string& id) const {
  for (const auto& c : cells_)
    if (c.id == id) return &c;
  return nullptr;
}

void overlay_character_select_slider::build() {
  const auto& k = ui_.hub->constants;
  const double x = params_.x.value_or(k.ScreenCenterX), y = params_.y.value_or(k.ScreenCenterY);
  std::weak_ptr<overlay_character_select_slider> weak =
      std::static_pointer_cast<overlay_character_select_slider>(shared_from_this());

  // 1. A nearly clear catcher, so touches around the cells do not reach the menu below.
  shield_ = d::Rect::create(430, 500);
  shield_->x = x;
  shield_->y = y;
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.01;
  insert(shield_);
  listeners_.push_back(ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; }));

  // 2. The list: from 256 left of the group's origin, half the content height above it.
  holder_ = d::Group::create();
  holder_->x = x;
  holder_->y = y;
  insert(holder_);
  engine::widgets::ScrollViewOptions o;
  o.left = -kListWidth / 2;
  // The list starts at the top of the content but is 20 points shorter: for a height of 640 it
  // runs from -320 to 300 around the holder.
  o.top = -k.actualScreenHeight / 2;
  o.width = kListWidth;
  o.height = listHeight();
  o.horizontalScrollDisabled = true;
  o.hideBackground = true;
  list_ = engine::widgets::ScrollView::create(*ui_.touch, o);
  holder_->insert(list_);

  // 3. The cells, in list order; a hidden one leaves its place empty.
  const auto& ids = character_data::CHARACTER_SELECT_LIST();
  // Used when the platform supplies no random source. Its fixed seed makes the avatar picks repeat
  // from one build to the next.
  engine::Random fallback(1);
  engine::Random& random = ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : fallback;
  for (size_t i = 0; i < ids.size(); ++i) {
    Cell c;
    c.id = ids[i];
    c.index = int(i) + 1;
    c.group = d::Group::create();
    const auto at = cellCentre(c.index);
    c.group->x = at.x;
    c.group->y = at.y;
    if (auto avatar = character_data::GetAvatar(c.id, "big", random))
      if (auto pic = FW_pictureNode(ui_, *avatar)) c.group->insert(pic);
    if (ui_.hub->saveFile.hideChar && character_data::IsCharacterNeedToHide(c.id)) c.group->isVisible = false;
    list_->insert(c.group);
    // The listener holds the grid weakly and declines the touch once it is gone. It captures the
    // index because cells_ is still growing, and a push_back may move the cells.
    listeners_.push_back(ui_.touch->addListener(c.group->handle(), [weak, i](const engine::input::TouchEvent& e) {
      auto self = weak.lock();
      return self && self->onCellTouch(i, e);
    }));
    cells_.push_back(std::move(c));
  }

  // 4. The bottom spacer, then the frame above the cells.
  auto spacer = d::Rect::create(1, 1);
  spacer->y = cellCentre(int(std::max<size_t>(ids.size(), 1))).y + kSpacerBelow;
  spacer->x = kListWidth / 2;
  spacer->isVisible = false;
  spacer_ = spacer;
  list_->insert(spacer_);
  // The spacer is 1 point high and placed by its centre, so its lower edge is at y + 0.5.
  // offsetFor uses the same end for its limit, and the two must change together.
  list_->setScrollHeight(spacer_->y + 0.5);
  frame_ = picture(ui_, pics::kSelectFrame);
  frame_->xScale = frame_->yScale = kFrameScale;
  list_->insert(frame_);

  // 5. The starting character, without animation: onSelect runs now.
  const std::string start = params_.startingCharacter.value_or(character_data::currentCharacter());
  int position = 1;
  if (auto it = std::find(ids.begin(), ids.end(), start); it != ids.end()) position = int(it - ids.begin()) + 1;
  else kLog("the starting character", character_data::printableId(start), "is not in the grid; the first is selected");
  // The cells and the frame must exist by now, since select uses both.
  select(position, false);
}

void overlay_character_select_slider::select(int position, bool animated) {
  if (position < 1 || size_t(position) > cells_.size()) return;
  // Set before onSelect, so an owner that asks for selectedId inside the callback gets the new
  // fighter.
  selected_ = position;
  const auto at = cellCentre(position);
  frame_->x = at.x;
  frame_->y = at.y;
  params_.onSelect(cells_[size_t(position - 1)].id);
  if (cleaned_) return;  // the owner's onSelect may have cleaned the grid
  const double t = offsetFor(position, listHeight());
  if (animated) list_->scrollToPosition(0, t, kScrollMs);
  else list_->scrollToPosition(0, t);
}

bool overlay_character_select_slider::onCellTouch(size_t i, const engine::input::TouchEvent& e) {
  // While locked, the touch is declined rather than swallowed, and neither scrolling nor selecting
  // starts here.
  if (params_.IsLockedFromMenu()) return false;
  if (e.phase == TouchPhase::Moved && std::fabs(e.y - e.yStart) > kDragThreshold) {
    // A vertical move beyond the threshold hands the touch to the list, so a drag that begins on a
    // cell scrolls the grid.
    list_->takeFocus(e);
    return true;
  }
  // Lifting the finger on the cell already selected is still taken, but it makes no click and
  // doesn't call onSelect again.
  if (e.phase == TouchPhase::Ended && cells_[i].index != selected_) {
    if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
    select(cells_[i].index, true);
  }
  return true;
}

void overlay_character_select_slider::show(bool animated) { showFade(scope_, shared_from_this(), animated, kTag); }

void overlay_character_select_slider::hide(bool animated) { hideFade(scope_, shared_from_this(), animated, kTag); }

void overlay_character_select_slider::Refresh() {
  // Refresh only reveals cells. It does nothing while the save file still asks for hiding, and it
  // doesn't hide a cell that is showing.
  if (ui_.hub->saveFile.hideChar) return;
  for (auto& c : cells_) c.group->isVisible = true;
}

void overlay_character_select_slider::clean() {
  if (cleaned_) return;
  // The flag makes a repeated call harmless, and select reads it after onSelect to see whether the
  // owner cleaned the grid in the callback.
  cleaned_ = true;
  scope_.clean();
  // The catcher's and the cells' listeners live in the touch router, so taking the group off the
  // display wouldn't remove them.
  for (auto id : listeners_) ui_.touch->removeListener(id);
  listeners_.clear();
  removeSelf();
}

}  // namespace menus
