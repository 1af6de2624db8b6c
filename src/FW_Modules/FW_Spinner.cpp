/*
 * Builds a full-screen cover that takes touches and a ring of spokes above it, then keeps the ring
 * turning through a tween that restarts itself. create() binds the scope before turn() uses it,
 * and clean() closes that scope first, then drops the touch listener and leaves the display tree.
 */
#include "FW_Modules/FW_Spinner.h"

#include <cmath>

#include "FW_Modules/FW_Globals.h"
#include "engine/tween/transition.h"
#include "utils.h"

namespace d = engine::display;

namespace {
constexpr int kSpokes = 12;
constexpr int64_t kTurnMs = 1000;  // one calm turn a second
}  // namespace

std::shared_ptr<FW_Spinner> FW_Spinner::create(const FW_UIContext& ui, double alpha) {
  auto s = std::shared_ptr<FW_Spinner>(new FW_Spinner());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  const auto& c = ui.hub->constants;
  s->cover_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  s->cover_->x = c.ScreenCenterX;
  s->cover_->y = c.ScreenCenterY;
  s->cover_->setFillColor(0, 0, 0);
  s->cover_->alpha = alpha;
  s->insert(s->cover_);
  s->listener_ = ui.touch->addListener(s->cover_->handle(), [](const engine::input::TouchEvent&) { return true; });

  // The wheel: spokes fading round the circle.
  s->wheel_ = d::Group::create();
  s->wheel_->x = c.ScreenCenterX;
  s->wheel_->y = c.ScreenCenterY;
  for (int i = 0; i < kSpokes; ++i) {
    auto spoke = d::Rect::create(6, 18);
    spoke->cornerRadius = 3;
    const double a = i * 2 * M_PI / kSpokes;
    // Spokes start at the top and go clockwise: spoke 3 of 12 sits at x 22, y 0, rotated 90
    // degrees.
    spoke->x = 22 * std::sin(a);
    spoke->y = -22 * std::cos(a);
    spoke->rotation = i * 360.0 / kSpokes;
    // Runs from 0.25 on spoke 0 to 1.0 on spoke 11.
    spoke->alpha = 0.25 + 0.75 * i / (kSpokes - 1);
    s->wheel_->insert(spoke);
  }
  s->insert(s->wheel_);
  if (ui.root) ui.root->insert(s);
  s->turn();
  return s;
}

void FW_Spinner::turn() {
  wheel_->rotation = 0;
  engine::tween::Params t;
  t.props.rotation = 360;
  t.time = kTurnMs;
  // Captures a bare this, so the tween belongs to scope_.
  t.onComplete = [this] { turn(); };
  scope_.to(wheel_, t);
}

void FW_Spinner::clean() {
  if (!scope_.alive()) return;
  utils::class_print("FW_Spinner", true, "clean spinner");
  scope_.clean();
  ui_.touch->removeListener(listener_);
  removeSelf();
}
