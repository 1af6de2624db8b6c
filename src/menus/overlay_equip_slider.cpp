/*
 * Builds a sideways strip of weapon cards and turns a tap on one into a purchase request to the
 * owner. create settles the defaults and then calls build, which makes a card for each weapon
 * record in slot order and afterwards places the cards by the display order. Each card's touch
 * listener knows the card by its index in cards_, and a touch ends either as a tap or as a drag
 * passed to the scroll view. The strip keeps no count of its own: badges are rewritten from the
 * save file, after a tap or through UpdateText. Once clean has run, cards_ is empty and the strip
 * is out of its parent.
 */
#include "menus/overlay_equip_slider.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "menus/shop_pictures.h"
#include "overlay_alert.h"
#include "utils.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = shop_pictures;
namespace cp = career_pictures;

namespace {

const engine::TaggedLog kLog("overlay_equip_slider");
constexpr const char* kTag = "overlay_equip_slider";

// Places on a card, from its centre (the card is 156 x 285).
constexpr double kBadgeY = -114.5;
constexpr double kNameY = -68, kNameTwoLinesY = -64;
constexpr double kPictureY = 12;
constexpr double kDamageY = 96, kCaptionY = 124;
// 142.5 is half the card's height of 285, so the row is centred 24 points below the bottom edge,
// at 166.5.
constexpr double kPriceY = 142.5 + 24;  // the price row stands below the card's bottom edge
constexpr double kTextRoom = 144;       // a line keeps clear of the card's rounded edge
constexpr double kCountSize = 29, kNameSize = 28, kDamageSize = 29, kCaptionSize = 25, kPriceSize = 35;
constexpr double kPriceGap = 8;  // between the icon and the price

// The cast to unsigned char matters: std::toupper is undefined for a negative char, which bytes
// above 127 can be.
std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A text of the default font with its drop shadow, both in one group centred on (x, y).
struct Shadowed {
  std::shared_ptr<d::Group> group;
  std::shared_ptr<d::Text> front, shadow;
};
Shadowed shadowed(const FW_UIContext& ui, const std::string& text, double size, double x, double y) {
  const std::string font(FW_Constants::DEFAULT_FONT);
  Shadowed s;
  s.group = d::Group::create();
  s.group->x = x;
  s.group->y = y;
  // The shadow goes in before the front face so that it is drawn beneath it, offset two points
  // left and down.
  s.shadow = FW_makeText(ui, text, font, size);
  s.shadow->setFillColor(0, 0, 0, 0.6);
  s.shadow->x = -2;
  s.shadow->y = 2;
  s.front = FW_makeText(ui, text, font, size);
  s.front->setFillColor(1, 1, 1);
  s.group->insert(s.shadow);
  s.group->insert(s.front);
  return s;
}

// Writes to every text in the group, so the front face and its shadow can't come to show different
// words.
void setShadowedText(const d::Group& group, const std::string& text) {
  for (const auto& c : group.children())
    if (auto t = std::dynamic_pointer_cast<d::Text>(c)) t->setText(text);
}

}  // namespace

// Works out the card's words without touching any display object. Only the first blank splits the
// name: "Old Iron Pipe" gives "OLD" and "IRON PIPE".
overlay_equip_slider::CardTexts overlay_equip_slider::cardTexts(const weapon_data::WeaponRecord& weapon) {
  CardTexts t;
  const std::string name = upper(weapon.NAME);
  if (auto blank = name.find(' '); blank != std::string::npos)
    t.name = {name.substr(0, blank), name.substr(blank + 1)};
  else
    t.name = {name};
  // A missing hit count and a count of zero are treated alike: the damage comes from
  // categoryDamage and the caption has no multiplier.
  const bool swung = weapon.HIT_COUNT && *weapon.HIT_COUNT > 0;
  t.damage = std::to_string(swung ? weapon_data::swingDamage(weapon) : weapon_data::categoryDamage(weapon));
  t.caption = swung ? "DAMAGE (" + std::to_string(*weapon.HIT_COUNT) + "x)" : "DAMAGE";
  const int price = weapon_data::categoryPrice(weapon);
  // An empty price is the signal makeCard uses to leave the price row without icon or text.
  t.price = price > 0 ? utils::DotNumber(static_cast<long long>(price)) : "";
  return t;
}

std::shared_ptr<overlay_equip_slider> overlay_equip_slider::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<overlay_equip_slider> s(new overlay_equip_slider());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  // Pointing at the strip's own noTutorial_ when none is given means tapped can use tutorial_
  // without a null check.
  s->tutorial_ = params.tutorial ? params.tutorial : &s->noTutorial_;
  s->character_ = params.character.empty() && ui.hub ? ui.hub->saveFile.lastChar : params.character;
  if (params.content != 1) kLog("cards of kind", params.content, "are not made; weapon cards instead");
  // tapped calls onBuyItem unconditionally, so an empty function is replaced here before the
  // params are stored.
  if (!params.onBuyItem) params.onBuyItem = [](int content, int slot) { kLog("buy", content, slot); };
  s->params_ = std::move(params);
  s->build();
  return s;
}

overlay_equip_slider::~overlay_equip_slider() = default;

void overlay_equip_slider::build() {
  const auto& k = ui_.hub->constants;
  name = kTag;
  inner_ = d::Group::create();
  inner_->y = params_.yOffset;
  insert(inner_);

  // Inserted before the scroll view and so behind it. Its listener answers true to every touch,
  // which keeps touches beside the cards from going on to whatever lies under the strip.
  shield_ = d::Rect::create(params_.width.value_or(k.ScreenWidth), params_.height.value_or(k.ScreenHeight));
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.01;
  inner_->insert(shield_);
  listeners_.push_back(ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; }));

  engine::widgets::ScrollViewOptions o;
  o.left = -kViewW / 2;
  o.top = -kViewH / 2;
  o.width = kViewW;
  o.height = kViewH;
  o.verticalScrollDisabled = true;
  o.hideBackground = true;
  view_ = engine::widgets::ScrollView::create(*ui_.touch, o);
  inner_->insert(view_);

  const auto weapons = weapon_data::getWeaponsForChar(character_);
  if (weapons.size() != 6) kLog(character_data::printableId(character_), "has no weapon list; the strip is empty");
  // A slot without a record gets no card, so cards_ may be shorter than the weapon list and an
  // index in it need not equal slot - 1. That is why the placing loop below compares c.slot.
  for (size_t i = 0; i < weapons.size(); ++i) {
    if (!weapons[i]) continue;
    cards_.push_back(makeCard(int(i) + 1, *weapons[i]));
  }
  // Each place shows the slot the display order names there: the fighter's own first.
  for (size_t place = 0; place < kDisplayOrder.size(); ++place) {
    const int slot = kDisplayOrder[place];
    for (auto& c : cards_)
      if (c.slot == slot) {
        // The third place, for example, holds slot 6 at x = 118 + 196 * 2 = 510.
        c.group->x = kFirstX + kStepX * double(place);
        c.group->y = kCardY;
      }
  }
  // The last card's centre is at 118 + 196 * 5 = 1098. Adding a whole card width, 156, gives 1254,
  // which leaves half a card of space after its right edge at 1176.
  view_->setScrollWidth(kFirstX + kStepX * 5 + sp::kItemCard.w);
  UpdateText();
}

// Assembles one card around its own centre and registers its touch listener, but leaves the
// position and the push into cards_ to build. The badge starts at "0" until build ends with
// UpdateText.
overlay_equip_slider::Card overlay_equip_slider::makeCard(int slot, const weapon_data::WeaponRecord& weapon) {
  Card c;
  c.slot = slot;
  // Only the address is kept, so the weapon record must outlive the card; writeCount reads it on
  // each refresh.
  c.weapon = &weapon;
  c.group = d::Group::create();
  c.group->name = "card " + std::to_string(slot);
  const auto texts = cardTexts(weapon);
  const std::string font(FW_Constants::DEFAULT_FONT);

  auto background = d::Image::create(*ui_.textures, sp::kItemCard.file, sp::kItemCard.w, sp::kItemCard.h);
  c.group->insert(background);
  auto picture = d::Image::create(*ui_.textures, weapon_data::shopPicturePath(weapon.FRAME_INDEX), cp::kShopWeaponSize.w,
                                  cp::kShopWeaponSize.h);
  picture->y = kPictureY;
  c.group->insert(picture);

  c.badge = d::Group::create();
  c.badge->y = kBadgeY;
  c.badge->insert(d::Image::create(*ui_.textures, sp::kQuantity.file, sp::kQuantity.w, sp::kQuantity.h));
  auto count = shadowed(ui_, "0", kCountSize, 0, 0);
  c.badge->insert(count.group);
  c.count = count.front;
  c.group->insert(c.badge);

  std::string nameText = texts.name[0];
  for (size_t i = 1; i < texts.name.size(); ++i) nameText += "\n" + texts.name[i];
  double nameSize = kNameSize;
  // Each line is fitted to the text room separately and the smallest result wins, so both lines of
  // a split name share one size.
  for (const auto& line : texts.name) nameSize = std::min(nameSize, FW_fitLineSize(ui_, line, font, kNameSize, kTextRoom));
  auto nameLabel = shadowed(ui_, nameText, nameSize, 0, texts.name.size() > 1 ? kNameTwoLinesY : kNameY);
  c.group->insert(nameLabel.group);
  c.texts.push_back(nameLabel.front);

  auto damage = shadowed(ui_, texts.damage, kDamageSize, 0, kDamageY);
  c.group->insert(damage.group);
  c.texts.push_back(damage.front);
  auto caption = shadowed(ui_, texts.caption, FW_fitLineSize(ui_, texts.caption, font, kCaptionSize, kTextRoom), 0, kCaptionY);
  c.group->insert(caption.group);
  c.texts.push_back(caption.front);

  // The price row: the icon and the price, centred together.
  c.priceRow = d::Group::create();
  c.priceRow->y = kPriceY;
  if (!texts.price.empty()) {
    auto icon = d::Image::create(*ui_.textures, cp::kCreditIcon, cp::kCreditIconSize.w, cp::kCreditIconSize.h);
    auto price = shadowed(ui_, texts.price, kPriceSize, 0, 0);
    // Centres icon, gap and price as one block. With an icon 40 wide and a price 100 wide, w is
    // 148: the icon's centre falls at -54 and the price's at 24, so the row runs from -74 to 74.
    const double w = cp::kCreditIconSize.w + kPriceGap + price.front->width();
    icon->x = -w / 2 + cp::kCreditIconSize.w / 2;
    price.group->x = -w / 2 + cp::kCreditIconSize.w + kPriceGap + price.front->width() / 2;
    c.priceRow->insert(icon);
    c.priceRow->insert(price.group);
    c.texts.push_back(price.front);
  }
  c.group->insert(c.priceRow);

  view_->insert(c.group);
  // Taken before build pushes the card, so the current size is the index this card is about to
  // get. Cards must therefore be pushed in the order they are made and never reordered.
  const size_t index = cards_.size();
  listeners_.push_back(ui_.touch->addListener(
      c.group->handle(), scope_.guard([this, index](const engine::input::TouchEvent& e) { return onCardTouch(index, e); })));
  return c;
}

bool overlay_equip_slider::onCardTouch(size_t index, const engine::input::TouchEvent& e) {
  using P = engine::input::TouchPhase;
  // clean empties cards_, so an index from an earlier touch may no longer exist; the touch is then
  // swallowed without effect.
  if (index >= cards_.size()) return true;
  const auto& card = cards_[index];
  switch (e.phase) {
    case P::Began:
      // The card hears the rest of this touch wherever the finger goes, until it hands it on.
      ui_.touch->setFocus(card.group->handle(), e.id);
      break;
    case P::Moved:
      // Measured from where the touch began, not from the last move, and only sideways. A touch
      // that started at x = 300 is still a tap at 310 and goes to the scroll view at 311; vertical
      // movement doesn't count.
      if (std::abs(e.x - e.xStart) > kDragSlop) view_->takeFocus(e);
      break;
    case P::Ended: tapped(index); break;
    case P::Cancelled: break;
  }
  return true;
}

void overlay_equip_slider::tapped(size_t index) {
  if (tutorial_->IsTutorialButtonClickCondition("StreetCredit_Button")) return;
  const Card& card = cards_[index];
  tw::Params pop;
  pop.props.xScale = pop.props.yScale = 0.9;
  pop.time = 200;
  pop.easing = tw::easing::outBack;
  pop.tag = kTag;
  // Back to full size before the pop, so that a second tap during a running pop doesn't take a
  // half-grown scale as its resting size.
  card.group->xScale = card.group->yScale = 1;
  scope_.from(card.group, pop);
  // The owner buys or refuses before this returns; the badge then shows what is saved.
  const int slot = card.slot;
  // The owner may call clean in here, which destroys the card that the reference points to.
  // Nothing may use card after this call until cleaned_ has been checked.
  params_.onBuyItem(1, slot);
  if (cleaned_) return;  // the owner cleaned the strip in its purchase step
  writeCount(card);
  squash(card);
}

// Plays five stretches one after another on the badge. The tag carries the slot, so a quick second
// tap restarts this badge alone and leaves other cards' bounces running.
void overlay_equip_slider::squash(const Card& card) {
  const std::string tag = "itemBounce" + std::to_string(card.slot);
  ui_.transitions->cancel(tag);
  card.badge->xScale = card.badge->yScale = 1;
  struct Step {
    int64_t ms;
    double x, y;
  };
  // The delays add up to 0, 150, 300, 400 and 500 ms, so the bounce lasts 600 ms. The last step
  // must stay at 1, 1 or the badge would be left distorted.
  const Step steps[] = {{150, 1.4, 0.6}, {150, 0.6, 1.4}, {100, 1.2, 0.8}, {100, 0.8, 1.2}, {100, 1, 1}};
  int64_t delay = 0;
  for (const auto& s : steps) {
    tw::Params p;
    p.props.xScale = s.x;
    p.props.yScale = s.y;
    p.time = s.ms;
    p.delay = delay;
    p.tag = tag;
    scope_.to(card.badge, p);
    delay += s.ms;
  }
}

void overlay_equip_slider::writeCount(const Card& card) {
  if (!card.weapon || !ui_.hub) return;
  // Counts are looked up by indexWeapon, or by FRAME_INDEX for a record without one.
  const int id = card.weapon->indexWeapon.value_or(card.weapon->FRAME_INDEX);
  // The badge holds its picture and one group, the shadowed count; the isGroup test picks out the
  // latter and makes the static_cast valid.
  for (const auto& c : card.badge->children())
    if (c->isGroup()) setShadowedText(static_cast<const d::Group&>(*c), std::to_string(ui_.hub->saveFile.weaponCount(id)));
}

void overlay_equip_slider::UpdateText() {
  for (const auto& c : cards_) writeCount(c);
}

// The flag is set first, so repeated calls return at once and a tap still in progress can see that
// the strip is gone. Callbacks and listeners are stopped before the cards they refer to are
// dropped.
void overlay_equip_slider::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();  // the pops and squashes with it
  for (auto id : listeners_) ui_.touch->removeListener(id);
  listeners_.clear();
  if (view_) view_->removeSelf();
  cards_.clear();
  removeSelf();
}
