/*
 * Turns an instruction line into a row of nodes. create walks the items in order, gets a node and
 * a scale for each from the helper of its kind, and sets it against a cursor that runs rightward
 * from 0. A helper that has no picture hands back an empty node, which create skips.
 * fromMoveImages prepares a character's move data for the same path.
 */
#include "controls/tutorial_text.h"

#include "FW_Button.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "utils.h"

namespace controls::tutorial_text {

namespace d = engine::display;
namespace pics = controls_pictures;
using Kind = FW_Constants::InstructionItem::Kind;

namespace {

const engine::TaggedLog kLog("tutorial_text");
constexpr double kCompactGap = 10;

d::NodePtr file(const FW_UIContext& ui, const std::string& path, double w, double h) {
  return d::Image::create(*ui.textures, path, w, h);
}

// Null when the gameplay atlas is not available; the item is then dropped from the line.
d::NodePtr frame(const FW_UIContext& ui, const char* name) {
  if (auto atlas = gameplayAtlas(ui)) return atlas.image(name);
  return nullptr;
}

// The street-credit button: the player's street credits as they stand now, on the coin
// button, icon and amount centred together.
d::NodePtr creditButton(const FW_UIContext& ui) {
  auto item = d::Group::create();
  namespace cp = career_pictures;
  const auto buttonSize = cp::kCoinButtonSize, iconSize = cp::kCreditIconSize;
  auto button = file(ui, cp::kCoinButton, buttonSize.w, buttonSize.h);
  button->x = buttonSize.w / 2;  // left edge at the item's origin
  item->insert(button);
  auto inner = d::Group::create();
  auto icon = file(ui, cp::kCreditIcon, iconSize.w, iconSize.h);
  icon->x = iconSize.w / 2;
  inner->insert(icon);
  // Read once, when the line is built: a later change of the coins does not reach a line already
  // shown.
  const std::string amount = utils::DotNumber(static_cast<long long>(ui.hub->saveFile.coins));
  auto amountText = [&] {
    auto t = FW_makeText(ui, amount, std::string(FW_Constants::DEFAULT_FONT), 26);
    t->anchorX = 0;
    t->x = iconSize.w + 10;
    return t;
  };
  // The same amount in black, 1 to the left and 2 lower, inserted first so that the coloured text
  // is drawn over it.
  auto shadow = amountText();
  shadow->setFillColor(0, 0, 0);
  shadow->x -= 1;
  shadow->y = 2;
  inner->insert(shadow);
  auto text = amountText();
  const auto c = FW_Constants::TEXT_BUTTON_COIN_COLOR;
  text->setFillColor(c.r, c.g, c.b);
  inner->insert(text);
  const auto b = inner->localBounds();
  // Centres by the measured bounds, since the amount's width varies with its digits: bounds from 0
  // to 80 put inner 40 left of the button's middle.
  inner->x = buttonSize.w / 2 - (b.xMin + b.xMax) / 2;
  item->insert(inner);
  return item;
}

struct Element {
  d::NodePtr node;
  double scale = 1;
};

Element attack(const FW_UIContext& ui, const std::string& value, std::optional<int> weapon, bool compact) {
  const double scale = compact ? 0.5 : 0.6;
  if (value == "Punch") return {frame(ui, "UI_ButtonPunch"), scale};
  if (value == "Kick") return {frame(ui, "UI_ButtonKick"), scale};
  if (value == "Block") return {file(ui, pics::kGuard.file, pics::kGuard.w, pics::kGuard.h), scale};
  if (value == "Weapon") {
    // An absent, zero or negative weapon falls back to 1, so the picture path is always asked for
    // a positive number.
    const int n = weapon && *weapon > 0 ? *weapon : 1;
    return {file(ui, weapon_data::buttonPicturePath(n, false), 109, 115), scale};
  }
  // Reached by "Special" and equally by a misspelt value, which therefore shows a wrong button
  // without a log line.
  return {frame(ui, "UI_ButtonSpecial"), scale};
}

Element move(const FW_UIContext& ui, const std::string& value, bool compact) {
  for (const auto& g : pics::kGestures)
    if (g.name == value) return {file(ui, g.picture.file, g.picture.w, g.picture.h), compact ? 0.55 : 1};
  kLog("no picture for MOVE", value, "- left out");
  return {};
}

Element button(const FW_UIContext& ui, const std::string& value) {
  // Taken by position: reordering kPauseButtons would change which pictures "Resume" and
  // "Equipment" show.
  const auto& resume = pics::kPauseButtons[0].normal;
  const auto& equipment = pics::kPauseButtons[1].normal;
  if (value == "Pause") return {frame(ui, "UI_ButtonPause"), 1};
  if (value == "Equipment") return {file(ui, equipment.file, equipment.w, equipment.h), 0.8};
  if (value == "Credit") return {creditButton(ui), 0.8};
  if (value == "Back") return {file(ui, pics::kBack.file, pics::kBack.w, pics::kBack.h), 0.8};
  if (value == "Resume") return {file(ui, resume.file, resume.w, resume.h), 0.8};
  if (value == "Weapon") return {file(ui, weapon_data::dropPicturePath(2), 78, 78), 1};  // always weapon 2
  kLog("no picture for BUTTON", value, "- left out");
  return {};
}

}  // namespace

std::shared_ptr<d::Group> create(const FW_UIContext& ui, const FW_Constants::InstructionLine& message,
                                 std::optional<int> weaponFrameIndex, bool compact) {
  auto line = d::Group::create();
  double cursor = 0;
  for (const auto& item : message) {
    Element e;
    switch (item.kind) {
      case Kind::Text: {
        auto t = FW_makeText(ui, item.value, std::string(FW_Constants::DEFAULT_FONT), compact ? 30 : 45);
        if (compact) t->setFillColor(0, 0, 0);
        else t->setFillColor(1, 1, 1);
        e = {t, 1};
        break;
      }
      case Kind::Attack: e = attack(ui, item.value, weaponFrameIndex, compact); break;
      case Kind::Move: e = move(ui, item.value, compact); break;
      case Kind::Button: e = button(ui, item.value); break;
    }
    // Skipped before the cursor moves, so a left-out item leaves no hole in the row.
    if (!e.node) continue;
    // Left edge at the cursor, vertical middle on the line.
    e.node->xScale = e.node->yScale = e.scale;
    const auto b = e.node->localBounds();
    // The bounds are in the node's own unscaled units, hence the factor. A centred picture 100
    // wide at scale 0.5 with the cursor at 40 has xMin -50 and lands at x 65, its left edge at 40.
    // In compact form the cursor then goes to 40 + 50 + 10 = 100.
    e.node->x = cursor - b.xMin * e.scale;
    e.node->y = -(b.yMin + b.yMax) / 2 * e.scale;
    line->insert(e.node);
    cursor += b.width() * e.scale + (compact ? kCompactGap : 0);
  }
  return line;
}

FW_Constants::InstructionLine fromMoveImages(const std::vector<character_data::MoveImage>& images) {
  FW_Constants::InstructionLine line;
  for (const auto& m : images) {
    // MOVE wins when an entry has both values; an entry with neither adds nothing.
    if (!m.MOVE.empty()) line.push_back({Kind::Move, m.MOVE});
    else if (!m.ATTACK.empty()) line.push_back({Kind::Attack, m.ATTACK});
  }
  return line;
}

}  // namespace controls::tutorial_text
