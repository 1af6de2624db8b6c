#pragma once
// `overlay_leaderboard`: the leaderboards screen. Made hidden; show(character) opens it on
// that fighter's board. (A plain stand-in until the leaderboards screen is built; its options
// and operations are the real screen's.)
#include <functional>
#include <memory>
#include <string>

#include "overlay_standin.h"

class overlay_leaderboard : public overlay_standin {
 public:
  struct Options {
    std::function<void()> onClose;
    std::function<void()> onAnimationFinish;
  };
  static std::shared_ptr<overlay_leaderboard> create(const FW_UIContext& ui, Options options);

  void show(const std::string& characterId);
  void clean() { cleanStandin(); }

 protected:
  overlay_leaderboard() = default;

 private:
  Options options_;
};
