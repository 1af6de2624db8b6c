#pragma once
// `overlay_bio`: the biography panel. The fighter's name picture at the top, a photo on a
// board, up to three of the person's largest follower counts at the left and the biography
// text at the right. It shows itself the moment it is built (the parts slide and fade in),
// closes only through its back button (the parts leave, then onClose), and the owner cleans
// it in onClose. It reads the roster and changes nothing.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "fighter/character_data.h"

namespace menus {

class overlay_bio : public engine::display::Group {
 public:
  struct Params {
    std::string selectedChar;       // empty: the saved lastChar
    engine::Report<void()> onClose;  // none: a log line
  };
  static constexpr const char* kTag = "overlay_bio";
  static constexpr size_t kRowsPerCharacter = 5, kRowsShown = 3;

  // Builds the panel into the context's root (the caller may move it) and shows it.
  static std::shared_ptr<overlay_bio> create(const FW_UIContext& ui, Params params);

  // The follower rows shown for a character's list, in order: the five rows (an empty list
  // gives five of type "" and total 0) sorted by the panel's swaps, then of the first three
  // those whose total is above 0.
  static std::vector<character_data::FollowerRecord> shownRows(const std::vector<character_data::FollowerRecord>& list);

  void show();
  void hide();
  void clean();

  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<engine::display::Node>& namePicture() const { return name_; }
  const std::shared_ptr<engine::display::Group>& board() const { return board_; }
  const std::shared_ptr<engine::display::Text>& bioText() const { return bio_; }
  const std::shared_ptr<engine::display::Group>& rowsGroup() const { return rows_; }
  // Each shown row's icon (a picture, or the "TOTAL:" text) and its total.
  struct ShownRow {
    std::shared_ptr<engine::display::Node> icon;
    std::shared_ptr<engine::display::Text> total;
  };
  const std::vector<ShownRow>& shown() const { return shown_; }

 protected:
  overlay_bio() = default;

 private:
  void build();
  void buildRows();
  void pressBack();
  // Moves `node` from `start` (one axis) past its place by `overshoot`, then onto it.
  void slideIn(const std::shared_ptr<engine::display::Node>& node, bool horizontal, double start, double overshoot);

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Node> name_;
  std::shared_ptr<engine::display::Group> board_, rows_;
  std::shared_ptr<engine::display::Text> bio_;
  std::shared_ptr<FW_Button> back_;
  std::vector<ShownRow> shown_;
  double nameY_ = 0, rowsX_ = 0, bioX_ = 0;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
