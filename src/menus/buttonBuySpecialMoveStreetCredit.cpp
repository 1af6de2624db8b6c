/*
 * Builds a red button from two complete faces, each with its own price group, and leaves the
 * handling of touches to FW_Button. Both faces are made before the button, so a missing picture
 * ends in null rather than a half-dressed button. forCharacter puts a check on the fighter in
 * front of that, and priceOf finds the price again by the name makePrice gave its group.
 */
#include "menus/buttonBuySpecialMoveStreetCredit.h"

#include "FW_Modules/FW_Constants.h"
#include "career/career_pictures.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "fighter/character_data.h"
#include "utils.h"

namespace d = engine::display;
namespace cp = career_pictures;

namespace buttonBuySpecialMoveStreetCredit {
namespace {

const engine::TaggedLog kLog("buttonBuySpecialMoveStreetCredit");
constexpr double kIconScale = 1.2;
constexpr double kPriceSize = 40;
constexpr double kGap = 8;  // between the icon and the price
// Shrinks the price group alone; the pressed picture keeps its full size.
constexpr double kPressedPriceScale = 0.8;

// Icon, then the price with its shadow, centred on the group's origin.
std::shared_ptr<d::Group> makePrice(const FW_UIContext& ui) {
  auto g = d::Group::create();
  g->name = "price";
  auto icon = d::Image::create(*ui.textures, cp::kCreditIcon, cp::kCreditIconSize.w, cp::kCreditIconSize.h);
  icon->xScale = icon->yScale = kIconScale;
  icon->anchorX = 0;
  const std::string price = utils::DotNumber(static_cast<long long>(FW_Constants::SPECIAL_MOVE_PRICE));
  // Shadow and text share string, font and size, so measuring one of them serves for both.
  auto shadow = FW_makeText(ui, price, std::string(FW_Constants::DEFAULT_FONT), kPriceSize);
  auto text = FW_makeText(ui, price, std::string(FW_Constants::DEFAULT_FONT), kPriceSize);
  shadow->setFillColor(0, 0, 0, 0.6);
  text->setFillColor(1, 1, 1);
  const double iconW = cp::kCreditIconSize.w * kIconScale;
  // Left edge of the whole row. With a scaled icon 48 wide and a price 100 wide, the row is 48 + 8
  // + 100 = 156, so the icon starts at -78 and the price at -22, ending at 78.
  const double left = -(iconW + kGap + text->width()) / 2;
  icon->x = left;
  for (const auto& t : {shadow, text}) {
    t->anchorX = 0;
    t->x = left + iconW + kGap;
  }
  // Shifted only after the loop has given both texts the same place.
  shadow->x += -2;
  shadow->y += 2;
  g->insert(icon);
  g->insert(shadow);
  g->insert(text);
  return g;
}

// Null when the picture is missing, decided before any price text is made.
std::shared_ptr<d::Group> makeFace(const FW_UIContext& ui, const char* file, bool pressed) {
  auto picture = d::Image::create(*ui.textures, file, cp::kRedButtonSize.w, cp::kRedButtonSize.h);
  if (picture->missing()) return nullptr;
  auto face = d::Group::create();
  face->name = pressed ? "pressed face" : "normal face";
  face->insert(picture);
  auto price = makePrice(ui);
  if (pressed) price->xScale = price->yScale = kPressedPriceScale;
  face->insert(price);
  return face;
}

}  // namespace

std::shared_ptr<FW_Button> create(const FW_UIContext& ui, Params params) {
  FW_ButtonParams p;
  p.defaultFace = makeFace(ui, cp::kRedButton, false);
  p.overFace = makeFace(ui, cp::kRedButtonPressed, true);
  if (!p.defaultFace || !p.overFace) {
    kLog("the button's pictures are missing; no button");
    return nullptr;
  }
  p.id = "buttonBuySpecialMoveStreetCredit";
  p.isUsingPressDelay = true;  // 70 ms pressed, 30 ms before the call
  p.onPress = params.onPress ? std::move(params.onPress) : [](const engine::input::TouchEvent&) { kLog("pressed"); };
  return FW_Button::create(ui, std::move(p));
}

std::shared_ptr<FW_Button> forCharacter(const FW_UIContext& ui, const std::string& character, FW_PressFn onPress) {
  // A true answer is what lets the button through. Null can therefore mean either a fighter
  // without this button or, from create, missing pictures.
  if (!character_data::IsCharacterNeedToHide(character)) return nullptr;
  return create(ui, {std::move(onPress)});
}

// Looks at direct children only and returns the first match. The cast relies on the name "price"
// being given to groups alone, as makePrice does.
std::shared_ptr<d::Group> priceOf(const d::Node& face) {
  if (!face.isGroup()) return nullptr;
  for (const auto& c : static_cast<const d::Group&>(face).children())
    if (c->name == "price") return std::static_pointer_cast<d::Group>(c);
  return nullptr;
}

}  // namespace buttonBuySpecialMoveStreetCredit
