#pragma once
// The picture files of the fight's controls and HUD (stick, buttons, smasher, top bar, pause
// screen, move list, banner, instruction lines) with the sizes they are drawn at, in points.
// The stand-in generator draws exactly these, so a screen and its pictures cannot drift
// apart. Atlas frames (the Punch, Kick, Special and pause buttons, the ring, the badge, the
// avatars, "UI_Paused") come from the gameplay atlases instead.
#include <array>
#include <string_view>

namespace controls_pictures {

struct Picture {
  const char* file;
  double w, h;
};

// ---- Touch controls ----
inline constexpr Picture kKnob{"Images/Game/joystick_middle.png", 64, 64};
inline constexpr Picture kGuard{"Images/Game/UI_ButtonGuard.png", 109, 115};
inline constexpr Picture kGuardOn{"Images/Game/UI_ButtonGuardOn.png", 109, 115};
inline constexpr Picture kGlow{"Images/Game/glow_Revive.png", 395, 191};
inline constexpr Picture kSmasher{"Images/Game/buttonRevive.png", 239, 65};
inline constexpr Picture kSmasherOn{"Images/Game/buttonReviveClick.png", 239, 65};

// ---- Top bar ----
inline constexpr Picture kBar{"Images/Game/UI_Bar.png", 960, 170};
inline constexpr Picture kHealthBar{"Images/Game/UI_HealthBar.png", 293, 39};
inline constexpr Picture kHealthMask{"Images/Game/mask_HealthBar.png", 293, 39};
inline constexpr Picture kRageBar{"Images/Game/UI_RageBar.png", 197, 16};
inline constexpr Picture kRageMask{"Images/Game/mask_RageBar.png", 197, 16};

// ---- Instruction lines: the gesture pictures by their MOVE name ----
struct Gesture {
  std::string_view name;
  Picture picture;
};
inline constexpr std::array<Gesture, 9> kGestures{{
    {"Backward", {"Images/Game/tutorial_backward.png", 115, 108}},
    {"Forward", {"Images/Game/tutorial_forward.png", 115, 108}},
    {"Jump", {"Images/Game/tutorial_jump.png", 115, 123}},
    {"Flip", {"Images/Game/tutorial_flip.png", 115, 115}},
    {"Center-Down-Forward", {"Images/Game/tutorial_combo_center_down_forward.png", 115, 115}},
    {"Center-Down-Backward", {"Images/Game/tutorial_combo_center_down_backward.png", 115, 115}},
    {"Center-Forward-Down", {"Images/Game/tutorial_combo_center_forward_down.png", 115, 115}},
    {"Down-Forward", {"Images/Game/tutorial_combo_down_forward.png", 125, 115}},
    {"Backward-Down-Forward", {"Images/Game/tutorial_combo_center_backward_down_forward.png", 126, 115}},
}};

// ---- Instruction banner ----
inline constexpr Picture kNext{"Images/Game/buttonNext.png", 132, 58};

// ---- Pause screen: the five large buttons, then settings ----
struct PauseButton {
  const char* id;
  Picture normal, pressed;
};
inline constexpr std::array<PauseButton, 5> kPauseButtons{{
    {"buttonResume",
     {"Images/Game/gameplay_data_buttonResume.png", 207, 72},
     {"Images/Game/gameplay_data_buttonResumeClick.png", 207, 72}},
    {"buttonShop",
     {"Images/Game/gameplay_data_buttonEquipment.png", 207, 72},
     {"Images/Game/gameplay_data_buttonEquipmentClick.png", 207, 72}},
    {"buttonMoveList",
     {"Images/Game/gameplay_data_buttonMoveList.png", 207, 72},
     {"Images/Game/gameplay_data_buttonMoveListClick.png", 207, 72}},
    {"buttonRestart",
     {"Images/Game/gameplay_data_buttonRestart.png", 207, 72},
     {"Images/Game/gameplay_data_buttonRestartClick.png", 207, 72}},
    {"buttonExit",
     {"Images/Game/gameplay_data_buttonForfeit.png", 207, 72},
     {"Images/Game/gameplay_data_buttonForfeitClick.png", 207, 72}},
}};
inline constexpr Picture kSettings{"Images/Menu/button_settingsGrey.png", 114, 49};
inline constexpr Picture kSettingsOn{"Images/Menu/button_settingsGreyOn.png", 114, 49};

// ---- Move list ----
inline constexpr Picture kMenuBackground{"Images/Menu/mainmenuBG.jpg", 1136, 768};
inline constexpr Picture kBack{"Images/Menu/buttonBack.png", 75, 75};
inline constexpr Picture kBackClick{"Images/Menu/buttonBackClick.png", 75, 75};
inline constexpr Picture kRow{"Images/Menu/movelist_textContainer.png", 491, 58};

// The street-credit button and icon are the street-credit widgets' (career_pictures.h).

}  // namespace controls_pictures
