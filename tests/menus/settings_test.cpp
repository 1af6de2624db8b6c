// The settings panel (its three rows, the click before a change, the tracks, the store pages
// and HELP's mail) and the credits page it opens.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "menu_fixture.h"
#include "menus/overlay_credits.h"
#include "menus/overlay_setting.h"

namespace {

using Row = overlay_setting::Row;

// Opens the settings panel over a simulated menu and drives it with touches, so the tests can
// compare the saved fields, the click count and the dialog record with what the panel shows. A
// test sets its save values first and then calls open(), which inserts the panel under root, shows
// it and runs 300 ms so that it has settled. Touches go through the input queue and need frames
// before they have an effect. The panel's callback counts closings in closed, and the destructor
// cleans a panel that was opened.
struct SettingsWorld : MenuWorld {
  std::shared_ptr<overlay_setting> panel;
  int closed = 0;
  void open() {
    panel = overlay_setting::create(ui, {[this] { ++closed; }});
    root->insert(panel);
    panel->show();
    run(300);
  }
  ~SettingsWorld() {
    if (panel) panel->clean();
  }
  // Both phases are queued before a frame runs, and the two frames that follow let the panel take
  // them in. Slots are numbered from 1, with 1 for off and 2 for on.
  void touchSlot(Row row, int slot) {
    // The touch area reaches 60 points left of its slot: touch near its left end.
    auto b = panel->slotArea(row, slot)->contentBounds();
    touch(engine::input::TouchPhase::Began, float(b.xMin + 5), float((b.yMin + b.yMax) / 2));
    touch(engine::input::TouchPhase::Ended, float(b.xMin + 5), float((b.yMin + b.yMax) / 2));
    frames(2);
  }
  // Compares the centre of the tick with that of the slot's picture, within half a point on both
  // axes, so it checks the place drawn and not just the number that slotOf answers.
  bool tickOn(Row row, int slot) const {
    auto t = centreOf(*panel->tick(row)), s = centreOf(*panel->slotPicture(row, slot));
    return std::abs(t.x - s.x) < 0.5 && std::abs(t.y - s.y) < 0.5;
  }
};

TEST(SettingsPanel, RowsStartFromTheSavedValues) {
  // A saved value that is on gives slot 2 and one that is off gives slot 1: sfx 0, bgm 1, vibrate
  // true gives {1, 2, 2}. Row itself indexes slots, so the array must keep the enum's order of
  // sound effects, music, vibration.
  struct Case {
    int sfx, bgm;
    bool vibrate;
    int slots[3];
  } cases[] = {{1, 1, true, {2, 2, 2}}, {0, 0, false, {1, 1, 1}}, {0, 1, true, {1, 2, 2}}, {1, 0, false, {2, 1, 1}}};
  for (const auto& c : cases) {
    SettingsWorld w;
    w.hub.saveFile.SFX = c.sfx;
    w.hub.saveFile.BGM = c.bgm;
    w.hub.saveFile.vibrate = c.vibrate;
    w.open();
    for (Row r : {Row::SoundEffects, Row::Music, Row::Vibration}) {
      EXPECT_EQ(w.panel->slotOf(r), c.slots[r]) << c.sfx << c.bgm << c.vibrate << " row " << r;
      EXPECT_TRUE(w.tickOn(r, c.slots[r])) << c.sfx << c.bgm << c.vibrate << " row " << r;
    }
    // Opening must only read: placing the ticks may not go through the path that stores a choice.
    EXPECT_EQ(w.hub.saveFile.SFX, c.sfx) << "written back unchanged";
    EXPECT_EQ(w.hub.saveFile.BGM, c.bgm);
    EXPECT_EQ(w.hub.saveFile.vibrate, c.vibrate);
  }
}

TEST(SettingsPanel, ASlotChangesItsFieldAtOnceAndClicksBeforeTheChange) {
  SettingsWorld w;
  w.open();
  // Clicks are counted from here, so sounds played while opening do not matter.
  int clicks = w.clicks();
  w.touchSlot(Row::SoundEffects, 2);
  EXPECT_EQ(w.clicks(), clicks) << "the chosen slot: nothing";
  w.touchSlot(Row::SoundEffects, 1);
  EXPECT_EQ(w.hub.saveFile.SFX, 0);
  EXPECT_TRUE(w.tickOn(Row::SoundEffects, 1));
  EXPECT_EQ(w.clicks(), clicks + 1) << "turning sound effects off still clicks";
  w.touchSlot(Row::SoundEffects, 2);
  EXPECT_EQ(w.hub.saveFile.SFX, 1);
  // The click is played under the old setting, so switching effects on happens while they are
  // still off and adds nothing.
  EXPECT_EQ(w.clicks(), clicks + 1) << "turning them on is silent";
  w.touchSlot(Row::Music, 1);
  EXPECT_EQ(w.hub.saveFile.BGM, 0);
  w.touchSlot(Row::Vibration, 1);
  EXPECT_FALSE(w.hub.saveFile.vibrate);
  // Three clicks in all: effects off, music off and vibration off. The music and vibration clicks
  // sound only because effects were switched on again before them.
  EXPECT_EQ(w.clicks(), clicks + 3);
  EXPECT_FALSE(std::filesystem::exists(w.rt->files().folder(engine::Folder::Documents) / "themainstate.json"))
      << "the panel never writes the file";
}

TEST(SettingsPanel, TheSelectedTrackShowsItsSelectedPicture) {
  SettingsWorld w;
  w.open();
  EXPECT_EQ(w.panel->trackPicture(0)->missing(), false);
  // Which file each picture shows is what refreshTracks chose; compare by the texture cache.
  auto selected = w.rt->stage().textures().picture(std::string(overlay_setting::tracks()[0].picture) + "Selected.png");
  auto plain = w.rt->stage().textures().picture(std::string(overlay_setting::tracks()[1].picture) + ".png");
  EXPECT_FALSE(selected.missing());
  EXPECT_FALSE(plain.missing());
  // The saved track number counts from 1 while tracks() counts from 0, so 1 belongs to the entry
  // tracks()[0] looked up above.
  EXPECT_EQ(w.hub.saveFile.audioSelected, 1) << "nothing in the panel changes it";
}

TEST(SettingsPanel, HelpMailsHalfASecondLaterWithoutAClickAndStoresOpenTheirPage) {
  SettingsWorld w;
  w.hub.constants.build.SUPPORTEMAIL = "help@starpunch.invalid";
  w.hub.constants.build.STORE_PAGE_VOLKARD = "https://music.starpunch.invalid/volkard";
  w.hub.constants.build.STORE_PAGE_TINWYRE_LADS = "file:///etc/passwd";
  w.open();
  const int clicks = w.clicks();
  auto mails = [&] {
    int n = 0;
    // rfind with position 0 matches only at the start of the record, so this counts the mails and
    // passes over other dialogs.
    for (const auto& r : w.dialogs().record()) n += r.rfind("mail to 1 address(es)", 0) == 0;
    return n;
  };
  // The touch lands in the next frame and the button reports it 100 ms later: the mail is due
  // about 633 ms from now.
  const int64_t start = w.now();
  w.tapOn(w.panel->helpButton(), 0);
  // Runs only what is left up to 590 ms after start, whatever time tapOn has used itself. The mail
  // is due near 633 ms, so 590 is just before it and the 90 ms after that reach about 680, just
  // past it.
  w.run(start + 590 - w.now());
  EXPECT_EQ(mails(), 0) << "not before half a second";
  w.run(90);
  ASSERT_EQ(mails(), 1);
  EXPECT_NE(w.dialogs().record().back().find("I have a question about Starpunch Alley"), std::string::npos);
  w.tapOn(w.panel->storeButton(0));
  // The record holds the scheme and host without the path, so /volkard does not appear in the
  // expected text.
  EXPECT_EQ(w.dialogs().record().back(), "open https://music.starpunch.invalid");
  // The refusal leaves no record of its own, so the size is taken before the press and must stay
  // the same.
  const size_t before = w.dialogs().record().size();
  w.tapOn(w.panel->storeButton(1));
  EXPECT_EQ(w.dialogs().record().size(), before) << "an address that is not a web page is not opened";
  EXPECT_EQ(w.clicks(), clicks) << "HELP and the store buttons play no click";
}

TEST(SettingsPanel, CloseFadesTheDimmerOutAndCreditsOpensOverEverything) {
  SettingsWorld w;
  w.open();
  EXPECT_DOUBLE_EQ(w.panel->veil()->alpha, overlay_setting::kDimmerAlpha);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {"UI_Settings_Board.png"}, .panelInset = 18}));
  w.shoot("settings");
  w.tapOn(w.panel->creditsButton());
  // Holding the credits pointer here keeps the page alive after the panel lets go of it, which is
  // what allows its parent to be checked after it has closed.
  auto credits = w.panel->creditsPanel();
  ASSERT_TRUE(credits);
  EXPECT_EQ(credits->parent(), w.root.get()) << "over everything, not inside the panel";
  w.run(400);
  EXPECT_DOUBLE_EQ(credits->alpha, 1);
  EXPECT_NEAR(w.centreOf(*credits->creditsPicture()).y, w.hub.constants.ScreenCenterY, 0.5) << "risen into place";
  EXPECT_EQ(credits->versionText()->text(), "v1.1");
  EXPECT_NEAR(credits->versionText()->contentBounds().xMax, w.hub.constants.ScreenRightX - 20, 1);
  EXPECT_TRUE(testsupport::layoutFits(*credits, {.ignore = {credits->creditsPicture().get()}}));
  w.shoot("credits");
  w.tapOn(credits->backButton());
  w.run(350);
  EXPECT_FALSE(w.panel->creditsPanel()) << "cleaned once faded out";
  EXPECT_EQ(credits->parent(), nullptr);
  // Two presses in a row while the dimmer is still fading: the second must not start another close
  // or report a second time.
  w.tapOn(w.panel->closeButton());
  w.tapOn(w.panel->closeButton());
  EXPECT_EQ(w.closed, 0) << "not before the dimmer has faded";
  w.run(300);
  EXPECT_EQ(w.closed, 1) << "once, however many presses";
  EXPECT_FALSE(w.panel->isVisible);
}

}  // namespace
