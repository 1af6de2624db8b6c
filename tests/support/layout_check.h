#pragma once
// The layout check every screen test runs: it walks a display tree as it would be drawn and
// reports
//   - a text whose drawn lines leave its button or its panel,
//   - two texts that overlap,
//   - anything drawn off the 960 x 640 content area,
//   - a text cut by a clipping container or mask.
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
//   - `ignore` leaves a subtree out entirely (a turning burst that is meant to spill over).
// Hidden objects (themselves or an ancestor) and nearly transparent ones (under 0.02: touch
// areas) are not seen, so not checked. Each problem names the node by its path in the tree,
// its box and, for overlaps, the shared box, all in content points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/node.h"

namespace testsupport {

struct LayoutRules {
  std::vector<const engine::display::Node*> panels{};
  std::vector<std::string> panelNames{};
  std::vector<const engine::display::Node*> writing{};
  std::vector<std::string> writingNames{};
  std::vector<const engine::display::Node*> ignore{};
  double panelInset = 0;  // points a text keeps inside its panel's edge (the panel's drawn frame)
  engine::display::Bounds contentArea{0, 0, 960, 640, true};
  double tolerance = 0.5;  // points: rounding, not layout
};

struct LayoutReport {
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
  std::string text() const;  // one problem a line
};

LayoutReport checkLayout(const engine::display::Node& root, const LayoutRules& rules = {});

// For EXPECT_TRUE: the report as the failure message.
::testing::AssertionResult layoutFits(const engine::display::Node& root, const LayoutRules& rules = {});

// "root/2:overlay_alert/1:Group/4:FW_Button/3:Text" (position among its siblings, then the
// node's name or kind); for reports and for tests that want to say where something is.
std::string nodePath(const engine::display::Node& node);

}  // namespace testsupport
