/*
 * Moves a group down to a landing line, bursts it open once and fades it out. The constructor
 * leaves the burst hidden and not yet inserted; the derived class inserts it, then finishBuilding
 * fills it and picks the line if it can. Update lowers the group until land changes the state and
 * starts the fade, and later updates move the pieces and the derived class's parts.
 */
#include "effects/throwing_weapon_special_object.h"

#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/thrown_drawing.h"
#include "engine/core/random.h"

namespace effects {

namespace display = engine::display;

FallingSpecialObject::FallingSpecialObject(const FW_UIContext& ui, int facing, bool showcase, std::string tag,
                                           std::string logTag)
    : ui_(ui),
      log_(std::move(logTag)),
      facing_(facing),
      showcase_(showcase),
      tag_(std::move(tag)),
      tiltStep_(facing == FW_Constants::IS_FACING_RIGHT ? 1 : -1),
      scope_(ui.timers, ui.transitions) {
  y = ui.hub ? -ui.hub->constants.ScreenHeight : -640;
  // The tilt starts against the turn: facing right, -10 degrees plus 1 per update is upright after
  // ten updates.
  rotation = facing == FW_Constants::IS_FACING_RIGHT ? -kStartTilt : kStartTilt;
  burst_ = display::Group::create();
  burst_->isVisible = false;
  burst_->name = "burst";
}

FallingSpecialObject::~FallingSpecialObject() = default;

// Must run after construction, because newPiece, pieceRise and showcaseLine are pure virtual here
// and cannot be called from this class's constructor.
void FallingSpecialObject::finishBuilding() {
  auto& random = looks();
  for (int i = 0; i < kPieces; ++i) {
    auto node = newPiece();
    // Each sign flip is a chance of its own.
    auto flip = [&random](double v) { return random.random(0, 1) == 0 ? -v : v; };
    node->x = flip(double(random.random(0, 80))) + 40;
    node->y = flip(double(random.random(0, 90)));
    node->rotation = double(random.random(1, 360));
    Piece p;
    p.spin = flip(double(random.random(1, 10)));
    p.dx = flip(double(random.random(1, 20)));
    p.dy = pieceRise();
    p.gravity = 0.5 * double(random.random(5, 10));
    p.node = node;
    burst_->insert(node);
    pieces_.push_back(std::move(p));
  }
  if (showcase_) {
    landingLine_ = showcaseLine();
  } else if (ui_.hub && ui_.hub->streetY) {
    landingLine_ = *ui_.hub->streetY;
  }
}

engine::Random& FallingSpecialObject::looks() const { return cosmeticRandom(ui_); }

void FallingSpecialObject::play(const char* path) const {
  if (!ui_.hub) return;
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->loadPlaySFX(path);
}

double FallingSpecialObject::screenBottomLine() const {
  const double bottom = ui_.hub ? ui_.hub->constants.ScreenBottomY : 640;
  if (const auto* layer = parent()) return layer->contentToLocal({0, bottom}).y;
  return bottom;
}

void FallingSpecialObject::Update() {
  // Cleared on entry and set by land, so hittable() holds for one update.
  landedNow_ = false;
  everyUpdate();
  if (state_ == kFalling) {
    // Left until the first falling update because the conversion needs the parent layer, which the
    // group lacks while it is being built.
    if (!landingLine_) {
      landingLine_ = screenBottomLine();
      log_("no street line: landing on the screen's bottom at", *landingLine_);
    }
    y += fallStep_;
    rotation += tiltStep_;
    fallStep_ += kFallStepGrowth;
    // The half height ignores scale and tilt. From y -640, steps of 80, 84, 88, 92 and 96 reach
    // -200, so a line at 41.7 is met in the fifth update (-200 + 242 = 42). The group may stop
    // past the line; it is not pulled back.
    if (y + kHalfHeight >= *landingLine_) land();
    return;
  }
  // Starts in the update after the landing one. Each step is used before gravity changes it: -50
  // with gravity 5 climbs 275 points in ten updates, then falls.
  for (auto& p : pieces_) {
    p.node->x += p.dx;
    p.node->y += p.dy;
    p.dy += p.gravity;
    p.node->rotation += p.spin;
  }
  landedUpdate();
}

void FallingSpecialObject::land() {
  state_ = kLanded;
  burst_->isVisible = true;
  landedNow_ = true;
  playLanding();
  engine::tween::Params fade;
  fade.props.alpha = 0;
  fade.delay = kFadeDelayMs;
  fade.time = kFadeMs;
  fade.tag = tag_;
  fade.onComplete = [this] { fadeEnded_ = true; };  // the scope ends with this object
  scope_.to(shared_from_this(), std::move(fade));
}

void FallingSpecialObject::Clean() { scope_.clean(); }

namespace {
// A rotated box can have its extremes at any corner, so all four are mapped; an empty box stays
// empty.
display::Bounds transformed(const display::Transform& t, const display::Bounds& b) {
  display::Bounds out;
  if (b.empty()) return out;
  for (const display::Point p : {display::Point{b.xMin, b.yMin}, display::Point{b.xMax, b.yMin},
                                 display::Point{b.xMin, b.yMax}, display::Point{b.xMax, b.yMax}})
    out.add(t.apply(p));
  return out;
}
}  // namespace

display::Bounds FallingSpecialObject::hitBounds() const {
  display::Bounds own;
  for (const display::Node* part : hitParts()) {
    if (!part || !part->isVisible) continue;
    display::Bounds b = part->parentBounds();
    for (const display::Node* up = part->parent(); up && up != this; up = up->parent())
      b = transformed(up->localTransform(), b);
    own.merge(b);
  }
  return transformed(localTransform(), own);
}

}  // namespace effects
