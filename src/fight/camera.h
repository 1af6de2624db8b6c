#pragma once
// The fight's zoom camera (`camera`): the stage never pans; when a fighter nears a side
// edge or rises high, the floor layer is scaled down so both stay in view, the background
// half as much and lowered so the horizon stays put. Zooming out starts at once, zooming in
// waits for 20 calm updates, both by 0.01 a update; every match opens with an intro that
// shows the whole street and closes in at 0.006 a update.
//
// The fight makes one at set-up, calls Reset() at every match start and update() once per
// countdown frame and per fight tick that is not a hit-stop tick. Positions are in the floor
// layer's coordinates (x 0 at the stage centre, y growing downwards).
#include <functional>

#include "fight/stage_container.h"

namespace fight {

class camera {
 public:
  struct Screen {
    double width = 960, height = 640;
  };
  static constexpr int kHold = 20;
  static constexpr double kStep = 0.01, kIntroStep = 0.006, kSnap = 0.009, kIntroEnd = 0.99;
  static constexpr double kBand = 0.38, kHorizon = 0.75, kVerticalFraming = 1.3;
  enum class Phase { None, Reset, Intro, Normal };

  // streetHeight: the constants' STREET_HEIGHT, read at every update (the stage build
  // rewrites it). Either container may be null (nothing is applied to it).
  camera(StageContainer* floor, StageContainer* background, double minScale, Screen screen,
         std::function<double()> streetHeight);

  void Reset() { phase_ = Phase::Reset; }
  void update(double x1, double y1, double x2, double y2);

  // The scale a pair of positions asks for, before the minimum, the hold and the steps.
  double targetScale(double x1, double y1, double x2, double y2) const;

  double scale() const { return current_; }
  double lowestTarget() const { return lowest_; }
  int holdCount() const { return hold_; }
  Phase phase() const { return phase_; }
  double minScale() const { return minScale_; }

 private:
  enum class Axis { Horizontal, Vertical };
  double overflow(double x, double y, Axis& axis) const;
  void apply();

  StageContainer* floor_;
  StageContainer* background_;
  double minScale_;
  Screen screen_;
  std::function<double()> streetHeight_;
  double current_ = 1, lowest_ = 1;
  int hold_ = 0;
  Phase phase_ = Phase::None;
};

}  // namespace fight
