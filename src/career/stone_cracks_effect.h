#pragma once
// The debris burst: MAX_CRACKS stone pieces that shoot up from one point, fall back under a
// gravity of one point per frame per frame while spinning clockwise, and leave the screen. The
// results screen fires it (show) as its background lands and steps it from its own per-frame
// update (Update); the burst registers no frame handler of its own.
//
// A piece is gone once wholly off the left, right or bottom edge of the visible area; above
// the top it is not (it comes down again). When the last piece is gone the pieces are
// removed, the group hidden and onFinishedAnimation called, once. Every piece is made by
// create(): firing and stepping make no display object, and a step is one pass over the
// pieces. Its draws come from the hub's cosmetic random stream.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"

class stone_cracks_effect : public engine::display::Group {
 public:
  struct Params {
    std::optional<double> x{}, y{};         // the origin; none: the screen's centre
    std::function<void()> onFinishedAnimation{};  // none: a console line
  };
  static std::shared_ptr<stone_cracks_effect> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<stone_cracks_effect> create(const FW_UIContext& ui) { return create(ui, Params()); }
  ~stone_cracks_effect() override;

  void show();    // fires the burst; a burst fires once
  void Update();  // one frame; nothing before show() or after the end
  void clean();   // removes every piece and the group; calls nothing

  struct Piece {
    std::shared_ptr<engine::display::Image> image;
    double across = 0;    // points per frame, either sign
    double vertical = 0;  // points per frame; negative rises
    double spin = 0;      // degrees per frame, clockwise
    double halfWidth = 0, halfHeight = 0;
  };
  // The pieces as drawn at creation (tests may set their steps before firing).
  std::vector<Piece>& pieces() { return pieces_; }
  bool fired() const { return gone_ >= 0; }
  bool finished() const { return finished_; }
  int piecesGone() const { return gone_; }

 protected:
  stone_cracks_effect() = default;

 private:
  FW_UIContext ui_;
  Params params_;
  std::vector<Piece> pieces_;
  double left_ = 0, right_ = 0, bottom_ = 0;  // the visible area's edges
  int gone_ = -1;  // below 0 until fired
  bool finished_ = false;
  bool cleaned_ = false;
  engine::OwnerScope scope_;
};
