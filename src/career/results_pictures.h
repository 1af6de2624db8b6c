#pragma once
// The pictures of the results screen: file names and the sizes they are drawn at, in points.
// The stand-in generator draws exactly these files; the titles are files of their own (apart
// from the endgame atlas's frames of the same names), drawn with the fight's pictures, whose
// result banner shows them too.
#include <array>

namespace results_pictures {

struct Picture {
  const char* file;
  double w, h;
};

// A picture button: its id, its face and its pressed twin.
struct ButtonPictures {
  const char* id;
  Picture normal, pressed;
};

inline constexpr Picture kFrame{"Images/Game/screenshot_container.png", 417, 419};
inline constexpr double kFrameWindowInset = 60;  // the clipping window is this much smaller each way
inline constexpr Picture kWeaponBadge{"Images/Game/badge_weapon.png", 111, 76};

// Titles by result: win, draw, lose.
inline constexpr Picture kTitleWin{"Images/Game/UI_EndGame_TitleWin.png", 446, 161};
inline constexpr Picture kTitleDraw{"Images/Game/UI_EndGame_TitleDraw.png", 323, 153};
inline constexpr Picture kTitleLose{"Images/Game/UI_EndGame_TitleLose.png", 453, 155};

inline constexpr ButtonPictures kMenu{
    "UI_button_Menu", {"Images/Game/UI_button_Menu.png", 169, 71}, {"Images/Game/UI_button_MenuOn.png", 169, 71}};
inline constexpr ButtonPictures kNext{
    "UI_ButtonNext", {"Images/Game/UI_ButtonNext.png", 273, 71}, {"Images/Game/UI_ButtonNextOn.png", 273, 71}};
inline constexpr ButtonPictures kRematch{
    "UI_button_rematch", {"Images/Game/UI_button_rematch.png", 273, 71}, {"Images/Game/UI_button_rematchOn.png", 273, 71}};

// The free-credits button is the street-credit screen's (menus/shop_pictures.h).

// The street-credit card flying into the balance.
inline constexpr Picture kCreditCard{"Images/Game/Card_streetcredit_blank.png", 362, 234};
inline constexpr Picture kRays{"Images/Game/small_rotato.png", 182, 169};

}  // namespace results_pictures
