/*
 * Drives one fighter's animated figure and answers geometric questions about it. create looks up
 * the character's body-part names and loads the skeleton; changeAnim then turns a state into
 * animations through the character_rules table. Once a frame updateAnim moves the head effect on,
 * advances the pose and, on request, lets init look the parts up again. The position, stride and
 * collision methods lock those part references before reading them, and answer with zeros or a
 * miss when a part is gone. clean lets go of the figure, after which updateAnim does nothing.
 */
#include "spine-data/Code/FighterSkeleton.h"

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_drawable.h"
#include "engine/skeleton/skeleton_json.h"
#include "spine-data/Code/skeleton_contract.h"
#include "utils.h"
#include "fighter/character_data.h"

namespace {

engine::TaggedLog& fighterLog() {
  static engine::TaggedLog l("player", false);
  return l;
}
engine::TaggedLog& animLog() {
  static engine::TaggedLog l("spineAnims", false);
  return l;
}
engine::TaggedLog& faultLog() {
  static engine::TaggedLog l("FighterSkeleton");
  return l;
}

// The pairs that blend instead of switching at once.
constexpr const char* kMixPairs[][2] = {
    {"Idle", "Block"},          {"Block", "Idle"},
    {"Idle", "Duck"},           {"Duck", "Idle"},
    {"Idle", "Kick-Power"},     {"Kick-Power", "Kick"},
    {"Kick-Power", "Kick-Heavy"}, {"Kick-Power", "Kick-High"},
    {"Kick-Power", "Kick-Low"}, {"Idle", "Punch-Power"},
    {"Punch-Power", "Punch"},   {"Punch-Power", "Punch-Heavy"},
    {"Punch-Power", "Punch-High"}, {"Punch-Power", "Punch-Low"},
    {"Duck", "Block-Duck"},     {"Block-Duck", "Duck"},
    {"Duck", "Duck-Punch-Power"}, {"Duck-Punch-Power", "Duck-Kick"},
    {"Duck-Punch-Power", "Duck-Kick-Heavy"}, {"Duck", "Duck-Kick-Power"},
    {"Duck-Kick-Power", "Duck-Punch"}, {"Duck-Kick-Power", "Duck-Punch-Heavy"},
};
// At speed 1 and timeScale 1 an update covers 1/30 s, so a blend lasts about three updates.
constexpr float kMixSeconds = 0.1f;

// Shifts two opposite corners by dx and dy: an x range of 10 to 30 with dx 60 becomes 70 to 90.
engine::display::Bounds toBounds(const engine::skeleton::Rect& r, double dx, double dy) {
  engine::display::Bounds b;
  b.add({r.xMin + dx, r.yMin + dy});
  b.add({r.xMax + dx, r.yMax + dy});
  return b;
}

std::optional<utils::Bounds> asUtils(const std::optional<engine::display::Bounds>& b) {
  if (!b || !b->valid) return std::nullopt;
  return utils::Bounds{b->xMin, b->yMin, b->xMax, b->yMax};
}

}  // namespace


// ---- spineAnims ------------------------------------------------------------------------------

namespace spineAnims {

// hub is kept as a bare pointer and read at each update, so it must outlive this object. Null is
// allowed.
Anim::Anim(std::shared_ptr<const engine::skeleton::SkeletonData> data,
           std::shared_ptr<const engine::skeleton::AnimationStateData> mixes, const FW_Globals* hub)
    : hub_(hub),
      skeleton_(std::make_shared<engine::skeleton::Skeleton>(std::move(data))),
      state_(std::move(mixes)) {
  group = engine::display::Group::create();
  drawable_ = engine::skeleton::SkeletonDrawable::create(skeleton_);
  group->insert(drawable_);
  state_.setAnimation(0, "Idle", true);
}

void Anim::setAnimation(const AnimOptions& o) {
  animLog()("setAnimation " + o.animation);
  state_.setAnimation(0, o.animation, o.loop);
}

void Anim::addAnimation(const AnimOptions& o) { state_.addAnimation(0, o.animation, o.loop, o.delay); }

void Anim::update(double speed) {
  const double timeScale = hub_ ? hub_->timeScale : 1.0;
  // With speed 1 and timeScale 0.5 the step is 1/60 s, so the same animation takes twice as many
  // calls.
  state_.update(float((1.0 / 30.0) * speed * timeScale));
  state_.apply(*skeleton_);
  // World positions derive from the pose that apply has just written; computed before it, they
  // would lag one step behind.
  skeleton_->updateWorldTransform();
}

void Anim::setFlipX(bool flip) { skeleton_->setFlipX(flip); }
bool Anim::getFlipX() const { return skeleton_->getFlipX(); }

}  // namespace spineAnims

// ---- Building ----------------------------------------------------------------------------------

FighterSkeleton::FighterSkeleton(std::string id, FighterSkeletonOptions options, character_rules::BodyPartNames names,
                                 std::shared_ptr<const engine::skeleton::SkeletonData> data,
                                 std::shared_ptr<const engine::skeleton::AnimationStateData> mixes,
                                 const FW_Globals* hub)
    : Anim(std::move(data), std::move(mixes), hub), id_(std::move(id)), options_(options), names_(std::move(names)) {
  group->x = 60;
  group->y = 385;
  skeleton_->setFlipX(true);
  skeleton_->setToSetupPose();
  skeleton_->updateWorldTransform();
  // Both callbacks capture this and read the stored handlers only when they fire, so changeAnim
  // can swap handlers without touching state_. The object must keep its address, which it does
  // behind the unique_ptr that create returns.
  state_.onComplete = [this](int track, const std::string& name) {
    if (onComplete_) onComplete_(name);
  };
  state_.onEvent = [this](int track, const engine::skeleton::Event& e) {
    if (onEvent_) onEvent_(track, e);
  };
  state_.setAnimation(0, "Idle", true);
}

std::unique_ptr<FighterSkeleton> FighterSkeleton::create(const std::string& id, FighterSkeletonOptions options,
                                                         const Env& env) {
  // Returns before the lookup, so an empty id is not logged as a missing character.
  if (id.empty()) return nullptr;
  // A character with skins starts on its first skin's parts; SetSkin switches them.
  const character_rules::BodyPartNames* names = character_rules::getBodyParts(id);
  if (!names) {
    if (auto skins = character_data::CHAR_SKIN().find(id); skins != character_data::CHAR_SKIN().end() &&
                                                          !skins->second.empty())
      names = character_rules::getBodyParts(id, skins->second.front());
  }
  if (!names) {
    faultLog()("When adding new characters, add collision components as illustrated at the top of this file", id);
    return nullptr;
  }
  const auto folder = env.resources / skeleton_contract::characterFolder(id);
  engine::skeleton::PictureMaker maker;
  if (env.textures) maker = engine::skeleton::picturesFromFolder(*env.textures, folder);
  auto load = engine::skeleton::readSkeletonFile(env.resources / skeleton_contract::skeletonPath(id, options.isTrue),
                                                 float(FW_Constants::SPINE_SCALE), maker);
  if (!load) {
    faultLog()("cannot load the skeleton of", id, ":", load.error);
    return nullptr;
  }
  auto mixes = std::make_shared<engine::skeleton::AnimationStateData>(load.data);
  // Pairs that are not listed switch at once. A pair has a direction: Idle to Kick-Power blends,
  // but Kick-Power back to Idle does not.
  mixes->defaultMix = 0;
  for (const auto& pair : kMixPairs) mixes->setMix(pair[0], pair[1], kMixSeconds);
  // The constructor is private, so make_unique cannot reach it. The part names are copied because
  // SetSkin later overwrites the fighter's own set.
  return std::unique_ptr<FighterSkeleton>(new FighterSkeleton(id, options, *names, load.data, mixes, env.hub));
}

// ---- Playing -----------------------------------------------------------------------------------

void FighterSkeleton::changeAnim(const std::string& state, CompleteFn onComplete, EventFn onEvent,
                                 std::optional<bool> chainOff) {
  // An empty handler keeps the one from an earlier call, so a state started without handlers still
  // reports to the previous ones. They receive the animation name or event to tell states apart.
  if (onComplete) onComplete_ = std::move(onComplete);
  if (onEvent) onEvent_ = std::move(onEvent);
  fighterLog()("changeAnim " + state);
  const auto rule = character_rules::get_constraints(state);
  setAnimation({rule.anim, rule.isLoop, 0});
  // Only an explicit false queues the followers; an absent value plays the state alone. With
  // false, KO is followed by Standup-Back and then Idle, where the chain ends because Idle has no
  // next state.
  if (chainOff.has_value() && !*chainOff) {
    // The table's chains end; the guard only protects against a broken table.
    auto next = rule.nextAnim;
    for (int guard = 0; next && guard < 32; ++guard) {
      const auto r = character_rules::get_constraints(*next);
      addAnimation({r.anim, r.isLoop, 0});
      next = r.nextAnim;
    }
  }
}

void FighterSkeleton::updateAnim() {
  if (cleaned_) return;
  // The head's scale is written before the pose is advanced, so this frame's update already works
  // with the new size.
  headStep();
  update(hub_ ? hub_->animSpeed : FW_Constants::ANIMSPEED);
  // The lookup runs after the update, on the pose and skin now in force. One request gives one
  // try: the flag is cleared whatever init returns.
  if (reInit_) {
    reInit_ = false;
    init();
  }
}

// ---- Body parts ----------------------------------------------------------------------------------

FighterSkeleton::Ref FighterSkeleton::findPictureNamed(const std::string& name) const {
  return skeleton_->findPicture(name);
}

std::optional<bool> FighterSkeleton::init() {
  // The head is looked up before the showcase return, since that mode uses the head but none of
  // the other parts.
  head_ = findPictureNamed(names_.head);
  if (head_.expired() && names_.head2) head_ = findPictureNamed(*names_.head2);
  headBone_ = skeleton_->findBone("head");
  if (!head_.expired()) fighterLog()(id_ + "head found");
  if (options_.isTrue) return std::nullopt;
  auto left = findPictureNamed(names_.lefthand);
  // The left hand decides whether the parts count as found. On false the head has already been
  // renewed, while the other references stay as they were. The parts after it are stored
  // unchecked, so their users must test them.
  if (left.expired()) return false;
  leftHand_ = left;
  rightHand_ = findPictureNamed(names_.righthand);
  body_ = findPictureNamed(names_.body);
  leftFoot_ = findPictureNamed(names_.leftfoot);
  rightFoot_ = findPictureNamed(names_.rightfoot);
  rootBone_ = skeleton_->findBone("root_body");
  // Needs the head and its bone found above. It starts the grow or shrink effect if the hub's
  // setting changed while the head was unknown.
  SetBigger();
  return true;
}

// Returns where the head was before the switch, or zeros if it was not found. The part references
// are renewed by the next updateAnim, not here. A skin without its own part names keeps the
// current ones.
HeadPosition FighterSkeleton::SetSkin(const std::string& skinName) {
  HeadPosition before;
  if (auto h = head_.lock()) before = {h->x, h->y};
  skeleton_->setSkin(skinName);
  if (const auto* parts = character_rules::getBodyParts(id_, skinName)) names_ = *parts;
  reInit_ = true;
  return before;
}

// A missing part reads as 0, 0, which a caller cannot tell from a part that really lies there. The
// group's own position is not included.
PartPosition FighterSkeleton::positionOf(const Ref& ref) const {
  if (auto p = ref.lock()) return {p->x, p->y};
  return {};
}
PartPosition FighterSkeleton::getHeadPosition() const { return positionOf(head_); }
PartPosition FighterSkeleton::getBodyPosition() const { return positionOf(body_); }
PartPosition FighterSkeleton::getLeftHandPosition() const { return positionOf(leftHand_); }
PartPosition FighterSkeleton::getRightHandPosition() const { return positionOf(rightHand_); }
PartPosition FighterSkeleton::getLeftFootPosition() const { return positionOf(leftFoot_); }
PartPosition FighterSkeleton::getRightFootPosition() const { return positionOf(rightFoot_); }

// The constant serves until init has found the root bone; in showcase mode that is for good, as
// init returns before looking for it.
double FighterSkeleton::getxOffset() const { return rootBone_ ? rootBone_->x : FW_Constants::SPINE_CENTER_POSITION; }
double FighterSkeleton::getyOffset() const {
  return rootBone_ ? rootBone_->y : FW_Constants::SPINE_CENTER_Y_POSITION;
}

// ---- Stride ------------------------------------------------------------------------------------

double FighterSkeleton::move_x(std::optional<bool> isAir) {
  // An absent argument counts as being in the air and gives the fixed 30, without touching the
  // stride state.
  if (!isAir.has_value() || *isAir) return 30;
  auto l = leftFoot_.lock(), r = rightFoot_.lock();
  if (!l || !r) return 0;
  // y grows downwards, so the foot with the larger y is the planted one. Equal heights choose the
  // left.
  const bool rightPlanted = r->y > l->y;
  const double footX = rightPlanted ? r->x : l->x;
  const std::string side = rightPlanted ? "right" : "left";
  // A change of planted foot restarts the measure, otherwise the gap between the feet would count
  // as travel. If the left foot moves from 20 to 14 the stride is 6; when the right foot then
  // takes over, that call returns 0.
  if (!strideX_ || strideSide_ != side) {
    strideX_ = footX;
    strideSide_ = side;
  }
  const double stride = std::fabs(footX - *strideX_);
  strideX_ = footX;
  return stride;
}

// Forgetting the last foot makes the next walk begin with a stride of 0 instead of a jump from the
// old position.
void FighterSkeleton::move_x_ended() {
  strideX_.reset();
  strideSide_.clear();
}

// ---- Attachments -------------------------------------------------------------------------------

void FighterSkeleton::UseAttachment(const std::string& name, const std::string& slot) {
  if (!skeleton_->findSlot(slot)) {
    faultLog()("no slot", slot, "in the skeleton of", id_);
    return;
  }
  // The key is the attachment's name in our skeletons; look it up by name too, so a skin
  // that files it under another key still shows it.
  bool shown = skeleton_->setAttachment(slot, name);
  if (!shown && !name.empty()) {
    const int s = skeleton_->data().findSlot(slot);
    // The skin in use goes first, then the default one; the former may be null. The inner break
    // leaves one skin only, so the shown test keeps the default from replacing a match.
    for (const auto* skin : {skeleton_->skin(), &skeleton_->data().defaultSkin()}) {
      if (!skin || shown) continue;
      for (const auto& [key, att] : skin->attachments)
        if (key.first == s && att.name == name) {
          shown = skeleton_->setAttachment(slot, key.second);
          break;
        }
    }
  }
  // The name is remembered even if nothing was shown, and InitWeaponUpdate then looks for its
  // picture. An empty name leaves an earlier request in place.
  if (!name.empty()) pending_ = name;
}

void FighterSkeleton::InitWeaponUpdate() {
  if (!pending_) return;
  // The old weapon is dropped as soon as another is pending, so it can no longer strike. Until the
  // new picture is found each call tries again, and GetWeaponDetail returns zeros.
  weapon_.reset();
  auto ref = findPictureNamed(*pending_);
  if (!ref.expired()) {
    weapon_ = ref;
    pending_.reset();
  }
}

WeaponDetail FighterSkeleton::GetWeaponDetail() const {
  if (auto w = weapon_.lock()) return {w->x, w->y, w->rotation()};
  return {};
}

// ---- Geometry of the fight -----------------------------------------------------------------------

std::optional<engine::display::Bounds> FighterSkeleton::layerBounds(const Ref& ref) const {
  auto p = ref.lock();
  if (!p) return std::nullopt;
  // Picture bounds are relative to the group, so its position is added to compare them with boxes
  // in the layer.
  return toBounds(p->bounds, group->x, group->y);
}

CollisionBody FighterSkeleton::getCollisionBody(double offsetX, double offsetY,
                                                std::shared_ptr<engine::display::Group> layer, bool,
                                                const std::string&) const {
  CollisionBody box;
  box.layer = std::move(layer);
  auto body = body_.lock(), head = head_.lock(), l = leftFoot_.lock(), r = rightFoot_.lock();
  // If one part is missing the box keeps zero size and carries only the layer.
  if (!body || !head || !l || !r) return box;
  box.x = body->x + offsetX;
  box.width = head->width;
  const auto& lower = r->y > l->y ? r : l;
  // Measured from the top of the head to the lower foot. With the head's centre at -200, its
  // height 60 and the foot at 0, the height is 0 - (-230) = 230, and the centre lies 115 above the
  // foot.
  box.height = lower->y - (head->y - head->height / 2);
  box.y = lower->y - box.height / 2 + offsetY;
  return box;
}

bool FighterSkeleton::bigHeadOn() const { return hub_ && hub_->isBigHead; }

CollisionResult FighterSkeleton::collision(const CollisionBody& box, int facing, const SkipParts& skip, bool ignoreX,
                                           bool ignoreY) const {
  const bool big = bigHeadOn();
  const double factor = big ? FW_Constants::BIG_HEAD_SCALE : 1.0;
  // The margin is shared by both sides: a box 100 wide at x 300 becomes 150 wide, from 225 to 375.
  // With big heads the scale factor widens the box instead.
  const double margin = big ? 0.0 : 50.0;
  const double targetWidth = box.width * factor + margin;
  const utils::Bounds target{box.x - targetWidth / 2, box.y - box.height / 2, box.x + targetWidth / 2, box.y + box.height / 2};
  const double headLine = box.y - 40;

  CollisionResult result;
  // The order matters, as the first part that touches supplies the contact point. The body is not
  // a striking part, and a held weapon cannot be skipped.
  const std::pair<const Ref*, bool> parts[] = {
      {&leftHand_, skip.LEFT_HAND}, {&rightHand_, skip.RIGHT_HAND}, {&leftFoot_, skip.LEFT_FOOT},
      {&rightFoot_, skip.RIGHT_FOOT}, {&head_, skip.HEAD},          {&weapon_, false},
  };
  for (const auto& [ref, skipped] : parts) {
    if (skipped) continue;
    auto pic = ref->lock();
    if (!pic) continue;
    if (utils::hasCollided(asUtils(layerBounds(*ref)), target, ignoreX, ignoreY)) {
      result.hit = true;
      result.x = pic->x + group->x;
      result.y = pic->y + group->y;
      break;
    }
  }
  // Keeps the contact point from lying deeper than the target's near edge. With a target from 225
  // to 375 and facing 0, a hand at 260 reports 225. This also runs on a miss, so x means something
  // only when hit is set.
  if (facing == 0) {
    if (result.x > target.xMin) result.x = target.xMin;
  } else if (result.x < target.xMax) {
    result.x = target.xMax;
  }
  // An ignored axis was not compared, so the box's centre stands for it. With ignoreY the point
  // lies 40 below the head line, and headHit is therefore false.
  if (ignoreX) result.x = box.x;
  if (ignoreY) result.y = box.y;
  result.headHit = result.hit && result.y <= headLine;
  return result;
}

WeaponCollisionResult FighterSkeleton::weaponCollision(const ThrownObjectProbe& object) const {
  WeaponCollisionResult result;
  if (object.isHitted || object.isIgnore) return result;
  const auto crew = character_data::SPECIAL_MOVE_NAME().find("ZID CREWLINE");
  const bool everyPart = crew != character_data::SPECIAL_MOVE_NAME().end() && object.specialMoveOwner == crew->second;
  const Ref* parts[] = {&head_, &body_, &leftHand_, &rightHand_, &leftFoot_, &rightFoot_, &weapon_};
  // The loop does not stop at a hit, so the last part that counts sets x: if head and body both
  // touch, the body's x is returned. Limbs and the weapon count only when everyPart is set.
  for (const Ref* ref : parts) {
    auto pic = ref->lock();
    if (!pic) continue;
    if (!utils::hasCollided(asUtils(layerBounds(*ref)), asUtils(object.bounds), false, false)) continue;
    if (ref == &body_ || ref == &head_ || everyPart) {
      result.hit = true;
      result.x = group->x + pic->x;
      result.y = object.y;
      result.weaponIndexInArray = object.indexInArray;
    }
  }
  return result;
}

// ---- Big head ----------------------------------------------------------------------------------

double FighterSkeleton::headScale() const { return headBone_ ? headBone_->setupScaleX : 1.0; }

// headMode_ holds the size last aimed at, 1 for big and 0 for normal. Passing true acts like
// passing nothing.
void FighterSkeleton::SetBigger(std::optional<bool> flag) {
  const bool headKnown = !head_.expired() && headBone_;
  if (flag.has_value() && !*flag) {
    if (headKnown) {
      const bool big = bigHeadOn();
      headBone_->setupScaleX = headBone_->setupScaleY = float(big ? FW_Constants::BIG_HEAD_SCALE : 1.0);
      headMode_ = big ? 1 : 0;
    }
    // A running effect ends here even while the head is not found (after a skin change).
    headStep_.clear();
    headS_.reset();
    headDelay_ = headCounter_ = 0;
    return;
  }
  // The mode stays unchanged here, so the effect can still start once init has found the head.
  if (!headKnown) return;
  const bool big = bigHeadOn();
  // Starting only on a change of mode lets repeated calls pass without restarting a running
  // effect. Dropping headS_ makes the new effect begin at the bone's present scale.
  if (big && headMode_ == 0) {
    headMode_ = 1;
    headStep_ = "blinkBig";
    headCounter_ = headDelay_ = 0;
    headS_.reset();
  } else if (!big && headMode_ == 1) {
    headMode_ = 0;
    headStep_ = "smaller";
    headCounter_ = headDelay_ = 0;
    headS_.reset();
  }
}

// Makes one step of the head effect per call. Growing runs through two blinks, a pause and a pop;
// shrinking runs through smaller, bigger and normal.
void FighterSkeleton::headStep() {
  if (headStep_.empty() || !headBone_) return;
  // Double precision while the effect runs, as its thresholds depend on it (1.15 + 0.15
  // stays below 1.3); the bone itself keeps a float.
  double s = headS_.value_or(headBone_->setupScaleX);
  const double big = FW_Constants::BIG_HEAD_SCALE;
  auto idle = [&] {
    headStep_.clear();
    headDelay_ = headCounter_ = 0;
  };
  if (headStep_ == "blinkBig") {
    // From 1 the scale reaches about 1.45 in three steps and falls back in three. Two such blinks
    // take twelve steps, and the pause adds five.
    s += 0.15;
    if (s >= 1.3) headStep_ = "blinkSmall";
  } else if (headStep_ == "blinkSmall") {
    s -= 0.15;
    if (s <= 1) {
      headCounter_ += 1;
      if (headCounter_ >= 2) {
        headStep_ = "popBigDelay";
        headDelay_ = 5;
      } else {
        headStep_ = "blinkBig";
      }
    }
  } else if (headStep_ == "popBigDelay") {
    headDelay_ -= 1;
    if (headDelay_ == 0) headStep_ = "preparePopBig";
  } else if (headStep_ == "preparePopBig") {
    // For a big scale of 2, the head jumps from 1 to 2, drops to 1.75, then climbs by 0.1 and is
    // clamped at exactly 2.
    s += 1;
    if (s >= big) headStep_ = "preparePopSmall";
  } else if (headStep_ == "preparePopSmall") {
    s -= 0.25;
    if (s <= big * 0.95) headStep_ = "popBig";
  } else if (headStep_ == "popBig") {
    s += 0.1;
    if (s >= big) {
      s = big;
      idle();
    }
  } else if (headStep_ == "smaller") {
    // From 2 the scale goes 1.6, 1.2, then 0.9 by the clamp; it swings up to 1.1 and settles at 1.
    s -= 0.4;
    if (s <= 0.9) {
      s = 0.9;
      headStep_ = "bigger";
    }
  } else if (headStep_ == "bigger") {
    s += 0.1;
    if (s >= 1.1) {
      s = 1.1;
      headStep_ = "normal";
    }
  } else if (headStep_ == "normal") {
    s -= 0.1;
    if (s <= 1) {
      s = 1;
      idle();
    }
  }
  // At the end the stored value is dropped, so a later effect starts from the bone again.
  headS_ = headStep_.empty() ? std::nullopt : std::optional<double>(s);
  headBone_->setupScaleX = headBone_->setupScaleY = float(s);
}

// ---- Clean -------------------------------------------------------------------------------------

void FighterSkeleton::clean() {
  // May be called repeatedly. The bone pointers and handlers are cleared, so a late callback from
  // state_ finds no handler to run.
  if (cleaned_) return;
  cleaned_ = true;
  head_.reset();
  leftHand_.reset();
  rightHand_.reset();
  body_.reset();
  leftFoot_.reset();
  rightFoot_.reset();
  weapon_.reset();
  headBone_ = rootBone_ = nullptr;
  onComplete_ = nullptr;
  onEvent_ = nullptr;
  if (drawable_) drawable_->removeSelf();
  drawable_.reset();
  // group leaves its parent but is not reset, so an owner that still holds this object can read
  // it.
  if (group) group->removeSelf();
}
