// What the effects object draws for one fighter: the rage aura, the power-up orbs, the
// crosshair, the member-swap puff, and, near a fighter, the ground dust and spit.
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/fight_effect.h"
#include "engine/core/random.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/tween/transition.h"

namespace effects {

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr double kAuraY = -150;
constexpr double kAuraAlpha = 0.8;
constexpr int64_t kAuraExitMs = 500;
constexpr double kAuraExitDrop = 180;
// An orb is flagged free when its movement ends, so the fades must finish first: 500+100 ms
// against 700 while gathering, and 100+50 against 200 on release.
constexpr int64_t kOrbAppearMs = 300, kOrbFadeDelayMs = 500, kOrbFadeMs = 100, kOrbGatherMs = 700;
constexpr int64_t kOrbReleaseDelayMs = 100, kOrbReleaseFadeMs = 50, kOrbReleaseMs = 200;
constexpr int64_t kCursorDelayMs = 800, kCursorZoomMs = 600, kCursorTurnMs = 1000;
}  // namespace

// Picks a point in a square of 90 points each way, but keeps it out of the middle. If both offsets
// are under 30, one is raised by 30: (12, 5) becomes (42, 5) or (12, 35). This comes before the
// signs are drawn, since the test expects positive offsets.
fighter::Point orbStartPoint(double x, double y, engine::Random& random) {
  auto R = [&](int a, int b) { return double(random.random(a, b)); };
  double dx = R(0, 90), dy = R(0, 90);
  if (dx < 30 && dy < 30) {
    if (R(1, 2) == 1) dx += 30;
    else dy += 30;
  }
  if (R(1, 2) == 1) dx = -dx;
  if (R(1, 2) == 1) dy = -dy;
  return {x + dx, y + dy};
}

// ---- rage aura ----------------------------------------------------------------------

void fight_effect::NewRageEffect(const GroupPtr& frontLayer, const GroupPtr& backLayer) {
  // The fighter makes it again whenever it rebuilds its body.
  auraScope_.renew();
  // The renewed scope has dropped any running exit, whose callback would have cleared this flag.
  // Left set, it would block the next animated hide.
  auraExiting_ = false;
  if (auraFront_) auraFront_->removeSelf();
  if (auraBack_) auraBack_->removeSelf();
  auraFront_.reset();
  auraBack_.reset();
  if (!frontLayer || !backLayer) return;
  auto front = sheets_->sprite(Atlas::AuraFront, "auraSequence");
  auto back = sheets_->sprite(Atlas::AuraBack, "auraSequence");
  if (!front || !back) return;
  auraBaseX_ = 0;
  auraBaseY_ = kAuraY;
  for (const auto& s : {front, back}) {
    s->blendMode = d::BlendMode::Add;
    s->alpha = kAuraAlpha;
    s->x = auraBaseX_;
    s->y = auraBaseY_;
  }
  frontLayer->insert(front);
  backLayer->insert(back);
  // Both sprites are stored together, and only after both have loaded. The other aura methods rely
  // on this when they test the front one alone.
  auraFront_ = front;
  auraBack_ = back;
  hideAura();
}

// Both sprites must exist, as neither is checked here. The cast holds because they are made only
// by NewRageEffect, from sprite sheets.
void fight_effect::hideAura() {
  for (const auto& n : {auraFront_, auraBack_}) {
    std::static_pointer_cast<d::Sprite>(n)->pause();
    n->isVisible = false;
  }
}

bool fight_effect::GetRageVisibility() const { return auraFront_ && auraFront_->isVisible; }

void fight_effect::SetRageVisibility(bool visible, bool animateOut) {
  if (!auraFront_) return;
  if (visible) {
    // The sprites stay visible until the exit ends, so a request to show the aura during the exit
    // changes nothing and the exit still hides it.
    if (auraFront_->isVisible) return;  // showing, or still in its exit
    for (const auto& n : {auraFront_, auraBack_}) {
      std::static_pointer_cast<d::Sprite>(n)->play();
      n->isVisible = true;
    }
    playFile(FW_Audio::LOAD_FIGHT_BTN);
    playFile(FW_Audio::LOAD_SpecialOn);
    return;
  }
  if (!animateOut) {
    if (auraExiting_) {
      // Hidden at once in the middle of its exit: the exit ends and the aura stands as new.
      auraScope_.renew();
      auraExiting_ = false;
      for (const auto& n : {auraFront_, auraBack_}) {
        n->xScale = n->yScale = 1;
        n->x = auraBaseX_;
        n->y = auraBaseY_;
        n->alpha = 1;
      }
    }
    hideAura();
    return;
  }
  // The exit flattens and sinks both sprites; it runs once, from a shown aura.
  if (!auraFront_->isVisible || auraExiting_) return;
  auraExiting_ = true;
  playFile(FW_Audio::LOAD_SpecialOn);
  for (const auto& n : {auraFront_, auraBack_}) {
    tw::Params exit;
    exit.props.xScale = 8;
    exit.props.yScale = 0.1;
    exit.props.alpha = 0;
    // The target is an absolute position: -150 + 180 puts both sprites at y 30.
    exit.props.y = auraBaseY_ + kAuraExitDrop;
    exit.time = kAuraExitMs;
    // Both exits take the same time and the back one is started last, so its callback alone closes
    // the exit for the pair.
    const bool isBack = n == auraBack_;
    d::NodeHandle w = n;
    // Each sprite gets its resting size and place back here, ready for the next show, which only
    // plays it and makes it visible.
    exit.onComplete = [this, w, isBack] {
      auto s = w.lock();
      if (!s) return;
      s->xScale = s->yScale = 1;
      s->x = auraBaseX_;
      s->y = auraBaseY_;
      s->alpha = 1;
      if (isBack) {
        auraExiting_ = false;
        hideAura();
      }
    };
    auraScope_->to(n, exit);
  }
}

// ---- power-up orbs ------------------------------------------------------------------

void fight_effect::UpdateHoldPowerEffect(const GroupPtr& layer, double x, double y) {
  // This method is called again and again while the power is held, and the flag limits the sound
  // to the first call until a release clears it.
  if (!charging_) playSound(FW_Audio::SFX_PowerUp);
  charging_ = true;
  // The pool is built once, hidden, in the layer of the first call that has one. Later calls reuse
  // it, even if they pass another layer, until RemoveHoldPowerEffect empties it.
  if (orbs_.empty() && layer) {
    for (int i = 0; i < kOrbs; ++i) {
      auto orb = d::Group::create();
      auto glow = d::Circle::create(20);
      glow->setFillColor(1, 1, 0.44);
      glow->alpha = 0.4;
      auto core = d::Circle::create(13);
      core->setFillColor(1, 1, 0.44);
      core->alpha = 0.8;
      orb->insert(glow);
      orb->insert(core);
      orb->isVisible = false;
      layer->insert(orb);
      orbs_.push_back({orb});
    }
  }
  // Each call launches at most one orb. Visibility doubles as the in-use mark, so whatever ends an
  // orb's flight must hide it.
  Orb* free = nullptr;
  for (auto& o : orbs_)
    if (!o.node->isVisible) {
      free = &o;
      break;
    }
  if (!free) return;  // all fifty in flight
  const auto start = orbStartPoint(x, y, rnd());
  auto& node = free->node;
  // The start is kept because ReleaseHoldPowerEffect sends the orb back to it.
  free->startX = start.x;
  free->startY = start.y;
  node->isVisible = true;
  node->alpha = 0;
  node->xScale = node->yScale = R(5, 10) / 10.0;
  node->x = start.x;
  node->y = start.y;
  tw::Params appear;
  appear.props.alpha = 1;
  appear.time = kOrbAppearMs;
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = kOrbFadeMs;
  fade.delay = kOrbFadeDelayMs;
  // The three transitions overlap: alpha rises during 0-300 ms and falls during 500-600 ms, while
  // the orb shrinks into (x, y) over the full 700 ms.
  tw::Params gather;
  gather.props.x = x;
  gather.props.y = y;
  gather.props.xScale = gather.props.yScale = 0.01;
  gather.time = kOrbGatherMs;
  d::NodeHandle w = node;
  gather.onComplete = [w] {
    if (auto n = w.lock()) n->isVisible = false;  // free again
  };
  scope().to(node, appear);
  scope().to(node, fade);
  scope().to(node, gather);
}

// Throws the orbs in flight back to where each one started, so the point passed in is not used.
// Hidden orbs stay as they are.
void fight_effect::ReleaseHoldPowerEffect(double, double) {
  charging_ = false;
  for (auto& o : orbs_) {
    if (!o.node->isVisible) continue;
    tw::Params fade;
    fade.props.alpha = 0;
    fade.time = kOrbReleaseFadeMs;
    fade.delay = kOrbReleaseDelayMs;
    tw::Params back;
    back.props.x = o.startX;
    back.props.y = o.startY;
    back.props.xScale = back.props.yScale = 0.1;
    back.time = kOrbReleaseMs;
    d::NodeHandle w = o.node;
    back.onComplete = [w] {
      if (auto n = w.lock()) n->isVisible = false;
    };
    scope().to(o.node, fade);
    scope().to(o.node, back);
  }
}

void fight_effect::RemoveHoldPowerEffect() {
  // The orbs' transitions end with the orbs.
  for (auto& o : orbs_) o.node->removeSelf();
  // The empty list makes the next UpdateHoldPowerEffect build new orbs in the layer it is given.
  orbs_.clear();
}

std::vector<NodePtr> fight_effect::orbs() const {
  std::vector<NodePtr> out;
  for (const auto& o : orbs_) out.push_back(o.node);
  return out;
}

// ---- crosshair ----------------------------------------------------------------------

void fight_effect::NewCursorEffect(const GroupPtr& layer, fighter::Point position) {
  // The old crosshair goes before any check, so a null layer or a picture that fails to load
  // leaves no crosshair at all.
  DestroyCursorEffect();
  if (!layer) return;
  auto ring = effectPicture(ui_, "Images/Game/fx_crosshair1.png", 445, 444);
  auto marker = effectPicture(ui_, "Images/Game/fx_crosshair2.png", 118, 122);
  if (!ring || !marker) return;
  // Three nested groups keep the motions apart: the outer one follows the position, the content
  // zooms and the inner one spins. UpdateCursorEffect can therefore move the crosshair without
  // disturbing a transition.
  cursor_ = d::Group::create();
  cursorContent_ = d::Group::create();
  cursorSpin_ = d::Group::create();
  cursor_->x = position.x;
  cursor_->y = position.y;
  marker->x = -109;  // 50 points beyond its half size, up and to the left
  marker->y = -111;
  cursorSpin_->insert(marker);
  cursorContent_->insert(ring);
  cursorContent_->insert(cursorSpin_);
  cursor_->insert(cursorContent_);
  layer->insert(cursor_);

  // The crosshair stays transparent through the 800 ms delay, then shrinks from ten times its size
  // to normal and stands fully shown at 1400 ms.
  cursorContent_->xScale = cursorContent_->yScale = 10;
  cursorContent_->alpha = 0;
  tw::Params zoom;
  zoom.props.xScale = zoom.props.yScale = 1;
  zoom.props.alpha = 1;
  zoom.time = kCursorZoomMs;
  zoom.delay = kCursorDelayMs;
  cursorScope_->to(cursorContent_, zoom);

  cursorSpin_->rotation = 0;
  cursorSpin_->alpha = 0;
  struct Spinner {
    // Runs one full turn and starts the next from its own completion, so the marker spins until
    // its node is gone or the scope is renewed. Alpha changes only on the first turn, which fades
    // the marker in.
    static void turn(engine::OwnerScope& scope, const NodePtr& spin) {
      tw::Params p;
      p.props.rotation = 360;
      p.props.alpha = 1;
      p.time = kCursorTurnMs;
      d::NodeHandle w = spin;
      // This is a plain pointer, so the scope has to outlive every turn it runs.
      engine::OwnerScope* s = &scope;
      p.onComplete = [s, w] {
        auto n = w.lock();
        if (!n) return;
        // The angle goes back to the start of the circle, since the next turn again aims at 360
        // and would otherwise have nowhere to go.
        n->rotation = 1;
        turn(*s, n);
      };
      scope.to(spin, p);
    }
  };
  Spinner::turn(*cursorScope_, cursorSpin_);
}

void fight_effect::UpdateCursorEffect(fighter::Point position) {
  if (!cursor_) return;
  cursor_->x = position.x;
  cursor_->y = position.y;
}

void fight_effect::DestroyCursorEffect() {
  if (!cursor_) return;
  // The scope is renewed before the nodes go, which stops the zoom and the chain of turns.
  cursorScope_.renew();
  cursor_->removeSelf();
  cursor_.reset();
  cursorContent_.reset();
  cursorSpin_.reset();
}

// ---- puff, dust, spit ---------------------------------------------------------------

namespace {
// Plays a one-shot sprite that leaves its group when its sequence ends.
void playOnce(const std::shared_ptr<d::Sprite>& s) {
  // The sprite stores this callback, so a strong pointer to itself inside would keep it alive for
  // good.
  d::NodeHandle w = s;
  s->onSequence = [w](const d::SpriteEvent& e) {
    if (e.phase != "ended") return;
    if (auto n = w.lock()) n->removeSelf();
  };
  s->play();
}
}  // namespace

void fight_effect::NewPuff(double x, double y, const GroupPtr& layer) {
  if (!layer) return;
  auto puff = sheets_->sprite(Atlas::Data5, "puffEffect");
  if (!puff) return;
  puff->xScale = puff->yScale = 1.5;
  puff->anchorY = 1;  // stands on its bottom edge
  puff->x = x;
  puff->y = y;
  layer->insert(puff);
  playOnce(puff);
}

void fight_effect::ShowDustEffect(double x, double y, const GroupPtr& layer) {
  if (!layer) return;
  auto dust = sheets_->sprite(Atlas::Data, "dustEffect");
  if (!dust) return;
  dust->x = x;
  dust->y = y - dust->height();  // centred one sprite height above the ground
  layer->insert(dust);
  // Handles of vanished sprites are dropped at each new puff, which keeps the list short. dust()
  // also checks for a parent, because a sprite off the screen may still be held somewhere.
  std::erase_if(dust_, [](const NodeHandle& h) { return h.expired(); });
  dust_.push_back(dust);
  playOnce(dust);
}

std::vector<NodePtr> fight_effect::dust() const {
  std::vector<NodePtr> out;
  for (const auto& h : dust_)
    if (auto n = h.lock(); n && n->parent()) out.push_back(n);
  return out;
}

void fight_effect::ShowParticleEffect(const ParticleRequest& request) {
  if (request.type != "spit" || !request.layer) return;
  ParticleGroup g;
  g.group = d::Group::create();
  g.group->x = request.x;
  g.group->y = request.y;
  // A negative count becomes 0. Such an empty group already counts as finished, so the next
  // stepParticles removes it.
  g.particleTotal = std::max(0, request.particleCount);
  for (int i = 0; i < g.particleTotal; ++i) {
    SpitParticle p;
    p.dot = d::Circle::create(2);
    p.dot->setFillColor(0.9, 0.85, 0.9);
    p.moveX = R(0, 3);
    if (coin()) p.moveX = -p.moveX;
    // Negative is upward, and stepParticles adds 1 per frame. A start of -7 climbs 7+6+...+1 = 28
    // points before it falls, and -15 climbs 120.
    p.gravY = -R(7, 15);
    g.group->insert(p.dot);
    g.particles.push_back(std::move(p));
  }
  request.layer->insert(g.group);
  particleGroups_.push_back(std::move(g));
}

void fight_effect::stepParticles() {
  if (!ui_.hub) return;
  const auto& c = ui_.hub->constants;
  for (auto& g : particleGroups_) {
    for (auto& p : g.particles) {
      // A particle is counted once, when it leaves. Without this skip it would be counted every
      // frame and the group would go while others still fly.
      if (p.isOutOfScreen) continue;
      p.dot->y += p.gravY;
      p.gravY += 1;
      p.dot->x += p.moveX;
      // Out by the sides or the bottom only: a particle thrown up comes back down.
      const auto at = p.dot->localToContent({0, 0});
      // The test uses content coordinates, not the group's own, so the position of the group and
      // its layer is taken into account.
      if (at.x > c.ScreenRightX + 20 || at.x < c.ScreenLeftX - 20 || at.y > c.ScreenBottomY + 20) {
        p.isOutOfScreen = true;
        ++g.particleFinished;
      }
    }
  }
  // A group leaves as a whole once its last particle is out. Erasing waits until the loop above is
  // over, since it would upset the iteration.
  std::erase_if(particleGroups_, [](ParticleGroup& g) {
    if (g.particleFinished < g.particleTotal) return false;
    for (auto& p : g.particles) p.dot->removeSelf();
    g.group->removeSelf();
    return true;
  });
}

}  // namespace effects
