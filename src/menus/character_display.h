#pragma once
// `character_display`, the showcase: the selected fighter alive, a real fighter object in
// showcase mode (the " SIMPLE" skeleton, no hit boxes, standing still) idling and facing
// right. It plays the special move on demand and reports its completion; it throws the
// special objects of BIG ROLO, MADDOXA and SANTA itself, puts party hats on and off, and keeps
// the group fighter changing members. It draws no name.
//
// Two modes. Load-all (the menu): all eighteen fighters are built at once and wait invisible
// off to the left; a selection slides the shown one out and the new one in, and a quick run of
// selections shows only the last. One-at-a-time (the equipment screen's own showcase): each
// selection builds its fighter afresh at the group's origin.
//
// The owner calls Update(attack) once a frame while the showcase is on show: the demo counter
// goes up only on frames that pass an attack, and the attack is played when it reaches 140
// (SetUpdateTime: on the 5th such frame, SetCounterAnimation: on the 20th). The showcase's own
// frame listener only swaps the group fighter's member every 30 frames.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/core/timer.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"
#include "fighter/player.h"

namespace effects {
class fight_effect;
class throwing_weapon;
}  // namespace effects

namespace menus {

class character_display : public engine::display::Group {
 public:
  struct Params {
    std::optional<double> x, y;              // none: the screen's centre
    std::optional<std::string> selected;     // none: the saved lastChar
    bool isLoadAll = false;
    std::function<void()> OnAnimationSpecialMoveComplete;
    bool isHideName = true;                  // both owners pass true: no name is drawn
  };
  static constexpr const char* kName = "character_display";  // the effects keep confetti out of it
  static constexpr const char* kMoveInTag = "moveIn";
  static constexpr int kDemoEvery = 140, kUpdateTimeStart = 135, kCounterAnimationStart = 120;
  static constexpr double kSlideOutMsPerPoint = 0.3;
  // Where OTIS KAYE's smoke shows, from his feet in the figure's own size: at his horn's
  // reach, a little in front of him and at shoulder height.
  static constexpr double kPuffAhead = 200, kPuffHeight = 260;

  static std::shared_ptr<character_display> create(const FW_UIContext& ui, Params params);
  ~character_display() override;

  void SelectChar(const std::string& id);
  void Update(std::optional<int> attack = std::nullopt);
  void SetUpdateTime() { demoCounter_ = kUpdateTimeStart; }
  void SetCounterAnimation() { demoCounter_ = kCounterAnimationStart; }
  void SetParty(bool on);
  // The skin number of the fighter in a slot (1-based), or of the current one.
  int GetLastSkin(std::optional<int> slot = std::nullopt) const;
  double GetScaleSize() const { return scale_; }
  // The current fighter's scale: the computed one for true, else the number given.
  void SetSize(bool computed);
  void SetSize(double size);
  void SetPosition(std::optional<double> nx, std::optional<double> ny);
  void show(bool animated);
  void hide(bool animated);
  void clean();

  // The slot of an id: its 1-based position in CHARACTER_SELECT_LIST, else 1.
  static int slotOf(const std::string& id);
  // The showcase scale for a screen's actual content height.
  static double scaleFor(double contentHeight);

  // ---- read-outs ----
  int currentSlot() const { return current_; }
  int slidingOutSlot() const { return slidingOut_; }
  int demoCounter() const { return demoCounter_; }
  double hiddenX() const { return hiddenX_; }
  fighter::player* fighter(int slot) const;
  fighter::player* currentFighter() const { return fighter(current_); }
  effects::throwing_weapon* thrower(const std::string& fighterId) const;
  effects::fight_effect* effect() const { return effects_.get(); }
  const std::shared_ptr<engine::display::Rect>& shield() const { return shield_; }
  bool isLoadAll() const { return params_.isLoadAll; }

 protected:
  character_display() = default;

 private:
  void build();
  void buildFighter(const std::string& id);
  void dropFighter(int slot);
  void slideIn();
  void onEvent(const std::string& event, const std::string& characterId);
  void throwSpecial(fighter::player& p);
  void puffSpecial(fighter::player& p);
  void frameStep();
  fighter::FighterServices services();

  FW_UIContext ui_;
  Params params_;
  double scale_ = 1.3;
  double hiddenX_ = -480;
  std::vector<std::unique_ptr<fighter::player>> slots_;  // index slot - 1
  int current_ = 0;                                        // 0: none yet
  std::string previous_;
  int slidingOut_ = 0;
  int demoCounter_ = 0;
  std::map<std::string, std::unique_ptr<effects::throwing_weapon>> throwers_;
  std::unique_ptr<effects::fight_effect> effects_;
  std::unique_ptr<fighter::FighterAudio> audio_;
  std::shared_ptr<fighter::PlayerModuleSlots> moduleSlots_ = std::make_shared<fighter::PlayerModuleSlots>();
  fighter::FighterInput command_;
  fighter::FighterOptions options_;
  std::shared_ptr<engine::display::Rect> shield_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  engine::FrameEvents::ListenerId frameListener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
