/*
 * Shared helpers of the HUD screens, most of them thin wrappers over the scope, the audio service
 * and the atlases. The tutorial pulse is two scale steps given to loopSteps, which queues a whole
 * round of transitions at once and queues the next when the last one completes. A missing service
 * is no error here: the click stays silent, the pulses are left alone and the atlas comes back
 * empty.
 */
#include "controls/hud_common.h"

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

namespace controls {

namespace tw = engine::tween;

// extra widens the swing: 0.1 makes the large scale 0.1 larger and, in tutorialPulseSmall, the
// small one 0.1 smaller.
double tutorialPulseBig(double extra) { return FW_Constants::BUTTON_TUTORIAL_ANIMATION.SCALE_BIG + extra; }
double tutorialPulseSmall(double extra) { return FW_Constants::BUTTON_TUTORIAL_ANIMATION.SCALE_SMALL - extra; }

void loopSteps(engine::OwnerScope& scope, const engine::display::NodePtr& node, std::vector<tw::Params> steps) {
  if (!node || steps.empty()) return;
  int64_t delay = 0;
  // Chained by delay; the last step starts the loop again when it ends.
  for (size_t i = 0; i < steps.size(); ++i) {
    tw::Params p = steps[i];
    // Steps of 500 and 300 ms get delays 0 and 500, so a round takes 800 ms.
    p.delay = delay;
    delay += p.time;
    if (i + 1 == steps.size()) {
      engine::display::NodeHandle weak = node;
      // The node is held weakly, so a node that is gone ends the loop. The scope is held by
      // reference and must outlive its transitions. This replaces any onComplete the last step
      // brought along.
      p.onComplete = [&scope, weak, steps] {
        if (auto n = weak.lock()) loopSteps(scope, n, steps);
      };
    }
    scope.to(node, std::move(p));
  }
}

void startTutorialPulse(engine::OwnerScope& scope, const engine::display::NodePtr& node, double big, double small) {
  const int64_t half = FW_Constants::BUTTON_TUTORIAL_ANIMATION.SCALE_TIME;
  tw::Params grow, shrink;
  grow.props.xScale = grow.props.yScale = big;
  shrink.props.xScale = shrink.props.yScale = small;
  grow.time = shrink.time = half;
  // Both steps need the tag, and each new round copies it, so stopTutorialPulses can cancel the
  // loop at any moment.
  grow.tag = shrink.tag = kTutorialPulseTag;
  loopSteps(scope, node, {grow, shrink});
}

void stopTutorialPulses(const FW_UIContext& ui) {
  if (ui.transitions) ui.transitions->cancel(std::string(kTutorialPulseTag));
}

void fadeHud(engine::OwnerScope& scope, const engine::display::NodePtr& node, double to, const char* tag) {
  tw::Params p;
  p.props.alpha = to;
  p.time = 500;
  p.tag = tag;
  scope.to(node, p);
}

void playClick(const FW_UIContext& ui) {
  if (!ui.hub) return;
  // The cast gives null for no audio service or one of another type, and then nothing plays.
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui.hub->audio)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
}

std::shared_ptr<FW_Button> pictureButton(const FW_UIContext& ui, const char* id, const controls_pictures::Picture& normal,
                                         const controls_pictures::Picture& pressed, FW_PressFn onPress) {
  FW_ButtonParams bp;
  bp.id = id;
  bp.defaultFile = normal.file;
  bp.overFile = pressed.file;
  bp.width = normal.w;
  bp.height = normal.h;
  bp.onPress = std::move(onPress);
  return FW_Button::create(ui, bp);
}

image_sheets::OpenedAtlas gameplayAtlas(const FW_UIContext& ui) {
  if (!ui.atlases || !ui.textures) return {};
  return image_sheets::openAtlas(*ui.atlases, *ui.textures, "image_sheets.gameplay_data");
}

image_sheets::OpenedAtlas gameplayAtlas2(const FW_UIContext& ui) {
  if (!ui.atlases || !ui.textures) return {};
  return image_sheets::openAtlas(*ui.atlases, *ui.textures, "image_sheets.gameplay_data2");
}

}  // namespace controls
