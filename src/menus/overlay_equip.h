#pragma once
// `overlay_equip`: the equipment screen, where street credits buy one character's loadout.
// Up to two tabs side by side over one panel: the special tab (only while the character's
// special move is not yet active: the fighter showing the move, its name and the buy button)
// and the weapons tab (the weapon-card strip, always shown). Around them: Back, the name
// picture and the balance button, which opens the street-credit screen over this one.
//
// Owners:
//   the menu   anew for each EQUIP press: show(character, itsShowcase, {}, false, true),
//              entering its equipment state only when show answers true (false: the shop is
//              still locked and the notice is up); Update() every frame; onClose: take the
//              showcase back and clean the screen.
//   the fight  once per visit, isUsingSingleChar and its tutorialState: the pause screen's
//              Equip calls show(character, nullptr, {}, lockOverride) with the override
//              exactly in the shop tutorial's match; the results screen's balance and the
//              stage screen's way on call show(character, nullptr, "shop"), which opens the
//              street-credit screen over a hidden equipment screen and closes both together;
//              Update() every frame while visible; onClose: refresh the weapon slots.
//   Both, after a special-move purchase (onIAPPurchase): CheckActivateButtonVisibility(),
//   CheckTabOrder() when visible, UpdateCoin().
// A weapon purchase is one call and one write (FW_Globals::purchase); the special move goes
// through the hub's INAPP. During the tutorial step that asks for the street-credit button,
// Back, the tabs, the cards and the buy button ignore taps.
#include "engine/core/report.h"
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_Button.h"
#include "FW_Modules/FW_INAPP.h"
#include "FW_UIContext.h"
#include "career/charProgressManager.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "fighter/neighbours.h"
#include "menus/button_streetcred.h"
#include "menus/overlay_equip_slider.h"
#include "online/overlay_coin_store.h"

namespace menus {
class character_display;
}

// The fighter showcase as the special tab uses it (the menus' character_display).
class EquipShowcase {
 public:
  virtual ~EquipShowcase() = default;
  virtual engine::display::NodePtr node() = 0;
  virtual void SelectChar(const std::string& character) = 0;
  virtual void Update(int attack) = 0;  // one frame; the special move comes every 140 frames
  virtual void SetCounterAnimation() = 0;
  virtual void SetSize(double scale) = 0;
  virtual void SetPosition(double x, double y) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void clean() = 0;
  virtual menus::character_display* display() const { return nullptr; }  // the live one behind it
};
// Builds a showcase of `character` standing at (x, y), its name hidden.
using EquipShowcaseFactory =
    std::function<std::shared_ptr<EquipShowcase>(const FW_UIContext&, const std::string& character, double x, double y)>;
// The screen's own showcase: a live character_display of one fighter at a time.
EquipShowcaseFactory equipShowcase();
// An owner's live showcase lent to the screen (the menu's); the screen never cleans it.
std::shared_ptr<EquipShowcase> lentShowcase(std::shared_ptr<menus::character_display> showcase);

class overlay_equip : public engine::display::Group {
 public:
  struct Options {
    engine::Report<void()> onClose;
    engine::Report<void()> onCloseButtonClicked;
    engine::Report<void()> onFinishedIntroAnimation;
    std::string character;  // at build time; empty: the saved lastChar
    bool isUsingSingleChar = false;
    engine::Report<void()> onPressFameButton;  // the fight passes one; this screen has no fame button
    InAppResultFn onIAPPurchase;
    fighter::TutorialState* tutorial = nullptr;  // none: no tutorial
    engine::Report<void()> OnCheckCredits;
    EquipShowcaseFactory newShowcase;  // none: equipShowcase()
  };
  enum class Tab { special, weapons };

  static std::shared_ptr<overlay_equip> create(const FW_UIContext& ui, Options options);
  ~overlay_equip() override;

  // tab: "special", "inventory", "shop", or anything else for the first position. False when
  // the shop lock refused (its notice is up) and nothing else changed.
  bool show(const std::string& character, std::shared_ptr<EquipShowcase> showcase = nullptr, const std::string& tab = {},
            bool ignoreLock = false, bool fromMenu = false);
  void hide();
  void Update(std::optional<int> attack = std::nullopt);
  void UpdateCoin();
  void UpdateWeapon();
  void CheckTabOrder();
  void CheckActivateButtonVisibility();
  void SetButtonAnimationForTutorial(const std::string& name);
  void CancelButtonAnimationForTutorial();
  void clean();

  // State and parts, for owners and tests.
  const std::string& character() const { return character_; }
  int selectedPosition() const { return selected_; }
  // The tab at each position (1-based), none beyond the shown ones.
  std::optional<Tab> tabAt(int position) const;
  int shownTabs() const;
  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<button_streetcred>& balance() const { return balance_; }
  const std::shared_ptr<FW_Button>& buyButton() const { return buy_; }
  const std::shared_ptr<overlay_equip_slider>& strip() const { return strip_; }
  const std::shared_ptr<overlay_coin_store>& store() const { return store_; }
  const std::shared_ptr<EquipShowcase>& showcase() const { return showcase_; }
  const std::shared_ptr<engine::display::Group>& screen() const { return screen_; }
  const std::shared_ptr<engine::display::Text>& moveName() const { return moveName_; }
  const std::shared_ptr<engine::display::Image>& namePicture() const { return namePicture_; }
  // The menu's background, drawn past the screen's edges on purpose (wider screens show more).
  const std::shared_ptr<engine::display::Image>& background() const { return background_; }
  engine::display::NodePtr tabPicture(int position) const;
  engine::display::NodePtr panel(int position) const;
  bool animating() const { return animate_; }

 protected:
  overlay_equip() = default;

 private:
  struct Position {
    std::shared_ptr<engine::display::Image> tab, panel;
    std::array<std::shared_ptr<engine::display::Image>, 2> tabTitle, panelTitle;  // by Tab
    std::shared_ptr<engine::display::Group> panelGroup;                          // panel, title, content
    std::optional<Tab> holds;
  };
  void build();
  void buildTabs();
  void buildSpecialContent();
  void ensureBuyButton();
  void select(int position);
  void applySelection();
  void pressTab(int position);
  void pressBack();
  void pressBalance();
  void pressBuySpecialMove();
  void buyWeapon(int slot);
  void notEnoughCredits();
  void storeSlidIn();
  void storeClosed();
  void replaceNamePicture();
  bool tutorialAsksForCredits() const;

  FW_UIContext ui_;
  Options options_;
  std::string character_;
  std::optional<charProgressManager> career_;
  fighter::TutorialState noTutorial_;
  fighter::TutorialState* tutorial_ = nullptr;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Group> screen_, tabs_;
  std::shared_ptr<engine::display::Image> background_, namePicture_;
  std::shared_ptr<FW_Button> back_, buy_;
  std::shared_ptr<button_streetcred> balance_;
  std::array<Position, 2> positions_;
  std::shared_ptr<engine::display::Group> weaponsContent_, specialContent_, place_;
  std::shared_ptr<engine::display::Text> moveName_, moveNameShadow_;
  std::shared_ptr<overlay_equip_slider> strip_;
  std::shared_ptr<overlay_coin_store> store_;
  std::shared_ptr<EquipShowcase> showcase_;  // the one in the special tab
  bool ownShowcase_ = false;                 // built by this screen (not an owner's)
  int selected_ = 1;
  std::optional<std::array<bool, 2>> firstTabSet_;
  bool animate_ = true;
  bool shopOpening_ = false;
  std::vector<engine::input::TouchRouter::ListenerId> listeners_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
