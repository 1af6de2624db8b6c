/*
 * Throws kids across the showcase. Each CreateKid draws a member, starts its jump and gives it two
 * transitions, a run along x and a delayed fade; the jump's end switches it to running. Kids
 * gather in kids_ until the newest one's fade, clean or the destructor removes them all.
 */
#include "effects/crewline_kids_display_mode.h"

#include <atomic>

#include "effects/thrown_drawing.h"

namespace effects {

namespace display = engine::display;

namespace {
// Numbers the instances so that each one's transitions carry a tag of their own.
std::atomic<uint64_t> displaysMade{0};
}

crewline_kids_display_mode::crewline_kids_display_mode(const FW_UIContext& ui)
    : ui_(ui),
      log_("overlay_crewline_kids_display_mode"),
      tag_("overlay_crewline_kids_display_mode#" + std::to_string(++displaysMade)),
      scope_(std::make_unique<engine::OwnerScope>(ui.timers, ui.transitions)) {}

crewline_kids_display_mode::~crewline_kids_display_mode() {
  scope_->clean();
  removeKids();
}

void crewline_kids_display_mode::CreateKid(double x, const fighter::GroupPtr& parent, int throwIndex) {
  if (!parent) {
    log_("no group to show the kid in");
    return;
  }
  // The showcase changes no play: its draws take the cosmetic stream.
  const std::string member = bag_.draw(cosmeticRandom(ui_));
  if (throwIndex == 1) bag_.empty();
  auto sprite = crewline_kids::newKid(ui_, member);
  if (!sprite) return;
  auto kid = std::make_unique<Kid>();
  kid->sprite = sprite;
  kid->indexArray = static_cast<int>(kids_.size()) + 1;
  sprite->x = x;
  sprite->y = kKidY;
  sprite->xScale = -1;
  // The callbacks keep this raw pointer; it stays good when the unique_ptr moves into kids_, since
  // the Kid itself does not move.
  Kid* self = kid.get();
  sprite->onSequence = kid->life.guard([self](const display::SpriteEvent& e) {
    // isIgnore lets the landing through once, so the drop is added to y a single time.
    if (e.phase != "ended" || e.sequence != crewline_kids::kJump || !self->isIgnore) return;
    self->isIgnore = false;
    self->sprite->setSequence(crewline_kids::kRun);
    self->sprite->play();
    self->sprite->y += crewline_kids::kLandingDrop;
  });
  parent->insert(sprite);
  sprite->play();

  engine::tween::Params run;
  run.props.x = x + kRunDistance;
  run.time = kRunMs;
  run.tag = tag_;
  scope_->to(sprite, std::move(run));
  engine::tween::Params fade;
  fade.props.alpha = 0;
  fade.delay = kFadeDelayMs;
  fade.time = kFadeMs;
  fade.tag = tag_;
  // Only the newest kid's fade takes the batch away; earlier kids' fades remove nothing.
  fade.onComplete = kid->life.guard([this, self] {
    // indexArray counts from 1: with three kids, the first two compare 1 and 2 with 3 and do
    // nothing, and the third clears the list.
    if (self->indexArray == static_cast<int>(kids_.size())) removeKids();
  });
  scope_->to(sprite, std::move(fade));
  kids_.push_back(std::move(kid));
}

void crewline_kids_display_mode::removeKids() {
  // Taken out of the list first: a kid's end may not reach the list while it is emptied.
  auto gone = std::move(kids_);
  kids_.clear();
  for (auto& k : gone)
    if (k->sprite) {
      // The handler points at the Kid, which is destroyed when gone goes out of scope.
      k->sprite->onSequence = nullptr;
      k->sprite->removeSelf();
    }
}

void crewline_kids_display_mode::clean() {
  scope_->clean();
  removeKids();
  // A fresh scope lets CreateKid be used again after clean.
  scope_ = std::make_unique<engine::OwnerScope>(ui_.timers, ui_.transitions);
}

}  // namespace effects
