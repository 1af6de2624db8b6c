#pragma once
// `overlay_coin_store`: the street-credit screen. A full-screen overlay with the balance, the
// free-credit button (rewarded videos and the offer wall), a poll that credits what the
// network reports while it is open, and the shop tutorial with its gift card.
//
// What its owners (the menu, the equipment screen) do:
//   auto store = overlay_coin_store::create(ui, {.onClose = ..., .OnCheckCredits = ...});
//   insert(store);  // hidden until show
//   store->show(openFreeOffer, skipLockGate, character, tutorialMode)
//     false (with the "EARN SOME FAME FIRST!" notice) while the shop is still locked and the
//     lock is not skipped; only openFreeOffer true opens the free-credit chooser (200 ms after
//     the screen opens), "shop" and false open nothing more.
//   store->hide() / UpdateCoin() / clean().
// Every credited reward and the gift card are saved at once (the hub's save calls).
//
// The shop tutorial (tutorialMode true): three captions on an instruction banner at 300,
// 2610 and 4920 ms, the gift card's grant at 6930 ms (one bottle, bat and grenade, the card's
// street credits and lives, lastTutorialIndex raised to the match being fought), its reveal
// (items at 2400, 3400, 4400 ms from the reveal's start, closing by itself near 7200 ms; the
// card's close button skips the animation), then the closing prompt with Back pulsing. Back
// and the free-credit button are locked from the first caption until that prompt.
#include "engine/core/report.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "controls/overlay_tutorial_title.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "menus/button_streetcred.h"

class overlay_coin_store : public engine::display::Group {
 public:
  struct Params {
    engine::Report<void()> onClose;
    engine::Report<void()> onFinishedIntroAnimation;
    engine::Report<void()> onButtonCloseClicked;
    engine::Report<void()> OnCheckCredits;  // after rewarded credits were added
    std::string character;                 // empty: the saved lastChar
  };
  // show's first argument: true, false, or the equipment screen's "shop".
  using FreeOffer = std::variant<bool, std::string>;

  static constexpr int64_t kPollMs = 3000;
  static constexpr int64_t kChooserDelayMs = 200;
  static constexpr int64_t kSlideInMs = 300;

  static std::shared_ptr<overlay_coin_store> create(const FW_UIContext& ui, Params params);
  ~overlay_coin_store() override;

  bool show(FreeOffer openFreeOffer = false, bool skipLockGate = false, const std::string& character = {},
            bool tutorialMode = false);
  void hide();
  void UpdateCoin();
  void SetButtonAnimationForTutorial(const std::string& name);
  void ChooseFreeCredits();
  void PollRewardCredits();
  // The gift card: built once; revealed showing the weapons and lives given.
  void CreateContentNew();
  void OnStreetCredTransactionSuccess(const std::vector<int>& common, const std::vector<int>& premium, int lives,
                                      int64_t credits);
  void GrantGiftCard();
  void CloseReveal();
  void clean();

  // The captions and the closing prompt of the shop tutorial.
  static const std::vector<FW_Constants::InstructionLine>& captions();
  static const FW_Constants::InstructionLine& closingPrompt();

  // State and parts, for owners and tests.
  bool locked() const { return locked_; }
  bool readyToBack() const { return readyToBack_; }
  bool revealPlaying() const { return playing_; }
  const std::string& character() const { return character_; }
  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<FW_Button>& freeCreditButton() const { return free_; }
  const std::shared_ptr<button_streetcred>& balance() const { return balance_; }
  const std::shared_ptr<engine::display::Group>& content() const { return content_; }
  const std::shared_ptr<controls::overlay_tutorial_title>& banner() const { return banner_; }
  struct GiftCard {
    std::shared_ptr<engine::display::Group> layer, card;
    std::shared_ptr<engine::display::Rect> dimmer;
    std::shared_ptr<engine::display::Image> face, logo, stamp, burst;
    std::shared_ptr<engine::display::Text> amount;
    std::shared_ptr<FW_Button> close;
    std::shared_ptr<engine::display::Group> lives;  // the lives indicator, once built
    struct Item {
      int id = 0, count = 0;
      std::shared_ptr<engine::display::Group> group;
      std::shared_ptr<engine::display::Text> countText, name;
      double restX = 0;  // where the count text rests
    };
    std::vector<Item> items;
  };
  const GiftCard& giftCard() const { return card_; }

 protected:
  overlay_coin_store() = default;

 private:
  struct Layout {
    double delay = 0, column = 0, row = 0;
    int placed = 0;
  };
  void build();
  void startFreeCreditPulse();
  void pressBack();
  void pressFreeCredits();
  void runCaption();
  void resetCard();
  // The tutorial's end: the closing prompt, Back pulsing and the only way on.
  void offerWayBack();
  void startBurstTurn();
  Layout LayOutRevealItems(std::vector<GiftCard::Item*> items, Layout at, int total, bool atOnce);
  void landItem(GiftCard::Item& item, double x, double y);
  void lastItemLanded();
  void buildLivesIndicator();
  void pressCardClose();
  void addCardClose();
  std::vector<GiftCard::Item*> itemsIn(size_t from, size_t to);
  void cashSound();

  FW_UIContext ui_;
  Params params_;
  std::string character_;
  std::shared_ptr<engine::display::Rect> shield_, backdrop_;
  std::shared_ptr<engine::display::Group> content_;
  std::shared_ptr<FW_Button> back_, free_;
  std::shared_ptr<engine::display::Image> title_;
  std::shared_ptr<button_streetcred> balance_;
  std::shared_ptr<controls::overlay_tutorial_title> banner_;
  GiftCard card_;
  int lives_ = 0;            // of the reveal playing
  size_t premiumStart_ = 0;  // the first premium item of the reveal playing
  bool locked_ = false;
  bool readyToBack_ = false;
  int captionCounter_ = 1;
  int64_t captionStart_ = 0;  // clock time of the tutorial's opening
  bool contentBuilt_ = false;
  bool playing_ = false;
  bool closingReveal_ = false;
  std::vector<engine::TimerId> reverbTimers_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
