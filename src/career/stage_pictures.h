#pragma once
// The pictures of the screens between fights (the stage screen with its ladder, the
// quick-equip alert and the championship screen) that no other table names: file names and
// drawn sizes in points. The stand-in generator draws exactly these. Pictures shared with
// other screens stay in their own tables: the belts, medal and credit icon in
// career_pictures.h, Back and the menu background in controls_pictures.h, the alerts' panel
// and gold button in overlay_alert.h, FIGHT and SHARE (the support popup's and the share
// row's) in share_pictures.h.
#include <array>
#include <string>
#include <string_view>

#include "controls/controls_pictures.h"
#include "online/share_pictures.h"

namespace stage_pictures {

using Picture = controls_pictures::Picture;

// ---- Stage screen ----
inline constexpr Picture kHeaderBar{"Images/Leaderboard/avatar_container.jpg", 1136, 127};
inline constexpr Picture kFight{share_pictures::kFight.file, share_pictures::kFight.w, share_pictures::kFight.h};
inline constexpr Picture kFightClick{share_pictures::kFightOn.file, share_pictures::kFightOn.w,
                                     share_pictures::kFightOn.h};
inline constexpr Picture kQuickEquip{"Images/Menu/button_QuickEquip.png", 208, 88};
inline constexpr Picture kAdvance{"Images/Menu/UI_Gold_Btn.png", 135, 56};  // the alerts' gold button, smaller

// ---- Ladder ----
inline constexpr Picture kTrail{"Images/Menu/stage_screen2_trail.png", 818, 426};
// Slot i (1..12) of the ladder stands at the trail's centre plus this offset (y down), and
// the trail runs to the right there or not: the trail picture is drawn through these places.
struct TrailSlot {
  double x, y;
  bool TO_RIGHT;
};
inline constexpr std::array<TrailSlot, 12> kTrailSlots{{{-130, -140, true},
                                                        {5, -140, true},
                                                        {140, -140, true},
                                                        {275, -140, true},
                                                        {330, 35, false},
                                                        {185, 35, false},
                                                        {40, 35, false},
                                                        {-105, 35, false},
                                                        {-250, 35, false},
                                                        {-390, 100, false},
                                                        {-250, 220, true},
                                                        {-105, 220, true}}};
// Where the trail ends: the belt the ladder is fought for stands there.
inline constexpr double kTrailBeltX = 75, kTrailBeltY = 215;
inline constexpr Picture kNamePanel{"Images/Menu/stage_container_name.png", 133, 85};
inline constexpr Picture kCreditPanel{"Images/Menu/stage_container_credit.png", 113, 44};
inline constexpr Picture kCreditPanelRed{"Images/Menu/stage_container_creditRed.png", 113, 44};
inline constexpr Picture kRing{"Images/Menu/objectRoundBorder.png", 115, 114};
inline constexpr Picture kArrow{"Images/Menu/objectPositionIndicator.png", 62, 39};

// ---- Quick-equip alert's don't-show box ----
inline constexpr Picture kCheckSlot{"Images/Setting/buttonSettings_checkslot.png", 36, 35};
inline constexpr Picture kTick{"Images/Setting/buttonSettings_toggle.png", 28, 28};

// ---- Championship screen ----
inline constexpr Picture kTextPanel{"Images/Game/UI_WinTextContainer.png", 527, 362};
inline constexpr Picture kContinue{"Images/Game/win_button_continue.png", 164, 69};
inline constexpr Picture kContinueOn{"Images/Game/win_button_continueOn.png", 164, 69};
inline constexpr Picture kShare{share_pictures::kButtons[0].normal.file, share_pictures::kButtons[0].normal.w,
                                share_pictures::kButtons[0].normal.h};
inline constexpr Picture kShareOn{share_pictures::kButtons[0].pressed.file, share_pictures::kButtons[0].pressed.w,
                                  share_pictures::kButtons[0].pressed.h};
// The play-next-belt button by the belt just won: 1, 2, 3 or more.
inline constexpr std::array<std::string_view, 3> kPlayNextBelt{"button_PlaySilverBelt", "button_PlayGoldBelt",
                                                               "button_PlayGoldAgain"};
inline constexpr double kPlayNextBeltW = 199, kPlayNextBeltH = 71;
inline std::string_view playNextBeltName(int beltTotal) { return kPlayNextBelt[beltTotal <= 1 ? 0 : beltTotal == 2 ? 1 : 2]; }
inline std::string playNextBeltFile(std::string_view name, bool pressed) {
  return "Images/Game/" + std::string(name) + (pressed ? "On" : "") + ".png";
}

}  // namespace stage_pictures
