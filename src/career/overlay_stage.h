#pragma once
// `overlay_stage`: the stage screen between fights. The fighter's ladder with the next match
// marked, its avatar with a ribbon for the belts won, the belt strip, and four controls:
// FIGHT (the next match; once per belt run, while a share network is on and the fighter has
// a biography, the support-your-character popup comes first and its own FIGHT starts it),
// QUICK EQUIP (the fighter's three own weapons for 120,000 street credits), ADVANCE (buy a
// belt and move up to the next belt's difficulty, offered while another fighter has more
// belts and this one has fewer than three) and Back.
//
// Two owners:
//   menu   create({}) per PLAY, insert, show(fighter); onClose (after hide's 200 ms
//          exit) -> the menu shows itself again and cleans the screen;
//   fight  create({isFromGameplay = true}) once at set-up, hidden; show(fighter) after Next
//          on the results screen (the last win is played on the ladder); at the next match
//          CancelAnimation() and isVisible = false; clean() at tear-down. onClose -> "back",
//          onFightButtonPressed -> "next".
// Reports: onNotEnoughStreetCred(isFree) after the not-enough alert's choice (true for
// "FREE STREET CRED"), onDidSkip after an ADVANCE, onQuickEquip after a QUICK EQUIP.
//
// Purchases are each one FW_Globals::purchase call, so the credits spent and the goods (the
// weapons, or the skipped belt's career) reach the file in one write. A completed purchase
// flashes the screen white for 350 ms, during which every control ignores presses. Back and
// FIGHT leave every control disabled until the next show, so nothing starts while the owner
// takes the screen away.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "career/charProgressManager.h"
#include "career/overlay_stage_opponent_list.h"
#include "career/progress_indicator.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

class AlertSkeleton;
class overlay_supportyourcharacter;

class overlay_stage : public engine::display::Group {
 public:
  static constexpr const char* kTag = "overlay_stage";
  static constexpr int64_t kQuickEquipPrice = 120000;

  struct Options {
    std::optional<std::string> char_{};  // `char`; none: the saved lastChar (show replaces it)
    bool isFromGameplay = false;
    engine::Report<void()> onClose{};               // none: logs "CLOSE"
    engine::Report<void()> onFightButtonPressed{};  // none: logs "fight button"
    engine::Report<void(bool isFree)> onNotEnoughStreetCred{};  // none: logs "no cred"
    engine::Report<void()> onDidSkip{};                          // none: nothing
    engine::Report<void()> onQuickEquip{};                       // none: logs "qucik equip"
  };
  static std::shared_ptr<overlay_stage> create(const FW_UIContext& ui, Options options);
  ~overlay_stage() override;

  void show(const std::string& characterId);
  void hide();
  void CancelAnimation();
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  // The texts of ADVANCE for a belt count: "BRONZE BELT"/"BRONZE" ... "GOLD BELT x2"/"GOLD x2".
  static std::string beltName(int belts);
  static std::string beltShortName(int belts);

  // Parts, for owners and tests.
  const std::string& character() const { return character_; }
  bool busy() const { return busy_; }
  int64_t advancePrice() const { return advancePrice_; }
  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<FW_Button>& fightButton() const { return fight_; }
  const std::shared_ptr<engine::display::Group>& quickEquipButton() const { return quickEquip_; }
  bool quickEquipEnabled() const { return quickEquipEnabled_; }
  const std::shared_ptr<FW_Button>& advanceButton() const { return advance_; }
  const std::shared_ptr<engine::display::Group>& header() const { return header_; }
  const std::shared_ptr<progress_indicator>& strip() const { return strip_; }
  const std::shared_ptr<overlay_stage_opponent_list>& ladder() const { return ladder_; }
  const std::shared_ptr<engine::display::Image>& avatar() const { return avatar_; }
  const std::shared_ptr<engine::display::Group>& ribbons() const { return ribbons_; }
  const std::shared_ptr<engine::display::Rect>& flash() const { return flash_; }
  const std::shared_ptr<engine::display::Image>& background() const { return background_; }
  // The support popup while it is open, or null.
  const std::shared_ptr<overlay_supportyourcharacter>& supportPopup() const { return popup_; }
  // The alerts the screen has open (oldest first); they close and leave by themselves.
  std::vector<std::shared_ptr<AlertSkeleton>> openAlerts() const;

 protected:
  overlay_stage() = default;

 private:
  void build();
  void refreshHeader();
  void placeAvatar();
  void buildRibbons(int belts);
  void enableControls(bool on);
  void entryAnimation();
  void purchaseFlash();
  void pressBack();
  void pressFight();
  void startFight();
  void openSupportPopup(int lastOpponent);
  bool onQuickEquipTouch(const engine::input::TouchEvent& e);
  void quickEquipPurchase();
  void pressAdvance();
  void advancePurchase();
  void notEnoughAlert();
  void keep(const std::shared_ptr<AlertSkeleton>& alert);
  charProgressManager& career();

  FW_UIContext ui_;
  Options options_;
  engine::TaggedLog log_{kTag};
  std::string character_;
  std::optional<charProgressManager> career_;
  bool busy_ = false;
  int64_t advancePrice_ = 0;
  bool quickEquipEnabled_ = true;

  std::shared_ptr<engine::display::Rect> shield_, flash_;
  std::shared_ptr<engine::display::Image> background_, bar_, avatar_;
  std::shared_ptr<engine::display::Group> header_, ribbons_, quickEquip_;
  std::shared_ptr<engine::display::Image> ribbonTop_, ribbonBottom_;
  std::shared_ptr<FW_Button> back_, fight_, advance_;
  std::shared_ptr<progress_indicator> strip_;
  std::shared_ptr<overlay_stage_opponent_list> ladder_;
  std::vector<std::weak_ptr<AlertSkeleton>> alerts_;
  std::shared_ptr<overlay_supportyourcharacter> popup_;
  struct Rest {
    double ladderAlpha = 1, fightY = 0, quickEquipY = 0, headerY = 0;
  } rest_;
  double ribbonTopY_ = 0, ribbonBottomY_ = 0;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0, quickEquipListener_ = 0;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
