/*
 * Shows a fighter's two comic bubbles and takes them away when their time is up. Create puts a
 * picture in the given group and starts its transitions, the last of which is a fade that marks
 * the bubble through toRemove. Update moves the bobbing kind by hand and then lets Remove drop the
 * marked ones, so a faded bubble stays in bubble_ until Update runs again.
 */
#include "effects/player_bubble_text.h"

#include "FW_Modules/FW_Constants.h"
#include "effects/effect_sheets.h"
#include "engine/tween/transition.h"

namespace effects {

namespace tw = engine::tween;

namespace {
constexpr double kStartY = -260;
constexpr double kRestY = -360;
constexpr double kBobTopY = -380;
constexpr double kBobStep = -5;  // points per frame, upward first
constexpr double kSide = 60;     // the bubble stands on the side the fighter faces
constexpr int64_t kOhnoPopMs = 200, kOhnoHoldMs = 700, kHohoHoldMs = 1000, kFadeMs = 10;
}  // namespace

player_bubble_text::player_bubble_text(const FW_UIContext& ui) : ui_(ui), scope_(ui.timers, ui.transitions) {}

player_bubble_text::~player_bubble_text() = default;

void player_bubble_text::Create(const std::string& type, int facing, const fighter::GroupPtr& group) {
  if ((type != "hoho" && type != "ohno") || !group) return;
  const bool hoho = type == "hoho";
  const double k = FW_Constants::WEAPON_THROW_SCALE;
  auto picture = hoho ? effectPicture(ui_, "spine-data/Characters/SANTA/Fx_ComicBubble5.png", 424 * k, 378 * k)
                      : effectPicture(ui_, "spine-data/Characters/SANTA/Fx_ComicBubble4.png", 469 * k, 322 * k);
  if (!picture) return;
  auto b = std::make_shared<Bubble>();
  b->picture = picture;
  b->_type = type;
  b->xTarget = facing == FW_Constants::IS_FACING_LEFT ? -kSide : kSide;
  b->yTarget = kRestY;
  picture->x = 0;
  picture->y = kStartY;
  // The fade holds the bubble weakly, so one that ends after RemoveAll finds nothing to mark.
  std::weak_ptr<Bubble> w = b;
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = kFadeMs;
  fade.onComplete = [w] {
    if (auto bubble = w.lock()) bubble->toRemove = true;
  };
  if (hoho) {
    picture->x = b->xTarget;
    picture->y = kRestY;
    b->yBase = kRestY;
    b->yTarget = kBobTopY;
    b->moveY = kBobStep;
    fade.delay = kHohoHoldMs;
    scope_.to(picture, fade);
  } else {
    picture->alpha = 0;
    picture->xScale = picture->yScale = 0.3;
    tw::Params pop;
    pop.props.x = b->xTarget;
    pop.props.y = kRestY;
    pop.props.xScale = pop.props.yScale = 1;
    pop.props.alpha = 1;
    pop.time = kOhnoPopMs;
    // The fade waits out the pop and the hold, 200 + 700 = 900 ms, so the two transitions do not
    // drive alpha at the same time.
    fade.delay = kOhnoPopMs + kOhnoHoldMs;
    scope_.to(picture, pop);
    scope_.to(picture, fade);
  }
  bubble_.push_back(b);
  group->insert(picture);
}

void player_bubble_text::Update() {
  for (auto& b : bubble_) {
    if (b->_type != "hoho") continue;
    auto& p = *b->picture;
    p.y += b->moveY;
    // From -360 the picture passes -365, -370 and -375, reaches -380 on the fourth frame and takes
    // four more to come back. Clamping before the flip keeps it within the two limits.
    if (p.y <= b->yTarget) {
      p.y = b->yTarget;
      b->moveY = -b->moveY;
    } else if (p.y >= b->yBase) {
      p.y = b->yBase;
      b->moveY = -b->moveY;
    }
  }
  Remove();
}

void player_bubble_text::Remove() {
  std::erase_if(bubble_, [](const std::shared_ptr<Bubble>& b) {
    if (!b->toRemove) return false;
    b->picture->removeSelf();
    return true;
  });
}

void player_bubble_text::RemoveAll() {
  for (auto& b : bubble_) b->toRemove = true;
  Remove();
  bubble_.clear();
}

void player_bubble_text::clean() {
  // Transitions stop first, so none is left running on a picture that RemoveAll takes down.
  scope_.clean();
  RemoveAll();
}

}  // namespace effects
