/*
 * Shows one chosen fighter idling on a menu screen, with a demonstration attack now and then.
 * Fighters live in slots numbered from 1 in the order of CHARACTER_SELECT_LIST. With isLoadAll
 * they are all built at the start and slide in and out; otherwise SelectChar builds the chosen one
 * and drops the one before. The owner creates the showcase, selects a fighter, calls Update for
 * each step and ends with clean; the runtime's frame event separately refreshes the skin. Tweens
 * and the frame callback go through one scope, which clean closes.
 */
#include "menus/character_display.h"

#include <algorithm>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/fight_effect.h"
#include "effects/fighter_neighbours.h"
#include "effects/throwing_weapon.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/display/image.h"
#include "fighter/character_data.h"
#include "fighter/fighter_audio_adapter.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "image_sheets/sprite_sheet_data.h"
#include "menus/menu_common.h"

namespace menus {

namespace d = engine::display;
namespace tw = engine::tween;
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

namespace {

const engine::TaggedLog kLog("character_display");
// Used for the slide-out and the fades. The slide-in has a tag of its own, so SelectChar can
// cancel it alone.
const std::string kTag = "character_display";

// The fighters whose special move throws objects the showcase makes itself, and how far in
// front of the fighter they land.
struct Thrower {
  const char* id;
  double ahead;
};
constexpr Thrower kThrowers[] = {{"BIG ROLO", 300}, {"SANTA", 300}, {"MADDOXA", 120}};

// Null for every fighter outside the table; buildFighter also uses that as its test for needing a
// throwing manager.
const Thrower* throwerOf(const std::string& id) {
  for (const auto& t : kThrowers)
    if (id == t.id) return &t;
  return nullptr;
}

// The static empty string keeps the returned reference valid when no name is found. throwSpecial
// has turned away empty items by then, so a nameless move matches nothing.
const std::string& specialName(const std::string& id) {
  static const std::string none;
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(id);
  return it == names.end() ? none : it->second;
}

}  // namespace

// An id outside the list gives slot 1, the same as the first fighter, so callers cannot tell the
// two apart from the result.
int character_display::slotOf(const std::string& id) {
  const auto& list = character_data::CHARACTER_SELECT_LIST();
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? 1 : int(it - list.begin()) + 1;
}

// Grows with the height but never falls below 1.2: 960 gives 1.95, 640 gives 1.3, and 480 would
// give 0.975 and so becomes 1.2.
double character_display::scaleFor(double contentHeight) { return std::max(1.2, contentHeight / 640 * 1.3); }

std::shared_ptr<character_display> character_display::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<character_display> c(new character_display());
  c->ui_ = ui;
  c->scope_.bind(ui.timers, ui.transitions);
  c->params_ = std::move(params);
  // Kept out of the constructor because build calls shared_from_this, which needs a shared pointer
  // to own the object already.
  c->build();
  return c;
}

// An owner cleans the showcase; without that its fighters and objects still go with it.
character_display::~character_display() = default;

// Made anew for each fighter. The hub must be present, since it is read without a check. The audio
// adapter is passed as a plain pointer and stays owned by the showcase.
fighter::FighterServices character_display::services() {
  fighter::FighterServices s;
  FW_Globals* hub = ui_.hub;
  s.hub = hub;
  s.clock = hub->platform.clock;
  s.timers = ui_.timers;
  s.transitions = ui_.transitions;
  // The showcase's draws (a team's member) must not shift the fight's.
  s.random = hub->platform.cosmeticRandom ? hub->platform.cosmeticRandom : hub->platform.random;
  s.audio = audio_.get();
  const std::filesystem::path resources = ui_.atlases ? ui_.atlases->resourceRoot() : std::filesystem::path();
  s.newSkeleton = fighter::makeSkeletonFactory(FighterSkeleton::Env{resources, ui_.textures, hub}, nullptr);
  s.neighbours = effects::fighterNeighbours(ui_);
  s.slots = moduleSlots_;
  s.newPicture = [textures = ui_.textures](const std::string& path, double w, double h) -> d::NodePtr {
    return textures ? d::Image::create(*textures, path, w, h) : nullptr;
  };
  s.screenHeight = hub->constants.ScreenHeight;
  return s;
}

// The order matters: the scale, hidden place, audio adapter, event options and slot list must all
// be ready before the first buildFighter, which reads every one of them.
void character_display::build() {
  const auto& k = ui_.hub->constants;
  name = kName;
  x = params_.x.value_or(k.ScreenCenterX);
  y = params_.y.value_or(k.ScreenCenterY);
  scale_ = scaleFor(k.actualScreenHeight);
  // Fighters are placed relative to this group. With the group at ScreenCenterX, a fighter at
  // hiddenX_ stands at 0 in the parent's coordinates.
  hiddenX_ = -k.ScreenCenterX;
  if (!params_.selected) params_.selected = ui_.hub->saveFile.lastChar;
  previous_ = *params_.selected;
  // Any other kind of audio, or none, leaves the adapter empty, and the fighters are then given
  // null.
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio))
    audio_ = std::make_unique<fighter::FighterAudioAdapter>(audio);
  options_.isTrue = true;
  // A weak pointer, because the showcase owns the fighters that receive these options: a strong
  // one could keep it alive through its own fighters.
  std::weak_ptr<character_display> weak = std::static_pointer_cast<character_display>(shared_from_this());
  options_.OnEvent = [weak](const std::string& event, const std::string& id) {
    if (auto self = weak.lock()) self->onEvent(event, id);
  };
  effects_ = std::make_unique<effects::fight_effect>(ui_);

  // The shield takes every touch on the fighter; its bottom centre is the fighter's feet.
  shield_ = d::Rect::create(150, 300);
  shield_->anchorY = 1;
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.01;
  insert(shield_);
  shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });

  const auto& list = character_data::CHARACTER_SELECT_LIST();
  // Sized up front because buildFighter stores by slot index and does not grow the list.
  slots_.resize(list.size());
  // Without isLoadAll nothing stands here until the first SelectChar.
  if (params_.isLoadAll)
    for (const auto& id : list) {
      buildFighter(id);
      if (auto* p = fighter(slotOf(id))) p->texture->isVisible = false;
    }

  if (auto* rt = ui_.hub->platform.runtime)
    frameListener_ = rt->frameEvents().add(scope_.guard([this] { frameStep(); }));
}

// `id` is the grid entry and fighterId the fighter really built; they differ for a team, where one
// member is drawn to stand for it.
void character_display::buildFighter(const std::string& id) {
  std::string fighterId = id;
  const auto& teams = character_data::characterCombine();
  if (auto team = teams.find(id); team != teams.end() && !team->second.empty()) {
    engine::Random fallback(1);
    engine::Random& random = ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : fallback;
    // The draw counts from 1, hence the - 1: a team of 3 draws 1 to 3 and uses index 0 to 2.
    // Without cosmeticRandom a fresh Random(1) makes the draw at each build.
    fighterId = team->second[size_t(random.random(int64_t(team->second.size())) - 1)];
  }
  auto p = std::make_unique<fighter::player>(services(), fighterId, FW_Constants::HEALTH.MAX, FW_Constants::RAGE.MIN, 1,
                                             "player_1", options_);
  p->texture->xScale = p->texture->yScale = scale_;
  p->SetDirection(FW_Constants::IS_FACING_RIGHT);
  if (params_.isLoadAll) p->texture->x = hiddenX_;
  insert(p->texture);
  // One idle step at once: the skeleton stands posed on its feet before the owner's first
  // Update (the equipment screen may draw its tab first).
  fighter::InputInfo input;
  command_.x = 0;
  command_.y = 0;
  command_.state = p->determine_move(MOVES.IDLE, ATTACKS.IDLE, nullptr, nullptr, &input);
  p->update_2(command_);
  // Drops the events of this posing step, so the first Update does not act on them.
  p->ClearSpineEvent();
  // Keyed by the fighter built, not by the grid entry. Managers survive dropFighter, so a fighter
  // built again finds its old one.
  if (throwerOf(fighterId) && !throwers_.count(fighterId))
    throwers_[fighterId] = std::make_unique<effects::throwing_weapon>(ui_);
  // Stored under the grid entry: a team member's own id might not be in the list and would land in
  // slot 1. The slot should have been dropped before, as assigning over a fighter skips its
  // clean().
  slots_[size_t(slotOf(id) - 1)] = std::move(p);
}

// The slot must lie within the list, since it is not checked here; an empty slot is fine.
void character_display::dropFighter(int slot) {
  auto& p = slots_[size_t(slot - 1)];
  if (!p) return;
  p->clean();
  p.reset();
}

// After clean the slot list is empty, so every lookup gives null.
fighter::player* character_display::fighter(int slot) const {
  if (slot < 1 || size_t(slot) > slots_.size()) return nullptr;
  return slots_[size_t(slot - 1)].get();
}

effects::throwing_weapon* character_display::thrower(const std::string& fighterId) const {
  auto it = throwers_.find(fighterId);
  return it == throwers_.end() ? nullptr : it->second.get();
}

void character_display::SelectChar(const std::string& id) {
  if (cleaned_) return;
  const int previousSlot = slotOf(previous_), newSlot = slotOf(id);
  if (!character_data::isSelectable(id)) kLog("SelectChar:", character_data::printableId(id), "is not in the grid; slot 1 shows");
  current_ = newSlot;
  // Both slots are dropped because old and new may differ or be the same. The fighter is built
  // from the list entry rather than from `id`, which may be unknown and stand for slot 1.
  if (!params_.isLoadAll) {
    dropFighter(previousSlot);
    dropFighter(newSlot);
    buildFighter(character_data::CHARACTER_SELECT_LIST()[size_t(newSlot - 1)]);
    previous_ = id;
    return;
  }
  auto* before = fighter(previousSlot);
  auto* now = fighter(newSlot);
  // Time follows distance, so a fighter caught halfway through its slide-in leaves at the same
  // speed; one already at hiddenX_ takes 0 ms. Measured before the next line moves the new
  // fighter, which on a repeated choice is this same one.
  const double slideOutMs = before ? (before->texture->x - hiddenX_) * kSlideOutMsPerPoint : 0;
  if (now) now->texture->x = hiddenX_;
  // Only one slide-out runs at a time. A choice made meanwhile just changes current_ and
  // previous_, and the running slide-out brings in the right fighter when it ends.
  if (slidingOut_ == 0 && before) {
    // A slide-in still under way would go on driving the same x against the slide-out.
    ui_.transitions->cancel(std::string(kMoveInTag));
    slidingOut_ = previousSlot;
    tw::Params out;
    out.props.x = hiddenX_;
    out.time = std::max<int64_t>(0, int64_t(slideOutMs));
    out.tag = kTag;
    out.onComplete = [this, previousSlot] {
      slidingOut_ = 0;
      if (auto* p = fighter(previousSlot)) p->texture->isVisible = false;
      slideIn();  // whoever is current now: a quick run of selections shows only the last
    };
    scope_.to(before->texture, out);
  }
  previous_ = id;
}

// Overshoots to 20 in 200 ms, then settles back to 0 in 100 ms. The second tween waits out the
// first through its delay, and both carry the same tag so that one cancel stops the pair.
void character_display::slideIn() {
  auto* p = currentFighter();
  if (!p) return;
  p->texture->isVisible = true;
  tw::Params past, settle;
  past.props.x = 20;
  past.time = 200;
  past.tag = kMoveInTag;
  settle.props.x = 0;
  settle.time = 100;
  settle.delay = past.time;
  settle.tag = kMoveInTag;
  scope_.to(p->texture, past);
  scope_.to(p->texture, settle);
}

void character_display::Update(std::optional<int> attack) {
  auto* p = currentFighter();
  if (!p || cleaned_) return;
  int action = ATTACKS.IDLE;
  // Only calls that bring an attack are counted, and every kDemoEvery-th of them plays it: with a
  // value of 3, the third, sixth and so on. The count runs on across changes of fighter.
  if (attack && ++demoCounter_ >= kDemoEvery) {
    action = *attack;
    demoCounter_ = 0;
  }
  fighter::InputInfo input;
  command_.x = 0;
  command_.y = 0;
  command_.state = p->determine_move(MOVES.IDLE, action, nullptr, nullptr, &input);
  p->update_2(command_);
  if (p->completedAnimation == "Special-Attack" && params_.OnAnimationSpecialMoveComplete)
    params_.OnAnimationSpecialMoveComplete();
  if (cleaned_) return;  // the owner's callback may have cleaned the showcase
  // These must come before ClearSpineEvent, as puffSpecial still asks for this step's "hit" event.
  throwSpecial(*p);
  puffSpecial(*p);
  p->ClearSpineEvent();
  // Every manager is stepped, not just the current fighter's, so objects already thrown keep
  // moving after another fighter is chosen.
  for (auto& [id, t] : throwers_) t->Update();
}

void character_display::throwSpecial(fighter::player& p) {
  if (p.specialThrowingItem.empty()) return;
  const Thrower* t = throwerOf(p.ID);
  // Only the fighter's own special item is thrown from here; any other item name is ignored.
  if (!t || p.specialThrowingItem != specialName(p.ID)) return;
  auto* manager = thrower(p.ID);
  if (!manager) return;
  effects::ThrowRequest r;
  r.specialItemName = p.specialThrowingItem;
  // In this group's coordinates, as the group is also the parent handed over: SANTA standing at 0
  // throws to 300, MADDOXA to 120.
  r.x = p.texture->x + t->ahead;
  r.y = p.baseY;
  r.intValue = 0;
  r.isCharDisplay = true;
  manager->Create(r, p.ID, 0, 1, p.direction, std::static_pointer_cast<d::Group>(shared_from_this()), true);
}

void character_display::puffSpecial(fighter::player& p) {
  // OTIS KAYE's move lands as a cloud of smoke from his horn: with no opponent here, the
  // cloud a blow of it leaves in a fight shows at the horn's reach.
  if (p.ID != "OTIS KAYE" || p.lastAnimationState != "Special-Attack" || !p.GetEvent("hit") || !effects_) return;
  // Both offsets are multiplied by the fighter's computed scale, so the cloud stays at the same
  // point of the figure on taller screens.
  effects_->ShowSplashEffect(p.texture->x + kPuffAhead * scale_, -kPuffHeight * scale_, nullptr, false, 1,
                             std::static_pointer_cast<d::Group>(shared_from_this()), FW_Constants::IS_FACING_RIGHT,
                             p.ID, nullptr, false, true, false);
}

void character_display::onEvent(const std::string& event, const std::string& characterId) {
  if (event != "release" || characterId != "GIGGLE CLIP CHAMP" || !effects_) return;
  const auto& k = ui_.hub->constants;
  // The place depends on where the showcase stands. At x 0 a ScreenWidth of 960 gives 380;
  // anywhere else a ScreenRightX of 1000 gives 600.
  const double at = x == 0 ? k.ScreenWidth * 0.5 - 100 : k.ScreenRightX - 400;
  effects_->ShowSplashEffect(at, -40, nullptr, false, 1, std::static_pointer_cast<d::Group>(shared_from_this()),
                             FW_Constants::IS_FACING_RIGHT, characterId, nullptr, false, false, false);
}

void character_display::frameStep() {
  auto* p = currentFighter();
  // A showcase hidden itself or through a parent does no skin work.
  if (!p || !isVisibleInTree()) return;
  p->UpdateSkin();
}

// Reaches only fighters already built; one built later needs another call. Taking the hat off
// passes an empty file name for the same slot, so the picture must be worked out in both cases.
void character_display::SetParty(bool on) {
  const auto& hats = character_data::CHAR_PARTY_HAT_ATTACHMENT();
  const auto& skins = character_data::CHAR_SKIN();
  for (size_t i = 0; i < slots_.size(); ++i) {
    auto* p = slots_[i].get();
    if (!p) continue;
    auto hat = hats.find(p->ID);
    if (hat == hats.end()) continue;
    const character_data::HatPicture* picture = &hat->second.hat;
    // Fighters with skins wear a hat made for the skin they have on. Skins count from 1, and a
    // number outside the list, or a skin without a hat, leaves the fighter unchanged.
    if (auto s = skins.find(p->ID); s != skins.end() && !s->second.empty()) {
      const int skin = GetLastSkin(int(i) + 1);
      if (skin < 1 || size_t(skin) > s->second.size()) continue;
      auto perSkin = hat->second.perSkin.find(s->second[size_t(skin - 1)]);
      if (perSkin == hat->second.perSkin.end()) continue;
      picture = &perSkin->second;
    }
    p->UseAttachment(on ? picture->fileName : std::string(), "partyHat", picture->slotName);
  }
}

// No slot means the current one; an empty slot answers 1, the first skin.
int character_display::GetLastSkin(std::optional<int> slot) const {
  const auto* p = fighter(slot.value_or(current_));
  return p ? p->GetSkin() : 1;
}

// True gives the size computed from the screen, false gives 1. Pass a real bool or double: a plain
// int fits both overloads equally and does not compile.
void character_display::SetSize(bool computed) { SetSize(computed ? scale_ : 1.0); }

void character_display::SetSize(double size) {
  if (auto* p = currentFighter()) p->texture->xScale = p->texture->yScale = size;
}

// A coordinate left out keeps its value. The x set here also decides which place onEvent picks for
// its cloud.
void character_display::SetPosition(std::optional<double> nx, std::optional<double> ny) {
  if (nx) x = *nx;
  if (ny) y = *ny;
}

void character_display::show(bool animated) { showFade(scope_, shared_from_this(), animated, kTag); }

void character_display::hide(bool animated) { hideFade(scope_, shared_from_this(), animated, kTag); }

// The flag is set first, so a repeated call returns at once. Callbacks and tweens are stopped
// before the fighters they use are destroyed, and leaving the parent comes last, when no member is
// needed any more.
void character_display::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  if (frameListener_ && ui_.hub && ui_.hub->platform.runtime) ui_.hub->platform.runtime->frameEvents().remove(frameListener_);
  frameListener_ = 0;
  scope_.clean();
  for (auto& p : slots_)
    if (p) p->clean();
  slots_.clear();
  for (auto& [id, t] : throwers_) t->clean();
  throwers_.clear();
  if (effects_) effects_->clean();
  effects_.reset();
  ui_.touch->removeListener(shieldListener_);
  removeSelf();
}

}  // namespace menus
