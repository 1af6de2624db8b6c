#pragma once
// `overlay_character_select_slider`: the menu's fighter picker. The eighteen selectable
// fighters as big avatars, three to a row, in a list that scrolls vertically. A tap on a
// fighter frames it, tells the owner (onSelect) and scrolls it into view; a drag of more than
// 10 points up or down scrolls the list and selects nothing. While the saved `hideChar` is
// set the three fighters whose visibility the server controls leave their cells empty;
// Refresh() shows them once it is cleared. The grid stores nothing itself.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"
#include "engine/widgets/scroll_view.h"

namespace menus {

class overlay_character_select_slider : public engine::display::Group {
 public:
  struct Params {
    std::optional<std::string> startingCharacter;  // none: character_data::currentCharacter()
    std::function<void(const std::string& id)> onSelect;
    std::optional<double> x, y;                    // none: the screen's centre
    std::function<bool()> IsLockedFromMenu;        // none: never busy
  };
  static constexpr const char* kTag = "overlay_character_select_slider";
  // The list's layout in content points of the 512-point-wide list.
  static constexpr double kListWidth = 512, kCell = 148, kPitch = 163, kTopMargin = 240, kSpacerBelow = 188;
  static constexpr double kCentreX[3] = {93, 256, 419};
  static constexpr double kSelectedAt = 343;  // 148 + 15 + 240 / 2 + 60 below the list's top
  static constexpr double kFrameScale = 1.1, kDragThreshold = 10, kScrollMs = 100;

  struct Cell {
    std::string id;
    int index = 0;  // 1-based position in CHARACTER_SELECT_LIST
    std::shared_ptr<engine::display::Group> group;
  };

  // Visible; onSelect runs once during create, for the starting character.
  static std::shared_ptr<overlay_character_select_slider> create(const FW_UIContext& ui, Params params);

  void show(bool animated);
  void hide(bool animated);
  void Refresh();
  void clean();

  // The content offset that brings position p (1-based) into view on a list `listHeight` tall:
  // 343 minus the cell's y, kept between the list's bottom end and 0.5.
  static double offsetFor(int position, double listHeight);
  static engine::display::Point cellCentre(int position);

  int selected() const { return selected_; }
  const std::string& selectedId() const;
  const std::vector<Cell>& cells() const { return cells_; }
  const Cell* cell(const std::string& id) const;
  const std::shared_ptr<engine::widgets::ScrollView>& list() const { return list_; }
  const std::shared_ptr<engine::display::Node>& highlight() const { return frame_; }
  const std::shared_ptr<engine::display::Rect>& shield() const { return shield_; }
  double listHeight() const;
  double spacerY() const;

 protected:
  overlay_character_select_slider() = default;

 private:
  void build();
  void select(int position, bool animated);
  bool onCellTouch(size_t cell, const engine::input::TouchEvent& e);

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Group> holder_;
  std::shared_ptr<engine::widgets::ScrollView> list_;
  std::shared_ptr<engine::display::Node> frame_, spacer_;
  std::vector<Cell> cells_;
  int selected_ = 1;
  std::vector<engine::input::TouchRouter::ListenerId> listeners_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
