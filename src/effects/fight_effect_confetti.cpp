// Confetti bursts from a pool moved frame by frame, and the special-move star.
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/fight_effect.h"
#include "engine/display/image.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"

namespace effects {

namespace d = engine::display;
namespace tw = engine::tween;

namespace {

// The eight pulses last 1830 ms in all (200+200+150+150+50+50+30+1000), so the star is taken away
// 370 ms after the last one ends. If the pulses grow longer, raise this too.
constexpr int64_t kStarRemovalMs = 2200;

// One leg of the star's animation. time is the leg's own length. Its start is the sum of the
// lengths before it, so the order of the table matters.
struct Pulse {
  int64_t time;
  double scale, alpha;
  bool outQuint = false;
};
constexpr Pulse kStarPulses[] = {{200, 1.5, 0.3}, {200, 2.5, 0.4}, {150, 1, 0.25}, {150, 3, 0.4},
                                 {50, 1, 0.25},   {50, 3, 0.4},    {30, 0.5, 0.2}, {1000, 3, 0.01, true}};

// fmod keeps the sign of its input, so a negative turn needs one more full circle: -9 becomes 351,
// and 369 becomes 9.
double withinOneTurn(double degrees) {
  double a = std::fmod(degrees, 360.0);
  return a < 0 ? a + 360 : a;
}

}  // namespace

// Moves the piece by one frame and returns false once it has faded out. It leaves the removal to
// stepConfetti, which owns the slot.
bool ConfettiPiece::step() {
  d::Node& p = *picture;
  p.y += speedY;
  speedY += breakY;
  if (breakX != 0) {
    p.x += speedX;
    speedX += breakX;
    // breakX pulls against speedX until the sign turns, and then both become 0 so that later
    // frames drift by xMovement. With speedX 3 and breakX -1.1 the piece moves 3, 1.9 and 0.8,
    // then starts to drift.
    if ((xDirection == "right" && speedX <= 0) || (xDirection == "left" && speedX >= 0)) speedX = breakX = 0;
  } else {
    p.x += xMovement;
  }
  p.rotation = withinOneTurn(p.rotation + rotateInc);
  if (p.alpha >= 1) {
    // Dropping just below 1 ends the counting and starts the fade on the next frame. From 0.99,
    // nine frames bring alpha down to 0.09 and the tenth returns false.
    if (++counter >= targetDissapear) p.alpha = 0.99;
    return true;
  }
  if (p.alpha - 0.1 <= 0) return false;
  p.alpha -= 0.1;
  return true;
}

void fight_effect::CreateConfettiHitEffect(double x, double y, const GroupPtr& layer, bool forceCheer) {
  if (!layer) return;
  bool cheer = true;
  if (!forceCheer && coin()) cheer = false;
  for (int placed = 0; placed < kConfettiBurst; ++placed) {
    int slot = 0;
    // The cursor counts slots from 1 and wraps from the last back to 1. It stays on the slot it
    // finds, and the next search steps past that slot once it is filled.
    for (int tries = 0; tries < kConfettiSlots; ++tries) {
      if (!confetti_[size_t(confettiCursor_) - 1]) {
        slot = confettiCursor_;
        break;
      }
      confettiCursor_ = confettiCursor_ % kConfettiSlots + 1;
    }
    if (!slot) return;  // the pool is full: the burst stops here
    auto picture = sheets_->frame(Atlas::Data, "fx_convetti" + std::to_string(R(1, 5)));
    if (!picture) return;
    // The cheer waits for the first piece to have both a slot and a picture, so a burst that
    // places nothing is silent.
    if (placed == 0 && cheer)
      if (auto a = audio()) a->playSFX(a->SFX_Get_Party_Cheering_Random());
    ConfettiPiece piece;
    picture->setSize(R(5, 20), R(5, 20));
    const int dx = 4 * R(0, 10), dy = 4 * R(0, 10);
    picture->x = x + (coin() ? dx : -dx);
    picture->y = y + (coin() ? dy : -dy);
    if (coin()) {
      piece.speedX = -R(3, 30);
      piece.xDirection = "left";
      // The brake must have the opposite sign to speedX, or the piece would speed up and never
      // reach its drift.
      piece.breakX = R(11, 16) / 10.0;
    } else {
      piece.speedX = R(3, 30);
      piece.xDirection = "right";
      piece.breakX = -R(11, 16) / 10.0;
    }
    piece.speedY = R(2, 25);
    if (coin()) piece.speedY = -piece.speedY;
    piece.breakY = R(12, 14) / 10.0;
    piece.xMovement = R(3, 6) - 1;
    if (coin()) piece.xMovement = -piece.xMovement;
    picture->rotation = R(0, 36) * 10;
    piece.rotateInc = 3 * R(1, 3);
    if (coin()) piece.rotateInc = -piece.rotateInc;
    piece.targetDissapear = R(10, 30);
    picture->alpha = 1;
    layer->insert(picture);
    piece.picture = picture;
    confetti_[size_t(slot) - 1] = std::move(piece);
  }
}

void fight_effect::stepConfetti() {
  for (auto& piece : confetti_) {
    if (!piece) continue;
    if (piece->step()) continue;
    piece->picture->removeSelf();
    piece.reset();
  }
}

int fight_effect::confettiCount() const {
  int n = 0;
  for (const auto& p : confetti_) n += p.has_value();
  return n;
}

NodePtr fight_effect::confettiPiece(int slot) const {
  if (slot < 1 || slot > kConfettiSlots || !confetti_[size_t(slot) - 1]) return nullptr;
  return confetti_[size_t(slot) - 1]->picture;
}

// ---- the special-move star ----------------------------------------------------------

void fight_effect::SpecialMoveScreenEffect() {
  if (auto s = star_.lock(); s && s->parent()) return;  // this object's star still shows
  if (!ui_.root || !ui_.hub) return;
  const auto& c = ui_.hub->constants;
  auto star = effectPicture(ui_, "Images/Effect/star.png", c.ScreenWidth, c.ScreenHeight);
  if (!star) return;
  star->x = c.ScreenCenterX;
  star->y = c.ScreenCenterY;
  star->xScale = star->yScale = 3;
  star->alpha = 0.5;
  star->blendMode = d::BlendMode::Add;
  ui_.root->insert(star);  // above every layer of the current screen
  star_ = star;
  // All the pulses are queued at once, each delayed by the lengths before it. The third, for
  // example, starts at 400 ms.
  int64_t at = 0;
  for (const Pulse& p : kStarPulses) {
    tw::Params step;
    step.props.xScale = step.props.yScale = p.scale;
    step.props.alpha = p.alpha;
    step.time = p.time;
    step.delay = at;
    if (p.outQuint) step.easing = tw::easing::outQuint;
    scope().to(star, step);
    at += p.time;
  }
  scope().performInSlot("specialMove", kStarRemovalMs, [this] {
    if (auto s = star_.lock()) s->removeSelf();
    star_.reset();
  });
}

}  // namespace effects
