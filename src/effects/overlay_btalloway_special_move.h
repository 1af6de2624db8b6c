#pragma once
// BRICK TALLOWAY's full-screen cinematic `overlay_btalloway_special_move`: the screen goes
// black, comic punches burst over it, the view flies out into space where punches rain on
// the earth, a bubble calls for the finish, a meteor crashes into the earth, the earth
// explodes and the screen turns white; then the fight applies the hit. The overlay runs
// its whole timeline on the engine's timers and transitions from the moment it is made,
// swallows every touch while it shows, and removes itself at the end.
//
// Its group's origin is the screen centre. The effects are ducked through the audio
// service's run-time effect level and the music through its run-time duck, so the saved
// volumes are never written; clean(), at any moment, hands both back as it found them.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

class FW_Audio;

namespace effects {

class overlay_btalloway_special_move final : public engine::display::Group {
 public:
  struct Options {
    engine::Report<void()> onFinishedAnimation;  // once, at the very end, after clean
    engine::Report<void()> onDamage;             // once, 800 ms after the white-out is complete
    bool opponent = false;                      // a female opponent: "FINISH HER!!"
  };
  // `new`: builds the overlay and starts its timeline; the owner positions and inserts it.
  static std::shared_ptr<overlay_btalloway_special_move> create(const FW_UIContext& ui, Options options);
  static std::shared_ptr<overlay_btalloway_special_move> create(const FW_UIContext& ui) { return create(ui, Options()); }
  ~overlay_btalloway_special_move() override;

  // Stops every step, hands the sound back and removes everything.
  void clean();

  // What it shows and where it stands, for the owner and tests.
  const std::shared_ptr<engine::display::Rect>& guard() const { return guard_; }
  const std::shared_ptr<engine::display::Rect>& blackOut() const { return blackOut_; }
  const std::shared_ptr<engine::display::Rect>& whiteOut() const { return whiteOut_; }
  const std::shared_ptr<engine::display::Group>& space() const { return space_; }
  const std::shared_ptr<engine::display::Group>& earthGroup() const { return earthGroup_; }
  const std::shared_ptr<engine::display::Text>& bubbleText() const { return bubbleText_; }
  const std::shared_ptr<engine::display::Sprite>& meteor() const { return meteor_; }
  double barrageVolume() const { return barrageVolume_; }
  bool cleaned() const { return cleaned_; }

  // A comic bubble's centre once kept on screen: moved in by half its size where its edge
  // reaches the screen's half width or height.
  static engine::display::Point keepBubbleInside(engine::display::Point centre, double w, double h, double halfW,
                                                 double halfH);

 private:
  overlay_btalloway_special_move() = default;
  void build();
  void start();
  int R(int a, int b) const;
  bool oneIn(int n) const { return R(1, n) == 1; }
  std::shared_ptr<FW_Audio> audio() const;
  void setEffectLevel(double level);
  void playSFX(int id) const;
  void playFile(const char* path) const;
  void punchSounds(bool forceGrunt);
  void screenPunch(bool forceGrunt);
  void earthPunch();
  void barrage(bool earth, int count);
  void barrageDone(bool earth);
  void twinkle(const engine::display::NodePtr& star, double rest, int64_t t);
  void popBubble();
  void startMeteor();
  void impact();
  void explosionEnded();
  void whiteOutComplete();

  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> guard_, blackOut_, whiteOut_;
  std::shared_ptr<engine::display::Group> space_, earthGroup_, textGroup_;
  std::shared_ptr<engine::display::Text> bubbleText_;
  std::shared_ptr<engine::display::Sprite> explosion_, meteor_;
  engine::input::TouchRouter::ListenerId guardListener_ = 0;
  double barrageVolume_ = 1;
  double restoreLevel_ = 1;
  std::optional<double> foundEffectLevel_;  // the run-time effect level found at creation
  std::weak_ptr<FW_Audio> audioAtStart_;    // reached by the destructor without the hub
  bool musicDucked_ = false;
  bool rumble_ = false;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before what its callbacks reach
};

}  // namespace effects
