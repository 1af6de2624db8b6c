#pragma once
// The layout check every screen test runs: it walks a display tree as it would be drawn and
// reports
//   - a text whose drawn lines leave its button or its panel,
//   - two texts that overlap,
//   - anything drawn off the visible screen (`contentArea`: the 960 x 640 content area, or
//     the whole visible area at another window shape, see `visibleArea`),
//   - a text cut by a clipping container or mask, or sticking out of its own wrapped box,
//   - a picture drawn over a text (other than the text's own button or panel),
//   - a text drawn smaller than `minTextSize` content points,
//   - a full-screen cover or touch shield (anything spanning the content area, at any
//     alpha) that leaves part of the visible screen uncovered,
//   - with `onlyMarkedBackings`: a text drawn over a picture that is neither its button, nor
//     a panel, nor a backing marked for it (a number over a ribbon that carries a word).
//
// One line in a screen test, once the screen has settled (pop-ins finished):
//
//   EXPECT_TRUE(testsupport::layoutFits(*rt.stage().root(), {.panels = {panel.get()}}));
//
// What counts as what:
//   - Texts: every visible engine::display::Text, measured by its glyphs' ink (a wrapped
//     text's box may be wider than its lines), plus the pictures a test marks as `writing`
//     (a name picture, an avatar that carries a name): they take part in overlaps as texts.
//   - Buttons: FW_Button (its normal picture) and FW_FlexibleButton (its frame). A text
//     inside a button must stay on the button's face.
//   - Panels: whatever the test marks, by node (`panels`) or by name (`panelNames`; a
//     picture's name is its file name, e.g. "modal_background.png"; a trailing '*' matches a
//     prefix). A text that is in no button belongs to the smallest panel drawn before it whose
//     box holds the text's centre, and must stay inside it (`panelInset` points in from its
//     edge, clear of a drawn frame). Texts in no panel are only held to the content area.
//   - Two texts overlap when their ink boxes share more than `tolerance` points each way. Not
//     counted: a drop shadow (the same text in the same group), and texts a panel drawn
//     between them covers (a menu under an alert).
//   - Pictures: every other drawn leaf (images, sprites, shapes). One drawn after a text (a
//     real one: a picture marked as writing has its own transparent margins) and over its
//     ink, as turned on the screen, hides it, unless it is part of the text's button, or a panel or a cover
//     drawn between the two lies over the text anyway (an alert over the menu).
//   - Covers: leaves that span the whole content area, touch shields (alpha 0.01) included;
//     they are overlays, so they may lie over anything, but must span `contentArea`.
//   - Backings: on a screen whose test marks what each text is written on (`onlyMarkedBackings`),
//     every picture under a text's ink must be its button, a panel, or a picture `backings`
//     names for the text (or a group above it); anything else under a text runs through it.
//   - `ignore` leaves a subtree out entirely (a turning burst that is meant to spill over);
//     `growing` leaves out only the size of the texts in a subtree caught mid pop-in.
// Hidden objects (themselves or an ancestor) and nearly transparent ones (under 0.02: touch
// areas) are not seen, so not checked. Each problem names the node by its path in the tree,
// its box and, for overlaps, the shared box, all in content points; a problem between two
// nodes names both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/node.h"
#include "engine/display/stage.h"

namespace testsupport {

struct LayoutRules {
  std::vector<const engine::display::Node*> panels{};
  std::vector<std::string> panelNames{};
  std::vector<const engine::display::Node*> writing{};
  std::vector<std::string> writingNames{};
  std::vector<const engine::display::Node*> ignore{};
  // Subtrees caught mid pop-in (a number growing from nothing): their letters are not yet
  // at the size a player reads, so only their size goes unchecked.
  std::vector<const engine::display::Node*> growing{};
  // Pictures a text may be written on besides the panels: (a text or a group of texts, the
  // picture under them). Only read with onlyMarkedBackings.
  std::vector<std::pair<const engine::display::Node*, const engine::display::Node*>> backings{};
  bool onlyMarkedBackings = false;
  double panelInset = 0;  // points a text keeps inside its panel's edge (the panel's drawn frame)
  engine::display::Bounds contentArea{0, 0, 960, 640, true};  // the visible screen, see visibleArea
  double tolerance = 0.5;  // points: rounding, not layout
  // The smallest text a player reads at arm's length on a phone showing the 960 x 640
  // content: 11 points is the smallest size phones' own interfaces use for captions.
  double minTextSize = 11;
};

// The whole visible screen of a window shape, in content points: what `contentArea` is at
// that shape.
engine::display::Bounds visibleArea(const engine::display::ScreenMetrics& m);

struct LayoutReport {
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
  std::string text() const;  // one problem a line
};

LayoutReport checkLayout(const engine::display::Node& root, const LayoutRules& rules = {});

// Whether a node's box, turned as it is drawn, and an upright box (content points) share more
// than `tolerance` points across: for tests that keep a picture off a part of another.
bool drawnOver(const engine::display::Node& node, const engine::display::Bounds& box, double tolerance = 0.5);

// For EXPECT_TRUE: the report as the failure message.
::testing::AssertionResult layoutFits(const engine::display::Node& root, const LayoutRules& rules = {});

// "root/2:overlay_alert/1:Group/4:FW_Button/3:Text" (position among its siblings, then the
// node's name or kind); for reports and for tests that want to say where something is.
std::string nodePath(const engine::display::Node& node);

}  // namespace testsupport
