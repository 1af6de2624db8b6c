#pragma once
// `overlay_loading`: the full-screen loading screen with a tip. Made hidden; show() makes it
// visible and, once it covers the screen, calls onLoad once; the owner of onLoad cleans it
// when its work is done. (A plain stand-in until the menus' loading screen is built.)
#include <functional>
#include <memory>
#include <string>

#include "overlay_standin.h"

class overlay_loading : public overlay_standin {
 public:
  struct Options {
    std::function<void()> onLoad;
    std::string scene;     // "gameplay" in the fight
    std::string char_;     // the player's character (`char`)
  };
  // How long the screen shows before it hands over: long enough to be seen.
  static constexpr int64_t kHandOverMs = 300;

  static std::shared_ptr<overlay_loading> create(const FW_UIContext& ui, Options options);

  void show();
  void clean();

 protected:
  overlay_loading() = default;

 private:
  Options options_;
  bool shown_ = false;
};
