// Every picture and sound the framework's widgets, alerts and audio service name is in the
// generated resource folder. Later issues add their own paths to the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FW_Modules/FW_Audio.h"
#include "career/career_pictures.h"
#include "overlay_alert.h"
#include "support/test_support.h"

// Gathers picture and sound paths from literals, constants and path-building functions, then
// checks that each is a regular file under testsupport::resources(). A picture also needs its
// double-size twin beside it, while a sound needs just the file itself. The two tests share no
// state. The checks are non-fatal and print the path, so one run reports all the absent files
// rather than stopping at the first.
TEST(AssetPaths, EveryNamedPictureExists) {
  const std::vector<std::string> pictures = {
      alert_layout::kLargePanel,
      alert_layout::kWidePanel,
      alert_layout::kGoldButton,
      "Images/Menu/flex_button.png",
      "Images/Menu/button_iloveit.png",
      "Images/Menu/button_iloveitClick.png",
      "Images/Shop/button_moreCredits.png",
      "Images/Shop/button_moreCreditsClick.png",
      "Images/Game/button_SendSnap.png",
      "Images/Game/button_SendSnapOn.png",
      "Images/Menu/button_freespecialmove.png",
      "Images/Menu/button_freespecialmoveClick.png",
      "Images/Menu/badge_plusone.png",
      "Images/Menu/buttonClose.png",
      "Images/Menu/buttonCloseOn.png",
      "Images/Menu/rating-star.png",
      "Images/Menu/button_submit.png",
      "Images/Menu/button_submitClick.png",
      "Images/Menu/button_enablenotifs.png",
      "Images/Menu/button_enablenotifsClick.png",
      "Images/Menu/rewards_image.png",
      "Images/Game/Card_streetcredit_blank.png",
      "Images/Game/small_rotato.png",
      "Images/Menu/icon_weapons.png",
      "Images/Menu/icon_equip.png",
      "Images/Menu/icon_lives.png",
  };
  namespace cp = career_pictures;
  std::vector<std::string> all = pictures;
  for (const char* p : {cp::kMedal, cp::kMedalDark, cp::kBarBase, cp::kBarFill, cp::kBarMask, cp::kBarFrame,
                        cp::kRingFrame, cp::kPrizePanel, cp::kBadge, cp::kCreditIcon, cp::kCoinButton, cp::kRedButton,
                        cp::kRedButtonPressed, cp::kGaugeBar, cp::kGaugeFill, cp::kGaugeMask, cp::kBannerChampion,
                        cp::kBannerChampionSmall})
    all.push_back(p);
  // Each belt name adds six paths: banner belt, banner top and small belt, in both variants.
  for (auto name : cp::kBeltNames)
    for (bool variant : {false, true})
      for (const auto& p : {cp::bannerBelt(name, variant), cp::bannerTop(name, variant), cp::smallBelt(name, variant)})
        all.push_back(p);
  for (int colour = 1; colour <= 3; ++colour) all.push_back(cp::ribbon(colour));
  const auto root = testsupport::resources();
  for (const auto& p : all) {
    EXPECT_TRUE(std::filesystem::is_regular_file(root / p)) << p;
    auto twin = std::filesystem::path(p).replace_extension("").string() + "@2x.png";
    EXPECT_TRUE(std::filesystem::is_regular_file(root / twin)) << twin;
  }
}

TEST(AssetPaths, EveryNamedSoundExists) {
  std::vector<std::string> paths = FW_Audio::loadPaths();
  for (const auto& f : FW_Audio::soundFiles()) paths.push_back(f.file);
  // Both values of the iOS flag are walked. A track named in both lists is checked twice, which
  // does no harm.
  for (bool ios : {false, true})
    for (const auto& [n, file] : FW_Audio::musicTracks(ios, false)) paths.push_back(file);
  for (const auto& p : paths) EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::resources() / p)) << p;
}
