#pragma once
// The pictures of the career widgets (belt strip, medal ring, prize card, fame gauge) and the
// street-credit buttons: file names and drawn sizes in points. The stand-in generator draws
// exactly these, so a widget and its pictures cannot drift apart.
#include <array>
#include <string>
#include <string_view>

namespace career_pictures {

struct PictureSize {
  double w, h;
};

// Belt number b (1 and up) names its picture set: 1 Bronze, 2 Silver, 3 or more Gold.
inline constexpr std::array<std::string_view, 3> kBeltNames{"Bronze", "Silver", "Gold"};
inline std::string_view beltName(int belt) { return kBeltNames[belt <= 1 ? 0 : belt == 2 ? 1 : 2]; }

// The large belt set: banner (and its unlit twin), top piece and champion piece.
inline std::string bannerBelt(std::string_view name, bool dark = false) {
  return "Images/Game/banner_belt_" + std::string(name) + (dark ? "Dark" : "") + ".png";
}
inline PictureSize bannerBeltSize(std::string_view name) {
  if (name == "Bronze") return {473, 254};
  if (name == "Silver") return {470, 253};
  return {510, 280};
}
inline std::string bannerTop(std::string_view name, bool small = false) {
  return "Images/Game/banner_top_" + std::string(name) + (small ? "_small" : "") + ".png";
}
inline constexpr const char* kBannerChampion = "Images/Game/banner_champion.png";
inline constexpr const char* kBannerChampionSmall = "Images/Game/banner_champion_small.png";
inline constexpr PictureSize kBannerPieceSize{510, 210};
inline constexpr PictureSize kBannerSmallSize{153, 63};

// Rays behind a lit medal, belt or prize card.
inline constexpr const char* kRays = "Images/Game/small_rotato.png";
inline constexpr PictureSize kRaysSize{182, 169};

// Medals.
inline constexpr const char* kMedal = "Images/Menu/stage_screen2_medal.png";
inline constexpr const char* kMedalDark = "Images/Menu/stage_screen2_medalDark.png";
inline constexpr PictureSize kMedalSize{56, 59};

// The strip's small belts, coloured and grey.
inline std::string smallBelt(std::string_view name, bool grey) {
  return "Images/Menu/smallBelt_" + std::string(name) + (grey ? "_grey" : "") + ".png";
}
inline PictureSize smallBeltSize(std::string_view name) {
  if (name == "Bronze") return {91, 53};
  if (name == "Silver") return {92, 54};
  return {99, 60};
}

// The strip's bar.
inline constexpr const char* kBarBase = "Images/Menu/progressbar_base.png";
inline constexpr const char* kBarFill = "Images/Menu/progressbar_fill.png";
inline constexpr const char* kBarMask = "Images/Menu/progressBarMask.png";
inline constexpr const char* kBarFrame = "Images/Menu/progressbar_frame.png";
inline constexpr PictureSize kBarSize{333, 13};
inline constexpr PictureSize kBarFrameSize{337, 18};

// The medal ring's frame.
inline constexpr const char* kRingFrame = "Images/Milestone/milestone_circle.png";
inline constexpr PictureSize kRingFrameSize{409, 410};

// The prize card.
inline constexpr const char* kPrizePanel = "Images/Milestone/blackcontiner_rewards.png";
inline constexpr PictureSize kPrizePanelSize{251, 128};
inline constexpr std::array<std::string_view, 3> kRibbonColours{"yellow", "green", "blue"};
inline std::string ribbon(int colour) {
  return "Images/Milestone/milestone_" + std::string(kRibbonColours[colour >= 1 && colour <= 3 ? colour - 1 : 0]) + ".png";
}
inline constexpr PictureSize kRibbonSize{220, 55};
inline constexpr const char* kBadge = "Images/Menu/notif_red.png";
inline constexpr PictureSize kBadgeSize{57, 54};
inline constexpr PictureSize kShopWeaponSize{119, 141};

// The street-credit icon and buttons.
inline constexpr const char* kCreditIcon = "Images/Menu/icon_streetCreditPerspective.png";
inline constexpr PictureSize kCreditIconSize{34, 32};
inline constexpr const char* kCoinButton = "Images/Menu/buttonCoin.png";
inline constexpr PictureSize kCoinButtonSize{236, 68};
inline constexpr const char* kRedButton = "Images/Menu/buttonRed.png";
inline constexpr const char* kRedButtonPressed = "Images/Menu/buttonRedClick.png";
inline constexpr PictureSize kRedButtonSize{239, 65};

// The fame gauge: the tube, its fill and the mask whose window is the full fill's place.
inline constexpr const char* kGaugeBar = "Images/Menu/objectGaugeBar.png";
inline constexpr PictureSize kGaugeBarSize{151, 481};
inline constexpr const char* kGaugeFill = "Images/Menu/objectGaugeFill.png";
inline constexpr PictureSize kGaugeFillSize{49, 325};
inline constexpr const char* kGaugeMask = "Images/Shop/maskGauge.png";
// Where the gauge's avatar stands, above the tube's centre (the ring on top of the tube).
inline constexpr double kGaugeAvatarY = -165.5;

}  // namespace career_pictures
