// Stand-in interface and effect atlases: for each, its pictures by name with their untrimmed and
// kept sizes; the builder packs, draws and writes them. Sizes that other screens draw at (share
// buttons, stick, hit texts, avatars, cards) are the sizes those screens expect.
#include "atlas/builder.h"
#include "family.h"

using namespace assetgen::atlas;

namespace {

// Joins picture lists, the right one after the left. The left list comes by value, so a chain of
// sums goes on extending one vector. A bare braced list cannot be an operand of +, so the sums
// below spell out std::vector<Pic>{...}.
std::vector<Pic> operator+(std::vector<Pic> a, const std::vector<Pic>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A button and its pressed face, both untrimmed.
std::vector<Pic> button(const std::string& name, int w, int h) { return {still(name, w, h), still(name + "On", w, h)}; }

// Both ends are included and numbers get no leading zeros: 1 to 8 with "UI_DropWeapon" gives
// UI_DropWeapon1 to UI_DropWeapon8. A `last` below `first` gives an empty list.
std::vector<Pic> stills(const std::string& prefix, int first, int last, int w, int h, const std::string& suffix = "") {
  std::vector<Pic> out;
  for (int i = first; i <= last; ++i) out.push_back(still(prefix + std::to_string(i) + suffix, w, h));
  return out;
}

// Only describes the atlases; drawing starts when buildAtlas gets each one. The names matter
// beyond this list: drawWordFrame and drawLeaderboardFrame choose what to draw by them, so
// renaming texthit_critical here, say, means renaming its key in words() too.
std::vector<AtlasDesc> interfaceAtlases() {
  std::vector<AtlasDesc> d;
  // The explosion grows up from the ground point of its small opening burst.
  d.push_back({"image_sheets.effect_EarthExplosion",
               animated("Fx_EarthExplosion", 1, 8, 443, 419, 35, 24, 280, 300, 0.7, 0.75)});
  // Seven pictures for twelve names: numbers 8 to 12 repeat 6 down to 2.
  d.push_back({"image_sheets.effect_aura_back", animated("aura_back_", 1, 7, 317, 424, 150, 210, 216, 276, 0.5, 0.9)});
  // Back and front share the 317 x 424 frame and the 0.5, 0.9 placing, so the two layers stay in
  // step; only their kept sizes differ.
  d.push_back({"image_sheets.effect_aura_front", animated("aura_front_", 1, 7, 317, 424, 150, 190, 270, 236, 0.5, 0.9)});
  d.push_back({"image_sheets.effect_btmeteor", animated("meteor", 1, 4, 176, 178, 130, 150, 150, 170)});
  {
    std::vector<Pic> p = {trimmedPic("Fx_DamageHeavy", 180, 160, 170, 150), still("Fx_DamageLight1", 89, 79),
                          trimmedPic("Fx_DamageLight2", 89, 79, 85, 75), trimmedPic("Fx_DamageMedium1", 130, 115, 124, 110),
                          trimmedPic("Fx_DamageMedium2", 130, 115, 120, 108), still("fx_convetti1", 20, 20),
                          trimmedPic("fx_convetti2", 16, 20, 14, 18), trimmedPic("fx_convetti3", 20, 20, 18, 18),
                          still("fx_convetti4", 16, 20), still("fx_convetti5", 20, 20),
                          trimmedPic("fx_debris1", 31, 35, 29, 33), trimmedPic("fx_debris2", 17, 15, 15, 13),
                          trimmedPic("fx_hit", 200, 200, 180, 170)};
    // The single pictures come first, then the two runs. The dust spreads from 180 x 90 to 340 x
    // 200 within its 375 x 250 frame, with 1.0 as its vertical placing where the explosion above
    // has 0.75.
    d.push_back({"image_sheets.effect_data", p + animated("dust_", 1, 8, 375, 250, 180, 90, 340, 200, 0.5, 1.0) +
                                                 animated("explode-", 1, 12, 200, 200, 60, 60, 190, 190)});
  }
  d.push_back({"image_sheets.effect_data10",
               {still("Fx_Impact_1", 300, 300), still("Fx_Impact_2", 320, 300), trimmedPic("Fx_Impact_3", 330, 330, 310, 300),
                trimmedPic("fx_powder", 340, 330, 320, 320)}});
  // The run's names carry numbers, fx_powder1 to fx_powder8, which keeps them distinct from the
  // plain fx_powder in effect_data10.
  d.push_back({"image_sheets.effect_data2", std::vector<Pic>{trimmedPic("Fx_Guard7", 260, 260, 240, 250),
                                                             trimmedPic("fx_Specialmovehit", 320, 320, 300, 300)} +
                                                animated("fx_powder", 1, 8, 260, 260, 120, 120, 250, 250)});
  {
    // fx_punch4 and fx_punch5 are one picture: the spark holds its brightest frame.
    auto punch = animated("fx_punch", 1, 7, 180, 180, 60, 60, 170, 170);
    // The run counts from 1 but the vector from 0, so index 4 is fx_punch5; fx_punch4 stays as the
    // one picture for both.
    punch.erase(punch.begin() + 4);
    // The bars change almost only in width, the first from 200 to 236 at a steady height of 40.
    // Their placing of 0.0 across, unlike the 0.5 of the effects above, is for growth from one
    // end.
    d.push_back({"image_sheets.effect_data3", animated("Fx_CredBar", 1, 8, 240, 44, 200, 40, 236, 40, 0.0, 0.5) +
                                                  animated("Fx_RageBar", 1, 8, 220, 40, 180, 34, 216, 34, 0.0, 0.5) + punch});
  }
  d.push_back({"image_sheets.effect_data5", animated("Fx_Smoke", 1, 10, 459, 419, 200, 180, 330, 245, 0.5, 0.6)});
  // The height grows about threefold (90 to 275) while the width only doubles (100 to 195), so the
  // blast ends as a tall column.
  d.push_back({"image_sheets.effect_explode", animated("fx_explosion", 1, 10, 400, 380, 100, 90, 195, 275)});
  // The three UI_EndGame_Title pictures and "champions" are keys in words(), so drawWordFrame
  // draws them as lettering. Each button() adds two pictures, the plain face and the one ending in
  // On.
  d.push_back({"image_sheets.endgame_data",
               std::vector<Pic>{still("Achiev_Cup", 120, 140), still("UI_EndGame_TitleDraw", 323, 153),
                                still("UI_EndGame_TitleLose", 453, 155), still("UI_EndGame_TitleWin", 446, 161),
                                still("badge_fame", 90, 90), still("badge_live", 90, 90), still("champions", 400, 100),
                                still("container_shares", 300, 100), still("interfece_EndGame-5rep", 200, 40),
                                still("interfece_EndGame-box", 300, 200), still("interfece_EndGame-prize", 150, 150),
                                still("interfece_EndGame-rep", 100, 40), still("interfece_EndGame-reppoint2", 40, 40),
                                still("interfece_EndGame-reppoint3", 40, 40), still("pointgauge_bar", 400, 40),
                                still("pointgauge_barStreetCred", 400, 40), still("pointgauge_curve", 100, 100),
                                still("pointgauge_fill", 380, 30), still("stamp", 160, 160), still("streetcredit", 120, 60),
                                still("streetcredit_end", 160, 80)} +
                   button("UI_ButtonFacebook", 74, 75) + button("UI_ButtonInstagram", 74, 75) +
                   button("UI_ButtonTwitter", 74, 75) + button("UI_ButtonNext", 273, 71) +
                   button("UI_button_rematch", 273, 71) + button("buttonEnd_coins", 200, 80) +
                   button("buttonEnd_lives", 200, 80) + button("buttonEnd_weapons", 200, 80)});
  // Two card blanks stacked with the logo and the stamp beside them: each card loses a row or
  // two of margin so both fit the image's height.
  d.push_back({"image_sheets.equipscreen2",
               {trimmedPic("Card_Black_blank", 772, 500, 770, 496), trimmedPic("Card_Gift_blank", 772, 500, 770, 496),
                still("Card_STPlogo", 136, 109), trimmedPic("stamp_purchased", 161, 161, 157, 157)}});
  // The same trim as the other card pair: two cards stacked need 2 * 496 = 992 of height, not
  // 1000.
  d.push_back({"image_sheets.equipscreen3",
               {trimmedPic("Card_Gold_blank", 772, 500, 770, 496), trimmedPic("Card_Platinum_blank", 772, 500, 770, 496)}});
  {
    // Nine 21 x 21 pieces whose trim cuts nothing; their twin pictures are 41 wide (rounding
    // up to 21 at single resolution).
    std::vector<Pic> p;
    for (int i = 1; i <= 9; ++i) p.push_back(trimmedPic("flex_button" + std::to_string(i), 21, 21, 21, 21));
    // Twice 21 is 42, one more than the twins' width of 41; the -1 is that difference.
    d.push_back({"image_sheets.flex_button", p, -1});
  }
  // The weapon buttons use two stills() runs because their number follows the On:
  // UI_ButtonWeaponOn1. button() puts On last and would give UI_ButtonWeapon1On.
  d.push_back({"image_sheets.gameplay_data",
               stills("UI_AvatarChara", 1, 14, 126, 126) + button("UI_ButtonArrowDown", 96, 96) +
                   button("UI_ButtonArrowLeft", 96, 96) + button("UI_ButtonArrowRight", 96, 96) +
                   button("UI_ButtonArrowUp", 96, 96) + button("UI_ButtonExit", 190, 70) +
                   button("UI_ButtonKick", 109, 115) + button("UI_ButtonPause", 64, 64) +
                   button("UI_ButtonPunch", 109, 115) + button("UI_ButtonRestart", 190, 70) +
                   button("UI_ButtonResume", 190, 70) + button("UI_ButtonSpecial", 109, 115) +
                   button("UI_ButtonSpecialGray", 109, 115) + button("UI_Equip", 170, 64) +
                   stills("UI_ButtonWeapon", 1, 8, 84, 84) + stills("UI_ButtonWeaponOn", 1, 8, 84, 84) +
                   stills("UI_DropWeapon", 1, 8, 78, 78) + stills("UI_DropWeaponOn", 1, 8, 78, 78) +
                   std::vector<Pic>{still("UI_HealthBar", 293, 39), still("UI_NotifRed", 44, 33),
                                    still("UI_Paused", 299, 111), still("UI_RageBar", 197, 16)}});
  // Carries on the avatars of gameplay_data, at 129 instead of 126; the numbers have holes, with
  // 24 to 34 and 40 in neither list. At the combo word's width of 173, drawWordFrame gives the
  // lettering 173 * 0.66, about 114, and leaves some 59 for the count. The digits share the words'
  // height of 50, and each takes its figure from the number ending its name.
  d.push_back({"image_sheets.gameplay_data2",
               stills("UI_AvatarChara", 15, 23, 129, 129) + stills("UI_AvatarChara", 35, 39, 129, 129) +
                   std::vector<Pic>{still("UI_AvatarChara41", 129, 129), still("UI_AvatarChara42", 129, 129),
                                    still("highlight_glow", 200, 200), still("joystick_analog", 110, 110),
                                    still("text_earnyourfame", 420, 64), still("texthit_amazing", 173, 50),
                                    still("texthit_combo", 173, 50), still("texthit_counter", 173, 50),
                                    still("texthit_critical", 173, 50), still("texthit_firsthit", 173, 50),
                                    still("texthit_headhit", 173, 50), still("texthit_psycho", 173, 50)} +
                   button("UI_ButtonGotIt", 200, 70) + button("UI_ButtonShowAgain", 200, 70) +
                   button("joystick_base", 221, 220) + stills("texthit_number_", 0, 9, 33, 50)});
  {
    // Must equal kPrefix in leaderboard_frames.cpp, or drawLeaderboardFrame turns these pictures
    // down.
    const std::string p = "leaderboards_screen_";
    // The loading frames differ in size; the third is stored untrimmed.
    std::vector<Pic> load;
    for (int i = 1; i <= 8; ++i) {
      std::string n = p + "objectLoading0" + std::to_string(i);
      int u = 60 + 4 * i;
      // Frame 1 is 64 square and keeps 60 x 58; frame 8 is 92 square and keeps 88 x 86. Frame 3
      // stays whole at 72.
      Pic pic = i == 3 ? still(n, u, u) : trimmedPic(n, u, u, u - 4, u - 6);
      // The spinner's lit dot comes from `step`, counted from 1; left at 0, a frame would light
      // the first dot just as frame 1 does.
      pic.step = i, pic.steps = 8;
      load.push_back(pic);
    }
    // The title goes without the prefix because drawLeaderboardFrame tests for its whole name. The
    // picture for 'S is no part that function knows; its name matches a key in words() instead, so
    // both spellings must stay the same.
    d.push_back({"image_sheets.leaderboards_screen",
                 load + std::vector<Pic>{trimmedPic(p + "buttonSelected", 150, 150, 146, 146),
                                         still(p + "objectPlanetEarth", 126, 126),
                                         trimmedPic(p + "objectRankCelebrity", 860, 62, 856, 58),
                                         trimmedPic(p + "objectRankCelebrityTemplate", 860, 52, 856, 48),
                                         trimmedPic(p + "objectRankUsername", 860, 62, 856, 58),
                                         trimmedPic(p + "objectRankUsernameTemplate01", 860, 52, 856, 48),
                                         trimmedPic(p + "objectRankUsernameTemplate02", 860, 52, 850, 46),
                                         trimmedPic(p + "text&#39;s", 60, 34, 56, 30), still(p + "textFame", 120, 40),
                                         trimmedPic("title_worldwidefame", 420, 64, 412, 60)}});
  }
  d.push_back({"image_sheets.selectchara_data",
               std::vector<Pic>{still("UI_Locked", 100, 120), still("UI_SelectChara_Cursor", 160, 160),
                                still("UI_SelectChara_Title", 500, 80)} +
                   button("UI_SelectCharaButton_LeftArrow", 120, 120) + button("UI_SelectCharaButton_Return", 120, 120) +
                   button("UI_SelectCharaButton_RightArrow", 120, 120) + button("UI_SelectChara_PlayAs", 300, 90)});
  return d;
}

}  // namespace

static assetgen::Family atlasInterface("atlas_interface", [](const assetgen::Context& ctx) {
  for (const AtlasDesc& d : interfaceAtlases()) buildAtlas(ctx, d);
  // Comes after the loop, when the last atlas has been built and no more lettering is to be drawn
  // here.
  releaseFontCaches();
});
