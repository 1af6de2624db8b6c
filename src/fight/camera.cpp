/*
 * Turns two fighter positions into one zoom factor and writes it to the floor and background
 * pivots. Each update picks a target scale, raises it to the minimum, holds back zooming in, moves
 * the current scale towards it and applies the result. Reset() only marks the phase; the next
 * update starts the intro.
 */
#include "fight/camera.h"

#include <algorithm>
#include <cmath>

namespace fight {

camera::camera(StageContainer* floor, StageContainer* background, double minScale, Screen screen,
               std::function<double()> streetHeight)
    : floor_(floor), background_(background), minScale_(minScale), screen_(screen),
      streetHeight_(std::move(streetHeight)) {}

// How far (x, y) lies beyond the bands; sets the axis only when it finds an overflow.
double camera::overflow(double x, double y, Axis& axis) const {
  const double horizontal = std::abs(x) - kBand * screen_.width;
  const double vertical = std::abs(kHorizon * screen_.height - y) - kBand * screen_.height;
  if (!(vertical > horizontal)) {
    if (horizontal > 0) {
      axis = Axis::Horizontal;
      return horizontal;
    }
  } else if (vertical > 0) {
    axis = Axis::Vertical;
    return vertical;
  }
  return 0;
}

double camera::targetScale(double x1, double y1, double x2, double y2) const {
  const double d1 = std::hypot(x1, y1), d2 = std::hypot(x2, y2);
  Axis axis = Axis::Horizontal;
  // Side 1 is measured first, always, for its axis: a later measure that finds no overflow
  // keeps it.
  overflow(x1, y1, axis);
  // The side farther from the layer's origin decides the overflow; a tie goes to side 1.
  const double o = d2 <= d1 ? overflow(x1, y1, axis) : overflow(x2, y2, axis);
  // At width 960 the band ends at 364.8, so x = 464.8 overflows by 100 and gives 960 / 1160, about
  // 0.83.
  if (axis == Axis::Horizontal) return screen_.width / (2 * o + screen_.width);
  return screen_.height / ((o + screen_.height) * kVerticalFraming);
}

void camera::update(double x1, double y1, double x2, double y2) {
  double target;
  if (phase_ == Phase::Reset) {
    target = minScale_;
    phase_ = Phase::Intro;
  } else {
    target = targetScale(x1, y1, x2, y2);
  }
  target = std::max(target, minScale_);
  // Zooming in waits for a calm spell; zooming out never does.
  if (target <= lowest_) {
    lowest_ = target;
    hold_ = 0;
  } else {
    if (hold_ < kHold) target = lowest_;
    else lowest_ = target;
    ++hold_;
  }
  // Without this snap, a gap smaller than a step would be stepped over back and forth.
  if (std::abs(target - current_) <= kSnap) current_ = target;
  if (current_ < target) {
    if (phase_ == Phase::Intro) {
      current_ += kIntroStep;
      if (current_ >= kIntroEnd) phase_ = Phase::Normal;
    } else {
      current_ += kStep;
    }
  } else if (current_ > target) {
    // In the intro the scale drops at once, so the first update after Reset() lands on the
    // minimum.
    current_ = phase_ == Phase::Intro ? target : current_ - kStep;
  }
  apply();
}

void camera::apply() {
  if (floor_ && floor_->pivot) floor_->pivot->xScale = floor_->pivot->yScale = current_;
  if (background_ && background_->pivot) {
    // A floor scale of 0.8 gives the background 0.9.
    background_->pivot->xScale = background_->pivot->yScale = 1 - (1 - current_) / 2;
    const double street = streetHeight_ ? streetHeight_() : 0;
    background_->pivot->y = background_->baseY - street * (current_ - 1);
  }
}

}  // namespace fight
