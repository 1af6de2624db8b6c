/*
 * Lays out a fighter's biography panel, slides it in, and takes it away again when the back button
 * is pressed. create builds the parts at their resting places, inserts the panel into the root and
 * calls show. pressBack then leads to hide, whose board fade ends in onClose, where the owner is
 * expected to call clean. The resting places are kept in nameY_, rowsX_ and bioX_, because the
 * slides leave the parts off screen. All movement goes through scope_, which clean closes first.
 */
#include "menus/overlay_bio.h"

#include <algorithm>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "menus/menu_common.h"
#include "overlay_alert.h"
#include "utils.h"

namespace menus {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;

namespace {

const engine::TaggedLog kLog("overlay_bio");

// Where the parts stand, in points from the screen's edges.
constexpr double kNameTop = 12, kBoardGap = 8, kTextGap = 14, kTextWidth = 500, kSideInset = 24;
constexpr double kTotalGap = 16;  // between the widest icon and the totals

// The pointer leads into a constant table, so it stays valid. Null tells buildRows to write a word
// in place of a picture.
const pics::Picture* iconFor(const std::string& type) {
  for (const auto& i : pics::kFollowerIcons)
    if (i.type == type) return &i.picture;
  return nullptr;
}

}  // namespace

// The list is padded or cut to five rows before sorting, so reading the first three is in range
// even for an empty list. A sixth record would be ignored, however large.
std::vector<character_data::FollowerRecord> overlay_bio::shownRows(const std::vector<character_data::FollowerRecord>& list) {
  std::vector<character_data::FollowerRecord> rows(kRowsPerCharacter);
  if (!list.empty())
    for (size_t i = 0; i < kRowsPerCharacter && i < list.size(); ++i) rows[i] = list[i];
  // Totals 5, 9, 7 become 9, 5, 7 in the first pass and 9, 7, 5 in the second. Equal totals aren't
  // swapped with each other, yet may end up reversed: with 3a, 3b, 5 the 5 changes places with 3a,
  // giving 5, 3b, 3a.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j].TOTAL > rows[i].TOTAL) std::swap(rows[i], rows[j]);
  std::vector<character_data::FollowerRecord> shown;
  for (size_t i = 0; i < kRowsShown; ++i)
    if (rows[i].TOTAL > 0) shown.push_back(rows[i]);
  return shown;
}

std::shared_ptr<overlay_bio> overlay_bio::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<overlay_bio> b(new overlay_bio());
  b->ui_ = ui;
  b->scope_.bind(ui.timers, ui.transitions);
  if (params.selectedChar.empty() && ui.hub) params.selectedChar = ui.hub->saveFile.lastChar;
  if (!params.onClose) params.onClose = [] { kLog("onClose"); };
  b->params_ = std::move(params);
  b->build();
  if (ui.root) ui.root->insert(b);
  b->show();
  return b;
}

void overlay_bio::build() {
  const auto& k = ui_.hub->constants;
  const double T = k.ScreenTopY, L = k.ScreenLeftX, R = k.ScreenRightX, CX = k.ScreenCenterX;
  // shared_from_this needs an owning shared_ptr, which create already holds. The button gets a
  // weak pointer because the panel owns the button, and a strong one would keep both alive.
  std::weak_ptr<overlay_bio> weak = std::static_pointer_cast<overlay_bio>(shared_from_this());
  const std::string& id = params_.selectedChar;

  shield_ = screenShield(ui_, 0.1, shieldListener_);
  insert(shield_);

  // Without a name picture this stays at the top margin and the board moves up. With T at 0 the
  // board's centre is then 12 + 8 + 119 = 139, and the texts start at 139 + 119 + 14 = 272.
  double nameBottom = T + kNameTop;
  if (auto pic = character_data::GetCharName(id))
    if ((name_ = FW_pictureNode(ui_, *pic))) {
      nameY_ = T + kNameTop + name_->height() / 2;
      name_->x = CX;
      name_->y = nameY_;
      nameBottom = nameY_ + name_->height() / 2;
      insert(name_);
    }

  board_ = d::Group::create();
  board_->x = CX;
  board_->y = nameBottom + kBoardGap + pics::kBioBoard.h / 2;
  board_->insert(picture(ui_, pics::kBioBoard));
  if (auto photo = character_data::bioPhotoPath(id))
    board_->insert(d::Image::create(*ui_.textures, *photo, pics::kBioPhotoW, pics::kBioPhotoH));
  insert(board_);

  back_ = pictureButton(ui_, "buttonBack", pics::kBack, pics::kBackClick, [weak](const engine::input::TouchEvent&) {
    if (auto self = weak.lock()) self->pressBack();
  });
  if (back_) {
    back_->isBackControl = true;  // Escape and the Back key press it
    back_->x = L + 20 + pics::kBack.w / 2;
    back_->y = T + 20 + pics::kBack.h / 2;
    insert(back_);
  }

  const double textTop = board_->y + pics::kBioBoard.h / 2 + kTextGap;
  const auto& bios = character_data::CHAR_BIO();
  auto bio = bios.find(id);
  bio_ = FW_makeText(ui_, bio == bios.end() ? std::string() : bio->second, std::string(FW_Constants::FONT_AGENCY_REG),
                     30, kTextWidth, d::TextAlign::Left);
  // With both anchors at 0, x and y are the text's top left corner, so its length doesn't shift
  // where it starts.
  bio_->anchorX = 0;
  bio_->anchorY = 0;
  bioX_ = R - kSideInset - kTextWidth;
  bio_->x = bioX_;
  bio_->y = textTop;
  bio_->setFillColor(1, 1, 1);
  insert(bio_);

  rows_ = d::Group::create();
  rowsX_ = L + kSideInset;
  rows_->x = rowsX_;
  rows_->y = textTop;
  insert(rows_);
  buildRows();
}

void overlay_bio::buildRows() {
  const auto& lists = character_data::CHAR_FOLLOWER();
  auto list = lists.find(params_.selectedChar);
  const auto rows = shownRows(list == lists.end() ? std::vector<character_data::FollowerRecord>{} : list->second);
  // The layout below reads the first shown row, so it needs at least one.
  if (rows.empty()) return;
  for (const auto& r : rows) {
    ShownRow s;
    if (const auto* icon = iconFor(r.TYPE)) {
      s.icon = picture(ui_, *icon);
    } else {
      // "TOTAL" (and a type without an icon) reads as the word.
      auto t = FW_makeText(ui_, "TOTAL:", std::string(FW_Constants::FONT_AGENCY_BOLD), 45);
      t->setFillColor(1, 1, 1);
      s.icon = t;
    }
    s.total = FW_makeText(ui_, utils::DotNumber(static_cast<long long>(r.TOTAL)), std::string(FW_Constants::FONT_AGENCY_BOLD), 45);
    s.total->setFillColor(1, 1, 1);
    s.total->anchorX = 0;
    shown_.push_back(std::move(s));
  }
  // Every icon is centred on the first row's centre; the totals start at one x beyond the
  // widest icon.
  const double iconX = shown_.front().icon->width() / 2;
  double widest = 0;
  for (const auto& s : shown_) widest = std::max(widest, s.icon->width());
  // With a 44 wide icon in the first row and a 62 wide one below, iconX is 22 and the totals start
  // at 22 + 31 + 16 = 69. The wider icon then reaches 9 points left of the group's origin.
  const double totalX = iconX + widest / 2 + kTotalGap;
  double y = 0, above = 0;
  for (size_t i = 0; i < shown_.size(); ++i) {
    auto& s = shown_[i];
    const double h = std::max(s.icon->height(), s.total->height());
    // The first row is centred at half its height, and each later one lies lower by the height of
    // the row before: two rows 50 high stand at 25 and 75.
    y = i == 0 ? h / 2 : y + above;
    above = h;
    s.icon->x = iconX;
    s.icon->y = y;
    s.total->x = totalX;
    s.total->y = y;
    rows_->insert(s.icon);
    rows_->insert(s.total);
  }
  // Counts in the tens of millions would reach the biography: the rows shrink together.
  const double room = bioX_ - kTotalGap - rowsX_;
  if (rows_->width() > room) rows_->xScale = rows_->yScale = room / rows_->width();
}

void overlay_bio::slideIn(const std::shared_ptr<d::Node>& node, bool horizontal, double start, double overshoot) {
  // The resting place is the node's current position, so it must be read before the start
  // overwrites it, and callers must have put the node there. A text resting at 612 that starts at
  // 1136 with an overshoot of -10 runs to 602 in 200 ms, then back to 612 in 100.
  const double rest = horizontal ? node->x : node->y;
  (horizontal ? node->x : node->y) = start;
  tw::Params past, settle;
  (horizontal ? past.props.x : past.props.y) = rest + overshoot;
  past.time = 200;
  past.tag = kTag;
  (horizontal ? settle.props.x : settle.props.y) = rest;
  settle.time = 100;
  // Both transitions drive the same property, so the second waits until the first has ended.
  settle.delay = past.time;
  settle.tag = kTag;
  scope_.to(node, past);
  scope_.to(node, settle);
}

void overlay_bio::show() {
  const auto& k = ui_.hub->constants;
  isVisible = true;
  if (back_) {
    // Enabled again because pressBack disables it, but invisible until the board's fade ends. The
    // fade's 300 ms match the 200 + 100 of the slides, so the button appears once the parts have
    // settled.
    back_->SetEnabled(true);
    back_->isVisible = false;
  }
  if (name_) {
    name_->y = nameY_;
    slideIn(name_, false, k.ScreenTopY - name_->height() / 2, 10);
  }
  rows_->x = rowsX_;
  slideIn(rows_, true, k.ScreenLeftX - rows_->width() - 1, 10);
  bio_->x = bioX_;
  slideIn(bio_, true, k.ScreenRightX, -10);
  board_->alpha = 0;
  tw::Params fade;
  fade.props.alpha = 1;
  fade.time = 300;
  fade.onComplete = [this] {
    if (back_) back_->isVisible = true;
  };
  scope_.to(board_, fade);
}

void overlay_bio::pressBack() {
  // Disabling the button below makes a second press during the closing animation stop here, so
  // hide and onClose aren't started twice.
  if (!back_ || !back_->IsEnabled() || !back_->isVisible) return;
  back_->SetEnabled(false);
  playClick(ui_);
  hide();
}

void overlay_bio::hide() {
  const auto& k = ui_.hub->constants;
  if (back_) back_->isVisible = false;
  auto away = [&](const std::shared_ptr<d::Node>& node, bool horizontal, double to) {
    if (!node) return;
    tw::Params p;
    (horizontal ? p.props.x : p.props.y) = to;
    p.time = 100;
    p.tag = kTag;
    scope_.to(node, p);
  };
  // The parts return to the off-screen places from which show starts them. They need 100 ms and
  // the board's fade 150, so its completion comes last and can end the closing.
  away(rows_, true, k.ScreenLeftX - rows_->width() - 1);
  away(bio_, true, k.ScreenRightX);
  if (name_) away(name_, false, k.ScreenTopY - name_->height() / 2);
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = 150;
  fade.onComplete = [this] {
    // The panel is hidden before the callback, and nothing may touch a member after it.
    isVisible = false;
    if (params_.onClose) params_.onClose();  // the owner may clean and free this panel here
  };
  scope_.to(board_, fade);
}

void overlay_bio::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // The transitions go first, so that none still works on parts being taken down. The shield's
  // listener is registered with the touch router and has to be removed there by its id.
  scope_.clean();
  if (back_) back_->clean();
  ui_.touch->removeListener(shieldListener_);
  for (const auto& n : std::initializer_list<d::NodePtr>{name_, bio_, board_, rows_})
    if (n) n->removeSelf();
  shown_.clear();
  removeSelf();
}

}  // namespace menus
