#pragma once
// `overlay_ending`: the championship screen the fight shows instead of the results screen
// after the twelfth win of a ladder. It plays one fixed sequence (ms from its creation):
//   0      the medal ring (championship form) fades in with its rays;
//   1500   medal 12 lights, then the belt (lit by 5000); the crowd's cheering loops;
//   6500   confetti starts to fall; the ring fades out; the dimmer darkens the fight to half
//          (7000-7400);
//   7500   the champion banner fades in and shrinks from 4 to 0.75, landing at 7800 with the
//          slam, a white flash, an 18-frame shake, the name and the text panel's page 1;
//   8300   the flash fades out, gone at 9300; CONTINUE, SHARE and the fighter's picture
//          fade in (the picture then bobs);
//   9800   CONTINUE and SHARE work; two prize cards, one at a time, the last gone ~13100.
// CONTINUE turns to page 2 and brings the play-next-belt button, which reports "back" once
// and stops the cheering. SHARE opens the support popup, at most once per 500 ms.
//
// The owner calls Update() every frame while the screen is up (the shake and the 300
// confetti pieces, made once and recycled above the top when they have faded out); clean()
// stops everything, the cheering included. Cosmetic draws come from the hub's cosmetic stream.
#include "engine/core/report.h"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "career/endgame_prize.h"
#include "career/medal_progress.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/core/random.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

class overlay_supportyourcharacter;

class overlay_ending : public engine::display::Group {
 public:
  static constexpr const char* kTag = "overlay_ending";
  static constexpr int kConfetti = 300;
  static constexpr int kShakeEnd = 20;  // the shake counter's value at which the screen rests

  struct Options {
    std::optional<std::string> char_{};  // `char`; none: the saved lastChar
    int beltTotal = 0;                   // belts won, the new one included; below 1 counts as 1
    engine::Report<void(const std::string& action)> onMainmenuButtonPressed{};  // none: a log line
  };
  static std::shared_ptr<overlay_ending> create(const FW_UIContext& ui, Options options);
  ~overlay_ending() override;

  void Update();
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  // What beltTotal b shows: its banner set, play-next-belt button, belt word and the prize
  // list of the second card.
  struct BeltRow {
    std::string banner, button, word;
    std::vector<FW_Constants::WeaponPrizeEntry> prizes;
  };
  static BeltRow beltRow(int beltTotal);
  // The two pages of the text panel, three lines each. With no share network on, page 1
  // asks for nothing it has no button for.
  static std::array<std::string, 3> page1(const std::string& character, bool sharing = true);
  static std::array<std::string, 3> page2(const std::string& character);

  struct Piece {
    std::shared_ptr<engine::display::Image> image;
    double sway = 0;  // points across per frame
    int swayPeriod = 0, swayCounter = 0;
    double fall = 0;  // points down per frame
    double spin = 0;  // degrees per frame
    double vanishY = 0;
    bool fading = false;
  };
  const std::vector<Piece>& confetti() const { return confetti_; }
  bool confettiFalling() const { return falling_; }
  int shakeCounter() const { return shake_; }
  std::optional<int> cheeringChannel() const { return cheering_; }
  int beltTotal() const { return belt_; }
  const std::string& character() const { return character_; }

  const std::shared_ptr<engine::display::Rect>& dimmer() const { return dimmer_; }
  const std::shared_ptr<medal_progress>& ring() const { return ring_; }
  const std::shared_ptr<engine::display::Image>& pose() const { return pose_; }
  const std::shared_ptr<engine::display::Image>& name() const { return name_; }
  const std::shared_ptr<engine::display::Image>& panel() const { return panel_; }
  const std::shared_ptr<engine::display::Group>& pageGroup(int page) const { return page == 1 ? page1_ : page2_; }
  const std::shared_ptr<engine::display::Group>& banner() const { return banner_; }
  const std::shared_ptr<FW_Button>& playNextBelt() const { return next_; }
  const std::shared_ptr<FW_Button>& continueButton() const { return continue_; }
  const std::shared_ptr<FW_Button>& shareButton() const { return share_; }
  const std::shared_ptr<engine::display::Rect>& flash() const { return flash_; }
  // The prize card on screen, or null.
  std::shared_ptr<endgame_prize> card() const { return card_.lock(); }
  int cardIndex() const { return cardIndex_; }
  // The support popup while it is open, or null.
  const std::shared_ptr<overlay_supportyourcharacter>& supportPopup() const { return popup_; }

 protected:
  overlay_ending() = default;

 private:
  void build();
  void makePiece();
  void respawn(Piece& p);
  void startSequence();
  void reveal();
  void landed();
  void flashGone();
  void nextCard();
  void pressContinue();
  void pressPlayNext();
  void pressShare();
  engine::Random& random() const;
  int64_t draw(int64_t from, int64_t to) const;

  FW_UIContext ui_;
  Options options_;
  engine::TaggedLog log_{kTag};
  std::string character_;
  int belt_ = 1;
  BeltRow row_;
  std::vector<Piece> confetti_;
  bool falling_ = false;
  int shake_ = 0;
  std::optional<int> cheering_;
  int cardIndex_ = 0;
  bool reported_ = false;

  std::shared_ptr<engine::display::Rect> dimmer_, flash_;
  std::shared_ptr<engine::display::Group> backConfetti_, frontConfetti_, page1_, page2_, banner_;
  std::shared_ptr<medal_progress> ring_;
  std::shared_ptr<engine::display::Image> pose_, name_, panel_;
  std::shared_ptr<FW_Button> next_, continue_, share_;
  std::weak_ptr<endgame_prize> card_;
  std::shared_ptr<overlay_supportyourcharacter> popup_;
  double poseRestY_ = 0;
  double page2X_ = 0;
  engine::input::TouchRouter::ListenerId dimmerListener_ = 0;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
