#pragma once
// What the fight's controls and HUD screens share: the button click, the tutorial pulse that
// every fight screen runs under one tag, endless two-way loops, and the gameplay atlases.
#include <memory>
#include <string_view>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "controls/controls_pictures.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/tween/transition.h"
#include "image_sheets/sheet_drawing.h"

namespace controls {

// Every tutorial pulse of every fight screen runs under this one tag, so stopping it stops
// them all; each screen then puts back only its own elements' scales.
inline constexpr const char* kTutorialPulseTag = "tutorialButton";

// Grows `node` to `big` over the constants' SCALE_TIME, shrinks it to `small` over the same
// time, and repeats until the tag is cancelled or the scope cleaned.
void startTutorialPulse(engine::OwnerScope& scope, const engine::display::NodePtr& node, double big, double small);
// The constants' pulse scales (the top bar adds `extra` on both sides).
double tutorialPulseBig(double extra = 0);
double tutorialPulseSmall(double extra = 0);
void stopTutorialPulses(const FW_UIContext& ui);

// Runs the steps one after the other (each a Params of its own time; a step's delay is
// ignored) and starts again after the last, until the tag is cancelled or the scope cleaned.
void loopSteps(engine::OwnerScope& scope, const engine::display::NodePtr& node,
               std::vector<engine::tween::Params> steps);

// The fade the HUD uses to step aside while a special move's title plays: the whole screen's
// alpha to `to` over 500 ms.
void fadeHud(engine::OwnerScope& scope, const engine::display::NodePtr& node, double to, const char* tag);

// The button click of the audio service, when there is one.
void playClick(const FW_UIContext& ui);

// A picture button of the HUD screens: the two files at the normal one's size; null (logged by
// the button) when its picture is missing.
std::shared_ptr<FW_Button> pictureButton(const FW_UIContext& ui, const char* id, const controls_pictures::Picture& normal,
                                         const controls_pictures::Picture& pressed, FW_PressFn onPress);

// The gameplay atlases, opened once per screen.
image_sheets::OpenedAtlas gameplayAtlas(const FW_UIContext& ui);   // "image_sheets.gameplay_data"
image_sheets::OpenedAtlas gameplayAtlas2(const FW_UIContext& ui);  // "image_sheets.gameplay_data2"

}  // namespace controls
