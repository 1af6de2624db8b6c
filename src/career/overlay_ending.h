#pragma once
// `overlay_ending`: the championship screen the fight opens after the twelfth win of a
// ladder, visible at once; its one button reports "back". (A plain stand-in until the
// championship screen is built; its options and operations are the real screen's.)
#include <functional>
#include <memory>
#include <string>

#include "overlay_standin.h"

class overlay_ending : public overlay_standin {
 public:
  struct Options {
    std::string char_;  // `char`: the player's character
    int beltTotal = 1;  // belts won, the one just won included
    std::function<void(const std::string& action)> onMainmenuButtonPressed;
  };
  static std::shared_ptr<overlay_ending> create(const FW_UIContext& ui, Options options);

  void Update() {}
  void clean() { cleanStandin(); }

 protected:
  overlay_ending() = default;

 private:
  Options options_;
  bool pressed_ = false;
};
