/*
 * Makes the objects a fighter throws, moves them frame by frame and handles their strikes until
 * they leave. Create calls makeHeldWeapon or makeSpecial, which set the motion up for a thrower
 * facing left, then mirrors that motion if needed, inserts the picture into the layer and appends
 * the object to weapon. Update steps each object, removes the marked ones, turns burst launch
 * boxes into rain through Create and refreshes the hit bounds last. HitTarget turns a strike into
 * a knock, a fade or a return. Steps and transition callbacks only set toRemove; the erasing is
 * left to Remove, so the list does not change while it is being walked. After clean, Create makes
 * nothing and Update returns at once.
 */
#include "effects/throwing_weapon.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/thrown_drawing.h"
#include "effects/throwing_weapon_special_object_giftBox.h"
#include "effects/throwing_weapon_special_object_safeBox.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "engine/display/sprite.h"
#include "fighter/character_data.h"
#include "image_sheets/sheet_drawing.h"

namespace effects {

namespace display = engine::display;
namespace pictures = thrown_pictures;
using FW_Constants::IS_FACING_LEFT;
using FW_Constants::IS_FACING_RIGHT;

namespace {

// Motion of a held weapon, for a thrower facing left.
constexpr double kWeaponMoveX = -50;
constexpr double kWeaponSpin = -20;
// A struck object bounces back at this share of its speed, up and under this gravity.
constexpr double kKnockSpeed = -0.15;
constexpr double kKnockSpin = -0.25;
// With the gravity below, a knocked object rises 30, 26, 22 and so on down to 2: 128 points over
// eight frames before it starts to fall.
constexpr double kKnockRise = -30;
constexpr double kKnockGravity = 4;
constexpr double kGloveSpinAfterBounce = 10;
constexpr int64_t kBounceFadeDelayMs = 300, kBounceFadeMs = 500;
constexpr int64_t kVanishMs = 1;  // a struck object that vanishes: hidden, gone within two frames
// The pixel launch and its rain.
constexpr double kLaunchRise = -75;
// From -75 the speed reaches -5 on the eighth frame, so the box climbs 320 points; the ninth frame
// finds it at 5 and bursts the box.
constexpr double kLaunchGravity = 10;
constexpr double kLaunchGrowth = 0.1;
constexpr double kLaunchStartScale = 0.1;
constexpr double kRainStartFall = 5;
constexpr double kRainGravity = 10;
constexpr double kRainFadeIn = 0.2;
constexpr int kRainDelayStep = 5;
constexpr double kRainSpreadStep = 20;
constexpr int kDefaultRainBoxes = 5;
// Where special objects start, relative to the request, for a thrower facing left.
constexpr double kItemRise = -180;
constexpr double kGloveRise = -200;
constexpr double kItemAhead = -30;
constexpr double kHatReturnBehind = -150;
constexpr double kReturnMsPerPoint = 0.5;
constexpr double kKidLandingSpeedUp = 2.5;
constexpr double kSledScale = 1.5;
constexpr double kSledLift = 20;

// Numbers the managers from 1, giving each its own transition tag; atomic, so two made at once
// cannot share a number.
std::atomic<uint64_t> managersMade{0};

bool isSpecialMoveOf(const std::string& item, const char* id) {
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(id);
  return it != names.end() && it->second == item;
}

// Fighters' special moves are matched by the name in the character table, the remaining items by
// fixed names. An unknown item gives nullopt, and makeSpecial then makes nothing.
std::optional<ThrownKind> kindOfItem(const std::string& item) {
  if (item.empty()) return std::nullopt;
  if (isSpecialMoveOf(item, "DESMOND RIVERTON")) return ThrownKind::Fireball;
  if (isSpecialMoveOf(item, "VOLKARD")) return ThrownKind::Hat;
  if (isSpecialMoveOf(item, "CAL BLOCKTON")) return ThrownKind::Egg;
  if (isSpecialMoveOf(item, "MADDOXA")) return ThrownKind::Envelope;
  if (isSpecialMoveOf(item, "ZID CREWLINE")) return ThrownKind::Kid;
  if (isSpecialMoveOf(item, "BIG ROLO")) return ThrownKind::Safe;
  if (isSpecialMoveOf(item, "SANTA")) return ThrownKind::GiftBox;
  if (item == kPixelDrops) return ThrownKind::LaunchBox;
  if (item == kPixelDropsRain) return ThrownKind::RainBox;
  if (item == kPunchGun) return ThrownKind::Glove;
  if (item == kSled) return ThrownKind::Sled;
  return std::nullopt;
}

// Decides which of uniqueMove and specialMoveOwner makeSpecial fills; the other is cleared.
bool isUniqueMove(ThrownKind k) {
  return k == ThrownKind::LaunchBox || k == ThrownKind::RainBox || k == ThrownKind::Glove || k == ThrownKind::Sled;
}

bool isPixelBox(ThrownKind k) { return k == ThrownKind::LaunchBox || k == ThrownKind::RainBox; }

// The count comes from the owner's own move record. A missing, unset or non-positive TOTAL falls
// back to five, so a launch still produces rain.
int rainBoxes(const std::string& owner, const engine::TaggedLog& log) {
  const auto moves = character_data::getUniqueMovesForChar(owner);
  auto it = moves.find(kPixelDrops);
  if (it != moves.end() && it->second.TOTAL && *it->second.TOTAL > 0) return *it->second.TOTAL;
  log("no box count for the rain of", character_data::printableId(owner), "- making", kDefaultRainBoxes);
  return kDefaultRainBoxes;
}

}  // namespace

throwing_weapon::throwing_weapon(const FW_UIContext& ui)
    : ui_(ui),
      log_("throwing_weapon"),
      tag_("throwing_weapon#" + std::to_string(++managersMade)),
      scope_(ui.timers, ui.transitions) {}

throwing_weapon::~throwing_weapon() { clean(); }

// Without a hub, or with a hub whose audio is not an FW_Audio, the sound is skipped silently.
void throwing_weapon::play(const char* path) const {
  if (!ui_.hub) return;
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->loadPlaySFX(path);
}

// ---- Creation ----------------------------------------------------------------------------

void throwing_weapon::Create(const ThrowRequest& request, const std::string& ownerId, int slot, int side, int facing,
                             const std::shared_ptr<display::Group>& layer, bool special,
                             std::function<void()> onWeaponBack) {
  if (isCleaned()) {
    // Once: a move that plays on after the tear-down would repeat it for every item.
    if (!refusedAfterClean_) log_("cleaned: nothing is made");
    refusedAfterClean_ = true;
    return;
  }
  if (!layer) {
    log_("no layer to throw into: nothing is made");
    return;
  }
  // Later code tests for just one of the two facings and takes anything else as the other, so a
  // third value has to stop here.
  if (facing != IS_FACING_RIGHT && facing != IS_FACING_LEFT) {
    log_("facing", facing, "is neither right nor left: nothing is made");
    return;
  }
  std::unique_ptr<ThrownObject> o =
      special ? makeSpecial(request, ownerId, facing) : makeHeldWeapon(request, ownerId, slot, facing);
  if (!o) return;
  o->indexPlayer = side;
  o->indexWeapon = slot;
  o->toRemove = false;
  // Places count from 1, as GetWeapon expects; the object is not in the list yet, hence the + 1.
  o->indexInArray = static_cast<int>(weapon.size()) + 1;
  o->layer = layer;
  o->delayCount = 0;
  o->delayToAppear = request.delayToAppear;
  o->indexInGroup = request.indexInGroup.value_or(0);
  // The makers give speeds for a thrower facing left, so -50 becomes 50 here. Positions such as
  // backX are not touched and must already suit the facing.
  if (facing == IS_FACING_RIGHT) {
    o->moveX = -o->moveX;
    o->moveR = -o->moveR;
  }
  o->direction = facing;
  if (special) o->onWeaponBack = std::move(onWeaponBack);
  layer->insert(o->view);
  // Bounds are filled at once, so the object can be tested for hits before its first Update.
  refreshBounds(*o);
  // Read before the move below, which leaves o empty.
  const ThrownKind kind = o->kind;
  weapon.push_back(std::move(o));
  switch (kind) {
    case ThrownKind::Envelope: play(FW_Audio::LOAD_THROW_ENVELOPE); break;
    case ThrownKind::LaunchBox: play(FW_Audio::LOAD_PIXEL_DROP_APPEAR); break;
    case ThrownKind::Glove: play(FW_Audio::LOAD_ENVELOPE_HIT); break;
    case ThrownKind::Sled: play(FW_Audio::LOAD_GIFT_BOX); break;
    default: break;
  }
}

// Builds a plain weapon from the catalogue record for this fighter and slot. A missing record,
// picture name or folder gives null, and Create then adds nothing.
std::unique_ptr<ThrownObject> throwing_weapon::makeHeldWeapon(const ThrowRequest& request, const std::string& ownerId,
                                                              int slot, int) {
  const auto* record = weapon_data::getWeaponForChar(ownerId, slot);
  if (!record) return nullptr;  // the catalogue has said why
  if (!record->FILE_NAME) {
    log_("slot", slot, "of", character_data::printableId(ownerId), "has no weapon picture: nothing is thrown");
    return nullptr;
  }
  const auto folder = character_data::fighterFolder(ownerId);
  if (!folder) return nullptr;
  auto o = std::make_unique<ThrownObject>();
  o->kind = ThrownKind::Weapon;
  o->name = *record->FILE_NAME;
  // The weapon's own picture is never mirrored: only its flight and spin follow the facing.
  o->view = newOwnSizePicture(ui_, *folder + *record->FILE_NAME + ".png", pictures::kHeldWeaponSize);
  o->view->x = request.x;
  o->view->y = request.y;
  o->view->rotation = request.rotation;
  o->view->xScale = o->view->yScale = FW_Constants::WEAPON_THROW_SCALE;
  o->moveX = kWeaponMoveX;
  o->moveR = kWeaponSpin;
  // A fixed rotation replaces the requested one and stops the spin. It also holds after a strike,
  // because HitTarget scales a spin of 0 to 0.
  if (record->FIX_ROTATION) {
    o->view->rotation = *record->FIX_ROTATION;
    o->moveR = 0;
  }
  // Without a bounce, HitTarget hides the weapon at once instead of letting it fly up and fade.
  o->isBounce = !record->UNBOUNCE;
  o->animationState = THROW_STATE_FLYING;
  return o;
}

// Each case sets only what differs for its kind: picture, speed, start height, scale and flags.
// The shared tail then fills in the names, mirrors the picture and places it. An intValue of 1
// asks for full damage, which only some kinds take into account.
std::unique_ptr<ThrownObject> throwing_weapon::makeSpecial(const ThrowRequest& request, const std::string& ownerId,
                                                           int facing) {
  const auto kind = kindOfItem(request.specialItemName);
  if (!kind) {
    log_("unknown item", character_data::printableId(request.specialItemName), "of",
         character_data::printableId(ownerId), ": nothing is made");
    return nullptr;
  }
  const bool right = facing == IS_FACING_RIGHT;
  const bool full = request.intValue == 1;
  auto o = std::make_unique<ThrownObject>();
  o->kind = *kind;
  o->fullDamage = true;
  o->isBounce = choices::kSpecialObjectsBounce;
  double y = kItemRise, scale = FW_Constants::WEAPON_THROW_SCALE;
  switch (*kind) {
    case ThrownKind::Fireball:
      o->view = newSizedPicture(ui_, pictures::kFireball);
      scale = 1;
      o->moveX = -50;
      break;
    case ThrownKind::Hat:
      o->view = newSizedPicture(ui_, pictures::kHat);
      o->moveX = -75;
      // The return point lies 150 points from the request in the direction of the throw: x - 150
      // facing left, x + 150 facing right. The sign is settled here because Create does not mirror
      // backX.
      o->backX = request.x + (right ? -kHatReturnBehind : kHatReturnBehind);
      break;
    case ThrownKind::Egg:
      o->view = newSizedPicture(ui_, pictures::kEgg);
      if (!full) scale = 0.35;
      o->moveX = -100;
      o->view->rotation = right ? 90 : -90;
      o->fullDamage = full;
      break;
    case ThrownKind::Envelope: {
      o->view = newSizedPicture(ui_, pictures::kEnvelope);
      auto& random = gameRandom(ui_);
      // Scatters envelopes around 210 above the request in steps of 10. A draw of 5 that is then
      // negated gives d = -50 and y = -180 - 50 - 30 = -260.
      double d = 10.0 * double(random.random(0, 12));
      if (random.random(0, 1) == 0) d = -d;
      y = kItemRise + d - 30;
      o->moveX = -50;
      o->view->rotation = right ? 90 : -90;
      o->moveR = -20;
      o->isBounce = false;
      o->fullDamage = full;
      break;
    }
    case ThrownKind::Kid: {
      const std::string member = kids_.draw(gameRandom(ui_));
      // The special move's last kid: the next move starts from all seven.
      if (full) kids_.empty();
      auto sprite = crewline_kids::newKid(ui_, member);
      if (!sprite) return nullptr;
      o->view = sprite;
      scale = 1;
      o->moveX = -10;
      o->isIgnore = true;
      // Set only where the view really is a Sprite, since HitTarget casts on the strength of it.
      o->isSprite = true;
      o->fullDamage = full;
      // The callback keeps a raw pointer to the object, so it goes through the object's life
      // guard.
      ThrownObject* self = o.get();
      sprite->onSequence = o->life.guard([self](const display::SpriteEvent& e) {
        if (e.phase != "ended" || e.sequence != crewline_kids::kJump || !self->isIgnore) return;
        // Landed: hittable, running faster, 100 lower.
        self->isIgnore = false;
        auto* kid = static_cast<display::Sprite*>(self->view.get());
        kid->setSequence(crewline_kids::kRun);
        kid->play();
        // Create has already applied the facing, so scaling keeps the direction: -10 becomes -25
        // and 10 becomes 25.
        self->moveX *= kKidLandingSpeedUp;
        self->view->y += crewline_kids::kLandingDrop;
      });
      sprite->play();
      break;
    }
    case ThrownKind::Safe:
    case ThrownKind::GiftBox: {
      std::shared_ptr<FallingSpecialObject> falling;
      if (*kind == ThrownKind::Safe)
        falling = throwing_weapon_special_object_safeBox::create(ui_, facing, request.isCharDisplay, tag_);
      else
        falling = throwing_weapon_special_object_giftBox::create(ui_, facing, request.isCharDisplay, tag_);
      o->special = falling;
      // The falling object is both the view and the special part. step leaves all motion to it,
      // and it stays ignored until it reports itself hittable.
      o->view = falling;
      o->isSpecialObject = true;
      o->isIgnore = true;
      if (*kind == ThrownKind::Safe) o->fullDamage = full;
      break;
    }
    case ThrownKind::LaunchBox:
      o->view = newSizedPicture(ui_, pictures::kPixelBox);
      scale = kLaunchStartScale;
      o->moveX = -25;
      o->animationState = THROW_STATE_LAUNCH;
      o->moveY = kLaunchRise;
      // Nothing in the launch state clears this; only the rain boxes become hittable, when they
      // start to fall.
      o->isIgnore = true;
      break;
    case ThrownKind::RainBox:
      o->view = newSizedPicture(ui_, pictures::kPixelBox);
      y = 0;
      o->moveX = 0;
      o->animationState = THROW_STATE_WAITING;
      o->moveY = kRainStartFall;
      // The first rain box stays visible and takes the launch box's place at the burst point; the
      // others appear only as they fall.
      if (request.indexInGroup.value_or(0) != 1) o->view->alpha = 0;
      o->isIgnore = true;
      break;
    case ThrownKind::Glove:
      o->view = newSizedPicture(ui_, pictures::kGlove);
      y = kGloveRise;
      o->moveX = -120;
      o->isBounce = true;
      o->rotationAfterBounceOnly = true;
      break;
    case ThrownKind::Sled: {
      const auto atlas = ui_.atlases && ui_.textures
                             ? image_sheets::openAtlas(*ui_.atlases, *ui_.textures, image_sheets::sledModule())
                             : image_sheets::OpenedAtlas{};
      const auto* run = image_sheets::findSequence(image_sheets::sledModule(), "santa");
      if (!atlas || !run) {
        log_("the sled's atlas cannot be opened: no sled");
        return nullptr;
      }
      auto sprite = display::Sprite::create(atlas.sheet, {image_sheets::toSequenceDef(*run)});
      sprite->name = "sled";
      // The start height depends on the frame: one 100 high gives y = -80. The constant stands in
      // when the sprite reports no height.
      const double frameHeight = sprite->height() > 0 ? sprite->height() : pictures::kSledFrameHeight;
      y = -frameHeight + kSledLift;
      sprite->play();
      o->view = sprite;
      scale = kSledScale;
      o->moveX = -25;
      o->lowHit = true;
      o->isThroughOpponent = true;
      break;
    }
    case ThrownKind::Weapon: return nullptr;
  }
  // Both pixel boxes carry the launch's name, so rain counts as the same move although it was
  // requested under its own item name.
  o->name = isPixelBox(*kind) ? kPixelDrops : request.specialItemName;
  o->moveBack = false;
  o->owner = ownerId;
  if (isUniqueMove(*kind)) {
    o->uniqueMove = isPixelBox(*kind) ? kPixelDrops : request.specialItemName;
    o->specialMoveOwner.clear();
  } else {
    o->specialMoveOwner = request.specialItemName;
    o->uniqueMove.clear();
  }
  o->view->xScale = o->view->yScale = scale;
  // A negative xScale mirrors the picture for a thrower facing right. For the launch box it also
  // sets the sign its growth follows in step.
  if (right) o->view->xScale = -o->view->xScale;
  const double ahead = *kind == ThrownKind::RainBox ? 0 : (right ? -kItemAhead : kItemAhead);
  o->view->x = request.x + ahead;
  // The safe and the gift box start at their own height, above the screen.
  if (!o->special) o->view->y = request.y + y;
  return o;
}

// ---- One frame ---------------------------------------------------------------------------

void throwing_weapon::Update() {
  if (isCleaned()) return;
  // step queues rain in rains_ and does not call Create, because appending to weapon during this
  // loop could invalidate it.
  for (auto& o : weapon) step(*o);
  Remove();
  std::vector<QueuedRain> rains;
  rains.swap(rains_);
  for (const QueuedRain& r : rains) {
    for (int i = 1; i <= r.count; ++i) {
      ThrowRequest box;
      box.x = r.x;
      box.y = r.y;
      box.specialItemName = kPixelDropsRain;
      // Delays run 0, 5, 10 and so on. Each waiting frame counts before it compares, so the boxes
      // start falling on their 1st, 5th and 10th steps.
      box.delayToAppear = (i - 1) * kRainDelayStep;
      box.indexInGroup = i;
      // If the layer has gone meanwhile, lock gives null and Create refuses the box.
      Create(box, r.owner, r.indexWeapon, r.indexPlayer, r.direction, r.layer.lock(), true);
    }
  }
  // Runs after removal and creation, so hit tests see this frame's positions, new rain boxes
  // included.
  for (auto& o : weapon) refreshBounds(*o);
}

// Advances one object by a frame. Falling specials move themselves and return early; the others
// move by state, then have their rotation wrapped and are tested for having left the screen.
void throwing_weapon::step(ThrownObject& o) {
  if (o.special) {
    o.special->Update();
    o.isIgnore = !o.special->hittable();
    if (o.special->fadeEnded()) o.toRemove = true;
    return;
  }
  display::Node& v = *o.view;
  switch (o.animationState) {
    case THROW_STATE_GONE:
      v.isVisible = false;
      o.toRemove = true;
      break;
    case THROW_STATE_FLYING:
      // A returning hat moves by its return alone, so it ends exactly on its return point.
      if (o.moveBack) break;
      v.x += o.moveX;
      v.rotation += o.moveR;
      break;
    case THROW_STATE_KNOCKED:
      v.x += o.moveX;
      v.rotation += o.moveR;
      v.y += o.moveY;
      // Gravity is added after the move, so the first knocked frame rises the full 30.
      o.moveY += kKnockGravity;
      break;
    case THROW_STATE_WAITING:
      ++o.delayCount;
      // Reaching or passing the delay: a box with none (the first) falls too.
      if (isPixelBox(o.kind) && o.delayCount >= o.delayToAppear) {
        o.animationState = THROW_STATE_FALLING;
        o.isIgnore = false;
        if (o.indexInGroup > 1) {
          // Later boxes land 20 to 140 points further along the throw, in steps of 20; the first
          // falls straight down.
          const double spread = kRainSpreadStep * double(gameRandom(ui_).random(1, 7));
          v.x += o.direction == IS_FACING_LEFT ? -spread : spread;
        }
      }
      break;
    case THROW_STATE_LAUNCH: {
      // Facing right, the scale grows from -0.1 towards a negative target, so max stops it there
      // where min does for the left. yScale follows without the sign.
      const double target = o.direction == IS_FACING_RIGHT ? -FW_Constants::WEAPON_THROW_SCALE
                                                           : FW_Constants::WEAPON_THROW_SCALE;
      v.xScale = target < 0 ? std::max(target, v.xScale - kLaunchGrowth) : std::min(target, v.xScale + kLaunchGrowth);
      v.yScale = std::abs(v.xScale);
      if (o.moveY >= 0) {
        // The top of the arc: the box bursts into its rain.
        o.moveY = 0;
        rains_.push_back({v.x, v.y, rainBoxes(o.owner, log_), o.owner, o.indexWeapon, o.indexPlayer, o.direction,
                          o.layer});
        v.isVisible = false;
        o.toRemove = true;
        o.animationState = THROW_STATE_GONE;
      } else {
        v.x += o.moveX;
        v.y += o.moveY;
        o.moveY += kLaunchGravity;
      }
      break;
    }
    case THROW_STATE_FALLING:
      if (v.alpha < 1) v.alpha = std::min(1.0, v.alpha + kRainFadeIn);
      v.y += o.moveY;
      o.moveY += kRainGravity;
      break;
    default: break;
  }
  // Brings the angle back into 0 to 360, so 350 + 20 becomes 10 and 0 - 20 becomes 340. One
  // correction per frame is enough for the spins used here.
  if (v.rotation >= 360) v.rotation -= 360;
  if (v.rotation < 0) v.rotation += 360;
  // A hat on its way back must skip the edge test, or being past the edge would start its return
  // again each frame.
  if (o.moveBack || o.toRemove) return;
  const double w = ui_.hub ? ui_.hub->constants.ScreenWidth : 960;
  const double h = ui_.hub ? ui_.hub->constants.ScreenHeight : 640;
  // An object leaves a full screen width from zero on the side it is moving towards, or at the
  // bottom. The top does not count, so knocked and launched objects may rise out of view. Rain has
  // no sideways speed and leaves only at the bottom.
  const bool gone = (o.moveX > 0 && v.x >= w) || (o.moveX < 0 && v.x <= -w) || v.y >= h;
  if (!gone) return;
  // A hat that hits nobody still comes back; the rest are dropped.
  if (o.kind == ThrownKind::Hat) startReturn(o, -o.moveX);
  else o.toRemove = true;
}

void throwing_weapon::refreshBounds(ThrownObject& o) {
  if (!o.view) return;
  // Falling specials supply their own hit area, which need not match the whole picture.
  const display::Bounds b = o.special ? o.special->hitBounds() : o.view->parentBounds();
  o.left = b.xMin;
  o.top = b.yMin;
  o.right = b.xMax;
  o.bottom = b.yMax;
  o.y = o.view->y;
}

// ---- Strikes and returns -----------------------------------------------------------------

void throwing_weapon::HitTarget(int index) {
  // The index is a place counted from 1 and holds only until the next Remove renumbers the list.
  ThrownObject* o = GetWeapon(index);
  if (!o) return;
  o->isHitted = true;
  // The falling objects only take the mark; the sled runs on through.
  if (o->isSpecialObject || o->isThroughOpponent) return;
  if (o->isSprite) static_cast<display::Sprite&>(*o->view).pause();
  // Kept because the knock overwrites both: a hat returns at its old speed reversed, and a pixel
  // box goes on falling at its old pace.
  const double moveXBefore = o->moveX, moveYBefore = o->moveY;
  o->animationState = THROW_STATE_KNOCKED;
  o->moveY = kKnockRise;
  o->moveR = kKnockSpin * o->moveR;
  // A weapon moving at -50 and spinning at -20 comes away at 7.5 and 5, both opposite to before.
  o->moveX = kKnockSpeed * o->moveX;
  auto vanish = [this, o] {
    o->view->isVisible = false;
    fadeOut(*o, kVanishMs, kVanishMs);
  };
  switch (o->kind) {
    case ThrownKind::Fireball:
    case ThrownKind::Kid: vanish(); return;
    case ThrownKind::Hat: startReturn(*o, -moveXBefore); return;
    case ThrownKind::LaunchBox:
    case ThrownKind::RainBox:
      // A struck box takes no second hit; it keeps falling while it fades, and is marked for
      // removal after 800 ms.
      o->isIgnore = true;
      o->animationState = THROW_STATE_FALLING;
      o->moveY = moveYBefore;
      play(FW_Audio::LOAD_PIXEL_DROP_HIT);
      fadeOut(*o, kBounceFadeDelayMs, kBounceFadeMs);
      return;
    case ThrownKind::Envelope:
      play(FW_Audio::LOAD_ENVELOPE_HIT);
      vanish();
      return;
    default: break;
  }
  if (!o->isBounce) {
    vanish();
    return;
  }
  // The glove flies without spin, so scaling would leave it at 0; it gets a fixed 10, whatever its
  // facing.
  if (o->rotationAfterBounceOnly) o->moveR = kGloveSpinAfterBounce;
  fadeOut(*o, kBounceFadeDelayMs, kBounceFadeMs);
}

// Sends an object back to backX by transition. The given speed is only recorded in moveX, as step
// does not move an object that has moveBack set.
void throwing_weapon::startReturn(ThrownObject& o, double speed) {
  o.moveX = speed;
  o.animationState = THROW_STATE_FLYING;
  o.moveBack = true;
  ThrownObject* self = &o;
  engine::tween::Params back = objectTween(o, [self] {
    self->toRemove = true;
    // The callback is taken out of the object before it is called, so it runs once even if it
    // reaches back into this manager.
    auto done = std::move(self->onWeaponBack);
    self->onWeaponBack = nullptr;
    if (done) done();
  });
  back.props.x = o.backX;
  // Half a millisecond per point: a hat 600 points away takes 300 ms.
  back.time = std::llround(std::abs(o.view->x - o.backX) * kReturnMsPerPoint);
  scope_.to(o.view, std::move(back));
}

void throwing_weapon::fadeOut(ThrownObject& o, int64_t delayMs, int64_t timeMs) {
  ThrownObject* self = &o;
  engine::tween::Params fade = objectTween(o, [self] { self->toRemove = true; });
  fade.props.alpha = 0;
  fade.delay = delayMs;
  fade.time = timeMs;
  scope_.to(o.view, std::move(fade));
}

// Shared base of the return and the fade. The tag marks the transition as this manager's, and the
// guard ties the callback to the object, to which it holds a raw pointer.
engine::tween::Params throwing_weapon::objectTween(ThrownObject& o, std::function<void()> done) const {
  engine::tween::Params p;
  p.tag = tag_;
  p.onComplete = o.life.guard(std::move(done));
  return p;
}

// ---- The list ----------------------------------------------------------------------------

ThrownObject* throwing_weapon::GetWeapon(int index) {
  if (index < 1 || index > GetTotalWeaponInScreen()) {
    log_("no object at place", index, "of", GetTotalWeaponInScreen());
    return nullptr;
  }
  return weapon[static_cast<size_t>(index) - 1].get();
}

// Moves the survivors into a new list in their old order and renumbers them from 1, so
// indexInArray keeps matching the place GetWeapon uses. Marked objects have their special part
// cleaned before their view leaves the layer.
void throwing_weapon::Remove() {
  std::vector<std::unique_ptr<ThrownObject>> kept;
  kept.reserve(weapon.size());
  for (auto& o : weapon) {
    if (!o->toRemove) {
      kept.push_back(std::move(o));
      kept.back()->indexInArray = static_cast<int>(kept.size());
      continue;
    }
    if (o->special) o->special->Clean();
    if (o->view) o->view->removeSelf();
  }
  weapon.swap(kept);
}

// Empties the screen but leaves the manager usable. Queued rain is dropped too, so a launch that
// has just burst brings no boxes.
void throwing_weapon::RemoveAll() {
  std::vector<std::function<void()>> returns;
  for (auto& o : weapon) {
    o->toRemove = true;
    if (choices::kRemoveAllReturnsHat && o->onWeaponBack) returns.push_back(std::move(o->onWeaponBack));
    o->onWeaponBack = nullptr;
  }
  Remove();
  weapon.clear();
  rains_.clear();
  // Called once the lists are empty, so anything a callback throws anew is not wiped with the old
  // objects.
  for (auto& done : returns) done();
}

void throwing_weapon::clean() {
  if (isCleaned()) return;
  // Closing the scope first stops return and fade callbacks from running during the teardown.
  scope_.clean();
  for (auto& o : weapon) {
    // Unlike RemoveAll, the return callbacks are dropped without being called.
    o->onWeaponBack = nullptr;
    o->toRemove = true;
  }
  Remove();
  rains_.clear();
}

}  // namespace effects
