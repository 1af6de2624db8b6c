// The stage screen's ladder: slot states and texts, the belt fought for, the after-win
// animation on the manual clock, and a ladder shorter or a position outside what it holds.
#include <gtest/gtest.h>

#include "career/overlay_stage_opponent_list.h"
#include "career_fixture.h"
#include "support/log_capture.h"
#include "widget_fixture.h"

namespace {

using Ladder = overlay_stage_opponent_list;
using State = Ladder::SlotState;
const std::string kWho = "VOLKARD";

// Puts a ladder on a stage the way the stage screen does. The save record of kWho is filled before
// the ladder is created, and the tests then call UpdateList with that same name, so record and
// ladder belong together.
struct LadderStage : WidgetStage {
  std::shared_ptr<Ladder> ladder;
  // The list comes by value and is moved into the save record, so a test that passes its own list
  // keeps it for later checks.
  explicit LadderStage(int lastOpponent = 1, std::vector<std::string> list = someLadder(kWho)) {
    hub.saveFile.charProgressData[kWho].opponentList = std::move(list);
    hub.saveFile.charProgressData[kWho].lastOpponent = lastOpponent;
    // Where and how large the stage screen draws it.
    ladder = Ladder::create(ui, {.char_ = kWho, .x = 480, .y = 345, .lastOpponent = lastOpponent});
    // Scaled as a whole, which is why ringOff compares ring and slot in the ladder's own
    // coordinates: there the 0.9 plays no part.
    ladder->xScale = ladder->yScale = 0.9;
    root->insert(ladder);
  }
  // Runs before the WidgetStage base is torn down, while the runtime that drives the transitions
  // still exists. It also runs after a test that has cleaned the ladder itself, so clean() has to
  // accept a second call.
  ~LadderStage() { ladder->clean(); }
  // Slots are numbered from 1 as on the screen, while the container counts from 0: slot(1) reads
  // slots()[0]. Passing 0 would wrap to a huge index.
  const Ladder::Slot& slot(int i) const { return ladder->slots()[size_t(i - 1)]; }
  // Unlike slots(), which keeps twelve entries, icons() holds just the opponents that were drawn,
  // so i must not exceed that number.
  const Ladder::Icon& icon(int i) const { return ladder->icons()[size_t(i - 1)]; }
  // The ring's place in the ladder's own coordinates, against slot i's.
  double ringOff(int i) const { return ladder->ring()->x - Ladder::slotPlaces()[size_t(i - 1)].x; }
};

// The name expected on a slot. An id without a short name, or with an empty one, stands for
// itself, as the tag team in slot 12 does.
std::string shortName(const std::string& id) {
  auto it = character_data::SHORT_NAME().find(id);
  return it == character_data::SHORT_NAME().end() || it->second.empty() ? id : it->second;
}

}  // namespace

TEST(Ladder, SlotStatesAndTextsFollowTheNextMatch) {
  const char* credits[] = {"3,000",  "4,000",  "5,000",  "8,000",  "9,000",  "10,000",
                           "13,000", "14,000", "15,000", "18,000", "20,000", "25,000"};
  // The first, a middle and the last match: at 1 no slot is beaten, at 12 none is still to come,
  // and 5 has all three states at once.
  for (int n : {1, 5, 12}) {
    SCOPED_TRACE("match " + std::to_string(n));
    LadderStage w(n);
    w.ladder->UpdateList(kWho, n, false, 0);
    const auto list = someLadder(kWho);
    // An ASSERT, because the loop below indexes twelve icons and would read past the end of a
    // shorter container.
    ASSERT_EQ(w.ladder->icons().size(), 12u);
    for (int i = 1; i <= 12; ++i) {
      SCOPED_TRACE("slot " + std::to_string(i));
      const auto& s = w.slot(i);
      const auto& ic = w.icon(i);
      // With n = 5, slots 1 to 4 are Beaten, slot 5 is Next and slots 6 to 12 are ToCome.
      const State expected = i < n ? State::Beaten : i == n ? State::Next : State::ToCome;
      EXPECT_EQ(s.state, expected);
      EXPECT_EQ(s.name->text(), shortName(list[size_t(i - 1)]));
      EXPECT_EQ(s.credits->text(), credits[i - 1]);
      const bool beaten = expected == State::Beaten;
      EXPECT_EQ(shown(*s.medal), beaten);
      EXPECT_EQ(shown(*s.name), !beaten);
      EXPECT_EQ(shown(*s.creditLine), !beaten);
      EXPECT_EQ(shown(*s.namePanel), !beaten);
      EXPECT_EQ(shown(*s.creditPanelRed), expected == State::Next);
      EXPECT_EQ(shown(*s.creditPanel), expected == State::ToCome);
      ASSERT_TRUE(ic.avatar);
      EXPECT_DOUBLE_EQ(ic.avatar->fill.r, beaten ? 0.5 : 1) << "beaten avatars are greyed";
      // A missing stamp is reported here, and the condition that follows keeps the checks on its
      // text and colour from reaching through a null pointer.
      EXPECT_EQ(ic.stamp != nullptr, beaten);
      if (ic.stamp) {
        EXPECT_EQ(ic.stamp->text(), "DEFEATED!");
        EXPECT_DOUBLE_EQ(ic.stamp->rotation, -45);
        EXPECT_EQ(ic.stamp->fill, (engine::display::Color{1, 0, 0, 1}));
      }
    }
    EXPECT_EQ(w.ladder->markedSlot(), n);
    EXPECT_NEAR(w.ladder->ring()->x, Ladder::slotPlaces()[size_t(n - 1)].x, 1e-9);
    EXPECT_TRUE(shown(*w.ladder->arrow()));
    if (n == 12) {
      EXPECT_EQ(w.slot(12).name->text(), "ZOV I DIVEVID") << "the tag team has no short name";
    }
    w.frames();
    EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {"stage_container_*"}}));
    w.shoot("ladder_match_" + std::to_string(n));
  }
}

TEST(Ladder, TheBeltPictureIsTheBeltFoughtFor) {
  // None or a negative number of belts means bronze is fought for, one means silver, two or more
  // gold. The cases run in turn on the same ladder, and the second 0 comes after 5 to see the
  // picture go back from gold to bronze.
  struct Case {
    int belts;
    const char* file;
  } cases[] = {{0, "smallBelt_Bronze.png"}, {1, "smallBelt_Silver.png"}, {2, "smallBelt_Gold.png"},
               {5, "smallBelt_Gold.png"},   {0, "smallBelt_Bronze.png"}, {-3, "smallBelt_Bronze.png"}};
  LadderStage w;
  EXPECT_EQ(w.ladder->belt()->name, "smallBelt_Bronze.png") << "as built";
  // Taken before the first update, so that each replacement can be held against the place of the
  // picture the ladder was built with.
  const double x = w.ladder->belt()->x, y = w.ladder->belt()->y;
  for (const auto& c : cases) {
    w.ladder->UpdateList(kWho, 1, false, c.belts);
    EXPECT_EQ(w.ladder->belt()->name, c.file) << c.belts << " belts";
    EXPECT_EQ(w.ladder->belt()->parent(), w.ladder.get());
    EXPECT_DOUBLE_EQ(w.ladder->belt()->x, x);
    EXPECT_DOUBLE_EQ(w.ladder->belt()->y, y);
  }
  // rfind with position 0 matches only at the start of the name, so this counts the belt pictures
  // among the ladder's children. After six updates one may be left; more would mean old pictures
  // pile up under the new one.
  int belts = 0;
  for (const auto& n : w.ladder->children())
    belts += n->name.rfind("smallBelt_", 0) == 0;
  EXPECT_EQ(belts, 1) << "a replaced picture leaves";
}

// Follows one win through its stages: the marker starts on the slot just won, slides off it while
// the stamp fades in, enters the next slot from the side, and then the arrow appears and the
// callback runs.
TEST(Ladder, AfterAWinTheMarkerMovesOnInAboutASecond) {
  LadderStage w(5);
  int done = 0;
  // Read before UpdateList so that the marks at 500, 800 and 1100 ms count from the start of the
  // animation.
  const int64_t start = w.now();
  w.ladder->UpdateList(kWho, 5, true, 0, [&] { ++done; });
  // Slot 4's trail runs to the right, slot 5's to the left.
  ASSERT_TRUE(Ladder::slotPlaces()[3].TO_RIGHT);
  ASSERT_FALSE(Ladder::slotPlaces()[4].TO_RIGHT);
  EXPECT_EQ(w.ladder->markedSlot(), 4);
  EXPECT_FALSE(shown(*w.ladder->arrow()));
  // The stamp exists from the start but is invisible and 1.4 times its size. It shrinks to 1 while
  // it fades in, so both values lie between their ends at 500 ms and have settled at 800 ms.
  EXPECT_DOUBLE_EQ(w.icon(4).stamp->alpha, 0);
  EXPECT_DOUBLE_EQ(w.icon(4).stamp->xScale, 1.4);
  EXPECT_DOUBLE_EQ(w.icon(4).avatar->fill.r, 1) << "not yet greyed";

  // Subtracting the time already used keeps the marks absolute: if an earlier run ended a few
  // milliseconds late, this one is shorter by as much and the error does not add up.
  w.run(500 - (w.now() - start));
  EXPECT_GT(w.ringOff(4), 0) << "leaving along the trail, to the right";
  EXPECT_LT(w.ringOff(4), 50);
  EXPECT_LT(w.ladder->ring()->alpha, 1);
  EXPECT_GT(w.icon(4).stamp->alpha, 0);
  EXPECT_GT(w.icon(4).stamp->xScale, 1);

  w.run(800 - (w.now() - start));
  EXPECT_DOUBLE_EQ(w.icon(4).stamp->alpha, 1);
  EXPECT_DOUBLE_EQ(w.icon(4).stamp->xScale, 1);
  EXPECT_DOUBLE_EQ(w.icon(4).avatar->fill.r, 0.5);
  // The marked slot changes while the ring is still on its way in, so markedSlot() alone does not
  // tell that the animation is over. The callback does.
  EXPECT_EQ(w.ladder->markedSlot(), 5);
  EXPECT_GT(w.ringOff(5), 0) << "coming in from the right of slot 5";
  EXPECT_LT(w.ringOff(5), 50);
  EXPECT_DOUBLE_EQ(w.ladder->ring()->alpha, 1);
  EXPECT_FALSE(shown(*w.ladder->arrow()));
  EXPECT_EQ(done, 0);

  w.run(1100 - (w.now() - start));
  EXPECT_DOUBLE_EQ(w.ringOff(5), 0);
  EXPECT_TRUE(shown(*w.ladder->arrow()));
  EXPECT_EQ(done, 1);
  // The arrow bobs 10 points over 500 ms each way, for as long as nobody stops it.
  double highest = w.ladder->arrowRestY();
  for (int i = 0; i < 60; ++i) {
    w.frames();
    // y grows downwards, so the highest point is the smallest y. The frames only sample the
    // movement and can miss the turning point, hence the tolerance of 1.5 in the check after the
    // loop.
    highest = std::min(highest, w.ladder->arrow()->y);
  }
  EXPECT_NEAR(highest, w.ladder->arrowRestY() - 10, 1.5);
  EXPECT_EQ(done, 1) << "the callback runs once";
  EXPECT_EQ(w.slot(4).state, State::Beaten);
  EXPECT_EQ(w.slot(5).state, State::Next);
}

// The callback belongs to the after-win animation. A caller that passes one without the flag gets
// no call at all and must not wait for it.
TEST(Ladder, WithoutTheJustWonFlagTheArrowBobsAtOnceAndNoCallbackRuns) {
  LadderStage w(5);
  int done = 0;
  w.ladder->UpdateList(kWho, 5, false, 0, [&] { ++done; });
  EXPECT_EQ(w.ladder->markedSlot(), 5);
  EXPECT_TRUE(shown(*w.ladder->arrow()));
  // Half of the 500 ms that the arrow takes upwards. It has 10 points to go, so asking for more
  // than 3 leaves room for frame timing.
  w.run(250);
  EXPECT_LT(w.ladder->arrow()->y, w.ladder->arrowRestY() - 3) << "moving up";
  // Well beyond the 1100 ms of an after-win animation, so a callback that came late would be
  // caught.
  w.run(3000);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w.ladder->markedSlot(), 5);
}

TEST(Ladder, CancellingStopsTheArrowAndAnAfterWinAnimationWhereTheyAre) {
  LadderStage w(5);
  int done = 0;
  w.ladder->UpdateList(kWho, 5, true, 0, [&] { ++done; });
  // Stops while the ring is leaving slot 4, at a place it would hold neither before nor after the
  // animation, so a ring that went on or jumped to its end would show.
  w.run(500);
  w.ladder->CancelArrowAnimation();
  const double ringX = w.ladder->ring()->x;
  w.run(1500);
  EXPECT_DOUBLE_EQ(w.ladder->ring()->x, ringX);
  // Cancelling does not count as finishing: the callback is dropped and not called early.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);

  // A redraw starts afresh; cancelling then leaves the arrow where it stood.
  w.ladder->UpdateList(kWho, 5, false, 0);
  w.run(250);
  w.ladder->CancelArrowAnimation();
  const double arrowY = w.ladder->arrow()->y;
  w.run(1000);
  EXPECT_DOUBLE_EQ(w.ladder->arrow()->y, arrowY);

  // The arrow's tag is shared: cancelling it elsewhere stops this bob too.
  w.ladder->UpdateList(kWho, 5, false, 0);
  w.rt->transitions().cancel(std::string(Ladder::kArrowTag));
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
}

TEST(Ladder, ReadsNoFurtherThanTheLadderItIsGiven) {
  auto five = someLadder(kWho);
  five.resize(5);
  // drawn is the number of icons expected, marked the slot with the ring, where 0 means that no
  // slot is marked and the ring is hidden. A position outside 1 to 12 moves to the nearest end, so
  // 15 marks slot 12. Position 8 on a ladder of five is within that range, so it is not moved to 5
  // but marks nothing.
  struct Case {
    const char* what;
    std::vector<std::string> list;
    int lastOpponent;
    size_t drawn;
    int marked;
  } cases[] = {
      {"a short ladder", five, 3, 5, 3},
      {"a short ladder, marker past its end", five, 8, 5, 0},
      {"an empty ladder", {}, 1, 0, 0},
      {"position 0", someLadder(kWho), 0, 12, 1},
      {"position 15", someLadder(kWho), 15, 12, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture log;
    // Built with position 1 in every case, so the odd position arrives only through the UpdateList
    // call below and its log line is expected once.
    LadderStage w(1, c.list);
    w.ladder->UpdateList(kWho, c.lastOpponent, false, 0);
    EXPECT_EQ(w.ladder->icons().size(), c.drawn);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(w.slot(i).state == State::Empty, size_t(i) > c.drawn) << i;
    // Counts from 0, so with five opponents drawn it starts at index 5, which is slot 6.
    for (size_t i = c.drawn; i < 12; ++i) EXPECT_FALSE(shown(*w.ladder->slots()[i].panel));
    EXPECT_EQ(w.ladder->markedSlot(), c.marked);
    EXPECT_EQ(shown(*w.ladder->ring()), c.marked > 0);
    // Lines are picked by their wording, so anything else the ladder logs does not disturb the
    // count.
    const int clampLines = int(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
      return l.find("outside the ladder") != std::string::npos;
    }));
    // Position 8 on the short ladder expects no line, since the range is that of the twelve places
    // and not of the list's length.
    EXPECT_EQ(clampLines, c.lastOpponent < 1 || c.lastOpponent > 12 ? 1 : 0);
    // A win shown where the ladder ends still reports its end.
    int done = 0;
    // At least 2, because a win at position 1 would have no earlier slot for the marker to leave.
    // The empty ladder goes through here too: nothing can be animated, yet the callback must come,
    // or a screen waiting for it would hang.
    w.ladder->UpdateList(kWho, std::max(2, c.lastOpponent), true, 0, [&] { ++done; });
    w.run(1200);
    EXPECT_EQ(done, 1);
  }
}

TEST(Ladder, CleanRemovesItAndStopsEverything) {
  LadderStage w(5);
  w.ladder->UpdateList(kWho, 5, true, 1);
  // Cleans in the middle of the after-win animation, when several transitions are running.
  w.run(300);
  // Opened only now, so that the exact comparison below sees nothing but the line written by
  // clean().
  testsupport::LogCapture log;
  w.ladder->clean();
  EXPECT_EQ(w.ladder->parent(), nullptr);
  EXPECT_TRUE(w.ladder->icons().empty());
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
  EXPECT_EQ(log.lines, std::vector<std::string>{"overlay_stage_opponent_list: destroyed"});
  w.ladder->clean();
  w.ladder->UpdateList(kWho, 6, false, 0);
  EXPECT_TRUE(w.ladder->icons().empty()) << "a cleaned ladder draws nothing";
  // Touches on the ladder's place now reach what is behind it.
  w.tap(480, 340);
  w.frames();
  EXPECT_EQ(w.touchesBehind, 1);
}
