// The leaderboards screen: the cache rules, both boards painted from the loopback web API,
// the self marker, the server-controlled trio, taps while loading, and answers that come
// late or wrong.
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Constants.h"
#include "career/charProgressManager.h"
#include "fighter/character_data.h"
#include "menus/menu_fixture.h"
#include "online/leaderboard_layout.h"
#include "online/overlay_leaderboard.h"
#include "support/api_test_server.h"

namespace {

using online::overlay_leaderboard;
using Board = overlay_leaderboard::Board;
using nlohmann::json;

// Each case of the storeLeaders test below spells out ten names and is indexed up to this count.
// If the constant grows, those lists must grow with it, or the loop reads past the end of the
// vectors.
constexpr size_t kRows = FW_Constants::PER_CHARACTER_LB_TO_SHOW;

WorldwideRow row(std::string name, double fame, double players) {
  WorldwideRow r;
  r.NAME = std::move(name);
  r.FAME = fame;
  r.PLAYER_COUNT = players;
  return r;
}

// Scores fall from 999, so the leaders come best first. The player's own standing carries 3 medals
// while every leader row ends in 1 and 2, which lets a test tell whose numbers ended up in a row.
online::LeadersAnswer leaders(int n, int64_t ownRank) {
  online::LeadersAnswer a;
  for (int i = 1; i <= n; ++i) a.leaders.push_back({i, "player" + std::to_string(i), "id" + std::to_string(i), 1000 - i, 1, 2});
  a.rank = ownRank;
  a.score = 12;
  a.belts = 0;
  a.medals = 3;
  return a;
}

// The player's own row replaces the last filled one only when there are leaders and the rank lies
// below them. Rank 57 with ten leaders pushes out player10, and rank 9 with three leaders pushes
// out player3. Rank 4 of ten is already on the board, rank 0 adds nothing, and with no leaders
// even rank 5 leaves all rows blank.
TEST(LeaderboardCache, LeadersFillTheRowsAndAPlayerBelowThemTakesTheLastOne) {
  struct Case {
    const char* what;
    int leaders;
    int64_t ownRank;
    std::vector<std::string> names;  // the rows' names, "" for a blank row
  } cases[] = {
      {"ranked 57 on ten rows", 10, 57, {"player1", "player2", "player3", "player4", "player5", "player6", "player7", "player8", "player9", "Me"}},
      {"among the leaders", 10, 4, {"player1", "player2", "player3", "player4", "player5", "player6", "player7", "player8", "player9", "player10"}},
      {"a short answer", 3, 0, {"player1", "player2", "player3", "", "", "", "", "", "", ""}},
      {"a short answer and a low rank", 3, 9, {"player1", "player2", "Me", "", "", "", "", "", "", ""}},
      {"nobody yet", 0, 5, {"", "", "", "", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SavedRecord record;
    // Every cached row starts with 9s and a name of its own, so a row or field that storeLeaders
    // leaves untouched shows up as a leftover.
    LeaderRow stale;
    stale.RANK = stale.AMOUNT = stale.MEDAL = stale.BELT = 9;
    stale.NAME = "stale";
    stale.ID = "x";
    record.lastLeaderboardLoaded["ZORBO"] = std::vector<LeaderRow>(kRows, stale);
    overlay_leaderboard::storeLeaders(record, "ZORBO", leaders(c.leaders, c.ownRank), kRows, "my-id", "Me");
    const auto& rows = record.lastLeaderboardLoaded["ZORBO"];
    ASSERT_EQ(rows.size(), kRows);
    for (size_t i = 0; i < kRows; ++i) EXPECT_EQ(rows[i].NAME, c.names[i]) << "row " << i + 1;
    // The last filled row: index 9 for ten leaders, index 2 for three. The lower bound of 1 keeps
    // an empty answer at index 0, where subtracting 1 from an unsigned 0 would wrap around.
    const auto& last = rows[size_t(std::max(1, std::min<int>(c.leaders, int(kRows)))) - 1];
    if (c.names[size_t(std::max(1, c.leaders)) - 1] == "Me") {
      EXPECT_EQ(last.RANK, double(c.ownRank));
      EXPECT_EQ(last.ID, std::string("my-id"));
      EXPECT_EQ(last.MEDAL, 3);
    }
    // This has weight for the short answers: with three leaders the tenth row held a rank of 9 and
    // must now hold 0. On a full board the last row is a real one, so its rank is compared with
    // itself.
    EXPECT_EQ(rows.back().RANK, c.leaders >= int(kRows) ? rows.back().RANK : 0) << "blank rows are reset";
  }
}

TEST(LeaderboardCache, AShortWorldwideAnswerEmptiesTheRestButKeepsTheirPlayerCounts) {
  SavedRecord record;
  // Nineteen rows are cached while the call below passes 18 as the board's size, so index 18 lies
  // one past the board and shows that the emptying runs to the end of the cache.
  for (int i = 0; i < 19; ++i) record.lastWorldwide.push_back(row("OLD" + std::to_string(i), 50, 7));
  overlay_leaderboard::storeWorldwide(record, {{"ZORBO", 900, 3}, {"JEX-O", 800, 2}}, 18);
  EXPECT_EQ(record.lastWorldwide[0].NAME, "ZORBO");
  EXPECT_EQ(record.lastWorldwide[1].FAME, 800);
  EXPECT_EQ(record.lastWorldwide[2].NAME, "");
  EXPECT_EQ(record.lastWorldwide[2].FAME, 0);
  EXPECT_EQ(record.lastWorldwide[2].PLAYER_COUNT, 7);
  EXPECT_EQ(record.lastWorldwide[18].NAME, "") << "beyond the board's rows too";
}

// A menu world with its own loopback server and one leaderboards screen. A test first prepares the
// server and the cache, then calls open(), waits with settle() and reads the painted rows. The
// three counters record how often the screen has called each of its callbacks.
struct BoardsWorld : MenuWorld {
  testsupport::ApiTestServer server;
  std::shared_ptr<overlay_leaderboard> screen;
  int opened = 0, closing = 0, closed = 0;
  // An offline world still builds the server but never connects to it, so a screen opened there
  // has nowhere to send its request.
  explicit BoardsWorld(bool online = true) {
    if (online) connect(server.baseUrl(), testsupport::ApiTestServer::kTestKey);
    // The self-marker test registers this same id and name on the server. They have to stay equal,
    // or the player's row would belong to someone else.
    hub.playerID = "me-1";
    hub.playerName = "MeTheAlias";
  }
  // The screen is cleaned while the counters its callbacks write to still exist. A test that has
  // cleaned and reset the screen itself leaves a null pointer here, so it is not cleaned twice.
  ~BoardsWorld() {
    if (screen) screen->clean();
  }
  // An empty `which` opens the board of the fighter named in `start`, and kWorldwide opens the
  // worldwide one. The callbacks capture this world by pointer, so it must outlive the screen. No
  // frame runs in here, which lets a test look at the screen before any answer has been handled.
  void open(const std::string& start, std::optional<std::string> which) {
    overlay_leaderboard::Params p;
    p.char_ = start;
    p.onAnimationFinish = [this] { ++opened; };
    p.onClose = [this] { ++closing; };
    p.onCloseAnimationFinish = [this] { ++closed; };
    screen = overlay_leaderboard::create(ui, p);
    root->insert(screen);
    screen->show(which);
  }
  // Waits for both ends of a request: the screen has stopped its loading state and the API has no
  // call open. The result tells whether that point was reached, so callers assert it before they
  // read any rows.
  bool settle() {
    return runUntil([&] { return !screen->isLoading() && api->openCalls() == 0; });
  }
  // The item is dereferenced unchecked, so the key must be one the strip really has.
  void tapItem(const std::string& key) {
    auto c = centreOf(*screen->stripItem(key));
    tap(float(c.x), float(c.y));
    frames(2);
  }
  // The text columns of a board's visible rows.
  std::vector<std::vector<std::string>> visibleRows(Board b) const {
    std::vector<std::vector<std::string>> out;
    // Hidden rows are skipped, so an index into the result is a place among the visible rows and
    // not an index into the cache. The two part ways as soon as a fighter in the middle is hidden.
    for (const auto& r : screen->shownRows(b))
      if (r.visible) out.push_back(r.texts);
    return out;
  }
};

// The strip's bar, drawn wider than the screen on purpose.
const engine::display::Node* strip(BoardsWorld& w) {
  // Only the screen's direct children are searched. The pointer is borrowed from the screen and
  // must not be kept after it is gone.
  for (const auto& c : w.screen->children())
    if (c->name == "avatar_container") return c.get();
  return nullptr;
}

json worldwideRows() {
  json rows = json::array();
  int fame = 90000;
  // Fame is lowered before it is stored, so the first fighter gets 89000 and the next 88000. The
  // answer is thus already sorted best first, in the order of characterIDS(), and the tests rely
  // on that order.
  for (const auto& id : character_data::characterIDS()) rows.push_back({{"name", id}, {"fame", fame -= 1000}, {"player_count", 40}});
  return rows;
}

TEST(LeaderboardScreen, TheWorldwideBoardClosesUpOverTheTrioWhoseRanksKeepTheirGaps) {
  BoardsWorld w;
  // With this flag set, the server-controlled fighters are expected to vanish from both the board
  // and the strip.
  w.hub.saveFile.hideChar = true;
  w.server.setLeaderboards(worldwideRows());
  w.open("ZORBO", std::string(overlay_leaderboard::kWorldwide));
  ASSERT_TRUE(w.settle());
  w.run(400);
  EXPECT_EQ(w.opened, 1);
  EXPECT_EQ(w.screen->selectedKey(), "worldwide");
  const auto& ids = character_data::characterIDS();
  const auto& hidden = character_data::IS_VISIBILITY_CONTROLED_BY_SERVER();
  std::vector<std::string> ranks, names;
  for (const auto& r : w.visibleRows(Board::Worldwide)) {
    ranks.push_back(r[0]);
    names.push_back(r[1]);
  }
  // The board has a row per selectable fighter, so the answer's last row is not kept: that
  // cached row shows with an empty name.
  std::vector<std::string> wantRanks, wantNames;
  const size_t boardRows = character_data::CHARACTER_SELECT_LIST().size();
  // Builds the expected rows from the cached order. The rank is the place in that order, hidden
  // fighters included, so with the second fighter hidden the ranks would read 1, 3, 4 while the
  // rows themselves close up.
  for (size_t i = 0; i < ids.size() && wantNames.size() < boardRows; ++i) {
    const std::string cached = i < boardRows ? ids[i] : "";
    if (std::find(hidden.begin(), hidden.end(), cached) != hidden.end()) continue;
    wantRanks.push_back(std::to_string(i + 1));
    wantNames.push_back(cached);
  }
  EXPECT_EQ(names, wantNames);
  EXPECT_EQ(ranks, wantRanks);
  EXPECT_EQ(w.visibleRows(Board::Worldwide)[0][2], "89,000");
  for (const auto& id : hidden) EXPECT_FALSE(w.screen->stripItem(id)->isVisible) << id << ": a gap in the strip";
  EXPECT_EQ(w.hub.saveFile.lastWorldwide[0].NAME, ids[0]) << "the answer is cached";
  EXPECT_FALSE(w.screen->gauge()->isVisible) << "no gauge beside the worldwide board";
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {}, .ignore = {w.screen->background().get(), strip(w)}}));
  w.shoot("leaderboards_worldwide");
}

TEST(LeaderboardScreen, AFightersBoardFromStoredScoresWithTheSelfMarker) {
  BoardsWorld w;
  const int board = charProgressManager::GetLBIndex("ZORBO");
  for (int i = 1; i <= 60; ++i) {
    const std::string id = "p" + std::to_string(i);
    w.server.addPlayer(id, "Fighter" + std::to_string(i));
    w.server.setScore(id, board, 100000 - i * 100, i % 3, i % 12);
  }
  w.server.addPlayer("me-1", "MeTheAlias");
  // This gives 94350, between Fighter56 with 94400 and Fighter57 with 94300. Fifty-six players are
  // ahead, hence rank 57, far enough down that the player needs the extra row.
  w.server.setScore("me-1", board, 100000 - 56 * 100 - 50, 1, 4);  // 57th
  w.open("ZORBO", std::nullopt);
  EXPECT_TRUE(w.screen->isLoading()) << "the animation runs while the request is open";
  ASSERT_TRUE(w.settle());
  w.run(400);
  EXPECT_EQ(w.screen->board(), Board::Character);
  auto rows = w.visibleRows(Board::Character);
  ASSERT_EQ(rows.size(), kRows);
  EXPECT_EQ(rows[0][0], "#1");
  EXPECT_EQ(rows[0][1], "Fighter1");
  EXPECT_EQ(rows[9][0], "#57") << "the tenth row is the player's own standing";
  EXPECT_EQ(rows[9][1], "MeTheAlias");
  EXPECT_EQ(w.screen->selfMarkerRow(), 9);
  EXPECT_TRUE(w.screen->gauge()->isVisible);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {}, .ignore = {w.screen->background().get(), strip(w)}}));
  w.shoot("leaderboards_fighter");
  // The distance is far more than ten rows need, so the picture shows the bottom of the list with
  // the player's own row.
  w.screen->boardList(Board::Character)->scrollToPosition(0, -10000);
  w.frames();
  w.shoot("leaderboards_fighter_own_row");
  // A player among the leaders: the marker on their row and no extra row.
  w.server.setScore("me-1", board, 999999, 3, 11);
  // Showing the same screen again has to fetch afresh, because the new score exists only on the
  // server and the cache still has the player at 57.
  w.screen->show(std::nullopt);
  ASSERT_TRUE(w.settle());
  rows = w.visibleRows(Board::Character);
  EXPECT_EQ(rows[0][1], "MeTheAlias");
  EXPECT_EQ(w.screen->selfMarkerRow(), 0);
  // Fighter1 to Fighter9 each moved down one place, so the tenth row is an ordinary leader again
  // and its rank matches its position.
  EXPECT_EQ(rows[9][0], "#10");
}

TEST(LeaderboardScreen, TapsWaitForTheAnswerAndTheSelectedItemTakesNone) {
  BoardsWorld w;
  w.server.setLeaderboards(worldwideRows());
  // The reply is held until release("leaders"), so the screen stays in its loading state for as
  // long as the test needs, whatever the speed of the machine.
  w.server.pushReply("leaders/", testsupport::ApiReply::held("leaders", json{{"data", {{"leaders", json::array()}}}}));
  w.open("ZORBO", std::nullopt);
  w.frames(3);
  ASSERT_TRUE(w.screen->isLoading());
  w.tapItem("JEX-O");
  EXPECT_EQ(w.screen->selectedKey(), "ZORBO") << "a tap while loading is ignored";
  w.server.release("leaders");
  ASSERT_TRUE(w.settle());
  const int clicks = w.clicks();
  w.tapItem("ZORBO");
  EXPECT_EQ(w.clicks(), clicks) << "the selected item takes no tap";
  // Still one request: neither the tap during loading nor the tap on the selected item asked the
  // server again.
  EXPECT_EQ(w.server.count("leaders/"), 1u);
  w.tapItem("JEX-O");
  EXPECT_EQ(w.screen->selectedKey(), "JEX-O");
  EXPECT_EQ(w.clicks(), clicks + 1);
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(w.server.count("leaders/"), 2u);
  // A drag sideways scrolls the strip and selects nothing.
  const auto before = w.screen->strip()->contentPosition().x;
  auto c = w.centreOf(*w.screen->stripItem("TEDDY QUILL"));
  w.drag(float(c.x), float(c.y), -200, 0);
  w.run(800);
  EXPECT_EQ(w.screen->selectedKey(), "JEX-O");
  EXPECT_NE(w.screen->strip()->contentPosition().x, before);
}

TEST(LeaderboardScreen, AnErrorEndsTheLoadingAndKeepsTheCache) {
  BoardsWorld w;
  auto& cache = w.hub.saveFile.lastLeaderboardLoaded["ZORBO"];
  cache.assign(kRows, LeaderRow{});
  cache[0].NAME = "Cached";
  // A rank that differs from the row's position: the first row must later read "#3", which proves
  // the stored rank is painted and not the row number.
  cache[0].RANK = 3;
  w.server.pushReply("leaders/", testsupport::ApiReply::error(503, "busy"));
  w.open("ZORBO", std::nullopt);
  EXPECT_EQ(w.visibleRows(Board::Character)[0][1], "Cached") << "painted from the cache at once";
  ASSERT_TRUE(w.settle()) << "the error ends the animation";
  EXPECT_EQ(w.hub.saveFile.lastLeaderboardLoaded["ZORBO"][0].NAME, "Cached");
  EXPECT_EQ(w.visibleRows(Board::Character)[0][0], "#3");
}

// A board shows a few rows: an answer far longer than that is refused unread, on both boards,
// and the cached rows stay.
TEST(LeaderboardScreen, AnAnswerFarLargerThanABoardIsRefusedAndTheCacheStays) {
  json leadersRows = json::array(), worldRows = worldwideRows();
  for (int i = 1; i <= 2000; ++i)
    leadersRows.push_back({{"rank", i}, {"username", "Flood " + std::to_string(i)}, {"user_id", "f" + std::to_string(i)},
                           {"score", 100000 - i}, {"belts", 0}, {"medals", 0}});
  for (int i = 0; i < 3000; ++i) worldRows.push_back({{"name", "FLOOD"}, {"fame", 1}, {"player_count", 1}});
  // The real rows come first and the flood follows, so the first name is changed as well. If the
  // answer were accepted, the cached "CACHED" would be overwritten and the test would notice.
  worldRows[0]["name"] = "FLOODED";
  struct Case {
    const char* what;
    std::optional<std::string> board;
    const char* path;
    json answer;
  } cases[] = {
      {"a fighter's board", std::nullopt, "leaders/",
       {{"data", {{"leaders", leadersRows}, {"rank", 0}, {"score", 0}, {"belts", 0}, {"medals", 0}}}}},
      {"the worldwide board", std::string(overlay_leaderboard::kWorldwide), "leaderboards/",
       {{"data", {{"leaderboards", worldRows}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoardsWorld w;
    auto& cache = w.hub.saveFile.lastLeaderboardLoaded["ZORBO"];
    cache.assign(kRows, LeaderRow{});
    cache[0].NAME = "Cached";
    w.hub.saveFile.lastWorldwide.at(0).NAME = "CACHED";
    // Guards the test's own premise: if the rows above were cut down, the answer might no longer
    // count as oversized and the case would prove nothing.
    ASSERT_GT(c.answer.dump().size(), size_t(100000));
    w.server.pushReply(c.path, testsupport::ApiReply::json(c.answer));
    w.open("ZORBO", c.board);
    ASSERT_TRUE(w.settle());
    if (c.board) {
      EXPECT_EQ(w.hub.saveFile.lastWorldwide.at(0).NAME, "CACHED");
    } else {
      EXPECT_EQ(w.hub.saveFile.lastLeaderboardLoaded["ZORBO"][0].NAME, "Cached");
    }
    EXPECT_EQ(w.server.count(c.path), 1u) << "asked once, not again";
  }
}

TEST(LeaderboardScreen, AnAnswerAfterHideOrCleanNeverTouchesTheCache) {
  for (bool clean : {false, true}) {
    SCOPED_TRACE(clean ? "clean" : "hide");
    BoardsWorld w;
    w.hub.saveFile.lastWorldwide.assign(19, row("KEPT", 5, 1));
    w.server.pushReply("leaderboards/",
                       testsupport::ApiReply::held("boards", json{{"data", {{"leaderboards", worldwideRows()}}}}));
    w.open("ZORBO", std::string(overlay_leaderboard::kWorldwide));
    w.frames(2);
    // A call must really be in flight here, otherwise the cancelling checked below would pass
    // without anything to cancel.
    ASSERT_NE(w.screen->openCall(), 0u);
    if (clean) {
      w.screen->clean();
      w.screen.reset();
    } else {
      // No frames run between this call and the checks after it, so hide() has to report the close
      // and end the loading before it returns, without playing a slide-out.
      w.screen->hide();
      EXPECT_EQ(w.closed, 1);
      EXPECT_FALSE(w.screen->isLoading());
    }
    EXPECT_EQ(w.api->openCalls(), 0u) << "the open call is cancelled";
    // The answer goes out only now, after the cancel.
    w.server.release("boards");
    // The late answer travels over a real connection, so this waits in real time. The frames run
    // afterwards give a wrongly surviving callback its chance to write to the cache.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.run(300);
    EXPECT_EQ(w.hub.saveFile.lastWorldwide[0].NAME, "KEPT");
  }
}

// Each column's widest text (its text shrinks, then is cut, to that width) stays clear of
// the next column's and on the 856 points of the row picture that are drawn.
TEST(LeaderboardLayout, ColumnsNeverRunIntoEachOther) {
  // The anchor is the share of the width that lies left of x. A column at x 100 with anchor 0.5
  // and width 80 covers 60 to 140; with anchor 0 it would start at 100, and with anchor 1 it would
  // end there.
  auto extent = [](const leaderboard_layout::Column& c) {
    const double left = c.x - c.anchorX * c.maxWidth;
    return std::make_pair(left, left + c.maxWidth);
  };
  auto check = [&](const auto& columns, const char* board) {
    SCOPED_TRACE(board);
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto [l, r] = extent(columns[i]);
      EXPECT_GE(l, -428) << columns[i].heading;
      EXPECT_LE(r, 428) << columns[i].heading;
      // Columns must be listed from left to right, since each is compared only with the next. One
      // that ends at 140 needs its neighbour to start at 148 or later.
      if (i + 1 < columns.size()) {
        EXPECT_LE(r + 8, extent(columns[i + 1]).first) << columns[i].heading << " runs into " << columns[i + 1].heading;
      }
    }
  };
  check(leaderboard_layout::kWorldwide, "worldwide");
  check(leaderboard_layout::kCharacter, "character");
}

// Names the server sends in any script stay in their column and readable: a long one shrinks
// no further than the readable size and ends in an ellipsis; accented and katakana names are
// drawn with their own letters; after scrolling, the last rows keep their columns apart.
TEST(LeaderboardScreen, NamesInAnyScriptStayReadableInTheirColumn) {
  BoardsWorld w;
  const int board = charProgressManager::GetLBIndex("ZORBO");
  const std::vector<std::string> names = {
      "xXx_TheUltimateChampionOfTheStreets_xXx", "Zo\u00eb \u00c5ngstr\u00f6m", "bob",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "\u30b9\u30bf\u30fc\u30d1\u30f3\u30c1\u30a2\u30ec\u30fc",
      "a", "\u5f20\u4f1f"};
  // Scores fall with the index, so names[i] lands in row i and the checks below can use the same
  // index for both. The large scores and counts also fill the number columns close to their
  // widths.
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string id = "n" + std::to_string(i);
    w.server.addPlayer(id, names[i]);
    w.server.setScore(id, board, 9987654 - int64_t(i) * 12345, 29 - int64_t(i), 348 - int64_t(i) * 12);
  }
  w.open("ZORBO", std::nullopt);
  ASSERT_TRUE(w.settle());
  w.run(400);
  const auto rows = w.visibleRows(Board::Character);
  ASSERT_GE(rows.size(), names.size());
  const std::string ellipsis = "\u2026";
  EXPECT_EQ(rows[0][1].substr(0, 10), "xXx_TheUlt");
  // Strings are compared by bytes, and the ellipsis takes three of them in UTF-8, so the tail is
  // measured with its size() and not as one character.
  EXPECT_EQ(rows[0][1].substr(rows[0][1].size() - ellipsis.size()), ellipsis);
  EXPECT_EQ(rows[1][1], names[1]);
  EXPECT_EQ(rows[4][1], names[4]);
  EXPECT_EQ(rows[6][1], names[6]);
  testsupport::LayoutRules rules{.panelNames = {}, .ignore = {w.screen->background().get(), strip(w)}};
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rules));
  w.shoot("leaderboards_names");
  w.screen->boardList(Board::Character)->scrollToPosition(0, -10000);
  w.frames();
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rules));
  w.shoot("leaderboards_names_scrolled");
}

// Offline, or when the server fails, a board with nothing stored says so in a line of ours
// instead of showing empty rows; one with stored rows shows them.
TEST(LeaderboardScreen, ABoardThatCannotBeLoadedSaysSo) {
  struct Case {
    const char* what;
    bool online;
    std::string which;
  } cases[] = {{"offline, a fighter's board", false, "ZORBO"},
               {"offline, the worldwide board", false, overlay_leaderboard::kWorldwide},
               {"a failing server, a fighter's board", true, "ZORBO"},
               {"a failing server, the worldwide board", true, overlay_leaderboard::kWorldwide}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoardsWorld w(c.online);
    const bool world = c.which == overlay_leaderboard::kWorldwide;
    if (c.online) w.server.pushReply(world ? "leaderboards/" : "leaders/", testsupport::ApiReply::error(503, "busy"));
    w.open("ZORBO", world ? std::optional<std::string>(c.which) : std::nullopt);
    // Only a connected world has an answer to wait for. Offline, the notice must appear from
    // running frames alone.
    if (c.online) {
      ASSERT_TRUE(w.settle());
    }
    w.run(400);
    const Board b = world ? Board::Worldwide : Board::Character;
    ASSERT_TRUE(w.screen->notice(b));
    EXPECT_TRUE(w.screen->notice(b)->isVisibleInTree());
    EXPECT_EQ(w.screen->notice(b)->text(), overlay_leaderboard::kUnavailable);
    EXPECT_FALSE(w.screen->boardList(b)->isVisibleInTree()) << "no empty rows";
    EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {}, .ignore = {w.screen->background().get(), strip(w)}}));
    if (!c.online) w.shoot(world ? "leaderboards_offline_worldwide" : "leaderboards_offline_fighter");
  }
  // Stored rows of an earlier visit are shown as they are.
  BoardsWorld w(false);
  auto& cache = w.hub.saveFile.lastLeaderboardLoaded["ZORBO"];
  // One named row among otherwise default ones is enough to count as stored, so the list is shown
  // in place of the notice.
  cache.assign(kRows, LeaderRow{});
  cache[0].NAME = "Cached";
  w.open("ZORBO", std::nullopt);
  w.run(400);
  EXPECT_FALSE(w.screen->notice(Board::Character)->isVisibleInTree());
  EXPECT_TRUE(w.screen->boardList(Board::Character)->isVisibleInTree());
  EXPECT_EQ(w.visibleRows(Board::Character)[0][1], "Cached");
}

TEST(LeaderboardScreen, ServerNamesAreCleanText) {
  // Only the control bytes go: the escape, the bell and the newline are dropped, while the
  // printable "[31m" that followed the escape stays as plain text.
  EXPECT_EQ(online::serverText("Ace\x1b[31mRed\x07\n", online::kMaxServerName), "Ace[31mRed");
  // The two bytes of the accented letter form valid UTF-8 and are kept. 0xff and 0xfe can never
  // occur in UTF-8 and are dropped without a substitute, which leaves the two blanks around them
  // side by side.
  EXPECT_EQ(online::serverText("caf\xc3\xa9 \xff\xfe ok", 40), "caf\xc3\xa9  ok");
  EXPECT_EQ(online::serverText(std::string(100, 'x'), online::kMaxServerName).size(), online::kMaxServerName);
  // The literal is split because a hex escape takes every hex digit that follows, so an unbroken
  // "\x9b2J" would read the 2 as part of the escape.
  EXPECT_EQ(online::serverText("\xc2\x9b" "2J", 10), "2J") << "a C1 control is dropped too";
  BoardsWorld w;
  w.server.setLeaderboards(json::array({{{"name", "../../Images/x\x1b"}, {"fame", 1}, {"player_count", 1}}}));
  w.open("ZORBO", std::string(overlay_leaderboard::kWorldwide));
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(w.hub.saveFile.lastWorldwide[0].NAME, "../../Images/x") << "kept as text, shown as text";
  EXPECT_EQ(w.visibleRows(Board::Worldwide)[0][1], "../../Images/x");
}

TEST(LeaderboardScreen, BackSlidesOutAndReportsBothMoments) {
  BoardsWorld w;
  w.open("ZORBO", std::nullopt);
  ASSERT_TRUE(w.settle());
  w.run(400);
  const int clicks = w.clicks();
  w.tapOn(w.screen->backButton(), 0);
  // Stops partway through the slide-out, where the two callbacks can be told apart: the first has
  // fired and the second has not. The 200 run after the checks carry it past the end, when the
  // screen also becomes invisible.
  w.run(150);
  EXPECT_EQ(w.closing, 1) << "onClose at the press";
  EXPECT_EQ(w.closed, 0) << "the slide-out takes 150 ms more";
  w.run(200);
  EXPECT_EQ(w.closed, 1) << "onCloseAnimationFinish once it has left";
  EXPECT_FALSE(w.screen->isVisible);
  EXPECT_EQ(w.clicks(), clicks + 1);
}

}  // namespace
