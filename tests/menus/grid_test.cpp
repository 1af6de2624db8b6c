// The character grid: where it scrolls for each row, the server-controlled trio, Refresh, a
// drag against a tap, and the owner's busy lock.
#include <gtest/gtest.h>

#include "fighter/character_data.h"
#include "menu_fixture.h"
#include "menus/overlay_character_select_slider.h"

namespace {

using Grid = menus::overlay_character_select_slider;

// Drives the grid with simulated touches in a headless world and compares list offsets, cell
// visibility and the ids that onSelect reported. A test that needs a hub flag sets it before
// make(), which builds the grid, inserts it and runs frames so that places on screen can be read.
// Touches go to at(), and because a scroll moves the cells, a place is read again after one. The
// destructor cleans the grid while the base world it was built on still stands, since a derived
// destructor runs before the base's.
struct GridWorld : MenuWorld {
  std::shared_ptr<Grid> grid;
  std::vector<std::string> selected;
  bool busy = false;
  void make(std::optional<std::string> start = std::nullopt) {
    Grid::Params p;
    p.startingCharacter = start;
    p.onSelect = [this](const std::string& id) { selected.push_back(id); };
    p.IsLockedFromMenu = [this] { return busy; };
    grid = Grid::create(ui, p);
    root->insert(grid);
    frames();
  }
  ~GridWorld() {
    if (grid) grid->clean();
  }
  // The cell's middle on screen.
  engine::display::Point at(const std::string& id) const { return centreOf(*grid->cell(id)->group); }
};

TEST(CharacterGrid, ScrollsEachRowIntoViewBetweenItsEnds) {
  // At 640 points high the list is 620 high and its content ends with the spacer at 1243.
  const double offsets[] = {0.5, -60, -223, -386, -549, -623.5};
  // The offsets follow 343 minus the row's centre: row 2 is centred at 403 and gives -60, and each
  // further row takes off another 163. Row 1 would give 103 and row 6 would give -712, both past
  // the list's ends, so they stop at 0.5 and at 620 - 1243 - 0.5 = -623.5.
  for (int row = 0; row < 6; ++row)
    for (int col = 1; col <= 3; ++col)
      EXPECT_DOUBLE_EQ(Grid::offsetFor(row * 3 + col, 620), offsets[row]) << "row " << row + 1;
  GridWorld w;
  w.make();
  EXPECT_DOUBLE_EQ(w.grid->listHeight(), 620);
  EXPECT_DOUBLE_EQ(w.grid->spacerY(), 1243);
  const auto& ids = character_data::CHARACTER_SELECT_LIST();
  // Positions count from 1, three to a row: p = 5 gives column index 1 and row index 1, so its y
  // is 240 + 163 = 403.
  for (size_t p = 1; p <= ids.size(); ++p) {
    const auto c = Grid::cellCentre(int(p));
    EXPECT_EQ(c.x, Grid::kCentreX[(p - 1) % 3]);
    EXPECT_EQ(c.y, 240 + 163 * double((p - 1) / 3));
  }
}

TEST(CharacterGrid, SelectsTheStartOnceAtBuildAndAnUnknownStartSelectsTheFirst) {
  {
    GridWorld w;
    w.make(std::string("ZORBO"));
    EXPECT_EQ(w.selected, std::vector<std::string>{"ZORBO"});
    EXPECT_EQ(w.grid->selectedId(), "ZORBO");
    EXPECT_NEAR(w.centreOf(*w.grid->highlight()).x, w.at("ZORBO").x, 0.5);
  }
  GridWorld w;
  // The capture has to stand before make(), since the message about the unknown start is logged
  // while the grid is built.
  testsupport::LogCapture log;
  w.make(std::string("NOBODY\x1b[31m"));
  EXPECT_EQ(w.grid->selected(), 1);
  EXPECT_EQ(w.selected, std::vector<std::string>{character_data::CHARACTER_SELECT_LIST()[0]});
  bool logged = false;
  // The unknown name ends in a terminal escape sequence, so the message counts only if its escape
  // byte was kept out of the log.
  for (const auto& l : log.lines) logged |= l.find("is not in the grid") != std::string::npos && l.find('\x1b') == std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(CharacterGrid, TheTrioLeavesItsCellsEmptyUntilRefreshAfterTheFlagClears) {
  GridWorld w;
  w.hub.saveFile.hideChar = true;
  w.make(std::string("GRANT HOLLIS"));
  const auto& hidden = character_data::IS_VISIBILITY_CONTROLED_BY_SERVER();
  ASSERT_EQ(hidden.size(), 3u);
  for (const auto& c : w.grid->cells()) {
    const bool trio = std::find(hidden.begin(), hidden.end(), c.id) != hidden.end();
    EXPECT_EQ(c.group->isVisible, !trio) << c.id;
    if (trio) {
      // Fifteen cells fill the first five rows, so the sixth row begins at index 16.
      EXPECT_GT(c.index, 15) << "the sixth row";
    }
  }
  w.shoot("grid_without_trio_top");
  // The list still scrolls down to its spacer: a drag all the way up ends at its bottom clamp.
  w.drag(700, 500, 0, -900, 10);
  // The finger went up 900 points, more than the whole range from 0.5 to -623.5, so the starting
  // row does not matter once the list has settled.
  w.run(1500);
  EXPECT_NEAR(w.grid->list()->contentPosition().y, -623.5, 0.5);
  w.shoot("grid_without_trio");
  // A tap on an empty cell selects nothing.
  const auto place = w.centreOf(*w.grid->cell(hidden[0])->group);
  // The place was read after the scroll, from the hidden group itself. It serves twice: nothing
  // may answer there now, and the cell must appear at the same x later.
  w.tap(float(place.x), float(place.y));
  w.run(200);
  EXPECT_EQ(w.selected.size(), 1u);
  w.grid->Refresh();
  EXPECT_FALSE(w.grid->cell(hidden[0])->group->isVisible) << "Refresh keeps them hidden while the flag is set";
  w.hub.saveFile.hideChar = false;
  w.grid->Refresh();
  for (const auto& c : w.grid->cells()) EXPECT_TRUE(c.group->isVisible) << c.id;
  EXPECT_NEAR(w.centreOf(*w.grid->cell(hidden[0])->group).x, place.x, 0.5) << "in its own place";
  w.frames();
  EXPECT_TRUE(testsupport::layoutFits(*w.root));
  w.shoot("grid_with_trio");
}

TEST(CharacterGrid, ADragScrollsAndSelectsNothingATapSelectsWithAClick) {
  GridWorld w;
  w.make(std::string("GRANT HOLLIS"));
  const auto before = w.grid->list()->contentPosition();
  const auto zorbo = w.at("ZORBO");
  int clicks = w.clicks();
  // Forty points is well past the tap threshold, so the touch becomes a scroll although it began
  // on a fighter's cell.
  w.drag(float(zorbo.x), float(zorbo.y), 0, -40);
  w.run(1200);
  EXPECT_EQ(w.selected.size(), 1u) << "a drag selects nothing";
  EXPECT_LT(w.grid->list()->contentPosition().y, before.y) << "and scrolls";
  EXPECT_EQ(w.clicks(), clicks);
  const auto target = w.at("JEX-O");
  // Moving 3 across and 8 down is about 8.5 points in a straight line.
  w.drag(float(target.x), float(target.y), 3, 8);  // under the 10-point threshold: a tap
  EXPECT_EQ(w.selected.back(), "JEX-O");
  EXPECT_EQ(w.clicks(), clicks + 1);
  w.run(150);
  EXPECT_NEAR(w.grid->list()->contentPosition().y, Grid::offsetFor(w.grid->cell("JEX-O")->index, 620), 0.5);
  w.tap(float(w.at("JEX-O").x), float(w.at("JEX-O").y));
  w.frames(3);
  EXPECT_EQ(w.selected.size(), 2u) << "a tap on the selected fighter calls nothing";
  EXPECT_EQ(w.clicks(), clicks + 1) << "and plays no sound";
  // The grid was given a lambda that reads this member when called, so the lock takes hold without
  // building the grid again.
  w.busy = true;
  w.tap(float(w.at("ZORBO").x), float(w.at("ZORBO").y));
  w.frames(3);
  EXPECT_EQ(w.selected.size(), 2u) << "while the owner is busy, taps select nothing";
}

}  // namespace
