// Movement: the walking step and gravity the command resolution asks for, and the
// position step inside the update (lift, recoil, root motion, bounds, tag transition,
// separation from the opponent).
#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "engine/tween/transition.h"
#include "fighter/player.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fighter {

namespace {
using FW_Constants::MOVES;
constexpr double kMaxStride = 50;     // a larger stride is a foot that jumped between frames
constexpr double kRecoilSlowdown = 1.5;
constexpr double kGravityGrowth = 0.9;
constexpr double kSeparationPush = 10;
constexpr double kClawGrip = -160;    // the claw's lowest point in the top group
constexpr double kClawLiftFactor = -1.3;

double rootXScale(const std::string& id, const std::string& state, bool backwards) {
  if (id == "OLLIE PEMBERTON"sv && state == "Special-Attack"sv) return 0.55;
  if (state == "Punch-Run"sv) return 0.4;
  if (state == "Variation-Boulder-Attack"sv) return 0.9;
  if (state == "Variation-Air-Swim"sv || state == "Variation-triple-kick-part2"sv) return 0.7;
  if (state == "Punch-Light"sv && backwards) return 0.7;
  if (state == "Kick-Light"sv && backwards) return 0.4;
  return 1;
}

bool isThrowState(const std::string& s) {
  return s == "Grapple1"sv || s == "Grapple2"sv || s == "Damage-Grapple1"sv || s == "Damage-Grapple2"sv ||
         s == "Damage-JexO"sv || s == "Damage-Hollis"sv;
}
bool isThrowingSpecial(const std::string& id) {
  return id == "GRANT HOLLIS"sv || id == "JEX-O"sv || id == "OLLIE PEMBERTON"sv;
}
}  // namespace

double player::get_x_value(int move, const player& opponent) {
  const double stride = playerSpine ? playerSpine->move_x(rule_.isAir) : 0;
  double sign;
  if (move == MOVES.RIGHT || move == MOVES.RUN_RIGHT) sign = 1;
  else if (move == MOVES.LEFT || move == MOVES.RUN_LEFT) sign = -1;
  else sign = x <= opponent.x ? -1 : 1;
  const double size = std::abs(stride);
  if (!rule_.isAir) walkDistanceTotal += size;
  if (size > kMaxStride) return x;
  return x + sign * size;
}

double player::test_move(double nx) const {
  if (nx == x) return nx;
  return std::clamp(nx, L_, R_);
}

player::GravityStep player::test_move_y() {
  GravityStep r{y_, std::nullopt};
  if (!rule_.isAir || rule_.animationPosition_Y_Update) return r;
  jumpSpeed_ -= grav_;
  grav_ += kGravityGrowth;
  r.y = y_ - jumpSpeed_;
  if (r.y > baseY) {
    r.y = baseY;
    if (lastAnimationState == "Damage-Air-Fall"sv) r.newState = "Damage-Air-Land";
    else if (lastAnimationState == "Damage-Combo-2"sv) r.newState = "Damage-Combo-3";
    else if (!rule_.isHurt) r.newState = "Jump-End";
    if (isAirMove > -2) {
      isAirMove = -2;
      move_x_ended();
    }
  }
  return r;
}

void player::move_x_ended() {
  if (playerSpine) playerSpine->move_x_ended();
}

bool player::throwLock(const std::string& oppState, const std::string& oppId) const {
  const std::string& s = lastAnimationState;
  if (isThrowState(s)) return true;
  if (s == "Special-Attack"sv && isThrowingSpecial(ID)) return true;
  if (oppState == "Grapple1"sv || oppState == "Grapple2"sv) return true;
  if (oppState == "Special-Attack"sv && isThrowingSpecial(oppId)) return true;
  return false;
}

void player::positionStep(const FighterInput& input, const OpponentView& opp) {
  // 1. Input position and the one-time lift.
  x = input.x;
  y_ = input.y - lift_;
  lift_ = 0;
  // 2. Recoil.
  if (recoilSpeed_ != 0) {
    x += recoilSpeed_;
    if (recoilSpeed_ > 0) recoilSpeed_ = std::max(0.0, recoilSpeed_ - kRecoilSlowdown);
    else recoilSpeed_ = std::min(0.0, recoilSpeed_ + kRecoilSlowdown);
  }
  const bool facingRight = direction == FW_Constants::IS_FACING_RIGHT;
  const bool oppInAir = character_rules::isAirState(opp.state);
  const double W = FW_Constants::CHARACTER_WIDTH;
  // At the end of the state's animation the root is read afresh from the next step on.
  if (rootMotionBreak_) {
    rootMotionBreak_ = false;
    rootXRef_.reset();
    rootYRef_.reset();
  }
  // 3. Root x motion. A move's travel toward a grounded opponent stops at the separation
  // distance, so it never carries the fighter through (the separation below would not
  // stop it where it does not apply).
  if (playerSpine && !wallRecoilLock_ && !firstFrame_ && (!rule_.isAir || rule_.animationPosition_Y_Update) &&
      !rule_.ignoreAnimationPosition_X_Update) {
    const double off = playerSpine->getxOffset();
    if (!rootXRef_) rootXRef_ = off;
    const double d = off - *rootXRef_;
    const double step = facingRight ? -d : d;
    const bool backwards = facingRight ? step < 0 : step > 0;
    double moved = step * rootXScale(ID, lastAnimationState, backwards);
    const double toOpponent = opp.x - x;
    if (!oppInAir && moved != 0 && toOpponent != 0 && (moved > 0) == (toOpponent > 0)) {
      const double room = std::max(0.0, std::abs(toOpponent) - W);
      if (std::abs(moved) > room) moved = std::copysign(room, moved);
    }
    x += moved;
    *rootXRef_ += d;
  }
  // 4. Root y motion.
  if (playerSpine && !firstFrame_ && rule_.animationPosition_Y_Update) {
    const double off = playerSpine->getyOffset();
    if (!rootYRef_) rootYRef_ = off;
    const double e = off - *rootYRef_;
    const double scaled = e * (lastAnimationState == "Variation-triple-kick-part2"sv ? 0.4 : 1);
    if (y_ - scaled < baseY) {
      y_ -= scaled;
      *rootYRef_ += e;
    } else {
      y_ = baseY;
    }
    if (lastAnimationState == "Variation-triple-kick-part2"sv && scaled == 0) y_ = baseY;
  }
  // 5.
  firstFrame_ = false;
  // 6. Bounds, or the tag transition.
  if (isTagTransition > 0) tagTransitionStep();
  else x = std::clamp(x, L_, R_);
  // 7. Separation.
  const bool separate = !throwLock(opp.state, opp.id) && !rule_.isAir && !oppInAir &&
                        opp.state != "Special-Attack"sv && opp.id != "OLLIE PEMBERTON"sv;
  if (!separate || std::abs(x - opp.x) >= W) return;
  auto push = [&](double r) {
    if (opp.setRecoil) opp.setRecoil(r);
  };
  // A jumper landing too close to a bound keeps its landing place (inside the bounds)
  // while the opponent is pushed away.
  const bool jumpEnd = lastAnimationState == "Jump-End"sv;
  const double landed = x;
  if (opp.x < x) {
    x = opp.x + W;
    if (x > R_) {
      if (jumpEnd) {
        if (R_ - opp.x <= W / 2) x = opp.x - W;
        else x = landed, push(-kSeparationPush);
      } else {
        x = R_;
        push(-kSeparationPush);
      }
    }
  } else {
    x = opp.x - W;
    if (x < L_) {
      if (jumpEnd) {
        if (opp.x - L_ <= W / 2) x = opp.x + W;
        else x = landed, push(kSeparationPush);
      } else {
        x = L_;
        push(kSeparationPush);
      }
    }
  }
}

void player::tagTransitionStep() {
  if (propKind_ != 1) return;  // the black hole runs on timed transitions
  if (isTagTransition == 1 && leavingProp_) {
    leavingProp_->y += clawSpeed_;
    if (clawSpeed_ <= 0) y_ += clawSpeed_;
    if (clawSpeed_ > 0 && leavingProp_->y >= kClawGrip) {
      leavingProp_->y = kClawGrip;
      clawSpeed_ *= kClawLiftFactor;
    } else if (clawSpeed_ < 0 && leavingProp_->y <= -s_.screenHeight) {
      isTagTransition = 0;
      leavingProp_->removeSelf();
      leavingProp_.reset();
      if (switchOffDone_) switchOffDone_(SwitchInfo{1, 0});
    }
  } else if (isTagTransition == 2 && enteringProp_) {
    y_ += clawSpeed_;
    if (clawSpeed_ <= 0) enteringProp_->y += clawSpeed_;
    if (clawSpeed_ > 0 && y_ >= baseY) {
      y_ = baseY;
      clawSpeed_ = -clawSpeed_;
      if (switchOnDone_) switchOnDone_();
      isTagTransition = 0;
      engine::tween::Params up;
      up.props.y = -s_.screenHeight;
      up.time = 100;
      up.tag = "player";
      up.removeWhenDone = true;
      scope_.to(enteringProp_, up);
      enteringProp_.reset();
    }
  }
}

}  // namespace fighter
