#pragma once
// `overlay_leaderboard`: the full-screen leaderboards. A strip of keys (the globe for the
// worldwide board, then every selectable fighter) over the selected key's board: the
// worldwide board ranks the fighters by the fame all players earned with them, a fighter's
// board ranks its players, with the fame gauge beside it. A board is painted from the cache
// in the saved record (`lastWorldwide`, `lastLeaderboardLoaded`) at once and repainted when
// the web API answers; the cache changes in memory only.
//
// Every answer, an error too, ends the loading animation (taps on the strip wait for it), and
// an error keeps the cached rows. hide(), clean() and a new selection cancel the open call, so
// an answer that comes late never touches the cache. Names and ids from the server are text
// only (online::serverText): shown or compared, never a path or a picture.
//
// The menu makes one per LEADERBOARDS press, calls show("worldwide") and cleans it in
// onCloseAnimationFinish; the fight builds one hidden and cleans it at its tear-down.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "career/charProgressManager.h"
#include "career/fame_gauge.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/widgets/scroll_view.h"
#include "online/api_answers.h"
#include "online/api_types.h"

struct SavedRecord;

namespace online {

class overlay_leaderboard : public engine::display::Group {
 public:
  struct Params {
    std::optional<std::string> char_;              // the starting character; none: the saved lastChar
    engine::Report<void()> onClose;                 // the back button was pressed
    engine::Report<void()> onAnimationFinish;       // the slide-in has ended
    engine::Report<void()> onCloseAnimationFinish;  // called by hide()
  };
  static constexpr const char* kTag = "overlay_leaderboard";
  static constexpr const char* kWorldwide = "worldwide";
  static constexpr double kTextSize = 29, kRowGap = 3, kDragThreshold = 10;
  // Choices of this screen's layout on a 960-point-wide screen (the boards are drawn for a
  // wider one): the boards at 0.84 leave room for the gauge beside a fighter's board.
  static constexpr double kBoardScale = 0.84, kGaugeScale = 0.8, kStripItemScale = 0.75, kStripPitch = 118;
  static constexpr double kFrameScale = 1.12;
  // A name too wide for its column shrinks no further than this (11 content points at the
  // boards' scale, the smallest a player reads), then ends in an ellipsis.
  static constexpr double kMinTextSize = 14;
  // What a board says when it could not be loaded and has nothing stored to show.
  static constexpr const char* kUnavailable = "This board could not be loaded. Check your connection and try again.";

  enum class Board { Worldwide, Character };

  // Built hidden, with the starting character's board selected and painted from the cache.
  static std::shared_ptr<overlay_leaderboard> create(const FW_UIContext& ui, Params params);

  // Slides in; "worldwide" selects the globe, anything else keeps the last selection and
  // fetches its board again.
  void show(const std::optional<std::string>& which = std::nullopt);
  void hide();
  void clean();

  // ---- the cache rules, on the saved record alone ----
  // A worldwide answer: every cached row's name empties and its fame becomes 0, then the
  // first min(boardRows, cached rows, answer rows) rows take the answer's.
  static void storeWorldwide(SavedRecord& record, const std::vector<WorldwideEntry>& rows, size_t boardRows);
  // A fighter's answer: the rows reset, then the leaders fill them; when the player stands
  // below the last row shown, that row shows the player's own standing.
  static void storeLeaders(SavedRecord& record, const std::string& character, const LeadersAnswer& answer,
                           size_t boardRows, const std::string& playerID, const std::string& playerName);

  // ---- read-outs ----
  const std::string& selectedKey() const { return key_; }
  Board board() const { return board_; }
  bool isLoading() const { return loading_ && loading_->isVisible; }
  // One board row as shown: visible, its texts left to right (empty where blank).
  struct ShownRow {
    bool visible = false;
    std::vector<std::string> texts;
  };
  std::vector<ShownRow> shownRows(Board which) const;
  // The character board's row under the self marker, or -1 while it is hidden.
  int selfMarkerRow() const;
  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<fame_gauge>& gauge() const { return gauge_; }
  const std::shared_ptr<engine::widgets::ScrollView>& strip() const { return strip_; }
  // The strip's item of a key (the globe or a fighter's avatar).
  std::shared_ptr<engine::display::Group> stripItem(const std::string& key) const;
  const std::shared_ptr<engine::display::Node>& title() const { return title_; }
  const std::shared_ptr<engine::display::Node>& fameLabel() const { return fameLabel_; }
  const std::shared_ptr<engine::display::Image>& background() const { return background_; }
  const std::shared_ptr<engine::display::Group>& boardGroup(Board which) const;
  const std::shared_ptr<engine::widgets::ScrollView>& boardList(Board which) const {
    return which == Board::Worldwide ? worldwide_.list : character_.list;
  }
  ApiCallId openCall() const { return call_; }
  // The line a board shows in place of its rows when it could not be loaded; shown or not.
  const std::shared_ptr<engine::display::Text>& notice(Board which) const {
    return which == Board::Worldwide ? worldwide_.notice : character_.notice;
  }
  // The screen's resting y (0) and the y it slides in from.
  double hiddenY() const;

 protected:
  overlay_leaderboard() = default;

 private:
  struct Item {
    std::string key;
    std::shared_ptr<engine::display::Group> group;
  };
  struct Row {
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<engine::display::Node> picture;
    std::vector<std::shared_ptr<engine::display::Text>> texts;
  };
  struct BoardView {
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<engine::widgets::ScrollView> list;
    std::vector<Row> rows;
    std::shared_ptr<engine::display::Text> notice;
  };

  void build();
  void buildStrip();
  void buildBoard(BoardView& view, Board which);
  void selectKey(const std::string& key, bool animated, bool fetch);
  void setTitle();
  void showBoard(Board which);
  void paint();
  void paintWorldwide();
  void paintCharacter();
  // Shows the board's notice in place of its rows when its last request failed and it has
  // nothing stored.
  void showNotice();
  void unreachable();
  void fetch();
  void onWorldwide(const ApiAnswer& answer);
  void onLeaders(const std::string& character, const ApiAnswer& answer);
  void stopLoading();
  void cancelCall();
  void updateGauge();
  void showStripAvatars();
  bool onItemTouch(size_t item, const engine::input::TouchEvent& e);
  void pressBack();
  void setText(Row& row, size_t column, const std::string& text);

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Image> background_;
  std::shared_ptr<engine::display::Node> title_, fameLabel_, frame_, selfMarker_;
  std::shared_ptr<engine::widgets::ScrollView> strip_;
  std::vector<Item> items_;
  BoardView worldwide_, character_;
  std::shared_ptr<fame_gauge> gauge_;
  std::shared_ptr<engine::display::Sprite> loading_;
  std::shared_ptr<FW_Button> back_;
  std::optional<charProgressManager> career_;
  std::string key_;
  Board board_ = Board::Character;
  ApiCallId call_ = 0;
  bool shown_ = false, cleaned_ = false;
  bool failed_ = false;  // the selected board's last request could not be answered
  double stripY_ = 0;
  std::vector<engine::input::TouchRouter::ListenerId> listeners_;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace online
