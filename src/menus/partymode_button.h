#pragma once
// `partymode_button`: the party-mode switch. Its face shows the hub's `isPartyMode` ("OFF"
// or "ON" under a banner); a touch flips it, tells the owner (OnSwitchParty, after the change)
// and, turning party mode on, bursts confetti with a cheer from the switch's own effects
// object, at most once a second. `isPartyMode` is never saved: every start shows "OFF".
#include <array>
#include <functional>
#include <memory>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/input/touch_router.h"

namespace effects {
class fight_effect;
}

namespace menus {

class partymode_button : public engine::display::Group {
 public:
  struct Params {
    double x = 0, y = 0;
    std::function<void()> OnSwitchParty;
  };
  static constexpr const char* kTag = "partymode_button";
  static constexpr const char* kClickTag = "click";
  static constexpr int64_t kConfettiPauseMs = 1000;

  static std::shared_ptr<partymode_button> create(const FW_UIContext& ui, Params params);
  ~partymode_button() override;

  // Steps the switch's confetti; the menu calls it every frame while the switch shows.
  void Update();
  void clean();

  bool showConffeti() const { return showConffeti_; }
  // Face 0 "Off", face 1 "On".
  const std::shared_ptr<engine::display::Group>& face(int i) const { return faces_[size_t(i)]; }
  effects::fight_effect* effect() const { return effects_.get(); }

 protected:
  partymode_button() = default;

 private:
  void build();
  std::shared_ptr<engine::display::Group> buildFace(bool on);
  void showFace();
  void touch();

  FW_UIContext ui_;
  Params params_;
  std::array<std::shared_ptr<engine::display::Group>, 2> faces_{};
  std::unique_ptr<effects::fight_effect> effects_;
  bool showConffeti_ = true;  // false for a second after a burst
  std::vector<engine::input::TouchRouter::ListenerId> listeners_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
