#pragma once
// The prize card: a small dark panel with a title, a coloured ribbon and, on it, one row of
// prize items (a weapon picture with its name over it and a count badge, or the street-credit
// icon with a short amount). The results and championship screens announce a won match's and a belt's prizes
// with a sequence of these, one card at a time: make it, play the flip sound, show(shine,
// from), hold it, hide(true), and make the next one 200 ms after the hide began.
//
// A card only displays: it grants nothing and takes no touch. Slots 1..6 are resolved against
// the card's character (weapon_data::getWeaponForChar); an entry that does not resolve is
// left off the row, logged. Every prize card shares one transition tag (kTag): the fly-in and
// the rays' rotation carry it, and a card's clean() cancels it as well as the card's own
// scope, so owners keep one card on screen at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

class endgame_prize : public engine::display::Group {
 public:
  static constexpr const char* kTag = "endgame_prize";
  struct Point {
    double x = 0, y = 0;
  };
  struct Params {
    double x = 0, y = 0;  // the resting centre
    std::string text{};   // the title
    int color = 1;        // ribbon: 1 yellow, 2 green, 3 blue
    std::optional<std::string> character{};  // none: the saved lastChar
    std::vector<FW_Constants::WeaponPrizeEntry> prizeList{};
  };
  static std::shared_ptr<endgame_prize> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<endgame_prize> create(const FW_UIContext& ui) { return create(ui, Params()); }
  ~endgame_prize() override;

  // With a from point: jumps there, opaque, and flies to rest in 100 ms (rays with shine).
  // Without one: only becomes opaque where it stands, never with rays.
  void show(bool shine, std::optional<Point> from = std::nullopt);
  // Rays visible, turning 360 degrees in 5000 ms endlessly, fading in over 100 ms.
  void showRotato();
  // Animated: back to the from point while fading out, both 100 ms, then clean. Otherwise
  // invisible and cleaned at once. A hidden card is gone.
  void hide(bool animated);
  void clean();
  bool cleaned() const { return cleaned_; }

  const std::shared_ptr<engine::display::Image>& rays() const { return rays_; }
  const std::shared_ptr<engine::display::Image>& ribbon() const { return ribbon_; }
  const std::shared_ptr<engine::display::Text>& title() const { return title_; }
  const std::shared_ptr<engine::display::Group>& row() const { return row_; }
  // One group per item on the row, in list order.
  const std::vector<std::shared_ptr<engine::display::Group>>& items() const { return items_; }

  // A street-credit amount as a card writes it: at most four characters unchanged, else the
  // last three dropped and "K" added (12500 -> "12K").
  static std::string shortAmount(int64_t amount);

 protected:
  endgame_prize() = default;

 private:
  FW_UIContext ui_;
  Point rest_;
  std::optional<Point> from_;
  std::shared_ptr<engine::display::Image> rays_, ribbon_;
  std::shared_ptr<engine::display::Text> title_;
  std::shared_ptr<engine::display::Group> row_;
  std::vector<std::shared_ptr<engine::display::Group>> items_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;
};
