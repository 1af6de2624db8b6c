#pragma once
// The pictures of the share row and the support popup: file names (or atlas frames) and the
// sizes they are drawn at, in points. The stand-in generator draws exactly these files.
#include <array>
#include <string_view>

namespace share_pictures {

struct Picture {
  const char* file;
  double w, h;
};

// A share button: the network key it shares to, its id, and its faces (files, or frames of
// the endgame atlas when `frame` is set).
struct ShareButton {
  std::string_view network;
  const char* id;
  Picture normal, pressed;
  const char* frame = nullptr;  // the atlas frame of the normal face; its pressed twin adds "On"
};

inline constexpr const char* kAtlas = "image_sheets.endgame_data";

// In layout order: system share, Facebook, Twitter, Instagram, Snapchat.
inline constexpr std::array<ShareButton, 5> kButtons{{
    {"android", "buttonShare", {"Images/Game/win_button_share.png", 199, 71}, {"Images/Game/win_button_shareOn.png", 199, 71}},
    {"facebook", "facebook", {"", 74, 75}, {"", 74, 75}, "UI_ButtonFacebook"},
    {"twitter", "twitter", {"", 74, 75}, {"", 74, 75}, "UI_ButtonTwitter"},
    {"instagram", "instagram", {"", 74, 75}, {"", 74, 75}, "UI_ButtonInstagram"},
    {"snapchat", "snapchat", {"Images/Menu/UI_SnapchatLogo.png", 106, 96}, {"Images/Menu/UI_SnapchatLogoOn.png", 106, 96}},
}};

// The support popup.
inline constexpr Picture kModal{"Images/Menu/modal_background.png", 693, 453};
inline constexpr double kModalScale = 1.27;
inline constexpr double kSharePictureSize = 416;
inline constexpr Picture kBurst{"Images/Game/small_rotato.png", 182, 169};
inline constexpr Picture kClose{"Images/Menu/buttonClose.png", 75, 75};
inline constexpr Picture kCloseOn{"Images/Menu/buttonCloseOn.png", 75, 75};
inline constexpr Picture kFight{"Images/Menu/buttonFight.png", 214, 65};
inline constexpr Picture kFightOn{"Images/Menu/buttonFightClick.png", 214, 65};

}  // namespace share_pictures
