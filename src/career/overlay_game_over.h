#pragma once
// `overlay_game_over`: the results screen the fight builds over the finished match after
// every match that wins no belt. It announces WIN, DRAW or LOSE, shows the final blow in a
// frame, the fighter's pose and the medal ring with the wins the belt still needs, and after
// a win the street credits flying into the balance, the prize cards and the share row. It
// offers Next after a win ("to_stage"), Rematch ("retry") and Menu ("back", once confirmed)
// after a draw or a loss, and the balance button (onEquipPressed "shop"). It reports every
// choice to its owner and never navigates itself.
//
// Beside the match's own prizes it offers three rewards: the free-credits button (a
// rewarded video, whose credits a poll of the hub's reward flags collects), the rating
// prompt after a win of match 6 and, once a day after a win of match 3, the snap offer that
// pays one of each of the fighter's own weapons. Credits and weapons won here are written to
// the saved record at once.
//
// Reveal, in seconds from show() (the fight calls it once, right after create):
//   0    the dim fades in;            0.5  the backdrop lands;
//   0.8  white flash, debris burst;   0.9  the title drops in;
//   1.2  frame, pose, ring, buttons; after a win the share row, its caption and the badge;
//   1.9  the title fades; after a win the street-credit card shows and, from 3.4, flies
//        into the balance;            3.7  the balance shows the full amount;
//   4.2  the newest medal lights;     5.2, 6.61, 8.02  the three prize cards.
// A press that navigates ends the reveal where it stands: its transitions and timers (the
// screen's timer table: the reveal, the free-credits pulse, a pending prompt, the snap poll)
// stop and the screen is locked for good. The free-credit poll lives on until credits
// arrive or the screen is cleaned, so credits that come in under the stage screen still land.
#include "engine/core/report.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "career/charProgressManager.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"
#include "online/overlay_social_shares.h"

class AlertSkeleton;
class button_streetcred;
class endgame_prize;
class medal_progress;
class stone_cracks_effect;

class overlay_game_over : public engine::display::Group {
 public:
  static constexpr const char* kTag = "overlay_game_over";
  static constexpr const char* kRaysTag = "rotatoTransitionGameover";

  struct Options {
    std::optional<int> userCondition;  // IS_WIN, IS_DRAW or IS_LOSE; none: 2
    std::string character;             // empty: the saved lastChar
    int64_t streetCred = 0;            // what the match paid (row n's STREET_CRED after a win)
    bool isEnding = false;             // handed to the medal ring
    engine::Report<void(const std::string& action)> onNavigationButtonPressed;  // none: a log line
    bool lockButton = false;
    engine::display::NodePtr captureImage;  // the final-blow picture, hidden; may be absent
    engine::Report<void()> onFreeCredits;    // after free credits reached the balance
    engine::Report<void(const std::string& tab)> onEquipPressed;  // "shop"; none: a log line
    engine::Report<void()> onClose;          // from hide(); none: a log line
  };

  // One card of the prize sequence.
  struct PrizeEntry {
    std::string text;
    int color = 1;
    std::vector<FW_Constants::WeaponPrizeEntry> prizes;
    bool shine = false;
  };

  // Builds every part, hidden; after a win also the prize list and the first-win analytics.
  // The free-credits button starts pulsing.
  static std::shared_ptr<overlay_game_over> create(const FW_UIContext& ui, Options options);
  ~overlay_game_over() override;
  // Loads every picture the screen (and the fight's result title before it) draws for
  // `character` with `belts` belts won, whatever the result, so that building the screen at
  // the end of a match decodes none: the fight calls it while it loads and keeps what it
  // answers for the visit.
  static std::vector<engine::display::Picture> loadPictures(const FW_UIContext& ui, const std::string& character,
                                                             int belts);
  // Lays out the texts the screen shows after match `match` whatever its result (the fonts
  // opened at their sizes), for the same reason; the font library keeps them.
  static void prepareTexts(const FW_UIContext& ui, int match);

  // Runs the post-win prompt check, then the reveal; the argument has no effect.
  void show(bool animated = true);
  // Steps the debris burst; the owner calls it once a frame while the screen is up.
  void Update();
  // The balance button shows the saved balance.
  void CheckCoins();
  // No lives show on this screen.
  void UpdateLiveIndicator(int) {}
  // While true every press on the four buttons and the free-credits button is ignored.
  void SetButtonLock(bool flag) { locked_ = flag || navigated_; }
  void hide();
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  // ---- parts and state, for the owner and tests ----
  int result() const { return result_; }
  const std::string& character() const { return character_; }
  int lastOpponent() const { return L_; }
  int belts() const { return B_; }
  bool locked() const { return locked_; }
  bool navigated() const { return navigated_; }
  const std::vector<PrizeEntry>& prizeList() const { return prizes_; }
  const std::shared_ptr<ShareFlags>& shareFlags() const { return flags_; }
  const std::shared_ptr<button_streetcred>& balance() const { return balance_; }
  const std::shared_ptr<FW_Button>& menuButton() const { return menu_; }
  const std::shared_ptr<FW_Button>& nextButton() const { return next_; }
  const std::shared_ptr<FW_Button>& rematchButton() const { return rematch_; }
  const std::shared_ptr<FW_Button>& freeCreditsButton() const { return freeCredits_; }
  const std::shared_ptr<medal_progress>& ring() const { return ring_; }
  const std::shared_ptr<overlay_social_shares>& shareRow() const { return row_; }
  const std::shared_ptr<engine::display::Text>& shareCaption() const { return caption_; }
  const std::shared_ptr<engine::display::Image>& weaponBadge() const { return badge_; }
  const std::shared_ptr<engine::display::Image>& title() const { return title_; }
  const std::shared_ptr<engine::display::Image>& pose() const { return pose_; }
  const std::shared_ptr<engine::display::Image>& backdrop() const { return backdrop_; }
  const std::shared_ptr<engine::display::Group>& pictureFrame() const { return frame_; }
  const std::shared_ptr<engine::display::Container>& pictureWindow() const { return window_; }
  const std::shared_ptr<engine::display::Group>& creditCard() const { return card_; }
  const std::shared_ptr<engine::display::Image>& creditRays() const { return rays_; }
  const std::shared_ptr<engine::display::Rect>& whiteFlash() const { return flash_; }
  const std::shared_ptr<stone_cracks_effect>& debris() const { return debris_; }
  // The prize card on show (null between cards), and how many cards were made.
  const std::shared_ptr<endgame_prize>& prizeCard() const { return currentCard_; }
  int cardsShown() const { return cardIndex_; }
  bool freeCreditPollRunning() const { return scope_.slotActive("freeCreditPoll"); }
  bool snapPollRunning() const { return reveal_.slotActive("snapPoll"); }
  const std::shared_ptr<AlertSkeleton>& snapPrizeAlert() const { return snapAlert_; }

 protected:
  overlay_game_over() = default;

 private:
  bool isWin() const { return result_ == FW_Constants::IS_WIN; }
  void build();
  std::shared_ptr<FW_Button> pictureButton(const char* id, const char* file, const char* pressed, double w, double h,
                                           double x, double y);
  void firstWinAnalytics();
  void press(const std::shared_ptr<FW_Button>& button);
  void navigate(const std::string& action);
  void bounceBalance(engine::OwnerScope& scope);
  void playSound(const char* path);
  void playClick();

  // The reveal's steps.
  void atFlash();
  void atTitle();
  void atFrame();
  void atTitleOut();
  void atCardLanded();
  void atMedal();
  void nextPrizeCard();

  // The rewards and prompts.
  void startPulse();
  void requestFreeCredits();
  void freeCreditTick();
  void promptCheck();
  void openSnapOffer();
  void snapTick();

  FW_UIContext ui_;
  Options options_;
  int result_ = FW_Constants::IS_LOSE;
  std::string character_;
  std::optional<charProgressManager> career_;
  int L_ = 1, B_ = 0;
  std::vector<PrizeEntry> prizes_;
  std::shared_ptr<ShareFlags> flags_;
  bool locked_ = false;
  bool navigated_ = false;
  int cardIndex_ = 0;

  std::shared_ptr<engine::display::Rect> blocker_, dim_, flash_;
  engine::input::TouchRouter::ListenerId blockerListener_ = 0;
  std::shared_ptr<engine::display::Image> backdrop_, pose_, badge_, title_, rays_;
  std::shared_ptr<medal_progress> ring_;
  std::shared_ptr<engine::display::Group> frame_, card_;
  std::shared_ptr<engine::display::Container> window_;
  std::shared_ptr<overlay_social_shares> row_;
  std::shared_ptr<engine::display::Text> caption_;
  std::shared_ptr<button_streetcred> balance_;
  std::shared_ptr<FW_Button> menu_, next_, rematch_, freeCredits_;
  std::shared_ptr<stone_cracks_effect> debris_;
  std::shared_ptr<endgame_prize> currentCard_;
  std::shared_ptr<AlertSkeleton> snapAlert_;

  // Two scopes, so navigating can stop the reveal and keep the free-credit poll:
  // - scope_: the screen's whole life: the free-credit poll and what its credits set off;
  //   clean() closes it.
  // - reveal_: the screen's timer table and tag: the reveal's transitions and timers, the
  //   cards' timers, the rays' turns, the free-credits pulse, a pending prompt and the snap
  //   poll; navigating (and clean) closes it.
  engine::OwnerScope scope_;
  engine::OwnerScope reveal_;
};
