// The layout check that screen tests run: what it reports and what it lets pass.
#include "support/layout_check.h"

#include <gtest/gtest.h>

#include "FW_Button.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "ui_fixture.h"

namespace d = engine::display;

namespace {

// Builds small scenes and runs the layout check on them, comparing its problem texts with the
// words each case expects. A Scene holds a root group with one 400 x 300 panel as its first child;
// a case adds nodes to it, check fills in the panel as the default rule, and mentions searches the
// report. The order of insertion matters throughout, because it decides what is drawn over what
// and gives the index in paths such as root/1, the first node added after the panel. The root is
// handed to the check directly and is not put on the stage.
struct Scene {
  UiWorld w;
  std::shared_ptr<d::Group> root = d::Group::create();
  std::shared_ptr<d::Rect> panel;

  Scene() {
    panel = d::Rect::create(400, 300);  // 280..680 x 170..470
    panel->x = 480;
    panel->y = 320;
    panel->name = "test_panel";
    root->insert(panel);
  }
  // Creates a text centred on x and y in its parent's coordinates, with the root as the default
  // parent. A wrap of 0 leaves the line unwrapped. The returned text lets a case change it
  // further, for example hide it.
  std::shared_ptr<d::Text> text(const std::string& s, double x, double y, double size = 30, double wrap = 0,
                                const std::shared_ptr<d::Group>& parent = nullptr) {
    auto t = FW_makeText(w.ui, s, "", size, wrap);
    t->x = x;
    t->y = y;
    (parent ? parent : root)->insert(t);
    return t;
  }
  testsupport::LayoutReport check(testsupport::LayoutRules rules = {}) {
    // The scene's own panel is a fallback: a case that names any panel, by pointer or by name,
    // replaces it instead of adding to it.
    if (rules.panels.empty() && rules.panelNames.empty()) rules.panels = {panel.get()};
    return testsupport::checkLayout(*root, rules);
  }
};

// True if one single problem contains all the words, in any order. Words spread over two problems
// do not count, so a case cannot pass by mixing unrelated reports.
bool mentions(const testsupport::LayoutReport& r, const std::vector<std::string>& words) {
  for (const auto& p : r.problems) {
    bool all = true;
    for (const auto& w : words) all &= p.find(w) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace

// Every row builds a fresh scene. An empty word list demands a report with no problems at all;
// otherwise one problem must hold all the words, and further problems are tolerated.
TEST(LayoutCheck, ReportsWhatDoesNotFitAndNamesIt) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    std::vector<std::string> report;  // words of one problem; empty: none
  } cases[] = {
      {"a text inside its panel", [](Scene& s) { s.text("FITS", 480, 300); }, {}},
      {"a title wider than its panel",
       [](Scene& s) { s.text("A TITLE FAR TOO WIDE FOR THIS PANEL", 480, 200, 40); },
       {"text \"A TITLE FAR TOO WIDE", "leaves its panel Rect \"test_panel\"", "left", "right", "root/1:Text"}},
      {"a word wider than its wrapped box",
       [](Scene& s) { s.text("UNBREAKABLEWORDTHATSTICKSOUT", 480, 300, 40, 300); },
       {"leaves its panel", "left", "right"}},
      {"two texts on top of each other",
       [](Scene& s) {
         // The centres are 30 apart across and 5 apart down, so the words collide. The paths in
         // the expected text come from the insertion order.
         s.text("FIRST", 450, 300);
         s.text("SECOND", 480, 305);
       },
       {"text \"FIRST\"", "text \"SECOND\"", "overlap by", "root/1:Text and root/2:Text"}},
      {"two lines stacked apart", [](Scene& s) {
         s.text("UPPER", 480, 250);
         s.text("LOWER", 480, 300);
       }, {}},
      {"a shadow under its own text",
       [](Scene& s) {
         // The same word drawn twice, 2 units apart, is taken as a text and its shadow, whereas
         // different words this close would be reported as overlapping.
         s.text("SHADOWED", 478, 302);
         s.text("SHADOWED", 480, 300);
       },
       {}},
      {"a picture past the screen's edge",
       [](Scene& s) {
         // Centred at 940 and 100 wide, the square reaches x 990, which is 30 past the edge at
         // 960. At y 50 to 150 it stays clear of the panel, which starts at 170.
         auto r = d::Rect::create(100, 100);
         r->x = 940;
         r->y = 100;
         s.root->insert(r);
       },
       {"Rect", "is drawn off the 960 x 640 visible area by 30.0 right"}},
      {"a hidden text and a touch area go unseen",
       [](Scene& s) {
         // An invisible text is skipped although it is too wide. The 2000-wide area reaches off
         // the screen but is skipped because alpha 0.01 is too faint to count as drawn.
         s.text("HIDDEN FAR TOO WIDE FOR ANY PANEL AT ALL", 480, 300, 40)->isVisible = false;
         auto area = d::Rect::create(2000, 50);
         area->alpha = 0.01;
         s.root->insert(area);
       },
       {}},
      {"a menu's text under an alert's panel",
       [](Scene& s) {
         auto under = d::Group::create();
         s.root->insert(0, under);  // drawn before the panel
         s.text("MENU TITLE", 480, 300, 30, 0, under);
         // Both texts share one spot, yet the panel is drawn between them and hides the lower one,
         // so no overlap is reported.
         s.text("ALERT TEXT", 480, 300);
       },
       {}},
      {"a text cut by a clipping container",
       [](Scene& s) {
         // The container clips at 100 x 40 and its children are placed from its centre, so the
         // text at 0, 0 sticks out on both sides and is partly cut.
         auto box = d::Container::create(100, 40);
         box->x = 480;
         box->y = 300;
         s.root->insert(box);
         s.text("BOWLING BALL", 0, 0, 30, 0, box);
       },
       {"text \"BOWLING BALL\"", "is cut by", "by the clip of Container"}},
      {"a picture drawn over a text",
       [](Scene& s) {
         s.text("PRICE TAG", 480, 300);
         auto badge = d::Image::create(s.w.rt->stage().textures(), "Images/Menu/rating-star.png", 60, 60);
         // The badge covers x 440 to 500 and is inserted after the text, so it is drawn over the
         // middle of the words. Inserted first, it would be a background.
         badge->x = 470;
         badge->y = 300;
         s.root->insert(badge);
       },
       {"picture \"rating-star.png\"", "is drawn over text \"PRICE TAG\"", "root/2:rating-star.png over root/1:Text"}},
      {"a shape drawn over a text",
       [](Scene& s) {
         s.text("COUNT", 480, 300);
         auto r = d::Rect::create(30, 30);
         r->x = 480;
         r->y = 300;
         s.root->insert(r);
       },
       {"Rect", "is drawn over text \"COUNT\""}},
      {"a picture beside a text and one under it",
       [](Scene& s) {
         // This shape goes in before the label and lies under it, which is allowed. The second one
         // is drawn later but spans x 605 to 635, beside the short word.
         auto under = d::Rect::create(200, 60);
         under->x = 480;
         under->y = 300;
         s.root->insert(under);
         s.text("LABEL", 480, 300);
         auto beside = d::Rect::create(30, 30);
         beside->x = 620;
         beside->y = 300;
         s.root->insert(beside);
       },
       {}},
      {"a menu's text under a dimmer, and the alert's picture over both",
       [](Scene& s) {
         s.text("MENU WORDS", 480, 300);
         auto dim = d::Rect::create(960, 640);
         // With both anchors at 0 the dimmer starts at the corner and covers the full 960 x 640.
         // Texts below it belong to the screen behind, so the picture added later may cover them.
         dim->anchorX = dim->anchorY = 0;
         dim->alpha = 0.6;
         s.root->insert(dim);
         auto art = d::Rect::create(300, 100);
         art->x = 480;
         art->y = 300;
         s.root->insert(art);
       },
       {}},
      {"a turned stroke beside a text, inside its upright box, and one across it",
       [](Scene& s) {
         s.text("12", 480, 300);
         auto beside = d::Rect::create(2, 60);
         // Turned by 45 degrees, the 2 x 60 stroke has an upright box about 44 on each side, from
         // 488 to 532 across. Comparing those boxes alone would report an overlap that is not
         // there.
         beside->rotation = -45;  // its upright box reaches over the text's corner, the stroke does not
         beside->x = 510;
         beside->y = 270;
         s.root->insert(beside);
       },
       {}},
      {"a turned stroke across a text",
       [](Scene& s) {
         s.text("12", 480, 300);
         auto across = d::Rect::create(2, 60);
         // This stroke is turned too, but it passes through the text's centre, so testing the real
         // outline must still find it.
         across->rotation = 25;
         across->x = 480;
         across->y = 300;
         s.root->insert(across);
       },
       {"Rect", "is drawn over text \"12\""}},
      {"a menu's text under a dimmer and an alert's text over it",
       [](Scene& s) {
         s.text("MENU WORDS", 480, 300);
         auto dim = d::Rect::create(960, 640);
         dim->anchorX = dim->anchorY = 0;
         dim->alpha = 0.6;
         s.root->insert(dim);
         s.text("ALERT WORDS", 480, 300);
       },
       {}},
      {"a text too small to read",
       [](Scene& s) { s.text("tiny print", 480, 300, 8); },
       {"text \"tiny print\"", "is drawn at 8.0 points, under the readable 11.0"}},
      {"a text shrunk too small by its group",
       [](Scene& s) {
         auto g = d::Group::create();
         g->x = 480;
         g->y = 300;
         // The drawn size counts, not the font size: 22 scaled by 0.4 gives 8.8, below the limit
         // of 11.
         g->xScale = g->yScale = 0.4;
         s.root->insert(g);
         s.text("SHRUNK", 0, 0, 22, 0, g);
       },
       {"text \"SHRUNK\"", "is drawn at 8.8 points"}},
      {"a small but readable text", [](Scene& s) { s.text("small print", 480, 300, 12); }, {}},
      {"a word wider than its own wrapped box",
       [](Scene& s) { s.text("EXTINGUISH", 480, 300, 30, 100); },
       {"text \"EXTINGUISH\"", "is cut by its own box", "left", "right"}},
      {"a text scrolled out of its container",
       [](Scene& s) {
         auto box = d::Container::create(100, 40);
         box->x = 480;
         box->y = 300;
         s.root->insert(box);
         // At 200 below the centre of a 40-high container the text is clipped away completely.
         // Nothing of it shows, so it passes, unlike the partly cut text.
         s.text("GONE", 0, 200, 30, 0, box);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    c.build(s);
    auto report = s.check();
    if (c.report.empty()) EXPECT_TRUE(report.ok()) << report.text();
    else EXPECT_TRUE(mentions(report, c.report)) << report.text();
  }
}

// Labels are measured against the button's face, not the panel around it. The long label at size
// 32 is wider than the 239-wide face, and the problem must name the button by its id and picture
// file.
TEST(LayoutCheck, ButtonLabelsStayOnTheirFace) {
  struct Case {
    std::string label;
    double fontSize;
    bool fits;
  } cases[] = {{"OK", 32, true}, {"MAYBE LATER AND MORE", 32, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Scene s;
    FW_ButtonParams p;
    p.defaultFile = "Images/Menu/UI_Gold_Btn.png";
    p.width = 239;
    p.height = 65;
    p.label = c.label;
    p.fontSize = c.fontSize;
    // The shadow puts a second copy of the label almost on top of the first, and the short label
    // must still pass with it.
    p.useShadow = true;
    p.id = "alertButton";
    auto b = FW_Button::create(s.w.ui, p);
    ASSERT_TRUE(b);
    b->x = 480;
    b->y = 400;
    s.root->insert(b);
    auto report = s.check();
    EXPECT_EQ(report.ok(), c.fits) << report.text();
    if (!c.fits) {
      EXPECT_TRUE(mentions(report, {"text \"" + c.label + "\"", "leaves its button alertButton \"UI_Gold_Btn.png\""}))
          << report.text();
    }
  }
}

// A picture that carries writing is compared with texts only once it is marked. The same scene
// therefore passes without marks, fails when marked and passes again when the picture is ignored.
TEST(LayoutCheck, PicturesMarkedAsWritingOverlapLikeTexts) {
  Scene s;
  auto name = d::Image::create(s.w.rt->stage().textures(), "Images/Menu/rating-star.png", 200, 60);
  name->x = 480;
  name->y = 300;
  s.root->insert(name);
  s.text("A MESSAGE", 480, 300);
  EXPECT_TRUE(s.check().ok()) << "an unmarked picture is no text";
  // Marks the picture once by pointer and once by name, with the panel given the same way; the
  // star in the panel's name matches any ending. Both forms must give the same report.
  for (auto rules : {testsupport::LayoutRules{.panels = {s.panel.get()}, .writing = {name.get()}},
                     testsupport::LayoutRules{.panelNames = {"test_*"}, .writingNames = {"rating-star.png"}}}) {
    auto report = s.check(rules);
    EXPECT_TRUE(mentions(report, {"picture \"rating-star.png\"", "text \"A MESSAGE\"", "overlap by"})) << report.text();
  }
  // The picture is both marked as writing and ignored here, and ignoring has to win.
  auto report = s.check({.panels = {s.panel.get()}, .writing = {name.get()}, .ignore = {name.get()}});
  EXPECT_TRUE(report.ok()) << report.text();
}

// Anything spanning the 960 x 640 content area is a cover or a touch shield: at a wider or
// taller window it must span the whole visible screen, or what lies beside it shows and
// takes touches.
TEST(LayoutCheck, CoversAndShieldsSpanTheVisibleScreen) {
  // The wide area is 1136 x 640 and the tall one 960 x 768. Both are the 960 x 640 content area
  // extended equally on two opposite sides, which is why coordinates start below 0.
  const d::Bounds wide{-88, 0, 1048, 640, true}, tall{0, -64, 960, 704, true};
  struct Case {
    const char* what;
    d::Bounds screen;
    double w, h, alpha;
    std::vector<std::string> report;  // empty: fits
  } cases[] = {
      {"a content-sized dimmer at 960 x 640", {0, 0, 960, 640, true}, 960, 640, 0.6, {}},
      {"a content-sized dimmer on a wide screen", wide, 960, 640, 0.6,
       {"cover Rect \"cover\"", "leaves the visible screen [-88.0, 0.0 .. 1048.0, 640.0] uncovered",
        "by 88.0 left, 88.0 right", "root/1:cover"}},
      {"a content-sized touch shield on a tall screen", tall, 960, 640, 0.01,
       {"cover Rect \"cover\"", "uncovered by 64.0 top, 64.0 bottom"}},
      {"a screen-sized shield on a wide screen", wide, 1136, 640, 0.01, {}},
      {"a cover larger than any screen", tall, 4000, 4000, 1, {}},
      {"a panel smaller than the content area is no cover", wide, 900, 600, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    // Centred on the content area, a 960-wide cover spans 0 to 960 and leaves 88 free on each side
    // of the wide screen. The 960 x 640 one likewise leaves 64 free above and below on the tall
    // screen.
    auto cover = d::Rect::create(c.w, c.h);
    cover->x = 480;
    cover->y = 320;
    // Shields at alpha 0.01 are too faint for the drawing checks but are still measured here,
    // since they are there to take touches.
    cover->alpha = c.alpha;
    cover->name = "cover";
    s.root->insert(cover);
    auto report = s.check({.panels = {s.panel.get()}, .contentArea = c.screen});
    if (c.report.empty()) EXPECT_TRUE(report.ok()) << report.text();
    else EXPECT_TRUE(mentions(report, c.report)) << report.text();
  }
}

// On a screen that marks what its words are written on, a text drawn over any other picture
// is hidden in part by what that picture carries (a number over a ribbon with a word on it).
TEST(LayoutCheck, TextsStandOnlyOnWhatTheyAreWrittenOn) {
  // The picture goes into the root at once, so calling this before adding a text puts the picture
  // underneath. The root shares ownership, which keeps the raw pointers used in the rules valid as
  // long as the scene lives.
  auto picture = [](Scene& s, const char* file, double w, double h, double x, double y) {
    auto p = d::Image::create(s.w.rt->stage().textures(), file, w, h);
    p->x = x;
    p->y = y;
    s.root->insert(p);
    return p;
  };
  struct Case {
    const char* what;
    bool marking;  // the screen marks its backings
    std::function<void(Scene&, testsupport::LayoutRules&)> build;
    std::vector<std::string> report;  // words of one problem; empty: none
  } cases[] = {
      {"a number over a ribbon nobody marked", true,
       [&](Scene& s, testsupport::LayoutRules&) {
         // The ribbon reaches down to y 302.5 and the large number is centred at 290, so the two
         // overlap.
         picture(s, "Images/Game/banner_top_Bronze.png", 255, 105, 480, 250);
         s.text("11", 480, 290, 80);
       },
       {"text \"11\"", "is drawn over picture \"banner_top_Bronze.png\"", "which is not what it is written on",
        "root/2:Text over root/1:banner_top_Bronze.png"}},
      {"the same where the screen marks nothing", false,
       [&](Scene& s, testsupport::LayoutRules&) {
         picture(s, "Images/Game/banner_top_Bronze.png", 255, 105, 480, 250);
         s.text("11", 480, 290, 80);
       },
       {}},
      {"a number on the belt marked as its backing", true,
       [&](Scene& s, testsupport::LayoutRules& r) {
         auto belt = picture(s, "Images/Game/banner_belt_BronzeDark.png", 284, 152, 480, 300);
         auto count = d::Group::create();
         s.root->insert(count);
         s.text("11", 480, 300, 80, 0, count);
         // The entry names the group, not the text, and so covers the text inside it.
         r.backings.push_back({count.get(), belt.get()});
       },
       {}},
      {"words on a belt marked as the number's backing only", true,
       [&](Scene& s, testsupport::LayoutRules& r) {
         auto belt = picture(s, "Images/Game/banner_belt_BronzeDark.png", 284, 152, 480, 300);
         auto number = s.text("11", 480, 280, 80);
         s.text("WINS LEFT TO", 480, 340, 27);
         // A backing belongs to one pair. The number may stand on the belt, while the words on the
         // same belt are still reported.
         r.backings.push_back({number.get(), belt.get()});
       },
       {"text \"WINS LEFT TO\"", "is drawn over picture \"banner_belt_BronzeDark.png\""}},
      {"a word on a picture marked as a panel", true,
       [&](Scene& s, testsupport::LayoutRules& r) {
         picture(s, "Images/Milestone/blackcontiner_rewards.png", 251, 128, 480, 300);
         s.text("PRIZES", 480, 300);
         // A panel accepts any text on it without a backing entry. Naming one here also keeps
         // check from adding the scene's default panel.
         r.panelNames = {"blackcontiner_rewards.png"};
       },
       {}},
      {"a button's label over a picture its face covers", true,
       [&](Scene& s, testsupport::LayoutRules&) {
         // The ribbon is larger than the button's 239 x 65 face, but behind the label lies the
         // face, and that is what the label is written on.
         picture(s, "Images/Game/banner_top_Bronze.png", 255, 105, 480, 400);
         FW_ButtonParams p;
         p.defaultFile = "Images/Menu/UI_Gold_Btn.png";
         p.width = 239;
         p.height = 65;
         p.label = "OK";
         auto b = FW_Button::create(s.w.ui, p);
         b->x = 480;
         b->y = 400;
         s.root->insert(b);
       },
       {}},
      {"an alert's word over a dimmer over the screen's pictures", true,
       [&](Scene& s, testsupport::LayoutRules&) {
         picture(s, "Images/Game/banner_top_Bronze.png", 255, 105, 480, 300);
         // The dimmer separates the alert from the screen below, so the ribbon no longer counts as
         // what the alert's word is drawn over.
         auto dim = d::Rect::create(960, 640);
         dim->anchorX = dim->anchorY = 0;
         dim->alpha = 0.6;
         s.root->insert(dim);
         s.text("ALERT", 480, 300);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    testsupport::LayoutRules rules;
    rules.onlyMarkedBackings = c.marking;
    // The case fills in the rules while it builds, because backings can only point at nodes that
    // already exist.
    c.build(s, rules);
    auto report = s.check(rules);
    if (c.report.empty()) EXPECT_TRUE(report.ok()) << report.text();
    else EXPECT_TRUE(mentions(report, c.report)) << report.text();
  }
}
