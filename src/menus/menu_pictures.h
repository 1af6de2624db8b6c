#pragma once
// The picture files of the menu's screens (character grid, PLAY button, party switch,
// biography, loading screen, settings and credits, the menu's own buttons) and of the
// leaderboards screen, with the sizes they are drawn at, in points. The stand-in generator
// draws exactly these, so a screen and its pictures cannot drift apart. Pictures shared with
// other screens (the back and close buttons, the menu backdrop, the avatars) come from their
// own tables.
#include <array>
#include <string_view>

namespace menu_pictures {

struct Picture {
  const char* file;
  double w, h;
};

// ---- Character grid ----
inline constexpr Picture kSelectFrame{"Images/Menu/buttonSelectCharacter.png", 156, 151};

// ---- PLAY button and party switch ----
inline constexpr Picture kPlay{"Images/Menu/buttonPlayArcade.png", 239, 65};
inline constexpr Picture kPlayOn{"Images/Menu/buttonPlayArcadeClick.png", 239, 65};
inline constexpr Picture kPartyOff{"Images/Menu/partyModeOff.png", 30, 41};
inline constexpr Picture kPartyOn{"Images/Menu/partyModeOn.png", 43, 66.5};
// The switch's face backdrop: a banner that hangs from the top bar.
inline constexpr Picture kPartyBanner{"Images/Menu/partyModeBanner.png", 115, 162};

// ---- The menu's buttons ----
inline constexpr Picture kBio{"Images/Menu/buttonBio.png", 69, 73};
inline constexpr Picture kBioOn{"Images/Menu/buttonBioClick.png", 69, 73};
inline constexpr Picture kLeaderboards{"Images/Menu/button_Leaderboards.png", 236, 68};
inline constexpr Picture kLeaderboardsOn{"Images/Menu/button_LeaderboardsOn.png", 236, 68};
inline constexpr Picture kMoveList{"Images/Menu/button_moveListGrey.png", 114, 49};
inline constexpr Picture kMoveListOn{"Images/Menu/button_moveListGreyClick.png", 114, 49};
inline constexpr Picture kEquip{"Images/Menu/buttonEquipment.png", 236, 68};
inline constexpr Picture kEquipOn{"Images/Menu/buttonEquipmentClick.png", 236, 68};
inline constexpr Picture kSpecialMovePreview{"Images/Menu/Play_SpecialMove.png", 109, 109};  // both states
// The main menu's bars (the top one is drawn stretched 1.2 times vertically).
inline constexpr Picture kToolbarTop{"Images/Menu/toolbar_Top.png", 1136, 115};
inline constexpr Picture kToolbarBottom{"Images/Menu/toolbar_Bottom.png", 721, 102};

// ---- Biography ----
inline constexpr Picture kBioBoard{"Images/Char_Bio/UI_CharaBio.png", 573, 238};
inline constexpr double kBioPhotoW = 415, kBioPhotoH = 220;  // "Images/Char_Bio/photo_char<i>.jpg"
struct FollowerIcon {
  std::string_view type;
  Picture picture;
};
inline constexpr std::array<FollowerIcon, 5> kFollowerIcons{{
    {"TW", {"Images/Char_Bio/UI_CharaBio_followersTwitter.png", 62, 44}},
    {"IG", {"Images/Char_Bio/UI_CharaBio_followersInstagram.png", 44, 43}},
    {"FB", {"Images/Char_Bio/UI_CharaBio_followersFB.png", 41, 41}},
    {"VN", {"Images/Char_Bio/UI_CharaBio_Vines.png", 41, 41}},
    {"YT", {"Images/Char_Bio/UI_CharaBio_Youtube.png", 41, 41}},
}};

// ---- Loading screen ----
inline constexpr Picture kLoading{"Images/Game/loading2.png", 768, 523};

// ---- Settings and credits ----
inline constexpr Picture kSettingsBoard{"Images/Setting/UI_Settings_Board.png", 787, 544};
inline constexpr Picture kCheckSlot{"Images/Setting/buttonSettings_checkslot.png", 36, 35};
inline constexpr Picture kTick{"Images/Setting/buttonSettings_toggle.png", 28, 28};
inline constexpr Picture kStore{"Images/Setting/buttonSettings_itunes.png", 87, 31};
inline constexpr Picture kStoreOn{"Images/Setting/buttonSettings_itunesOn.png", 87, 31};
inline constexpr Picture kCreditsButton{"Images/Setting/button_Credits.png", 185, 75};
inline constexpr Picture kHelpButton{"Images/Menu/buttonCoin.png", 185, 75};
// The two tracks' pictures: base + ".png", or base + "Selected.png" for the selected track.
inline constexpr std::array<std::string_view, 2> kTrackPictureBases{"Images/Setting/audio_volkard",
                                                                   "Images/Setting/audio_twl"};
inline constexpr double kTrackPictureSize = 75;
inline constexpr Picture kCredits{"Images/Credits/credits.png", 1136, 640};

// ---- Drawn by the framework's pictures (listed here for the menus' use) ----
inline constexpr Picture kClose{"Images/Menu/buttonClose.png", 75, 75};
inline constexpr Picture kCloseOn{"Images/Menu/buttonCloseOn.png", 75, 75};
inline constexpr Picture kBack{"Images/Menu/buttonBack.png", 75, 75};
inline constexpr Picture kBackClick{"Images/Menu/buttonBackClick.png", 75, 75};
inline constexpr Picture kMenuBackground{"Images/Menu/mainmenuBG.jpg", 1136, 768};
inline constexpr Picture kSettings{"Images/Menu/button_settingsGrey.png", 114, 49};
inline constexpr Picture kSettingsOn{"Images/Menu/button_settingsGreyOn.png", 114, 49};

// ---- Leaderboards screen ----
inline constexpr Picture kAvatarStrip{"Images/Leaderboard/avatar_container.jpg", 1136, 127};

}  // namespace menu_pictures
