#pragma once
// The pictures of the shop (the equipment screen with its tabs and weapon cards, the
// street-credit screen and its gift card) with the sizes they are drawn at, in points, and
// where a panel's own tab stands on it. The stand-in generator draws exactly these, so a
// screen and its pictures cannot drift apart. Pictures other screens draw too (the menu
// background, Back, the close button, the street-credit icon, the rays, the weapons' shop
// pictures) are taken from their own tables; the gift card's face, logo and stamp are frames
// of the "equipscreen2" atlas.
#include <array>

#include "controls/controls_pictures.h"

namespace shop_pictures {

using Picture = controls_pictures::Picture;

// ---- Equipment screen: tabs by position, their panels, the tabs' title pictures ----
struct TabPosition {
  Picture tab;    // the position's tab, drawn behind the panels
  Picture panel;  // the selected position's panel, its own tab raised at the top
  // The centre of the position's tab, from the panel's centre; the tab picture stands there.
  double tabX, tabY;
};
inline constexpr std::array<TabPosition, 2> kPositions{{
    {{"Images/Shop/UI_equip_tabSpecial.png", 263, 92}, {"Images/Shop/UI_equip_tabSpecialOn.png", 745, 483}, -221.5, -195.5},
    {{"Images/Shop/UI_equip_tabInventory.png", 234, 88}, {"Images/Shop/UI_equip_tabInventoryOn.png", 743, 481}, 43.5, -196.5},
}};
// How far down the panel's body starts from the panel's top edge: the raised tab above it.
inline constexpr double kPanelBodyTop = 80;

inline constexpr Picture kTitleSpecial{"Images/Shop/textSpecialMoves.png", 234, 59};
inline constexpr Picture kTitleInventory{"Images/Shop/textInventory.png", 211, 56};

// ---- Weapon cards ----
inline constexpr Picture kItemCard{"Images/Shop/UI_equip_buttonItem.png", 156, 285};
inline constexpr Picture kQuantity{"Images/Shop/Quantity_indicator.png", 103, 44};

// ---- Street-credit screen ----
inline constexpr Picture kStoreTitle{"Images/Shop/textStreetCredit.png", 338, 69};
inline constexpr Picture kFreeCredits{"Images/Menu/button_offer.png", 225, 90};
inline constexpr Picture kCardClose{"Images/Menu/buttonClose.png", 75, 75};
inline constexpr Picture kCardCloseOn{"Images/Menu/buttonCloseOn.png", 75, 75};
inline constexpr Picture kHeart{"Images/Menu/objectHeart.png", 53, 49};

// The gift card's atlas and frames.
inline constexpr const char* kCardAtlas = "image_sheets.equipscreen2";
inline constexpr const char* kCardFace = "Card_Gift_blank";
inline constexpr const char* kCardLogo = "Card_STPlogo";
inline constexpr const char* kCardStamp = "stamp_purchased";

}  // namespace shop_pictures
