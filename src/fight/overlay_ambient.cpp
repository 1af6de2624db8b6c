/*
 * Builds three kinds of stage decoration and moves them one step per Update call, so speeds here
 * are per call, not per second. Street objects enter through Create, are moved by drift or hop
 * according to their type, and leave through Remove once flagged. The fans and the wheel are built
 * whole by their create functions, and Update then moves their pictures in place. Street objects
 * and fans keep a pointer to the random source, which must stay alive as long as they are stepped.
 */
#include "fight/overlay_ambient.h"

#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "engine/core/random.h"
#include "fight/ambience_pictures.h"

namespace fight {

namespace d = engine::display;
namespace pics = ambience_pictures;

namespace {
constexpr double kPi = 3.14159265358979323846;
int64_t R(engine::Random& r, int64_t a, int64_t b) { return r.random(a, b); }
bool half(engine::Random& r) { return r.random(1, 2) == 1; }
}  // namespace

// ---- overlay_ambient ----

overlay_ambient::overlay_ambient(d::TextureCache& textures, engine::Random& random, Options options)
    : textures_(&textures), random_(&random), options_(options) {}

overlay_ambient::~overlay_ambient() { clean(); }

// Any kind other than "coke" or "newspaper" is built as a leaf. A newspaper draws neither a leaf
// picture nor an angle, so kinds use up different numbers of draws, and reordering them changes
// what follows in the stream.
void overlay_ambient::Create(const std::shared_ptr<d::Group>& layer, const std::string& kind) {
  engine::Random& rnd = *random_;
  Object o;
  o.type = kind;
  o.indexInArray = int(objects_.size());
  if (kind == "coke") {
    auto can = d::Image::create(*textures_, pics::kCan.file, pics::kCan.w, pics::kCan.h);
    can->xScale = can->yScale = 0.35;
    can->y = options_.streetY - double(R(rnd, 40, 90));
    can->x = half(rnd) ? 100 : -100;
    // The resting height doubles as the ground that hop lands on.
    o.baseY = can->y;
    o.picture = can;
  } else {
    const bool paper = kind == "newspaper";
    const auto& pic = paper ? pics::kNewspaper : half(rnd) ? pics::kLeafB : pics::kLeafA;
    auto p = d::Image::create(*textures_, pic.file, pic.w, pic.h);
    p->xScale = p->yScale = FW_Constants::SPINE_SCALE;
    p->rotation = paper ? 0 : double(R(rnd, 0, 359));
    o.baseRotation = p->rotation;
    // Up to 300 points left of the wall, up to 200 above or below the middle of the floor.
    p->x = options_.leftWall - 30 * double(R(rnd, 0, 10));
    p->y = 10 * double(R(rnd, 0, 20));
    if (half(rnd)) p->y = -p->y;
    o.r = double(R(rnd, 2, 4));
    o.direction = true;
    o.speedX = double(R(rnd, 15, 20));
    o.targetX = p->x + 100;
    o.targetY = p->y + 100;
    o.picture = p;
  }
  if (layer) layer->insert(o.picture);
  objects_.push_back(std::move(o));
}

// Later targets lie 200 to 400 to the right of the current x, so the height may go either way but
// the object keeps moving right until it is flagged for Remove.
void overlay_ambient::drift(Object& o) {
  d::Node& p = *o.picture;
  // A straight step of speedX points toward the target.
  const double dx = o.targetX - p.x, dy = o.targetY - p.y;
  const double dist = std::sqrt(dx * dx + dy * dy);
  // Dividing by the distance keeps the step at speedX on any slope: dx 30, dy 40 and speedX 15
  // move it 9 across and 12 down. The test prevents a division by zero.
  if (dist > 0) {
    p.x += dx / dist * o.speedX;
    p.y += dy / dist * o.speedX;
  }
  // Only x is compared. A step covers at most speedX across and the window is twice that wide, so
  // the target cannot be jumped over.
  if (p.x >= o.targetX - o.speedX && p.x <= o.targetX + o.speedX) {
    engine::Random& rnd = *random_;
    const double rise = double(R(rnd, 20, 50));
    o.targetY = half(rnd) ? p.y + rise : p.y - rise;
    o.targetX = p.x + double(R(rnd, 200, 400));
  }
  // A sway of 20 degrees either side of where it started.
  p.rotation += o.r;
  // With r at 3 the offset reaches 21, flips, and is 18 on the next tick, so the sign does not
  // flip twice in a row.
  if (p.rotation > o.baseRotation + 20 || p.rotation < o.baseRotation - 20) o.r = -o.r;
  if (p.x > options_.rightWall) o.toRemove = true;
}

// y grows downward, so a negative gravY rises. Pushed at -15, a can climbs 45 above its ground and
// lands on the 11th tick.
void overlay_ambient::hop(Object& o) {
  if (o.state != "bounce") return;
  d::Node& p = *o.picture;
  if (p.y + o.gravY >= o.baseY) {
    // A landing: the second one ends the hop.
    p.y = o.baseY;
    // The rebound ignores how hard the can fell: steps of -5, -2, 1 and 4, then the landing on the
    // fifth tick.
    o.gravY = -5;
    o.gravX /= 2;
    if (++o.bounce >= 2) o.state.clear();
    return;
  }
  p.y += o.gravY;
  p.x += o.gravX;
  o.gravY += 3;
}

void overlay_ambient::Update() {
  for (auto& o : objects_) {
    if (o.type == "coke") hop(o);
    else drift(o);
  }
  // Removal waits for the loop to end, because replacing the list inside it would invalidate the
  // iteration.
  Remove();
}

// The height is left alone, so a can caught in the air hops on from there and still lands on its
// baseY.
void overlay_ambient::ShakeHappen() {
  engine::Random& rnd = *random_;
  for (auto& o : objects_) {
    if (o.type != "coke") continue;
    o.state = "bounce";
    o.gravY = -double(R(rnd, 15, 25));
    o.gravX = double(R(rnd, 0, 2));
    if (half(rnd)) o.gravX = -o.gravX;
    o.bounce = 0;
  }
}

void overlay_ambient::Remove() {
  bool any = false;
  for (const auto& o : objects_) any = any || o.toRemove;
  if (!any) return;
  std::vector<Object> kept;
  kept.reserve(objects_.size());
  for (auto& o : objects_) {
    if (o.toRemove) {
      if (o.picture) o.picture->removeSelf();
      continue;
    }
    // Survivors keep their order and are renumbered: removing the second of three gives the third
    // index 1.
    o.indexInArray = int(kept.size());
    kept.push_back(std::move(o));
  }
  objects_ = std::move(kept);
}

void overlay_ambient::RemoveAll() {
  for (auto& o : objects_) o.toRemove = true;
  Remove();
}

void overlay_ambient::clean() { RemoveAll(); }

// ---- overlay_audience ----

namespace {
struct FanKind {
  double step;         // the gap to the next fan before its random trim
  int a, b, c, d;      // a bobber's speed and height draws
  double J, H;         // a jumper's speed and height
};
// Row 1 uses the first entry, rows 2 and 3 the second, rows 4 and 5 the third.
constexpr FanKind kKinds[3] = {{75, 4, 10, 5, 10, 4, 20}, {55, 3, 7, 3, 6, 3, 15}, {45, 1, 3, 2, 4, 1, 5}};
int kindOfRow(int row) { return row == 1 ? 1 : row <= 3 ? 2 : 3; }
}  // namespace

std::shared_ptr<overlay_audience> overlay_audience::create(d::TextureCache& textures, engine::Random& random,
                                                           Options o) {
  std::shared_ptr<overlay_audience> a(new overlay_audience());
  a->name = "overlay_audience";
  a->random_ = &random;
  a->rows_.resize(kRows);
  for (int r = 1; r <= kRows; ++r) {
    auto row = d::Group::create();
    row->name = "fans_row" + std::to_string(r);
    row->y = o.bottomY - 70.0 * (r - 1);
    a->rows_[size_t(r - 1)] = row;
  }
  // Row 5 at the back, row 1 in front.
  for (int r = kRows; r >= 1; --r) a->insert(a->rows_[size_t(r - 1)]);
  for (int r = 1; r <= kRows; ++r) {
    const int k = kindOfRow(r);
    const FanKind& kind = kKinds[k - 1];
    // The smallest advance is 45 - 10 = 35, so the loop ends.
    for (double x = o.leftX; x <= o.rightX;) {
      Fan f;
      f.row = r;
      f.picture = d::Image::create(textures, ambience_pictures::fanFile(k, int(random.random(1, 7))),
                                   ambience_pictures::kFanW, ambience_pictures::kFanH);
      f.picture->anchorY = 1;
      f.picture->x = x;
      f.baseY = -5 * double(random.random(0, 4));
      f.picture->y = f.baseY;
      // 91 % of the front row move, down to 51 % of the back one.
      if (random.random(1, 100) >= 10 * r) {
        // Movers split evenly. Bobbers start at once and never pause; jumpers first wait 10 to 150
        // ticks, which keeps them from leaping together.
        if (random.random(1, 4) >= 3) {
          f.movement = 2;
          f.speedY = -0.1 * double(random.random(kind.a, kind.b));
          f.targetY = f.baseY - 2 * double(random.random(kind.c, kind.d));
          f.ctr = 0;
        } else {
          f.movement = 1;
          f.speedY = -kind.J;
          f.targetY = f.baseY - kind.H;
          f.ctr = int(random.random(10, 150));
        }
      } else {
        f.ctr = 99;
      }
      a->rows_[size_t(r - 1)]->insert(f.picture);
      a->fans_.push_back(f);
      x += kind.step - 2 * double(random.random(0, 5));
    }
  }
  for (auto& f : a->fans_)
    if (random.random(1, 2) == 1) f.picture->toFront();
  return a;
}

// A front jumper with speed 4 and height 20 touches its target on the 5th tick, turns on the 6th
// because the test is strict, and lands on the 11th.
void overlay_audience::Update() {
  for (auto& f : fans_) {
    if (f.movement == 0) continue;
    if (f.ctr > 0) {
      --f.ctr;
      continue;
    }
    double& y = f.picture->y;
    y += f.speedY;
    if (f.speedY < 0) {
      if (y < f.targetY) {
        y = f.targetY;
        f.speedY = -f.speedY;
      }
    } else if (y >= f.baseY) {
      y = f.baseY;
      f.speedY = -f.speedY;
      if (f.movement == 1) f.ctr = int(random_->random(60, 150));
    }
  }
}

void overlay_audience::clean() {
  fans_.clear();
  rows_.clear();
  removeAll();
  removeSelf();
}

// ---- overlay_dockAndWheel ----

std::shared_ptr<overlay_dockAndWheel> overlay_dockAndWheel::create(d::TextureCache& textures, Options o) {
  namespace p = ambience_pictures;
  std::shared_ptr<overlay_dockAndWheel> w(new overlay_dockAndWheel());
  w->name = "overlay_dockAndWheel";
  w->x = o.x;
  w->y = o.y;
  w->wheelGroup_ = d::Group::create();
  w->wheelGroup_->x = kWheelX;
  w->wheelGroup_->y = kWheelY;
  w->wheel_ = d::Image::create(textures, p::kWheel.file, p::kWheel.w, p::kWheel.h);
  w->wheelGroup_->insert(w->wheel_);
  // Sixteen carts 225 tenths apart fill the circle exactly; the last starts at 3375, or 337.5
  // degrees.
  for (int i = 1; i <= kCarts; ++i) {
    Cart c;
    c.picture = d::Image::create(textures, p::cartFile(i % 2 + 1), p::kCartW, p::kCartH);
    w->tenths_.push_back((i - 1) * 225);
    c._deg = w->tenths_.back() / 10.0;
    w->place(c);
    w->insert(c.picture);  // carts at the back
    w->carts_.push_back(c);
  }
  w->insert(w->wheelGroup_);
  w->dock_ = d::Image::create(textures, p::kDock.file, p::kDock.w, p::kDock.h);
  w->dock_->anchorX = w->dock_->anchorY = 1;  // its bottom right corner on the group's origin
  w->insert(w->dock_);
  return w;
}

// The path is 140 across and 145 down, set 10 below the hub: 0 degrees gives (-80, -250), 90
// degrees gives (-220, -105). Carts are not children of the wheel, so they circle without turning.
void overlay_dockAndWheel::place(Cart& c) const {
  const double a = c._deg * kPi / 180;
  c.picture->x = kWheelX + (kRadius - 5) * std::cos(a);
  c.picture->y = kWheelY + kRadius * std::sin(a) + 10;
}

void overlay_dockAndWheel::Update() {
  // A tenth of a degree a tick: a full turn in 3600 ticks.
  wheelTenths_ = (wheelTenths_ + 1) % 3600;
  wheel_->rotation = wheelTenths_ / 10.0;
  for (size_t i = 0; i < carts_.size(); ++i) {
    tenths_[i] = (tenths_[i] + 1) % 3600;
    carts_[i]._deg = tenths_[i] / 10.0;
    place(carts_[i]);
  }
}

void overlay_dockAndWheel::clean() {
  // Update loops over carts_, so the entries left in tenths_ are not read afterwards.
  carts_.clear();
  removeAll();
  removeSelf();
}

}  // namespace fight
