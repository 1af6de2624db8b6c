#pragma once
// `overlay_equip_slider`: the sideways-scrolling strip of weapon cards on the equipment
// screen's weapons tab. It shows one character's six weapons, its own three first (slots 4,
// 5, 6) and the common bottle, bat and grenade after them (slots 1, 2, 3); each card has the
// owned count on its badge, the name, the picture, the damage of one hit and the price.
//
// A tap on a card asks the owner to buy one (onBuyItem(1, slot)); the strip spends nothing
// and only rewrites the badge from the saved count once the owner has bought or refused,
// then squashes the badge either way. A finger that moves more than 10 points sideways hands
// the touch to the scroll view: a drag scrolls and buys nothing. While the fight's tutorial
// asks for the street-credit button, no card reacts.
//
//   auto strip = overlay_equip_slider::create(ui, {.character = id, .width = 745, .height = 383,
//                                                  .yOffset = 50, .onBuyItem = buy, .tutorial = &t});
//   panel->insert(strip);  ...  strip->UpdateText();  ...  strip->clean();
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "effects/weapon_data.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"
#include "engine/widgets/scroll_view.h"
#include "fighter/neighbours.h"

class overlay_equip_slider : public engine::display::Group {
 public:
  struct Params {
    int content = 1;        // 1: weapon cards (the only kind)
    std::string character;  // empty: the saved lastChar
    std::optional<double> width, height;  // the touch-swallowing rectangle; none: the screen's size
    double yOffset = 0;
    std::function<void(int content, int slot)> onBuyItem;  // none: a console line
    fighter::TutorialState* tutorial = nullptr;            // none: no tutorial
  };

  // The scroll view's size and the cards' places in it: 672 wide shows three 156-wide cards
  // 196 apart and the edge of a fourth, a sign that the strip drags on; 360 high holds a
  // 285-high card with room for its price under it.
  static constexpr double kViewW = 672, kViewH = 360;
  static constexpr double kFirstX = 118, kStepX = 196, kCardY = 155;
  static constexpr double kDragSlop = 10;  // sideways points a tap may move and still buy

  // What a weapon's card says.
  struct CardTexts {
    std::vector<std::string> name;  // one line, or two split at the first blank
    std::string damage;
    std::string caption;  // "DAMAGE", or "DAMAGE (3x)" for a weapon swung three times
    std::string price;    // with thousands commas; "" for a weapon that is not sold
  };
  static CardTexts cardTexts(const weapon_data::WeaponRecord& weapon);
  // The slot shown at each place from left to right.
  static constexpr std::array<int, 6> kDisplayOrder{4, 5, 6, 1, 2, 3};

  struct Card {
    int slot = 0;
    const weapon_data::WeaponRecord* weapon = nullptr;
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<engine::display::Group> badge;
    std::shared_ptr<engine::display::Text> count;  // the badge's text (its shadow beside it)
    std::vector<std::shared_ptr<engine::display::Text>> texts;  // name, damage, caption, price: front faces
    std::shared_ptr<engine::display::Group> priceRow;
  };

  static std::shared_ptr<overlay_equip_slider> create(const FW_UIContext& ui, Params params);
  ~overlay_equip_slider() override;

  // Writes the current saved count into every badge.
  void UpdateText();
  void clean();

  // Parts, for the owner and tests: cards by slot (index slot - 1).
  const std::vector<Card>& cards() const { return cards_; }
  const std::shared_ptr<engine::widgets::ScrollView>& scrollView() const { return view_; }
  const std::shared_ptr<engine::display::Rect>& shield() const { return shield_; }
  const std::string& character() const { return character_; }

 protected:
  overlay_equip_slider() = default;

 private:
  void build();
  Card makeCard(int slot, const weapon_data::WeaponRecord& weapon);
  bool onCardTouch(size_t index, const engine::input::TouchEvent& e);
  void tapped(size_t index);
  void squash(const Card& card);
  void writeCount(const Card& card);

  FW_UIContext ui_;
  Params params_;
  std::string character_;
  fighter::TutorialState noTutorial_;
  fighter::TutorialState* tutorial_ = nullptr;
  std::shared_ptr<engine::display::Group> inner_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::widgets::ScrollView> view_;
  std::vector<Card> cards_;
  std::vector<engine::input::TouchRouter::ListenerId> listeners_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
