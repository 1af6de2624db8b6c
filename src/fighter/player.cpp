/*
 * Runs a fighter's body, facing, skins, attachments, damage intake and tag switches. The
 * constructor wires the services and builds the display tree through RecreateBody, which in turn
 * gets a skeleton from the factory through SetBody. Position lives in x and y_ and is copied to
 * the skeleton's group by placeSkeletonGroup. rule_, the constraints of a state, governs turns,
 * shake strength and skin changes. In a tag switch, SwitchOff and SwitchOn play the exit and
 * entry, while GetPropertyForSwitch and SetPropertyForSwitch copy the fight state over.
 */
#include "fighter/player.h"

#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/display/shapes.h"
#include "engine/tween/transition.h"
#include "fighter/fighter_sounds.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fighter {

namespace {
engine::TaggedLog kLog("player");

// Tolerance when a fractional damage is turned into whole points: table values carry at
// most two decimals, so anything closer than this to a whole number is that number.
constexpr double kWholeTolerance = 1e-6;

constexpr double kClawWidth = 100, kClawHeight = 384;
constexpr double kHoleSize = 500;
constexpr double kClawSpeed = 70;
const std::string kClawPicture = "Images/Effect/dingdong-picker.png";
const std::string kHolePicture = "Images/Effect/blackhole.png";
}  // namespace

// Rounds up, but forgives floating-point noise: 4.0000000001 gives 4, while 4.01 gives 5.
double ceilWhole(double v) { return std::ceil(v - kWholeTolerance); }

// The services are moved into s_, so scope_ and everything after it must read s_ and not the
// parameter. This also needs s_ declared ahead of scope_ in the class, because members are
// initialised in declaration order.
player::player(FighterServices services, std::string id, double health_, double rage_, int direction_,
               std::string name, FighterOptions options, double leftBound, double rightBound, bool isPlayer,
               int skinIndex, std::string sideId)
    : ID(id),
      sideCharacterId(std::move(sideId)),
      health(health_),
      rage(rage_),
      direction(direction_),
      s_(std::move(services)),
      name_(std::move(name)),
      options_(std::move(options)),
      L_(leftBound),
      R_(rightBound),
      isPlayer_(isPlayer),
      scope_(s_.timers, s_.transitions) {
  // This call and recoil_ below capture this and are kept in shared function objects, so both are
  // wrapped by scope_.guard rather than handed out bare.
  markGrappled_ = FighterCall<bool>(std::make_shared<const std::function<void(bool)>>(
      scope_.guard([this](bool f) { SetIsOpponentGrappleMove(f); })));
  recoil_ = FighterCall<double>(
      std::make_shared<const std::function<void(double)>>(scope_.guard([this](double r) { SetRecoil(r); })));
  if (s_.neighbours.newBubbleKeeper) bubbles_ = s_.neighbours.newBubbleKeeper();
  if (s_.neighbours.newFightEffect) effects_ = s_.neighbours.newFightEffect();
  memory_ = std::make_unique<playerFightMemory>(name_, *s_.clock, *s_.timers, s_.slots->combo);
  // Must be set before RecreateBody and SetDirection: the first clears rule_.isHurt through
  // SetBody, and the second reads rule_ to decide whether a turn is allowed.
  rule_ = character_rules::get_constraints("Idle");
  // Skins count from 1, so 0 or a negative number selects the first; applySkin corrects a number
  // that is too high.
  skinIndex_ = skinIndex > 0 ? skinIndex : 1;
  texture = engine::display::Group::create();
  RecreateBody(id);
  // Comes after RecreateBody because the flip is applied to the skeleton that call creates.
  SetDirection(direction_);
}

player::~player() {
  if (!isCleaned()) clean();
}

// Adds the skeleton's own x offset outside Idle, so the camera can follow a move that shifts the
// picture while x stays put.
double player::getForCameraX() const {
  if (lastAnimationState == "Idle"sv || !playerSpine) return x;
  return x + playerSpine->getxOffset();
}

void player::SetGrappleDamage(double amount) {
  grappleDamage = amount;
  pendingThrowDamage_ = amount;
}

// Takes the gathered damage off health once and empties it, so a second call without new damage
// changes nothing. With 7.2 pending and 5 health, raw is 7.2, applied is 8 and health stops at 0;
// applied can thus exceed the health really lost.
HealthUpdate player::health_update() {
  HealthUpdate r;
  r.raw = pendingDamage_;
  if (pendingDamage_ > 0) {
    r.applied = ceilWhole(pendingDamage_);
    health = std::max(0.0, health - r.applied);
    pendingDamage_ = 0;
  }
  r.health = health;
  return r;
}

void player::GotHitInAir(double yRecoil) {
  jumpSpeed_ = yRecoil;
  grav_ = 1;
  // The sign points away from the facing: -1 when facing right, 1 otherwise.
  isAirMove = direction == FW_Constants::IS_FACING_RIGHT ? -1 : 1;
}

// ---- pictures and timers ---------------------------------------------------------------

engine::display::NodePtr player::newPicture(const std::string& path, double w, double h) const {
  if (s_.newPicture) {
    if (auto p = s_.newPicture(path, w, h)) return p;
  }
  // Without a picture service, or when it returns nothing, a rectangle of the same size stands in,
  // and its name keeps the path.
  auto box = engine::display::Rect::create(w, h);
  box->name = path;
  return box;
}

void player::placeSkeletonGroup() {
  if (!playerSpine) return;
  if (auto g = playerSpine->group()) {
    g->x = x;
    g->y = y_;
  }
}

// The slot just receives the new timer's id; a timer whose id it held before is not cancelled
// here.
void player::startTimer(engine::TimerId& slot, int64_t ms, std::function<void()> fn) {
  slot = scope_.performWithDelay(ms, std::move(fn));
}

// ---- tag switch ----------------------------------------------------------------------

void player::SwitchOff(std::function<void(SwitchInfo)> done) {
  // The callback is stored before the exit style is drawn, since it runs only once the exit has
  // finished. The style, 1 for the claw or 2 for the hole, also travels in SwitchInfo so that the
  // entry can match it.
  switchOffDone_ = std::move(done);
  isTagTransition = 1;
  propKind_ = static_cast<int>(s_.random->random(1, 2));
  const double propX = direction == FW_Constants::IS_FACING_LEFT ? -20 : 20;
  if (propKind_ == 1) {
    leavingProp_ = newPicture(kClawPicture, kClawWidth, kClawHeight);
    leavingProp_->anchorY = 1;
    leavingProp_->x = propX;
    leavingProp_->y = -s_.screenHeight;
    clawSpeed_ = kClawSpeed;
    topGroup_->insert(leavingProp_);
    if (s_.audio) s_.audio->loadPlaySFX(sounds::LOAD_ARCADE_PICKER);
    // The claw branch only sets the scene: isTagTransition stays 1 and the callback stays stored.
    // The hole branch below ends itself through tween callbacks.
    return;
  }
  auto hole = newPicture(kHolePicture, kHoleSize, kHoleSize);
  leavingProp_ = hole;
  hole->x = propX;
  hole->y = -140;
  hole->alpha = 0;
  hole->xScale = hole->yScale = 0.1;
  backGroup_->insert(hole);
  if (s_.audio) s_.audio->loadPlaySFX(sounds::LOAD_BLACKHOLE);
  engine::tween::Params turn;
  turn.props.rotation = 360;
  turn.time = 20000;
  turn.tag = "switch";
  // The id is kept because this turn lasts 20 seconds, while the exit takes 400 ms and has to
  // cancel it.
  const auto turning = scope_.to(hole, turn);
  // The hole grows, then the fighter fades into it: one chain by delay.
  engine::tween::Params grow;
  grow.props.alpha = 1;
  grow.props.xScale = 1;
  grow.props.yScale = 1;
  grow.time = 200;
  grow.tag = "player";
  scope_.to(hole, grow);
  if (!playerSpine || !playerSpine->group()) return;
  engine::tween::Params fade;
  fade.props.alpha = 0;
  fade.time = 200;
  // The fade waits out the 200 ms growth and takes 200 ms itself, so the exit ends at 400 ms.
  fade.delay = grow.time;
  fade.tag = "player";
  // Captures hole itself, so its rotation can still be read and compared even if leavingProp_ has
  // come to point elsewhere.
  fade.onComplete = [this, turning, hole] {
    s_.transitions->cancel(turning);
    // The fade left the skeleton's group at alpha 0; it is restored so that this fighter is not
    // invisible when used again.
    if (playerSpine && playerSpine->group()) playerSpine->group()->alpha = 1;
    isTagTransition = 0;
    // The angle is read before the hole is removed, and SwitchOn starts its own hole at that angle
    // so the turn appears to continue.
    SwitchInfo info{2, hole->rotation};
    hole->removeSelf();
    if (leavingProp_ == hole) leavingProp_.reset();
    // Runs last, when the transition flag and the prop are already cleared, so the callback may
    // start another switch.
    if (switchOffDone_) switchOffDone_(info);
  };
  scope_.to(playerSpine->group(), fade);
}

void player::SwitchOn(std::function<void()> done, SwitchInfo info) {
  // A skeleton that has not been found yet is initialised before the entry; an unset answer counts
  // as not found.
  if (!skeletonFound_ && playerSpine) skeletonFound_ = playerSpine->init().value_or(false);
  switchOnDone_ = std::move(done);
  isTagTransition = 2;
  propKind_ = info.type;
  const double propX = direction == FW_Constants::IS_FACING_LEFT ? -20 : 20;
  if (info.type == 1) {
    enteringProp_ = newPicture(kClawPicture, kClawWidth, kClawHeight);
    enteringProp_->anchorY = 1;
    enteringProp_->x = propX;
    enteringProp_->y = -160;
    clawSpeed_ = kClawSpeed;
    topGroup_->insert(enteringProp_);
  } else {
    auto hole = newPicture(kHolePicture, kHoleSize, kHoleSize);
    enteringProp_ = hole;
    hole->x = propX;
    hole->y = -140;
    hole->rotation = info.rotation;
    backGroup_->insert(hole);
    engine::tween::Params turn;
    turn.props.rotation = 360;
    turn.time = 20000;
    turn.tag = "switch";
    const auto turning = scope_.to(hole, turn);
    if (playerSpine && playerSpine->group()) {
      // The fighter shows, then the hole fades out and leaves: one chain by delay.
      auto g = playerSpine->group();
      // Hidden from the start, because the show tween waits 100 ms before it raises the alpha.
      g->alpha = 0;
      engine::tween::Params show;
      show.props.alpha = 1;
      show.time = 100;
      show.delay = 100;
      show.tag = "player";
      // Fires at 200 ms, while the hole is still fading. The turn stops and the callback runs
      // then, without waiting for the hole to disappear.
      show.onComplete = [this, turning, hole] {
        s_.transitions->cancel(turning);
        isTagTransition = 0;
        if (switchOnDone_) switchOnDone_();
        // Drops only this reference, and only if the callback has not put another prop there; the
        // fade-out tween removes the hole from the display.
        if (enteringProp_ == hole) enteringProp_.reset();
      };
      scope_.to(g, show);
      engine::tween::Params out;
      out.props.alpha = 0;
      out.time = 300;
      // 100 ms delay plus 100 ms showing makes the hole start fading at 200 ms and leave at 500
      // ms.
      out.delay = show.delay + show.time;
      out.tag = "player";
      out.removeWhenDone = true;
      scope_.to(hole, out);
    }
  }
  if (playerSpine) playerSpine->SetBigger(std::nullopt);
  UpdatePlayerEffect();
}

TagSwitchRecord player::GetPropertyForSwitch() const {
  TagSwitchRecord r;
  r.x = x;
  r.y = y_;
  r.rage = rage;
  r.health = health;
  r.direction = direction;
  r.isAirMove = isAirMove;
  r.jumpSpeed = jumpSpeed_;
  r.grav = grav_;
  r.grappleDamage = grappleDamage;
  r.my_winStatus = winStatus_;
  r.isOpponentSpecialMove = isOpponentSpecialMove;
  r.readyToGameover = readyToGameover;
  r.bonusMultiplier = bonusMultiplier_;
  r.opponentBonusMultiplier = opponentBonusMultiplier_;
  return r;
}

// Writes back what GetPropertyForSwitch collected, so a field added to one must be added to the
// other. Body, skin and weapon are not part of the record and stay as they are.
void player::SetPropertyForSwitch(const TagSwitchRecord& r) {
  x = r.x;
  y_ = r.y;
  placeSkeletonGroup();
  rage = r.rage;
  health = r.health;
  // Forced, because this fighter's own rule_ could otherwise refuse the turn during an attack,
  // hurt or air state.
  SetDirection(r.direction, true);
  isAirMove = r.isAirMove;
  jumpSpeed_ = r.jumpSpeed;
  grav_ = r.grav;
  grappleDamage = r.grappleDamage;
  winStatus_ = r.my_winStatus;
  isOpponentSpecialMove = r.isOpponentSpecialMove;
  readyToGameover = r.readyToGameover;
  bonusMultiplier_ = r.bonusMultiplier;
  opponentBonusMultiplier_ = r.opponentBonusMultiplier;
  // The rage effect is rebuilt from the copied value, and only exactly full rage starts it.
  if (rage == FW_Constants::RAGE.MAX) StartRageAnimation();
  else StopRageAnimation(false);
  SetAlpha(1);
  glowPhase_.clear();
}

// ---- shake ---------------------------------------------------------------------------

void player::SetPositionBeforeShake() { beforeShake_ = {x, y_}; }

// Each shake starts again from the saved position, so the jitters do not add up.
// SetPositionBeforeShake must come first, and any other movement made meanwhile is overwritten.
void player::Shake() {
  x = beforeShake_.x;
  y_ = beforeShake_.y;
  auto& rnd = *s_.random;
  double jx, jy;
  // An attacking or defending fighter shifts by at most 1 each way; otherwise the sideways shift
  // is 1 to 3, so it never vanishes.
  if (rule_.isAttack || rule_.isDefense) {
    jx = static_cast<double>(rnd.random(0, 1));
    jy = static_cast<double>(rnd.random(0, 1));
  } else {
    jx = static_cast<double>(rnd.random(1, 3));
    jy = static_cast<double>(rnd.random(0, 1));
  }
  if (rnd.random(1, 2) == 1) jx = -jx;
  if (rnd.random(1, 2) == 1) jy = -jy;
  x += jx;
  y_ += jy;
  placeSkeletonGroup();
}

void player::StopShake() {
  x = beforeShake_.x;
  y_ = beforeShake_.y;
  // The saved position is spent here, so another shake needs a new SetPositionBeforeShake or it
  // would start from 0, 0.
  beforeShake_ = {0, 0};
  placeSkeletonGroup();
}

// ---- body, skins, attachments -------------------------------------------------------

void player::SetBody(const std::string& id) {
  rule_.isHurt = false;
  if (playerSpine) {
    // The old skeleton is cleaned before it is released, and playerSpine stays null if the factory
    // yields nothing, which is why other methods test it.
    playerSpine->clean();
    playerSpine.reset();
  }
  if (s_.newSkeleton) playerSpine = s_.newSkeleton(id, options_.isTrue);
  if (!playerSpine) kLog("no skeleton for", character_data::printableId(id));
  if (playerSpine && playerSpine->group()) texture->insert(playerSpine->group());
  ID = id;
  // A new skeleton has not been initialised, so both search flags start over; UpdateSkin waits
  // until one of them is set.
  skeletonFound_ = false;
  skeletonSearchDone_ = false;
}

// Replaces the groups around the skeleton as well as the skeleton itself. They enter texture in
// the order back, skeleton, top, front, so moving an insert changes the layering.
void player::RecreateBody(const std::string& id) {
  if (backGroup_) backGroup_->removeSelf();
  if (frontGroup_) frontGroup_->removeSelf();
  if (topGroup_) topGroup_->removeSelf();
  if (indicator_) {
    indicator_->clean();
    indicator_.reset();
  }
  backGroup_ = engine::display::Group::create();
  backGroup_->y = baseY;
  texture->insert(backGroup_);
  SetBody(id);
  applySkin();
  topGroup_ = engine::display::Group::create();
  texture->insert(topGroup_);
  frontGroup_ = engine::display::Group::create();
  frontGroup_->y = baseY;
  texture->insert(frontGroup_);
  // The old rage effect belonged to the removed groups, so it is made again in the new ones.
  if (effects_) effects_->NewRageEffect(frontGroup_, backGroup_);
  if (partyHatRecord()) applyPartyMode();
}

void player::applySkin() {
  const auto& skins = character_data::CHAR_SKIN();
  auto it = skins.find(ID);
  if (it == skins.end() || it->second.empty() || !playerSpine) return;
  // A skin number beyond this character's list falls back to 1, which also covers a body change to
  // a character with fewer skins.
  if (skinIndex_ > static_cast<int>(it->second.size())) skinIndex_ = 1;
  const Point head = playerSpine->SetSkin(it->second[skinIndex_ - 1]);
  applyPartyMode();
  if (effects_) effects_->NewPuff(x + head.x + 20, y_ + head.y + 100, texture);
}

const character_data::PartyHatAttachment* player::partyHatRecord() const {
  const auto& hats = character_data::CHAR_PARTY_HAT_ATTACHMENT();
  auto it = hats.find(ID);
  return it == hats.end() ? nullptr : &it->second;
}

// A hat with no perSkin entries fits every skin. Otherwise the current skin's name picks the
// picture, and a skin without an entry gets none.
std::optional<character_data::HatPicture> player::partyHatPicture() const {
  const auto* rec = partyHatRecord();
  if (!rec) return std::nullopt;
  if (rec->perSkin.empty()) return rec->hat;
  const auto& skins = character_data::CHAR_SKIN();
  auto it = skins.find(ID);
  if (it == skins.end() || skinIndex_ < 1 || skinIndex_ > static_cast<int>(it->second.size())) return std::nullopt;
  auto hat = rec->perSkin.find(it->second[skinIndex_ - 1]);
  if (hat == rec->perSkin.end()) return std::nullopt;
  return hat->second;
}

void player::applyPartyMode() {
  const auto hat = partyHatPicture();
  if (!hat) return;
  const bool on = s_.hub && s_.hub->isPartyMode;
  // Outside party mode the empty name clears the hat slot, so calling this again after the mode
  // changes is enough to update it.
  UseAttachment(on ? hat->fileName : std::string(), "partyHat", hat->slotName);
}

void player::UpdateSkin() {
  if (!skeletonFound_ && !skeletonSearchDone_) return;
  const auto& skins = character_data::CHAR_SKIN();
  auto it = skins.find(ID);
  if (it == skins.end() || it->second.empty()) return;
  if (rule_.isSkipSkin.value_or(false)) {
    // A state that skips skins restarts the count at 1, so the next change comes on the 29th call
    // after it instead of the usual 30th.
    skinCounter_ = 1;
    return;
  }
  if (++skinCounter_ >= 30) {
    skinCounter_ = 0;
    // Steps through the 1-based skins and wraps round: with 3 skins, 1 gives 2 and 3 gives 1.
    skinIndex_ = skinIndex_ % static_cast<int>(it->second.size()) + 1;
    applySkin();
  }
}

// Equips a weapon by number. Item 0, or one without a record or file name, sends an empty picture
// to the slot. With keepActive the picture changes but activeWeapon does not.
void player::UseAttachment(int item, const std::string& kind, const std::string& slot, bool keepActive) {
  if (kind != "weapon"sv) {
    // The other kinds take a picture name; a number can only mean "empty the slot".
    if (item != 0) kLog("UseAttachment: kind", kind, "takes a picture name, not", item);
    else UseAttachment(std::string(), kind, slot);
    return;
  }
  std::string picture;
  const weapon_data::WeaponRecord* weapon = nullptr;
  if (item > 0) {
    weapon = weapon_data::getWeaponForChar(ID, item);
    if (weapon && weapon->FILE_NAME) picture = *weapon->FILE_NAME;
  }
  if (playerSpine) playerSpine->UseAttachment(picture, slot.empty() ? kWeaponSlot : slot);
  if (!keepActive) activeWeapon = item;
  // The hit count is loaded even with keepActive; a weapon without HIT_COUNT leaves the earlier
  // count in place.
  if (item > 0 && weapon && weapon->HIT_COUNT) weaponUsedCount = *weapon->HIT_COUNT;
}

void player::UseAttachment(const std::string& picture, const std::string& kind, const std::string& slot) {
  if (playerSpine) playerSpine->UseAttachment(picture, slot.empty() ? kWeaponSlot : slot);
  if (kind != "partyHat"sv) return;
  const auto* rec = partyHatRecord();
  if (!rec) return;
  // Hat and hidden parts are opposites: putting a hat on empties these slots, and taking it off
  // puts their own pictures back.
  for (const auto& hidden : rec->hiddenStuff)
    if (playerSpine) playerSpine->UseAttachment(picture.empty() ? hidden.fileName : std::string(), hidden.slotName);
}

// ---- placement, opacity, facing -------------------------------------------------------

void player::SetPosition(std::optional<double> nx, std::optional<double> ny) {
  if (nx) x = *nx;
  if (ny) y_ = *ny;
}

void player::SetBasePosition(double bx, double by) {
  baseX = bx;
  baseY = by;
  if (backGroup_) backGroup_->y = by;
  if (frontGroup_) frontGroup_->y = by;
}

// Without a time the change is immediate and onComplete is not called. It acts on the whole
// texture, unlike the switch tweens, which fade the skeleton's group alone.
void player::SetAlpha(double alpha, std::optional<int64_t> timeMs, std::function<void()> onComplete) {
  if (!timeMs) {
    texture->alpha = alpha;
    return;
  }
  engine::tween::Params p;
  p.props.alpha = alpha;
  p.time = *timeMs;
  p.tag = "player";
  p.onComplete = std::move(onComplete);
  scope_.to(texture, p);
}

void player::SetDirection(int d, bool force) {
  // A fighter that is attacking, hurt or in the air keeps its facing unless the caller forces the
  // turn.
  if (!force && (rule_.isAttack || rule_.isHurt || rule_.isAir)) return;
  direction = d;
  if (playerSpine) playerSpine->setFlipX(d == FW_Constants::IS_FACING_RIGHT);
}

// Turns both fighters towards each other unless throwLock holds them. Each side applies its own
// rule_, so without force one may turn while the other does not. At equal x this fighter faces
// left and the opponent right.
void player::CheckDirection(player& opponent, bool force) {
  if (throwLock(opponent.lastAnimationState, opponent.ID)) return;
  if (x < opponent.x) {
    SetDirection(FW_Constants::IS_FACING_RIGHT, force);
    opponent.SetDirection(FW_Constants::IS_FACING_LEFT, force);
  } else {
    SetDirection(FW_Constants::IS_FACING_LEFT, force);
    opponent.SetDirection(FW_Constants::IS_FACING_RIGHT, force);
  }
}

void player::CheckReadyToGameover(const std::string& role, bool opponentAttacking, int weaponsOnScreen) {
  // Once set, the flag makes later calls return at once, so the result is decided a single time.
  if (readyToGameover) return;
  if (role == "winner"sv) {
    if (!rule_.isAttack && !rule_.isAir && weaponsOnScreen == 0) {
      readyToGameover = true;
      gameOverPending_ = true;
      winStatus_ = "win";
    }
    return;
  }
  if (role != "loser"sv) return;
  const bool idle = lastAnimationState == "Idle"sv;
  // A loser who is ducking or on the ground becomes ready too, but only Idle also sets the pending
  // game over and the "lose" status.
  if ((idle || lastAnimationState == "Duck"sv || rule_.isHitGround) && !opponentAttacking) {
    readyToGameover = true;
    if (idle) {
      gameOverPending_ = true;
      winStatus_ = "lose";
    }
  }
}

}  // namespace fighter
