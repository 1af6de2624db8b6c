// Every alert kind, with the longest texts its callers pass (the widest fighter name, the
// largest amounts, the longest labels), fits: each passes the layout check over the whole
// screen, a menu under it, and leaves a picture for a person to look at.
#include <gtest/gtest.h>

#include "alert_fixture.h"
#include "effects/weapon_data.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_freecredit.h"
#include "overlay_alert_push_notif_explanation.h"
#include "overlay_alert_rate.h"
#include "overlay_alert_shoplocked.h"
#include "support/layout_check.h"
#include "utils.h"
#include "utils_display.h"

namespace d = engine::display;

namespace {

// What a factory hands to the check. The raw pointers own nothing: they point at nodes taken from
// the alert, which the shared pointer beside them holds until the check is over.
struct Made {
  std::shared_ptr<AlertSkeleton> alert;
  std::vector<const d::Node*> writing{};  // pictures that carry a name
  std::vector<const d::Node*> ignore{};
};

// The text of `texts` that is widest at `size` points in the alerts' font.
std::string widest(UiWorld& w, const std::vector<std::string>& texts, double size = 40) {
  std::string best;
  // Starts below zero so that even a text of no width replaces the empty one. Of equally wide
  // texts the first is kept, and an empty list gives an empty string.
  double most = -1;
  for (const auto& t : texts) {
    const double width = FW_makeText(w.ui, t, "", size)->width();
    if (width > most) most = width, best = t;
  }
  return best;
}

std::vector<std::string> fighters() { return character_data::CHARACTER_SELECT_LIST(); }

std::string widestFighter(UiWorld& w) { return widest(w, fighters()); }

std::string widestMoveName(UiWorld& w) {
  std::vector<std::string> names;
  for (const auto& [id, name] : character_data::SPECIAL_MOVE_NAME()) names.push_back(name);
  // Measured at 60 points, the size of the pose alert's title, where these names are shown.
  return widest(w, names, 60);
}

// The six prizes with the widest weapon names, each with a two-digit count.
std::vector<PrizeItem> widestPrizes(UiWorld& w) {
  // Measures each weapon name, sorts by width and takes the front of the list.
  const auto& weapons = weapon_data::WEAPONS();
  std::vector<std::pair<double, int>> byWidth;
  // The second number is the prize's index, which counts from 1, while the weapon list counts from
  // 0.
  for (size_t i = 0; i < weapons.size(); ++i)
    byWidth.push_back({FW_makeText(w.ui, weapons[i].NAME, "", 30)->width(), int(i) + 1});
  // Sorting through reverse iterators puts the widest first: widths 120, 300 and 210 at places 0,
  // 1 and 2 become (300, 2), (210, 3), (120, 1).
  std::sort(byWidth.rbegin(), byWidth.rend());
  std::vector<PrizeItem> out;
  // With fewer than six weapons the list is just shorter.
  for (size_t i = 0; i < 6 && i < byWidth.size(); ++i) out.push_back({byWidth[i].second, 99});
  return out;
}

using Factory = std::function<Made(UiWorld&)>;

// Makes the plain alert. Its avatar exists only when the parameters ask for one, and is then
// listed as writing because the picture carries the fighter's name.
Made generic(UiWorld& w, overlay_alert::Params p) {
  auto a = overlay_alert::create(w.ui, std::move(p));
  Made m{a};
  if (a->avatar()) m.writing.push_back(a->avatar().get());
  return m;
}

Made pose(UiWorld& w, overlay_alertWithCharPose::Params p) { return {overlay_alertWithCharPose::create(w.ui, std::move(p))}; }

}  // namespace

// The cases hold factories rather than alerts, because finding the widest texts takes a world to
// measure in and each case gets its own. A new alert kind is covered by adding a line to the list.
TEST(AlertLayout, EveryKindFitsWithItsLongestTexts) {
  struct Case {
    std::string name;
    Factory make;
  };
  std::vector<Case> cases = {
      {"generic_defaults", [](UiWorld& w) { return generic(w, {}); }},
      {"generic_avatar",
       [](UiWorld& w) {
         overlay_alert::Params p;
         p.title = "Go to main menu?";
         p.message = "Your fight so far will be lost. Are you sure you want to leave?";
         p.labels = {"NO", "YES"};
         // Only an extra of the kind "char_avatar" brings a picture; the second value names the
         // fighter to show.
         p.extra = AlertExtra{"char_avatar", widestFighter(w)};
         return generic(w, p);
       }},
      {"generic_no_title", [](UiWorld& w) { return generic(w, {"", "Go to main menu?", {"NO", "YES"}}); }},
      {"generic_not_enough_credits",
       [](UiWorld& w) {
         return generic(w, {"Not enough Street Credits", "Do you want more street cred?",
                            {"FREE STREET CRED", "BUY STREET CRED"}});
       }},
      {"generic_advance",
       [](UiWorld& w) {
         return generic(w, {"Advance Level",
                            "Buy the Silver Belt and skip to Gold Belt level difficulty for " +
                                utils::DotNumber(1000000) + " street credits.",
                            {"STAY SILVER", "BUY"}});
       }},
      {"generic_help",
       [](UiWorld& w) {
         return generic(w, {"We want to help!", "Can you email us and tell us the issue?", {"NO", "SURE"}});
       }},
      {"generic_three",
       [](UiWorld& w) {
         return generic(w, {"Not enough Street Credits", "Do you want more street cred?",
                            {"FREE STREET CRED", "BUY STREET CRED", "MAYBE LATER"}});
       }},
      {"pose_rating_prompt",
       [](UiWorld& w) {
         // Picked once so that the title, the message and the pose all speak of the same fighter.
         const auto who = widestFighter(w);
         // The titles contain the fighter's name, so they are built first and then measured at the
         // title's own size.
         return pose(w, {widest(w, utils::ratingTitles(who), 60),
                         "Are you enjoying " + who + " & " + std::string(FW_Constants::APPNAME) + "?",
                         {"NO", "I LOVE IT"},
                         who});
       }},
      {"pose_special_move_offer",
       [](UiWorld& w) {
         const auto who = widestFighter(w);
         // The move and the fighter are picked separately, each the widest of its kind, so the
         // pair need not belong together.
         return pose(w, {widestMoveName(w), "Support " + who + " and Kick Ass At the Same Time!",
                         {"MAYBE LATER", "GET MOVE"}, who});
       }},
      {"pose_free_move",
       [](UiWorld& w) {
         const auto who = widestFighter(w);
         return pose(w, {widestMoveName(w), "Support " + who + " and Kick Ass At the Same Time!",
                         {"MAYBE LATER", "FREE SPECIAL MOVE"}, who});
       }},
      {"pose_after_video",
       [](UiWorld& w) { return pose(w, {widestMoveName(w), "You got 1 free special move!", {"AWESOME"}, widestFighter(w)}); }},
      {"pose_free_credit_offer",
       [](UiWorld& w) {
         // The empty braces stand for the listener, and the last value asks for the close button,
         // which must find room too.
         return pose(w, {"Get Free Street Credit", "", {"DOWNLOAD AN APP", "WATCH A VIDEO"}, widestFighter(w), {}, true});
       }},
      {"pose_credits_earned",
       [](UiWorld& w) {
         return pose(w, {"Credits earned!", "You got 100000 for watching a video", {"AWESOME", "MORE CREDITS"},
                         widestFighter(w)});
       }},
      {"pose_snap_offer",
       [](UiWorld& w) {
         return pose(w, {"Snap your win!", "Send a snap of your fighter and get a free weapon today", {"MAYBE LATER", "SEND A SNAP"},
                         widestFighter(w)});
       }},
      {"rating",
       [](UiWorld& w) {
         // The labels stay empty because the rating alert shows its own whatever it is given.
         return Made{overlay_alert_rate::create(w.ui, {"FEEL LIKE RATING OUR GAME", {}, widestFighter(w)})};
       }},
      {"freecredit",
       [](UiWorld& w) {
         // 100000 is shown with a comma, as "100,000", which is the text that has to fit.
         auto a = overlay_alert_freecredit::create(w.ui, {"Boom!", 100000, {"OK"}});
         return Made{a, {}, {a->burst().get()}};  // the burst turns behind everything, spilling at its corners
       }},
      {"freeprize_six",
       [](UiWorld& w) { return Made{overlay_alert_freeprize::create(w.ui, {"Boom!", widestPrizes(w), {"OK"}})}; }},
      {"freeprize_suited_up",
       [](UiWorld& w) {
         auto prizes = widestPrizes(w);
         // The list is sorted widest first, so cutting it to three keeps the widest names, now in
         // a single row at full size.
         prizes.resize(3);
         return Made{overlay_alert_freeprize::create(w.ui, {"SUITED UP!", prizes, {"OK"}})};
       }},
      {"freeprize_thanks",
       [](UiWorld& w) { return Made{overlay_alert_freeprize::create(w.ui, {"Boom!", std::nullopt, {"OK"}})}; }},
      {"shoplocked_menu",
       [](UiWorld& w) {
         return Made{overlay_alert_shoplocked::create(
             w.ui, {"EARN SOME FAME FIRST!", "WIN FIGHTS 1 THROUGH 12 AND COME BACK TO GET:", {"CHOOSE A CHARACTER"}})};
       }},
      {"shoplocked",
       [](UiWorld& w) {
         return Made{overlay_alert_shoplocked::create(
             w.ui, {"EARN SOME FAME FIRST!", "WIN FIGHTS 1 THROUGH 3 AND COME BACK TO GET:", {"CONTINUE"}})};
       }},
  };
  // The push explanation completes its sentence with the fighter's name picture: every one.
  for (const auto& who : fighters())
    cases.push_back({"push_" + who, [who](UiWorld& w) {
                       // The fighter's name is captured by copy: the list it comes from is gone
                       // when the loop ends, and this factory runs after that.
                       auto a = overlay_alert_push_notif_explanation::create(
                           w.ui, {"", "Get free weapons, street credits and updates from", {"NO, THANKS", "ENABLE NOTIF"}, who});
                       Made m{a};
                       // Without a name picture nothing is listed as writing, and the check runs
                       // as for the other kinds.
                       if (a->namePicture()) m.writing.push_back(a->namePicture().get());
                       return m;
                     }});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps alerts from piling up and starts the clock at the same
    // point.
    UiWorld w;
    // Made before the alert so that it lies underneath, as the real menu would.
    PlaceholderMenu menu(w);
    Made m = c.make(w);
    // Lets the pop-in finish. The content starts at a tenth of its size, and text measured then
    // would seem to fit anywhere.
    w.run(400);
    std::vector<const d::Node*> panels{m.alert->panel().get()};
    // This kind has a second surface, its card, that texts may lie on. For the other kinds the
    // cast gives null and the alert's panel stands alone.
    if (auto credit = std::dynamic_pointer_cast<overlay_alert_freecredit>(m.alert)) panels.push_back(credit->card().get());
    // Looks at the whole stage, menu included. A failure here does not stop the loop, so the
    // picture is still written and the remaining cases still run.
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), {.panels = panels,
                                                                 .writing = m.writing,
                                                                 .ignore = m.ignore,
                                                                 .panelInset = alert_layout::kPanelInset}));
    // Fighter names may hold spaces, which are replaced to keep the file names easy to use in a
    // shell.
    std::string file = "layout_" + c.name;
    for (auto& ch : file)
      if (ch == ' ') ch = '_';
    shoot(w, file);
  }
}
