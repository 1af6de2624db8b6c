#pragma once
// `overlay_stage`: the stage screen between matches: the next opponent and FIGHT. Made
// hidden; show(character) rebuilds and shows it. (A plain stand-in until the stage screen is
// built; its options and operations are the real screen's.)
#include <functional>
#include <memory>
#include <string>

#include "overlay_standin.h"

class overlay_stage : public overlay_standin {
 public:
  struct Options {
    std::function<void()> onClose;
    std::function<void()> onFightButtonPressed;
    bool isFromGameplay = false;  // a back button that calls onClose
    std::function<void()> onPressFameButton;
    std::function<void()> onNotEnoughStreetCred;
    std::function<void()> onDidSkip;
    std::function<void()> onQuickEquip;
  };
  static std::shared_ptr<overlay_stage> create(const FW_UIContext& ui, Options options);

  void show(const std::string& characterId);
  void CancelAnimation() {}
  void clean() { cleanStandin(); }

 protected:
  overlay_stage() = default;

 private:
  Options options_;
};
