#pragma once
// `overlay_stage_opponent_list`: one fighter's ladder on the stage screen. Twelve slots along
// a winding trail, one per opponent of the ladder in order, each an avatar standing on a
// panel with the opponent's short name and the street credits beating it pays. Beaten slots
// are greyed, stamped "DEFEATED!" and show a medal instead of the panel; the next one's
// credit panel is red; a ring with a bobbing arrow marks it. A small belt picture shows the
// belt the ladder is fought for.
//
// How the stage screen uses it:
//   built   create({char_, x, y, lastOpponent}): drawn for lastOpponent, the arrow still;
//   redraw  UpdateList(id, lastOpponent, justWon, endingTotal, onDone): with justWon (the
//           match before lastOpponent was just won) the after-win animation plays and onDone
//           runs once at its end, about 1 s later; without it the arrow bobs at once and
//           onDone never runs;
//   stop    CancelArrowAnimation() before every redraw, at the fight start and when hidden;
//   gone    clean().
//
// After-win timeline (ms from the redraw), b the beaten slot and c the next:
//   350-650 the ring slides 50 along the trail at b, fading out;
//   400-700 b's stamp fades in, shrinking from 1.4 to 1;
//   700     b's avatar greys, the ring stands opaque 50 before c (on the side the trail
//           comes from), the arrow waits above c, hidden;
//   700-1000 the ring slides onto c;
//   1000    the arrow shows and bobs; onDone.
// Its transitions carry the module's tag, the arrow's bob the tag "arrow" that the menu's
// grid arrows share; CancelArrowAnimation cancels both tags.
//
// The widget reads no further than the ladder it is given: slots without an opponent stay
// empty, and a position outside 1..12 is drawn as the nearest (one log line).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "career/stage_pictures.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/core/random.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

class overlay_stage_opponent_list : public engine::display::Group {
 public:
  static constexpr const char* kTag = "overlay_stage_opponent_list";
  static constexpr const char* kArrowTag = "arrow";

  struct Params {
    std::optional<std::string> char_{};  // `char`; none: the saved lastChar
    std::optional<double> x{}, y{};      // the widget's centre; none: the screen's
    int lastOpponent = 1;
  };
  static std::shared_ptr<overlay_stage_opponent_list> create(const FW_UIContext& ui, Params params);
  ~overlay_stage_opponent_list() override;

  void UpdateList(const std::string& id, int lastOpponent, bool justWon, int endingTotal,
                  std::function<void()> onDone = {});
  void SetIcon(const std::string& id, int lastOpponent, bool justWon = false, std::function<void()> onDone = {});
  void CancelArrowAnimation();
  void hide() {}
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  // Where slot i (1..12) stands around the trail's centre, and the way the trail runs there.
  using SlotPlace = stage_pictures::TrailSlot;
  static const std::array<SlotPlace, 12>& slotPlaces();

  enum class SlotState { Empty, Beaten, Next, ToCome };
  struct Slot {
    std::shared_ptr<engine::display::Group> panel;
    std::shared_ptr<engine::display::Image> namePanel, creditPanel, creditPanelRed, medal;
    std::shared_ptr<engine::display::Text> name, credits;
    std::shared_ptr<engine::display::Group> creditLine;
    SlotState state = SlotState::Empty;
  };
  struct Icon {
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<engine::display::Image> avatar;  // null when the opponent has no picture
    std::shared_ptr<engine::display::Text> stamp;
    bool TO_RIGHT = true;
  };
  const std::array<Slot, 12>& slots() const { return slots_; }
  // One per opponent of the last redraw, in ladder order.
  const std::vector<Icon>& icons() const { return icons_; }
  const std::shared_ptr<engine::display::Image>& ring() const { return ring_; }
  const std::shared_ptr<engine::display::Image>& arrow() const { return arrow_; }
  const std::shared_ptr<engine::display::Image>& belt() const { return belt_; }
  const std::shared_ptr<engine::display::Image>& trail() const { return trail_; }
  int beltIndex() const { return beltIndex_; }
  // The slot the ring marks (lastOpponent, or the beaten one while the after-win animation
  // has not moved on); 0 when no slot is marked.
  int markedSlot() const { return marked_; }
  // The arrow's resting place above the marked slot (it bobs 10 above it).
  double arrowRestY() const { return arrowRestY_; }

 protected:
  overlay_stage_opponent_list() = default;

 private:
  void buildSlot(int i);
  void putMarkerOn(int slot);
  void startBob();
  void playAfterWin(int beaten, int next, std::function<void()> onDone);
  engine::Random& cosmetic() const;

  FW_UIContext ui_;
  engine::TaggedLog log_{kTag};
  std::string fighter_;
  int lastOpponent_ = 1;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Image> trail_, belt_, ring_, arrow_;
  std::shared_ptr<engine::display::Group> iconLayer_, panelLayer_;
  std::array<Slot, 12> slots_{};
  std::vector<Icon> icons_;
  int beltIndex_ = 1;
  int marked_ = 0;
  double arrowRestY_ = 0;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
