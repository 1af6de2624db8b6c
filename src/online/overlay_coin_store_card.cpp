// The street-credit screen's gift card: its grant, its reveal and its close.
#include <algorithm>
#include <limits>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "career/charProgressManager.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "image_sheets/sheet_drawing.h"
#include "menus/shop_pictures.h"
#include "online/overlay_coin_store.h"
#include "overlay_alert.h"
#include "utils.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = shop_pictures;
namespace cp = career_pictures;

namespace {

const engine::TaggedLog kLog("overlay_coin_store");
// Marks each tween made by cardStep, so that pressCardClose and CloseReveal can drop them with one
// cancel. The burst's turn carries kTurnTag instead, and therefore keeps going through a skip.
constexpr const char* kCardTag = "card";
constexpr const char* kTurnTag = "rotatoTransition";

// The card at rest and the colour of every text on it: white, since a light grey read
// poorly on the face's purple and its red ribbon.
constexpr double kRestScale = 0.35, kRestRotation = 10;
constexpr d::Color kInk{1, 1, 1, 1};
// The revealed items' grid starts this far in from the face's right edge, so the count
// beside the last picture stays inside the face's frame.
constexpr double kGridRightInset = 120;
// The face's size when its atlas cannot be read (the frame's own size).
constexpr double kFaceW = 772, kFaceH = 500;
constexpr double kAmountSize = 120, kItemTextSize = 40, kLivesSize = 50;

std::shared_ptr<d::Text> inkText(const FW_UIContext& ui, const std::string& text, double size) {
  auto t = FW_makeText(ui, text, std::string(FW_Constants::DEFAULT_FONT), size);
  t->fill = kInk;
  return t;
}

tw::Params cardStep(int64_t time, int64_t delay = 0) {
  tw::Params p;
  p.time = time;
  p.delay = delay;
  p.tag = kCardTag;
  return p;
}

}  // namespace

// Builds the parts that outlive a single reveal, once. The burst, items, lives and close button
// are made afresh for each reveal and taken away by CloseReveal.
void overlay_coin_store::CreateContentNew() {
  if (contentBuilt_) return;
  contentBuilt_ = true;
  const auto& k = ui_.hub->constants;
  card_.layer = d::Group::create();
  card_.layer->name = "gift card";
  content_->insert(card_.layer);
  card_.dimmer = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  card_.dimmer->x = k.ScreenCenterX;
  card_.dimmer->y = k.ScreenCenterY;
  card_.dimmer->setFillColor(0, 0, 0);
  card_.dimmer->alpha = 0;
  card_.layer->insert(card_.dimmer);
  card_.card = d::Group::create();
  card_.card->name = "card";
  card_.layer->insert(card_.card);

  // Without the atlas, or one of its pictures, the face, logo or stamp stays null and the card is
  // still built. Later code must test these three before using them and fall back to kFaceW and
  // kFaceH for the size.
  image_sheets::OpenedAtlas atlas;
  if (ui_.atlases && ui_.textures) atlas = image_sheets::openAtlas(*ui_.atlases, *ui_.textures, sp::kCardAtlas);
  auto frame = [&](const char* name) {
    auto img = atlas ? atlas.image(name) : nullptr;
    if (!img) kLog("no", name, "picture on the gift card");
    return img;
  };
  card_.face = frame(sp::kCardFace);
  if (card_.face) card_.card->insert(card_.face);
  card_.logo = frame(sp::kCardLogo);
  if (card_.logo) {
    card_.logo->y = 10;
    card_.card->insert(card_.logo);
  }
  card_.amount = inkText(ui_, "", kAmountSize);
  // With the anchor at the right edge, x = width / 2 centres the text: a width of 400 at x 200
  // spans -200 to 200. The same anchor lets the reveal park the right edge near the face's side
  // whatever the number's length.
  card_.amount->anchorX = 1;
  card_.card->insert(card_.amount);
  card_.stamp = frame(sp::kCardStamp);
  if (card_.stamp) card_.card->insert(card_.stamp);
  resetCard();
}

// The card at rest: centred, small, turned, hidden; the logo shown, the amount in its built
// place with commas, the stamp away.
void overlay_coin_store::resetCard() {
  const auto& k = ui_.hub->constants;
  const double w = card_.face ? card_.face->width() : kFaceW, h = card_.face ? card_.face->height() : kFaceH;
  auto& c = *card_.card;
  c.x = k.ScreenCenterX;
  c.y = k.ScreenCenterY;
  c.xScale = c.yScale = kRestScale;
  c.rotation = kRestRotation;
  c.alpha = 0;
  if (card_.logo) card_.logo->alpha = 1;
  // The same last entry that GrantGiftCard pays out, so the number on the card matches the grant.
  // The list must not be empty.
  const auto& gift = FW_Constants::CARD_DETAIL().back();
  // Puts back the plain number. The reveal prefixes a "+" to whatever text stands here, so without
  // this reset a second reveal would show two.
  card_.amount->setText(utils::DotNumber(static_cast<long long>(gift.STREET_CRED)));
  card_.amount->xScale = card_.amount->yScale = 1;
  card_.amount->x = card_.amount->width() / 2;
  // y grows downwards, so this is near the face's lower edge: a face 500 high and a text 120 high
  // give 250 - 60 - 30 = 160.
  card_.amount->y = h / 2 - card_.amount->height() / 2 - 30;
  if (card_.stamp) {
    card_.stamp->x = w / 2 - 40;
    card_.stamp->y = -h / 2 + 20;
    card_.stamp->xScale = card_.stamp->yScale = 1;
    card_.stamp->alpha = 0;
  }
  card_.dimmer->alpha = 0;
}

// Pays out the last card entry: its credits, its lives and one of each common weapon, then starts
// the reveal with the same lives and weapons. The save changes run in the callback handed to
// purchase, and a refusal skips the reveal.
void overlay_coin_store::GrantGiftCard() {
  FW_Globals& hub = *ui_.hub;
  const auto& gift = FW_Constants::CARD_DETAIL().back();
  const int lives = gift.BONUS[2];
  const int64_t credits = gift.STREET_CRED;
  std::vector<PrizeItem> weapons;
  for (int id : weapon_data::COMMON_WEAPONS()) weapons.push_back({id, 1});
  // A copy taken before the purchase, so the callback and the log work on one fixed fighter.
  const std::string who = character_;
  // One write for the whole gift, so a kill loses none of it.
  const bool granted = hub.purchase(0, weapons, [&hub, who, lives, credits] {
    auto& coins = hub.saveFile.coins;
    // Adds only what fits under the int64 ceiling: with 5 left below it, a gift of 20 adds 5.
    // Clamping a negative balance to 0 first keeps the subtraction itself from overflowing.
    coins += std::min(credits, std::numeric_limits<int64_t>::max() - std::max<int64_t>(coins, 0));
    // Looked up with find, because operator[] would quietly create a career record for an unknown
    // fighter.
    if (auto it = hub.saveFile.charProgressData.find(who); it != hub.saveFile.charProgressData.end())
      it->second.lives += lives;
    else
      kLog(character_data::printableId(who), "has no career record; the gift's lives go nowhere");
    // Raised, never lowered: the tutorial's progress does not go back.
    hub.saveFile.lastTutorialIndex =
        std::max(hub.saveFile.lastTutorialIndex, charProgressManager(hub, who).GetLastOpponent());
  });
  if (!granted) {
    // Nothing was given, so no card says otherwise: straight to the way back.
    kLog("the gift card could not be granted; no card is shown");
    return offerWayBack();
  }
  OnStreetCredTransactionSuccess(weapon_data::COMMON_WEAPONS(), {}, lives, credits);
}

// Plays the reveal as a chain in which each step starts the next from its onComplete: the card
// arrives, the amount moves to its corner, the stamp drops, the items come in, and lastItemLanded
// schedules the close. The last parameter is unnamed because the amount shown comes from the text
// resetCard set.
void overlay_coin_store::OnStreetCredTransactionSuccess(const std::vector<int>& common,
                                                        const std::vector<int>& premium, int lives, int64_t) {
  CreateContentNew();
  const auto& k = ui_.hub->constants;
  const double w = card_.face ? card_.face->width() : kFaceW;
  // 1. Playing, locked, the card and its dimmer in front.
  playing_ = true;
  // closingReveal_ keeps CloseReveal from starting twice, while playing_ decides whether the close
  // button skips the reveal or ends it.
  closingReveal_ = false;
  lives_ = lives;
  cashSound();
  UpdateCoin();
  locked_ = true;
  // The order counts: each toFront goes over the one before, so the card must come after the
  // dimmer or it would be darkened too.
  card_.layer->toFront();
  card_.dimmer->toFront();
  card_.card->toFront();
  // 2. The burst, turning for as long as it exists.
  card_.burst = d::Image::create(*ui_.textures, cp::kRays, cp::kRaysSize.w, cp::kRaysSize.h);
  card_.burst->xScale = card_.burst->yScale = 1.2;
  // Middle of the face's left half, less 30: a face 772 wide gives -193 - 30 = -223. The items and
  // the lives start from this same point.
  card_.burst->x = -(w / 2) / 2 - 30;
  card_.burst->y = 10;
  card_.burst->alpha = 0;
  card_.card->insert(card_.burst);
  startBurstTurn();
  // 3. One item per distinct weapon id, counting repeats, in order of first appearance;
  //    the common ones first.
  card_.items.clear();
  // Searches only from where this list began, so an id found in both lists gets one item in each.
  // Ids 4, 7, 4 give item 4 with a count of 2, then item 7 with 1.
  auto group = [&](const std::vector<int>& ids) {
    const size_t first = card_.items.size();
    for (int id : ids) {
      auto it = std::find_if(card_.items.begin() + long(first), card_.items.end(),
                             [id](const GiftCard::Item& i) { return i.id == id; });
      if (it != card_.items.end()) ++it->count;
      else card_.items.push_back({id, 1, nullptr, nullptr, nullptr, 0});
    }
  };
  group(common);
  // Splits card_.items into common and premium ones; with no premium ids it equals the size and
  // the second range is empty.
  premiumStart_ = card_.items.size();
  group(premium);
  for (auto& item : card_.items) {
    item.group = d::Group::create();
    item.group->name = "item " + std::to_string(item.id);
    auto picture = d::Image::create(*ui_.textures, weapon_data::shopPicturePath(item.id), cp::kShopWeaponSize.w,
                                    cp::kShopWeaponSize.h);
    item.group->insert(picture);
    item.countText = inkText(ui_, "+ " + std::to_string(item.count), kItemTextSize);
    item.countText->anchorX = 0;
    item.countText->x = cp::kShopWeaponSize.w / 2 + 45;
    // Where the count settles once the item has flown to the grid; kept per item because the
    // tweened and the immediate layout both need it.
    item.restX = item.countText->x - 10;
    item.group->insert(item.countText);
    const auto* weapon = weapon_data::weaponById(item.id);
    item.name = inkText(ui_, weapon ? weapon->EQUIP_DISPLAY_NAME : std::to_string(item.id), kItemTextSize);
    item.name->anchorX = 0;
    // Measured from the count's width, so the count text has to exist first.
    item.name->x = item.countText->x + item.countText->width() + 5;
    item.group->insert(item.name);
    item.group->x = card_.burst->x;
    item.group->y = card_.burst->y;
    item.group->isVisible = false;
    card_.card->insert(item.group);
  }
  // 4. The amount as a gain, centred again.
  card_.amount->setText("+" + card_.amount->text());
  card_.amount->x = card_.amount->width() / 2;
  // 5. The dimmer comes up.
  tw::Params dim = cardStep(400);
  dim.props.alpha = 0.8;
  scope_.to(card_.dimmer, dim);
  // 6. The card turns upright and grows into view; then the logo goes, the amount moves to
  //    the corner, the stamp drops and the items come in.
  tw::Params arrive = cardStep(300, 500);
  arrive.props.rotation = 0;
  arrive.props.xScale = arrive.props.yScale = 1;
  arrive.props.alpha = 1;
  arrive.props.x = k.ScreenCenterX;
  arrive.props.y = k.ScreenCenterY;
  arrive.onComplete = [this, w] {
    if (card_.logo) {
      tw::Params fade = cardStep(200, 700);
      fade.props.alpha = 0;
      scope_.to(card_.logo, fade);
    }
    tw::Params corner = cardStep(300, 700);
    corner.props.xScale = corner.props.yScale = 0.6;
    corner.props.x = w / 2 - 40;
    corner.props.y = -70;
    corner.onComplete = [this] {
      // Timed from the amount's arrival, not from the items. pressCardClose relies on this: by the
      // time the button exists, the card, dimmer, logo and amount have finished moving.
      scope_.performWithDelay(2000, [this] { addCardClose(); });
      auto landed = [this] {
        // The returned layout feeds the second call, so the premium items continue the grid and
        // the delays. Both calls get the full item count, so only the very last item ends the
        // reveal.
        auto at = LayOutRevealItems(itemsIn(0, premiumStart_), {}, int(card_.items.size()), false);
        LayOutRevealItems(itemsIn(premiumStart_, card_.items.size()), at, int(card_.items.size()), false);
      };
      if (!card_.stamp) return landed();
      // Enlarged while still transparent, so the jump to 3 is not seen; the tween then shrinks it
      // to 0.8 as it appears.
      card_.stamp->xScale = card_.stamp->yScale = 3;
      tw::Params drop = cardStep(200, 400);
      drop.props.xScale = drop.props.yScale = 0.8;
      drop.props.alpha = 1;
      drop.onComplete = landed;
      scope_.to(card_.stamp, drop);
    };
    scope_.to(card_.amount, corner);
  };
  scope_.to(card_.card, arrive);
}

// Points into card_.items, so the result is good only until that vector is changed. An end beyond
// the size is cut off.
std::vector<overlay_coin_store::GiftCard::Item*> overlay_coin_store::itemsIn(size_t from, size_t to) {
  std::vector<GiftCard::Item*> out;
  for (size_t i = from; i < to && i < card_.items.size(); ++i) out.push_back(&card_.items[i]);
  return out;
}

// Adds a full turn to the current angle and calls itself again when done. It stops when kTurnTag
// is cancelled or the burst is gone.
void overlay_coin_store::startBurstTurn() {
  if (!card_.burst) return;
  tw::Params turn;
  turn.props.rotation = 360;
  turn.delta = true;
  turn.time = 10000;
  turn.tag = kTurnTag;
  turn.onComplete = [this] { startBurstTurn(); };
  scope_.to(card_.burst, turn);
}

// Adds the button at most once per reveal; CloseReveal clears card_.close so that the next reveal
// gets its own.
void overlay_coin_store::addCardClose() {
  if (card_.close || !card_.card) return;
  const double w = card_.face ? card_.face->width() : kFaceW, h = card_.face ? card_.face->height() : kFaceH;
  card_.close = controls::pictureButton(ui_, "closeButtonCard", sp::kCardClose, sp::kCardCloseOn,
                                        scope_.guard([this](const engine::input::TouchEvent&) { pressCardClose(); }));
  if (!card_.close) return;
  card_.close->x = -w / 2 + 5;
  card_.close->y = -h / 2 + 5;
  card_.card->insert(card_.close);
}

// Sets at once the state the tweens in LayOutRevealItems end in. The scale of 0.7, the hidden
// name, the bare count and its place must change in both.
void overlay_coin_store::landItem(GiftCard::Item& item, double x, double y) {
  item.group->isVisible = true;
  item.group->alpha = 1;
  item.group->x = x;
  item.group->y = y;
  item.group->xScale = item.group->yScale = 0.7;
  item.name->isVisible = false;
  item.countText->setText(std::to_string(item.count));
  item.countText->x = item.restX;
  item.countText->y = 10;
}

// Gives each item its grid place and either tweens it there or, with atOnce, puts it there
// directly. The layout passed in and returned carries column, row, delay and number placed from
// one call to the next.
overlay_coin_store::Layout overlay_coin_store::LayOutRevealItems(std::vector<GiftCard::Item*> items, Layout at,
                                                                 int total, bool atOnce) {
  const double w = card_.face ? card_.face->width() : kFaceW, h = card_.face ? card_.face->height() : kFaceH;
  // The grid fills from the card's lower right leftwards, then a row up.
  const double x0 = w / 2 - kGridRightInset, y0 = h / 2 - 70;
  for (auto* item : items) {
    double x = x0 - at.column, y = y0 - at.row;
    // On a face 772 by 500 the first place is x 266, y 180. Steps of 100 reach -334 with the
    // seventh item; the eighth would be at -434, beyond the edge at -386, so it starts a new row
    // at y 70.
    if (x <= -w / 2) {
      at.row += 110;
      at.column = 0;
      x = x0;
      y = y0 - at.row;
    }
    at.column += 100;
    item->group->isVisible = true;
    const int number = ++at.placed;
    if (atOnce) {
      // The sounds are timers, not tweens, so cancelling the card's tag leaves them pending; they
      // are dropped here by id.
      for (auto id : reverbTimers_) ui_.timers->cancel(id);
      reverbTimers_.clear();
      landItem(*item, x, y);
      // The tweens that would have faded in the burst and the lives were cancelled by the skip, so
      // both are set to full here.
      if (number == total) {
        buildLivesIndicator();
        if (card_.burst) card_.burst->alpha = 1;
        if (card_.lives) card_.lives->alpha = 1;
        playing_ = false;
      }
    } else {
      const auto delay = static_cast<int64_t>(at.delay);
      reverbTimers_.push_back(scope_.performWithDelay(delay, [this] {
        if (!playing_) return;
        if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->loadPlaySFX(FW_Audio::LOAD_REVERB_SFX);
      }));
      item->group->alpha = 0;
      if (card_.burst) {
        // One item's clock from its delay: the burst comes in by 200 and is gone again between 800
        // and 1000, when the next item starts. The item itself is opaque by 500, waits, and flies
        // to its place from 1000 to 1200.
        tw::Params in = cardStep(200, delay), out = cardStep(200, delay + 500 + 300);
        in.props.alpha = 1;
        out.props.alpha = 0;
        scope_.to(card_.burst, in);
        scope_.to(card_.burst, out);
      }
      tw::Params show = cardStep(500, delay);
      show.props.alpha = 1;
      scope_.to(item->group, show);
      tw::Params fadeName = cardStep(200, delay + 500 + 500);
      fadeName.props.alpha = 0;
      scope_.to(item->name, fadeName);
      tw::Params rest = cardStep(200, delay + 500 + 500);
      rest.props.x = item->restX;
      rest.props.y = 10;
      // Captures the text and the number by value, so the callback does not depend on the item
      // still being in card_.items.
      rest.onComplete = [t = item->countText, n = item->count] { t->setText(std::to_string(n)); };
      scope_.to(item->countText, rest);
      tw::Params place = cardStep(200, delay + 500 + 500);
      place.props.x = x;
      place.props.y = y;
      place.props.xScale = place.props.yScale = 0.7;
      if (number == total) place.onComplete = [this] { lastItemLanded(); };
      scope_.to(item->group, place);
    }
    at.delay += 1000;
  }
  return at;
}

// The unskipped ending: shows the lives and the burst, then closes by itself. The lives are in at
// 600 and CloseReveal follows 1000 later.
void overlay_coin_store::lastItemLanded() {
  buildLivesIndicator();
  // Disabled before the automatic close is scheduled, so the reveal cannot close twice.
  if (card_.close) card_.close->SetEnabled(false);
  if (card_.burst) {
    tw::Params in = cardStep(500, 300);
    in.props.alpha = 1;
    scope_.to(card_.burst, in);
  }
  if (card_.lives) {
    tw::Params in = cardStep(500, 100);
    in.props.alpha = 1;
    in.onComplete = [this] { scope_.performWithDelay(1000, [this] { CloseReveal(); }); };
    scope_.to(card_.lives, in);
  }
  playing_ = false;
}

// Reached from both lastItemLanded and the skip, and does nothing if the lives already stand.
// Built transparent; the caller brings it in.
void overlay_coin_store::buildLivesIndicator() {
  if (card_.lives || !card_.card) return;
  card_.lives = d::Group::create();
  card_.lives->name = "lives";
  card_.lives->x = card_.burst ? card_.burst->x : 0;
  card_.lives->y = card_.burst ? card_.burst->y : 0;
  card_.lives->alpha = 0;
  engine::Random fallback(1);
  engine::Random& random = ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : fallback;
  if (auto pic = character_data::GetAvatar(character_, "small", random))
    if (auto avatar = FW_pictureNode(ui_, *pic)) card_.lives->insert(avatar);
  auto heart = d::Image::create(*ui_.textures, sp::kHeart.file, sp::kHeart.w, sp::kHeart.h);
  heart->x = 50;
  heart->y = -30;
  card_.lives->insert(heart);
  auto count = inkText(ui_, "+" + std::to_string(lives_), kLivesSize);
  count->x = heart->x + 70;
  count->y = heart->y;
  card_.lives->insert(count);
  card_.card->insert(card_.lives);
}

// Has two meanings: while the reveal plays, a press skips to its end; afterwards a press closes
// it. A skipped reveal does not close by itself, since the tween that would have done so is never
// started.
void overlay_coin_store::pressCardClose() {
  controls::playClick(ui_);
  if (!playing_) return CloseReveal();
  // A skip: everything where it ends, at once.
  playing_ = false;
  // Off for 100 after a skip, so that a quick second tap does not close the card before its
  // contents are seen.
  if (card_.close) card_.close->SetEnabled(false);
  ui_.transitions->cancel(std::string(kCardTag));
  if (card_.stamp) {
    card_.stamp->xScale = card_.stamp->yScale = 0.8;
    card_.stamp->alpha = 1;
  }
  // Starts from an empty layout and takes both lists as one range, which gives the same places as
  // the two chained calls.
  LayOutRevealItems(itemsIn(0, card_.items.size()), {}, int(card_.items.size()), true);
  std::weak_ptr<FW_Button> close = card_.close;
  scope_.performWithDelay(100, [close] {
    if (auto c = close.lock()) c->SetEnabled(true);
  });
}

// Shrinks the card away, then strips it of this reveal's parts and hands over to offerWayBack. The
// flag stays set until that cleanup ends, so further calls in between do nothing.
void overlay_coin_store::CloseReveal() {
  if (closingReveal_ || !card_.card) return;
  closingReveal_ = true;
  // The card flies into the balance.
  d::Point target{card_.card->x, card_.card->y};
  // The card's position is in its layer's coordinates, so the balance's origin is converted
  // through content space. With no balance the card shrinks where it stands.
  if (balance_ && card_.layer) target = card_.layer->contentToLocal(balance_->localToContent({0, 0}));
  tw::Params fly = cardStep(200);
  fly.props.x = target.x;
  fly.props.y = target.y;
  fly.props.xScale = fly.props.yScale = 0.1;
  fly.props.alpha = 0;
  fly.onComplete = [this] {
    if (card_.close) card_.close->SetEnabled(false);
    // Both tags go before the nodes are removed, so no tween, nor the burst's self-repeating turn,
    // keeps working on a removed part.
    ui_.transitions->cancel(std::string(kCardTag));
    ui_.transitions->cancel(std::string(kTurnTag));
    for (auto& item : card_.items) item.group->removeSelf();
    card_.items.clear();
    for (const auto& n : std::vector<d::NodePtr>{card_.burst, card_.lives}) if (n) n->removeSelf();
    card_.burst.reset();
    card_.lives.reset();
    if (card_.close) card_.close->clean();
    card_.close.reset();
    for (auto id : reverbTimers_) ui_.timers->cancel(id);
    reverbTimers_.clear();
    // Hides the card and dimmer again and restores the text, leaving the lasting parts ready for
    // another reveal.
    resetCard();
    closingReveal_ = false;
    offerWayBack();
  };
  scope_.to(card_.card, fly);
}

// Reached after the card has closed and also when the grant failed. Without a banner it merely
// unlocks the screen; with one it locks it again and points the player to the back button.
void overlay_coin_store::offerWayBack() {
  locked_ = false;
  if (!banner_) return;
  // The tutorial's end: back to the fight.
  locked_ = true;
  banner_->toFront();
  banner_->show(closingPrompt());
  readyToBack_ = true;
  SetButtonAnimationForTutorial("BackButton_Button");
}
