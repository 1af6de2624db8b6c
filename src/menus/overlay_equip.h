#pragma once
// `overlay_equip`: the equipment screen, where street credits buy weapons and special
// moves. Made hidden; show() opens it unless the shop is still locked (the lock alert
// instead, answering false); hide() closes it and calls onClose. (A plain stand-in until the
// equipment screen is built; its options and operations are the real screen's.)
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_Modules/FW_INAPP.h"
#include "engine/display/node.h"
#include "fighter/neighbours.h"
#include "overlay_standin.h"

class overlay_equip : public overlay_standin {
 public:
  struct Options {
    std::function<void()> onClose;
    std::function<void()> onFinishedIntroAnimation;
    bool isUsingSingleChar = false;
    std::function<void()> onPressFameButton;
    InAppPurchases::ResultCallback onIAPPurchase;  // the street-credit purchase of a special move
    fighter::TutorialState* tutorial = nullptr;
    std::function<void()> OnCheckCredits;
  };
  static std::shared_ptr<overlay_equip> create(const FW_UIContext& ui, Options options);

  // false (with the lock alert) while the shop is locked and ignoreLock is not set.
  bool show(const std::string& characterId, engine::display::NodePtr showcase = nullptr, std::string tab = {},
            bool ignoreLock = false);
  void hide();
  void Update() {}
  void UpdateCoin() {}
  void UpdateWeapon();
  void CheckActivateButtonVisibility() {}
  void CheckTabOrder() {}
  void SetButtonAnimationForTutorial(const std::string&) {}
  void CancelButtonAnimationForTutorial() {}
  void clean() { cleanStandin(); }

 protected:
  overlay_equip() = default;

 private:
  void rebuild();
  Options options_;
  std::string character_, tab_;
};
