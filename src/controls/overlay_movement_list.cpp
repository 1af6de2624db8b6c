/*
 * Shows a character's moves on a page over the whole screen, one row for each move with its name
 * on the left and its inputs on the right. create() builds everything at once, from the rows that
 * rowsFor() gathers, and the slide onto the screen starts without a separate show call. Leaving
 * runs from pressBack() through hide() to the owner's onClose, which comes only after the slide
 * out. The page does not clean itself up then: the owner has to call clean(), which also takes out
 * the touch listener.
 */
#include "controls/overlay_movement_list.h"

#include "FW_Modules/FW_Globals.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "controls/tutorial_text.h"
#include "engine/display/image.h"
#include "fighter/character_data.h"
#include "overlay_alert.h"

namespace controls {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = controls_pictures;
using Kind = FW_Constants::InstructionItem::Kind;

namespace {
constexpr double kRowScale = 1.2, kRowGap = 20, kRowInset = 20, kListWidth = 650, kNameGap = 10;
}

// The throw comes first and is written here, so the result is never empty. Then come the two
// shared combos in this fixed order, then the character's own moves. A shared entry missing from
// the table only drops its row. For ALL_CHAR the last part is left out, since that id names the
// shared entry already read.
std::vector<overlay_movement_list::Row> overlay_movement_list::rowsFor(const std::string& characterId) {
  std::vector<Row> rows;
  rows.push_back({"Throw Opponent", {{Kind::Text, "Get very close"}, {Kind::Attack, "Block"}, {Kind::Attack, "Punch"}}});
  const auto& table = character_data::CHARACTER_UNIQUE_MOVE();
  if (auto shared = table.find(std::string(character_data::ALL_CHAR)); shared != table.end())
    for (const char* key : {"PUNCH_COMBO", "KARATE_COMBO"})
      if (auto r = shared->second.find(key); r != shared->second.end())
        rows.push_back({r->second.NAME, tutorial_text::fromMoveImages(r->second.MOVE_IMAGES)});
  if (characterId != character_data::ALL_CHAR)
    for (const auto& [key, record] : character_data::getUniqueMovesForChar(characterId))
      rows.push_back({record.NAME, tutorial_text::fromMoveImages(record.MOVE_IMAGES)});
  return rows;
}

std::shared_ptr<overlay_movement_list> overlay_movement_list::create(const FW_UIContext& ui, Options o) {
  std::shared_ptr<overlay_movement_list> m(new overlay_movement_list());
  m->ui_ = ui;
  m->scope_.bind(ui.timers, ui.transitions);
  if (o.selectedChar.empty() && ui.hub) o.selectedChar = ui.hub->saveFile.lastChar;
  m->options_ = std::move(o);
  m->build();
  // Inserted after build() has set y above the screen, so the page does not appear in its final
  // place first. Without a root the caller has to insert it.
  if (ui.root) ui.root->insert(m);
  return m;
}

void overlay_movement_list::build() {
  const auto& k = ui_.hub->constants;
  const double T = k.ScreenTopY, B = k.ScreenBottomY, L = k.ScreenLeftX, CX = k.ScreenCenterX;
  std::weak_ptr<overlay_movement_list> weak = std::static_pointer_cast<overlay_movement_list>(shared_from_this());

  // Back to front: the shield, the background, Back, the name, the title, the list.
  shield_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  shield_->x = L + k.ScreenWidth / 2;
  shield_->y = T + k.ScreenHeight / 2;
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.1;
  insert(shield_);
  shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });

  background_ = d::Image::create(*ui_.textures, pics::kMenuBackground.file, pics::kMenuBackground.w,
                                 pics::kMenuBackground.h);
  background_->x = CX;
  background_->y = k.ScreenCenterY;
  insert(background_);

  back_ = pictureButton(ui_, "buttonClose", pics::kBack, pics::kBackClick, [weak](const engine::input::TouchEvent&) {
    if (auto self = weak.lock()) self->pressBack();
  });
  if (back_) {
    back_->isBackControl = true;  // Escape and the Back key press it
    back_->x = L + 50;
    back_->y = T + 60;
    insert(back_);
  }

  // A character without a name picture leaves name_ null, and the rest of the page is laid out the
  // same.
  if (auto pic = character_data::GetCharName(options_.selectedChar))
    if ((name_ = FW_pictureNode(ui_, *pic))) {
      name_->x = CX;
      name_->y = T + 60;
      insert(name_);
    }

  auto title = d::Group::create();
  auto shadow = FW_makeText(ui_, "MOVE LIST", std::string(FW_Constants::DEFAULT_FONT), 80);
  shadow->setFillColor(0, 0, 0);
  // The black copy is shifted by (-1, 2) and inserted before the white text, so it shows as a thin
  // shadow behind it.
  shadow->x = -1;
  shadow->y = 2;
  title->insert(shadow);
  auto text = FW_makeText(ui_, "MOVE LIST", std::string(FW_Constants::DEFAULT_FONT), 80);
  text->setFillColor(1, 1, 1);
  title->insert(text);
  title->x = CX;
  title->y = T + 140;
  insert(title);

  // The list: from 10 points under the title to 20 above the bottom, clipped, not scrolling.
  const double top = title->y + text->height() / 2 + 10, bottom = B - 20;
  // The height is held at 0 if the title reaches below the list's bottom edge, where the
  // difference would be negative.
  list_ = d::Container::create(kListWidth, std::max(0.0, bottom - top));
  list_->x = CX;
  list_->y = (top + bottom) / 2;
  insert(list_);
  const double rowW = pics::kRow.w * kRowScale, rowH = pics::kRow.h * kRowScale;
  // Rows are placed from the container's middle, so its top edge is at minus half its height. In a
  // list 600 high with rows of 60, rowTop starts at -300 and the first row is centred at -270; the
  // next rowTop is -300 + 60 + 20 = -220, which centres the second at -190.
  double rowTop = -list_->height() / 2;
  for (const auto& row : rowsFor(options_.selectedChar)) {
    ShownRow shown;
    shown.group = d::Group::create();
    shown.group->y = rowTop + rowH / 2;
    shown.container = d::Image::create(*ui_.textures, pics::kRow.file, pics::kRow.w, pics::kRow.h);
    shown.container->xScale = shown.container->yScale = kRowScale;
    shown.group->insert(shown.container);
    shown.name = FW_makeText(ui_, row.NAME, std::string(FW_Constants::DEFAULT_FONT), 35);
    shown.name->setFillColor(0, 0, 0);
    // With the anchor at 0, x is the name's left edge, so names of different lengths start in line
    // and shrink towards that edge.
    shown.name->anchorX = 0;
    shown.name->x = -rowW / 2 + kRowInset;
    shown.group->insert(shown.name);
    if (!row.MOVE_IMAGES.empty()) {
      shown.inputs = tutorial_text::create(ui_, row.MOVE_IMAGES, std::nullopt, true);
      // A name and inputs too long for the row together (the throw's) shrink alike, so
      // neither runs over the other.
      const double room = rowW - 2 * kRowInset - kNameGap, wanted = shown.name->width() + shown.inputs->width();
      // For a row 600 wide, room is 600 - 40 - 10 = 550. Name and inputs that together want 687.5
      // get 0.8 and fill the 550 exactly, which keeps the gap of 10; a shorter pair stays at full
      // size.
      const double fit = wanted > room ? room / wanted : 1;
      shown.name->xScale = shown.name->yScale = fit;
      shown.inputs->xScale = shown.inputs->yScale = fit;
      // Leaves the scaled width and the inset up to the row's right edge: inputs 200 wide at full
      // size in a row of 600 start at 300 - 20 - 200 = 80.
      shown.inputs->x = rowW / 2 - kRowInset - shown.inputs->width() * fit;
      shown.group->insert(shown.inputs);
    }
    list_->insert(shown.group);
    // The move empties shown, so the group has to be in the list before this.
    rows_.push_back(std::move(shown));
    rowTop += rowH + kRowGap;
  }

  // The entry: from above the screen down past its place, then back up onto it.
  hiddenOffset_ = T - height();
  // The page's parts are laid out in screen coordinates, so its resting y is 0. The offset is
  // worked out after they are all inserted, because height() depends on them, and hide() uses it
  // again.
  y = hiddenOffset_;
  tw::Params down, settle;
  down.props.y = 20;
  down.time = 200;
  settle.props.y = 0;
  settle.time = 100;
  // Both transitions move y, so the second waits for the first: 200 ms down to 20, then 100 ms
  // back to 0.
  settle.delay = down.time;
  scope_.to(shared_from_this(), down);
  scope_.to(shared_from_this(), settle);
}

void overlay_movement_list::pressBack() {
  // Since Back stays disabled after the first press, hide() runs once from here and the owner
  // hears one onClose, even if Escape follows the tap.
  if (!back_ || !back_->IsEnabled()) return;
  back_->SetEnabled(false);  // for good: the page is leaving
  playClick(ui_);
  hide();
}

void overlay_movement_list::hide() {
  tw::Params down, away;
  down.props.y = 20;
  down.time = 50;
  away.props.y = hiddenOffset_;
  away.time = 100;
  away.delay = down.time;
  // Runs 150 ms after hide() began. onClose is the last statement because no member may be touched
  // once the owner has freed the page.
  away.onComplete = [this] {
    isVisible = false;
    if (options_.onClose) options_.onClose();  // the owner may clean and free this page here
  };
  scope_.to(shared_from_this(), down);
  scope_.to(shared_from_this(), away);
}

// May be called by the owner from within onClose or while the page is still open, and does not
// call onClose itself. A second call does nothing.
void overlay_movement_list::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (back_) back_->clean();
  ui_.touch->removeListener(shieldListener_);
  removeSelf();
}

}  // namespace controls
