#pragma once
// `overlay_game_over`: the results screen the fight opens after every match that wins no
// belt. It shows the result, the street credits the match paid, the fighter's fame and
// medals and the final-blow picture, and reports the player's choice: Next after a win
// ("to_stage"), Rematch ("retry") and Menu ("back", once confirmed) after a draw or a loss,
// the balance button (onEquipPressed "shop"). It never navigates itself. (A plain stand-in
// until the results screen is built; its options and operations are the real screen's.)
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/node.h"
#include "menus/button_streetcred.h"
#include "overlay_standin.h"

class overlay_game_over : public overlay_standin {
 public:
  struct Options {
    std::optional<int> userCondition;  // IS_WIN, IS_DRAW or IS_LOSE
    std::string character;             // empty: the saved lastChar
    int64_t streetCred = 0;            // what the match paid
    bool isEnding = false;
    std::function<void(const std::string& action)> onNavigationButtonPressed;
    bool lockButton = false;
    engine::display::NodePtr captureImage;  // the final-blow picture, hidden; may be absent
    std::function<void()> onFreeCredits;
    std::function<void(const std::string& tab)> onEquipPressed;
    std::function<void()> onClose;
  };

  static std::shared_ptr<overlay_game_over> create(const FW_UIContext& ui, Options options);

  void show(bool = true);
  void Update() {}
  void CheckCoins();
  void UpdateLiveIndicator(int lives) { lives_ = lives; }
  void SetButtonLock(bool flag) { locked_ = flag; }
  void hide();
  void clean();

  bool locked() const { return locked_; }
  const std::shared_ptr<button_streetcred>& balance() const { return balance_; }

 protected:
  overlay_game_over() = default;

 private:
  void navigate(const std::string& action);
  void press(const std::string& id);

  Options options_;
  int result_ = 0;
  int lives_ = 0;
  bool locked_ = false;
  std::shared_ptr<button_streetcred> balance_;
};
