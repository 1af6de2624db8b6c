// The share row: its layout per platform and switches, the texts and pictures a share hands
// over, what each network's completed share pays, the share that ends after its row is gone,
// the watermark stamped once per capture, and the texts reaching the dialogs as data.
#include <gtest/gtest.h>

#include <fstream>

#include "effects/weapon_data.h"
#include "engine/services/services.h"
#include "FW_Modules/FW_OutsideServices.h"
#include "online/overlay_social_shares.h"
#include "online/share_watermark.h"
#include "overlay_alert_freecredit.h"
#include "share_fixture.h"

namespace d = engine::display;

namespace {

// Brace lists fill this in the order Facebook, Twitter, Instagram, Snapchat, so {1, 0, 1, 1}
// leaves Twitter out.
struct Switches {
  int fb = 0, tw = 0, ig = 0, snap = 0;
};

// The switches go to the hub before create, so the row is built with them. Buttons are placed from
// the row's left edge, so half of realWidth is taken off 480 to centre it: a width of 279 puts x
// at 340.5. The row is inserted in the root, and the caller shares ownership.
std::shared_ptr<overlay_social_shares> makeRow(ShareWorld& w, Switches s, overlay_social_shares::Params p = {}) {
  w.hub.FB_ON = s.fb;
  w.hub.TW_ON = s.tw;
  w.hub.IG_ON = s.ig;
  w.hub.SNAPCHATHACK_ON = s.snap;
  auto row = overlay_social_shares::create(w.ui, std::move(p));
  row->x = 480 - row->realWidth / 2;
  row->y = 560;
  w.root->insert(row);
  return row;
}

// Parameters for the one condition in these tests that pays a weapon. The flags are shared with
// the caller, who reads from them which networks have completed; without them sharedList is null.
overlay_social_shares::Params gameover(const std::shared_ptr<ShareFlags>& flags = nullptr) {
  overlay_social_shares::Params p;
  p.condition = "gameover";
  p.character = "ZORBO";
  p.sharedList = flags;
  p.spaceBetweenButtons = 20;
  return p;
}

// Sums the whole common list, so a test can count prizes without knowing which weapon was given.
int64_t commonWeapons(const SavedRecord& r) {
  int64_t n = 0;
  for (int id : weapon_data::COMMON_WEAPONS()) n += r.weaponCount(id);
  return n;
}

}  // namespace

TEST(ShareRow, LayoutFollowsThePlatformAndTheSwitches) {
  // A button is 74 wide, so Facebook's centre is 37 and the next is 37 + 74 + 20 = 131. Four
  // buttons put Instagram at 131 + 94 = 225; Snapchat stands one further than that step, at 226 or
  // 320. On Android either the Facebook or the Twitter switch brings up the single button, centred
  // at 199 / 2 = 99.5.
  struct Case {
    const char* platform;
    Switches on;
    double gap;
    std::map<std::string, double> centres;  // the visible buttons
    double realWidth;
  } cases[] = {
      {"iPhone OS", {1, 0, 1, 1}, 20, {{"facebook", 37}, {"instagram", 131}, {"snapchat", 226}}, 279},
      {"iPhone OS", {1, 1, 1, 1}, 20, {{"facebook", 37}, {"twitter", 131}, {"instagram", 225}, {"snapchat", 320}}, 373},
      {"iPhone OS", {0, 1, 0, 0}, 2, {{"twitter", 37}}, 74},
      {"iPhone OS", {0, 0, 0, 0}, 20, {}, 0},
      {"Android", {0, 1, 0, 0}, 20, {{"android", 99.5}}, 199},
      {"Android", {1, 0, 0, 0}, 20, {{"android", 99.5}}, 199},
      {"Android", {0, 0, 0, 0}, 20, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " realWidth " + std::to_string(c.realWidth));
    ShareWorld w(c.platform);
    overlay_social_shares::Params p;
    p.spaceBetweenButtons = c.gap;
    auto row = makeRow(w, c.on, p);
    EXPECT_DOUBLE_EQ(row->realWidth, c.realWidth);
    for (auto key : {"android", "facebook", "twitter", "instagram", "snapchat"}) {
      auto it = c.centres.find(key);
      EXPECT_EQ(row->buttonShown(key), it != c.centres.end()) << key;
      if (it == c.centres.end()) continue;
      ASSERT_TRUE(row->button(key));
      EXPECT_DOUBLE_EQ(row->button(key)->x, it->second) << key;
      EXPECT_DOUBLE_EQ(row->button(key)->y, 0) << key;
    }
    // The strip keeps the width of three buttons and two gaps however many are shown: 262 at a gap
    // of 20, 226 at 2. The second check puts its left edge at the row's origin, whatever its
    // anchor.
    EXPECT_DOUBLE_EQ(row->strip()->width(), 3 * 74 + 2 * c.gap);
    EXPECT_DOUBLE_EQ(row->strip()->x - row->strip()->width() * row->strip()->anchorX, 0);
  }
}

TEST(ShareRow, TheStripTakesTouchesAndTheRowPulsesUntilCleaned) {
  ShareWorld w("iPhone OS");
  auto row = makeRow(w, {1, 1, 1, 1}, gameover());
  // Between two buttons lies the strip: nothing behind the row hears the touch.
  const double between = (row->button("facebook")->x + row->button("twitter")->x) / 2;
  // Halfway between centres 37 and 131 is 84, inside the gap from 74 to 94.
  pressAt(w, {row->x + between, row->y - 30});
  w.frames(2);
  EXPECT_EQ(w.touchesBehind, 0);

  row->show();
  EXPECT_DOUBLE_EQ(row->button("facebook")->xScale, 0.01);
  EXPECT_DOUBLE_EQ(row->button("android")->xScale, 1);  // the system share keeps its scale
  // The wave is read at 500, 1500 and 3400 ms. Buttons start 250 ms apart, so Instagram begins at
  // 500 and Snapchat at 750; at 3400 Facebook is 400 ms into its second growth.
  w.run(500);
  EXPECT_NEAR(row->button("facebook")->xScale, 1.5, 0.05);  // grown in 500 ms
  EXPECT_LT(row->button("instagram")->xScale, 0.05);        // waits its 500 ms stagger
  w.run(1000);
  EXPECT_NEAR(row->button("facebook")->xScale, 1, 0.01);
  EXPECT_GT(row->button("snapchat")->xScale, 1);  // 750 ms behind, still settling
  w.run(1900);                                    // into the next wave, 3000 ms after the first
  EXPECT_GT(row->button("facebook")->xScale, 1.2);
  row->clean();
  EXPECT_FALSE(row->parent());
  // The row is still held here, so its button can be read after clean. The 3000 ms that follow are
  // one full wave period, enough for a leftover timer to show.
  const double scale = row->button("facebook")->xScale;
  w.run(3000);
  EXPECT_DOUBLE_EQ(row->button("facebook")->xScale, scale);  // no wave after clean
}

TEST(ShareRow, FillShareTextReplacesEachPlaceholderInOrderAsPlainText) {
  ShareWorld w;
  auto& ladder = w.hub.saveFile.charProgressData.at("ZORBO").opponentList;
  ladder = someLadder("ZORBO");
  w.hub.socialShareURL = "https://x.example/?a=1&b=$&c%20@OT_ID";
  // lastOpponent counts from 1: 3 picks ladder[2] and 1 picks ladder[0]. Zero or a number past the
  // end leaves the placeholder as it is, unlike a missing handle, which becomes empty.
  struct Case {
    const char* what;
    std::string character;
    std::string text;
    int lastOpponent;
    std::string expected;
  } cases[] = {
      {"empty stays", "ZORBO", "", 2, ""},
      {"handles", "GIGGLE CLIP CHAMP", "@T_ID @IG_ID @FB_ID @VN_ID @YT_ID", 2,
       "@spa_giggleclipchamp spa_giggleclipchamp starpunch.giggleclipchamp spa_giggle StarpunchGiggle"},
      {"a missing handle is empty", "ZORBO", "[@VN_ID][@YT_ID]", 2, "[][]"},
      {"every occurrence", "ZORBO", "@C_ID vs @C_ID", 2, "ZORBO vs ZORBO"},
      {"the team's id run together", "ZOV I DIVEVID", "go @C_ID", 2, "go ZOVIDIVEVID"},
      {"the opponent of the match", "ZORBO", "beat @OT_ID", 3, "beat " + ladder[2]},
      {"beyond the ladder kept", "ZORBO", "beat @OT_ID", 13, "beat @OT_ID"},
      {"before the ladder kept", "ZORBO", "beat @OT_ID", 0, "beat @OT_ID"},
      // The link goes in before "@OT_ID" is filled, and no character of it is a pattern.
      {"link, then the opponent", "ZORBO", "50% off $& more: @S_MSG", 1,
       "50% off $& more: https://x.example/?a=1&b=$&c%20" + ladder[0]},
      {"no ladder: kept", "VOLKARD", "@OT_ID", 1, "@OT_ID"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(overlay_social_shares::FillShareText(w.hub, c.text, c.character, c.lastOpponent), c.expected) << c.what;
}

TEST(ShareRow, TextsAndPicturesByNetworkConditionAndCharacter) {
  ShareWorld ios("iPhone OS");
  auto& k = ios.hub.constants;
  k.twitterMessage["gameover"] = "tw-over";
  k.twitterMessage["ending"] = "tw-end";
  k.facebookMessage["gameover"] = "fb-over";
  k.instagramMessage["gameover"] = "ig-over";
  k.twitterMessage_non_contract["gameover"] = "tw-plain";
  const std::string bio = "ZORBO", noBio = "VORNEY";
  // The non-contract text below depends on this fighter having no bio, so the test stops here if
  // the data changes.
  ASSERT_TRUE(character_data::CHAR_BIO().at(noBio).empty());
  EXPECT_EQ(overlay_social_shares::ShareText(ios.hub, "twitter", "gameover", bio), "tw-over");
  EXPECT_EQ(overlay_social_shares::ShareText(ios.hub, "twitter", "ending", bio), "tw-end");
  EXPECT_EQ(overlay_social_shares::ShareText(ios.hub, "android", "gameover", bio), "tw-over");
  EXPECT_EQ(overlay_social_shares::ShareText(ios.hub, "facebook", "gameover", bio), "fb-over");
  // A fighter without a bio reads from the non-contract table, though the condition is the same.
  EXPECT_EQ(overlay_social_shares::ShareText(ios.hub, "twitter", "gameover", noBio), "tw-plain");
  EXPECT_EQ(overlay_social_shares::ShareText(ios.hub, "twitter", "no such condition", bio), "");

  ShareWorld android("Android");
  const auto docs = android.rt->files().folder(engine::Folder::Documents);
  const auto res = android.rt->files().folder(engine::Folder::Resources);
  // Each case points at its world, so both must stay alive through the loop. Android gets full
  // paths to a jpg, Instagram included; on iOS Instagram gets the relative name of an igo file. Of
  // these conditions only gameover uses the captured finalHit; the other two use the fighter's own
  // picture.
  struct Case {
    ShareWorld* w;
    const char* condition;
    const char* network;
    std::string picture;
  } cases[] = {
      {&android, "gameover", "android", (docs / "finalHit.jpg").string()},
      {&android, "gameover", "instagram", (docs / "finalHit.jpg").string()},
      {&ios, "gameover", "twitter", (ios.rt->files().folder(engine::Folder::Documents) / "finalHit.jpg").string()},
      {&ios, "gameover", "instagram", "finalHit.igo"},
      {&android, "firsttimeplay", "android", (res / "Images/Share/19.jpg").string()},
      {&android, "ending", "instagram", (res / "Images/Share/19.jpg").string()},
      {&ios, "ending", "instagram", "Images/Share/19.igo"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(overlay_social_shares::SharePicture(c.w->ui, c.condition, "ZORBO", c.network), c.picture)
        << c.condition << " " << c.network;
}

TEST(ShareRow, EachNetworkPaysOneCommonWeaponPerScreenAndOtherConditionsOnlyThank) {
  // One tap and its outcome. Steps of a case share one row, so an earlier step affects a later
  // one: Twitter's second share earns thanks because its first was paid, while Facebook's
  // cancelled post leaves its prize to be won by the next.
  struct Step {
    const char* network;
    const char* answer;  // the popup's action
    bool pays;
    const char* says;    // the alert's text, "" for none
  };
  struct Case {
    const char* condition;
    std::vector<Step> steps;
  } cases[] = {
      {"gameover",
       {{"twitter", "sent", true, ""},
        {"twitter", "sent", false, "Thanks for sharing!"},
        {"facebook", "cancelled", false, ""},
        {"facebook", "sent", true, ""}}},
      {"firsttimeplay", {{"twitter", "sent", false, "Thanks for sharing!"}, {"facebook", "sent", false, "Thanks for sharing!"}}},
      {"ending", {{"twitter", "sent", false, "Thanks for sharing!"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    ShareWorld w("iPhone OS");
    auto flags = std::make_shared<ShareFlags>();
    auto p = gameover(flags);
    p.condition = c.condition;
    auto row = makeRow(w, {1, 1, 0, 0}, p);
    std::map<std::string, int> sent;  // completed shares so far, by network
    for (const auto& s : c.steps) {
      SCOPED_TRACE(std::string(s.network) + " " + s.answer);
      // Set before the tap, since the popup opens during the time run below and takes this answer.
      w.dialogs->setPopupAnswer("social", s.answer);
      const int64_t before = commonWeapons(w.hub.saveFile);
      const int writes = w.storage->writes;
      w.tapOn(*row->button(s.network));
      w.run(300);
      sent[s.network] += std::string(s.answer) == "sent";
      // Completed shares are counted whether or not they pay: under gameover Twitter goes 1, 2 and
      // then Facebook 0, 1. The flag stays set once a share has completed.
      EXPECT_EQ(w.analytics->count(std::string("Share:") + c.condition + ":" + s.network), sent[s.network]);
      EXPECT_EQ(*flags->field(s.network), sent[s.network] > 0);
      EXPECT_EQ(commonWeapons(w.hub.saveFile), before + (s.pays ? 1 : 0));
      if (s.pays) {
        EXPECT_EQ(w.storage->writes, writes + 1);  // written at once
        // Read back from the stored file, so a prize held in memory alone would fail.
        EXPECT_EQ(commonWeapons(w.written()), before + 1);
        auto prize = std::dynamic_pointer_cast<overlay_alert_freeprize>(row->prizeAlert());
        ASSERT_TRUE(prize);
        ASSERT_EQ(prize->rows().size(), 1u);
        EXPECT_EQ(prize->rows()[0].size(), 1u);
      } else {
        EXPECT_EQ(w.storage->writes, writes);
      }
      if (*s.says) {
        EXPECT_TRUE(w.alertSays(w.topAlert(), s.says));
      }
      if (std::string(s.answer) != "sent") {
        EXPECT_FALSE(w.topAlert()) << "a cancelled post says nothing";
      }
      // An alert left up would take the next step's tap.
      for (auto& a : w.alerts()) a->clean();
    }
  }
}

TEST(ShareRow, RefusedUnavailableAndMissingSharesPayNothing) {
  ShareWorld w("iPhone OS");
  auto flags = std::make_shared<ShareFlags>();
  auto row = makeRow(w, {1, 1, 1, 1}, gameover(flags));

  // A network the device cannot post to.
  w.dialogs->setNetworkAvailable("twitter", false);
  w.tapOn(*row->button("twitter"));
  EXPECT_TRUE(w.alertSays(w.topAlert(), "Cannot send twitter message."));
  EXPECT_TRUE(w.alertSays(w.topAlert(), "Please setup your twitter account or check your network connection."));
  EXPECT_FALSE(w.dialogs->activityIndicatorVisible());
  w.topAlert()->clean();

  // Instagram missing: the store page is offered; nothing completes.
  w.addIn->instagramInstalled = false;
  w.tapOn(*row->button("instagram"));
  auto missing = w.topAlert();
  ASSERT_TRUE(w.alertSays(missing, "Instagram missing"));
  w.pressAlert(missing, 1);  // GET IT!
  w.frames(2);
  ASSERT_FALSE(w.dialogs->record().empty());
  EXPECT_EQ(w.dialogs->record().back(), "store page of com.instagram.android");

  // A post the add-in refuses is no share: no completion 5000 ms later.
  w.addIn->instagramInstalled = true;
  w.addIn->postAnswer = AddInResult::fail("Instagram caption must not be nil");
  w.tapOn(*row->button("instagram"));
  EXPECT_TRUE(w.alertSays(w.topAlert(), "Cannot send instagram message."));
  w.topAlert()->clean();
  // Longer than the 5000 ms an accepted post takes, so a wrongly scheduled completion would have
  // come.
  w.run(6000);
  EXPECT_EQ(w.analytics->count("Share:gameover:instagram"), 0);
  EXPECT_FALSE(flags->instagram);
  EXPECT_EQ(commonWeapons(w.hub.saveFile), 0);

  // An accepted post completes 5000 ms after it: picture and caption went to the add-in.
  w.addIn->postAnswer = {};
  // Set after the row was built: the text is looked up when the share is made, not at creation.
  w.hub.constants.instagramMessage["gameover"] = "ig @C_ID";
  w.tapOn(*row->button("instagram"));
  EXPECT_EQ(w.hub.saveFile.IG_SHARE, std::optional<int>(1));
  EXPECT_EQ(w.addIn->calls.back(), "postToInstagram finalHit.igo | ig ZORBO");
  // The tap has already run 200 ms, so this reaches about 4700 ms, short of completion; the next
  // 600 pass it.
  w.run(4500);
  EXPECT_FALSE(flags->instagram);
  w.run(600);
  EXPECT_TRUE(flags->instagram);
  EXPECT_EQ(w.analytics->count("Share:gameover:instagram"), 1);
  EXPECT_EQ(commonWeapons(w.hub.saveFile), 1);
}

TEST(ShareRow, SnapchatPollsOnceAndStopsWithTheRow) {
  ShareWorld w("iPhone OS");
  auto flags = std::make_shared<ShareFlags>();
  auto row = makeRow(w, {0, 0, 0, 1}, gameover(flags));
  w.tapOn(*row->button("snapchat"));
  w.tapOn(*row->button("snapchat"));
  EXPECT_EQ(w.addIn->count("sendSnapChat"), 2);
  EXPECT_TRUE(row->snapPollRunning());
  w.run(2500);
  EXPECT_FALSE(flags->snapchat);  // no snap reported yet
  // Plays the part of the report of a sent snap; the poll clears it when it takes it.
  w.hub.isSnapChatShare = true;
  w.run(1100);
  EXPECT_FALSE(w.hub.isSnapChatShare);  // taken by the one poll
  EXPECT_FALSE(row->snapPollRunning());
  EXPECT_TRUE(flags->snapchat);
  EXPECT_EQ(w.analytics->count("Share:gameover:snapchat"), 1);
  EXPECT_EQ(commonWeapons(w.hub.saveFile), 1);
  w.topAlert()->clean();  // the prize alert takes every touch while it is up

  w.tapOn(*row->button("snapchat"));
  EXPECT_TRUE(row->snapPollRunning());
  row->clean();
  // Raised after clean: a poll still alive would clear it within these 2000 ms.
  w.hub.isSnapChatShare = true;
  w.run(2000);
  EXPECT_TRUE(w.hub.isSnapChatShare);  // nothing polls any more
  EXPECT_EQ(w.analytics->count("Share:gameover:snapchat"), 1);
}

TEST(ShareRow, AShareEndingAfterItsRowAndOwnerAreGoneStillPaysOnce) {
  ShareWorld w("iPhone OS");
  // Watches the flags without owning them, so the test can tell when the last share releases them.
  std::weak_ptr<ShareFlags> watch;
  std::shared_ptr<ShareFlags> flags = std::make_shared<ShareFlags>();
  watch = flags;
  {
    auto row = makeRow(w, {1, 1, 1, 0}, gameover(flags));
    w.dialogs->setPopupAnswer("social", "sent");
    // Started first but finishing last: its 5000 ms outlast the Twitter popup, so two shares are
    // pending when the row is cleaned.
    w.tapOn(*row->button("instagram"));  // completes 5000 ms later
    pressAt(w, centreOf(*row->button("twitter")));
    w.run(200);  // the press lands; the popup opens 100 ms later
    row->clean();
  }
  flags.reset();  // the owner is gone too: only the shares hold its flags now
  EXPECT_FALSE(watch.expired());
  w.run(300);  // the Twitter popup answers "sent" after the row was cleaned
  EXPECT_EQ(w.analytics->count("Share:gameover:twitter"), 1);
  EXPECT_EQ(w.alerts().size(), 1u);  // its prize, on the root
  w.run(5000);
  EXPECT_EQ(w.analytics->count("Share:gameover:instagram"), 1);
  // One prize per network, paid with the row gone, and both are in the stored file too.
  EXPECT_EQ(commonWeapons(w.hub.saveFile), 2);
  EXPECT_EQ(commonWeapons(w.written()), 2);
  ASSERT_EQ(w.alerts().size(), 2u);
  for (const auto& a : w.alerts()) EXPECT_EQ(a->parent(), w.rt->stage().root().get());
  // Gives the finished share time to drop its reference; the expired pointer then shows that
  // nothing keeps the flags.
  w.run(100);
  EXPECT_TRUE(watch.expired());  // the last step let go
}

TEST(ShareRow, TheFinalBlowIsStampedOncePerCaptureAndOnlyWhenShared) {
  ShareWorld w("iPhone OS");
  w.writeDocument("finalHit.jpg", "capture one");
  w.writeDocument("finalHit.igo", "capture one");
  // Cancelled posts still stamp, since the stamp does not depend on the answer, and they open no
  // prize alert that would take the next tap.
  w.dialogs->setPopupAnswer("social", "cancelled");
  auto row = makeRow(w, {1, 1, 0, 0}, gameover());
  w.tapOn(*row->button("twitter"));
  w.tapOn(*row->button("facebook"));
  w.tapOn(*row->button("twitter"));
  EXPECT_EQ(w.addIn->count("addWatermark finalHit.jpg"), 1);
  EXPECT_EQ(w.addIn->count("addWatermark finalHit.igo"), 1);
  // The fake appends STAMP at each call, so a second stamping would read STAMPSTAMP.
  EXPECT_EQ(*w.rt->files().read("finalHit.jpg", engine::Folder::Documents), "capture oneSTAMP");

  // The next knock-out writes a new capture: it is stamped at its first share.
  w.writeDocument("finalHit.jpg", "capture two");
  w.tapOn(*row->button("twitter"));
  w.tapOn(*row->button("twitter"));
  EXPECT_EQ(w.addIn->count("addWatermark finalHit.jpg"), 2);
  // The two files are tracked apart: replacing the jpg does not bring a new stamp to the igo.
  EXPECT_EQ(w.addIn->count("addWatermark finalHit.igo"), 1);
  EXPECT_EQ(*w.rt->files().read("finalHit.jpg", engine::Folder::Documents), "capture twoSTAMP");

  // A share of the character's own picture stamps nothing.
  auto other = gameover();
  other.condition = "ending";
  // Lies at the same place as the first row and is inserted after it. Had the tap reached the
  // gameover row, the fresh capture below would be stamped and the count would be 3.
  auto second = makeRow(w, {1, 1, 0, 0}, other);
  w.writeDocument("finalHit.jpg", "capture three");
  w.tapOn(*second->button("twitter"));
  EXPECT_EQ(w.addIn->count("addWatermark finalHit.jpg"), 2);
}

TEST(ShareRow, TheStandInAddInStampsARealCaptureOnce) {
  ShareWorld w("iPhone OS");
  engine::services::ServicesOptions o;
  // The add-in must write in the same folder the world reads, or the stamp would go to a file the
  // test does not see.
  o.documentsDir = w.rt->files().folder(engine::Folder::Documents).string();
  engine::services::Services services(w.rt->clock(), o);
  w.hub.FWAddINS = FW_AddIn::wrap(services.addIn);
  const auto docs = w.rt->files().folder(engine::Folder::Documents);
  std::filesystem::copy_file(testsupport::resources() / "Images/Share/19.jpg", docs / "finalHit.jpg");
  const auto original = *w.rt->files().read("finalHit.jpg", engine::Folder::Documents);
  // True means stamped now; false covers both a capture already stamped and one that does not
  // exist.
  EXPECT_TRUE(share_watermark::stampOnce(w.hub, w.rt->files(), "finalHit.jpg"));
  const auto once = *w.rt->files().read("finalHit.jpg", engine::Folder::Documents);
  EXPECT_NE(once, original);
  EXPECT_FALSE(share_watermark::stampOnce(w.hub, w.rt->files(), "finalHit.jpg"));
  EXPECT_EQ(*w.rt->files().read("finalHit.jpg", engine::Folder::Documents), once);
  EXPECT_FALSE(share_watermark::stampOnce(w.hub, w.rt->files(), "finalHit.igo"));  // no such capture
  // A post the stand-in refuses reaches the share as a refusal.
  EXPECT_FALSE(w.hub.FWAddINS->postToInstagram(std::string(), std::string("caption")).ok);
  EXPECT_TRUE(w.hub.FWAddINS->postToInstagram(std::string("finalHit.igo"), std::string("caption")).ok);
}

TEST(ShareRow, TextsAndTheLinkReachTheDialogsAsData) {
  ShareWorld w("Android");
  // Shell syntax, quotes, printf codes, a backslash and a newline must all come through unchanged;
  // just the closing @C_ID is filled, giving ZORBO.
  const std::string hostile = "win! $(rm -rf ~) `id` ; echo \"'&|<>%s %n\\\n@C_ID";
  w.hub.constants.twitterMessage["gameover"] = hostile;
  w.hub.socialShareURL = "https://x.example/a b?c=\"1\";reboot";
  auto row = makeRow(w, {0, 1, 0, 0}, gameover());
  w.tapOn(*row->button("android"));
  w.run(200);
  ASSERT_EQ(w.dialogs->socialPosts().size(), 1u);
  const auto& post = w.dialogs->socialPosts()[0];
  EXPECT_EQ(post.service, "");  // the system share sheet
  EXPECT_EQ(post.post.message, "win! $(rm -rf ~) `id` ; echo \"'&|<>%s %n\\\nZORBO");
  EXPECT_EQ(post.post.url, w.hub.socialShareURL);
  EXPECT_EQ(post.post.image, (w.rt->files().folder(engine::Folder::Documents) / "finalHit.jpg").string());
  // rfind from position 0 tests the start of the line: no recorded dialog may begin with "open".
  for (const auto& line : w.dialogs->record()) EXPECT_EQ(line.rfind("open", 0), std::string::npos) << line;
  EXPECT_EQ(w.analytics->count("Share:gameover:android"), 1);
}
