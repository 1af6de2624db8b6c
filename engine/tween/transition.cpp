/*
 * Runs timed changes of node properties, fill colours or plain numbers, advanced by step. The
 * calls to, from and value each fill an Entry and hand it to add, which gives it an id, limits its
 * times and appends it to entries_. step reads the clock once, takes start values where a delay
 * has just ended, and writes eased values through applyAt. Cancelling only marks an entry
 * finished; the outermost step takes it out later and may keep it for reuse, so callbacks can
 * change transitions while the list is being walked.
 */
#include "engine/tween/transition.h"

#include <algorithm>

#include "engine/core/lifetime.h"

namespace engine::tween {

using display::Node;

namespace {
// Ties one optional field of Props to the code that reads and writes it on a node. The lambdas
// capture nothing, so they convert to plain function pointers.
struct PropSlot {
  std::optional<double> Props::*member;
  double (*get)(const Node&);
  void (*set)(Node&, double);
};

// A new numeric property needs a field in Props and a row here; from and begin then pick it up.
// Row order is also the order in which one transition writes its properties. fill has no row
// because it is a Color, not a double, and is handled apart.
const PropSlot kSlots[] = {
    {&Props::x, [](const Node& n) { return n.x; }, [](Node& n, double v) { n.x = v; }},
    {&Props::y, [](const Node& n) { return n.y; }, [](Node& n, double v) { n.y = v; }},
    {&Props::xScale, [](const Node& n) { return n.xScale; }, [](Node& n, double v) { n.xScale = v; }},
    {&Props::yScale, [](const Node& n) { return n.yScale; }, [](Node& n, double v) { n.yScale = v; }},
    {&Props::alpha, [](const Node& n) { return n.alpha; }, [](Node& n, double v) { n.alpha = v; }},
    {&Props::rotation, [](const Node& n) { return n.rotation; }, [](Node& n, double v) { n.rotation = v; }},
    {&Props::width, [](const Node& n) { return n.width(); }, [](Node& n, double v) { n.setWidth(v); }},
    {&Props::height, [](const Node& n) { return n.height(); }, [](Node& n, double v) { n.setHeight(v); }},
    {&Props::maskX, [](const Node& n) { return n.maskX; }, [](Node& n, double v) { n.maskX = v; }},
    {&Props::maskY, [](const Node& n) { return n.maskY; }, [](Node& n, double v) { n.maskY = v; }},
};

double lerpChannel(Easing e, double t, double tMax, double a, double b) { return e(t, tMax, a, b - a); }

// Enough for the busiest frames' worth of transitions; the rest are freed.
constexpr size_t kSpareEntries = 256;
}  // namespace

std::unique_ptr<Transitions::Entry> Transitions::newEntry() {
  if (spare_.empty()) return std::make_unique<Entry>();
  auto e = std::move(spare_.back());
  spare_.pop_back();
  return e;
}

// Resetting to a fresh Entry drops the callbacks, and with them whatever they captured, so a spare
// entry holds nothing of its former transition.
void Transitions::recycle(std::unique_ptr<Entry> e) {
  if (spare_.size() >= kSpareEntries) return;  // freed here, as an entry not kept
  // As new, keeping only the room its channels had.
  std::vector<Channel> room = std::move(e->channels);
  // clear keeps the capacity, so the reserve in begin may need no allocation when this entry is
  // used again.
  room.clear();
  *e = Entry{};
  e->channels = std::move(room);
  spare_.push_back(std::move(e));
}

// Common end of to, from and value. Ids count up and are given anew to reused entries, so an old
// id does not match a later transition in the same storage.
TransitionId Transitions::add(std::unique_ptr<Entry> made) {
  Entry& e = *made;
  e.id = nextId_++;
  // value may have set an owner already; that one wins over params.owner.
  if (!e.hasOwner) {
    e.hasOwner = watchesOwner(e.params.owner);
    e.owner = e.params.owner;
  }
  if (!e.params.easing) e.params.easing = easing::linear;
  e.params.time = std::max<int64_t>(0, e.params.time);
  e.startAt = clock_.nowMs() + std::max<int64_t>(0, e.params.delay);
  // Start values are taken now when there is no delay, but onStart still waits for the next step.
  if (e.params.delay <= 0) begin(e);
  TransitionId id = e.id;
  entries_.push_back(std::move(made));
  return id;
}

TransitionId Transitions::to(const display::NodePtr& target, Params params) {
  if (!target) return 0;
  auto e = newEntry();
  e->node = target;
  e->target = params.props;
  e->params = std::move(params);
  return add(std::move(e));
}

// The jump to the given values happens in this call even when there is a delay; only the way back
// waits.
TransitionId Transitions::from(const display::NodePtr& target, Params params) {
  if (!target) return 0;
  // The given values show at once; the transition returns to the values held now.
  Props back;
  for (const auto& slot : kSlots) {
    if (!(params.props.*slot.member)) continue;
    double now = slot.get(*target);
    back.*slot.member = now;
    // With delta, x at 100 and a given -30 shows 70 and returns to 100.
    slot.set(*target, params.delta ? now + *(params.props.*slot.member) : *(params.props.*slot.member));
  }
  if (params.props.fill) {
    back.fill = target->fill;
    target->fill = *params.props.fill;
  }
  auto e = newEntry();
  e->node = target;
  e->target = back;
  e->params = std::move(params);
  // back holds absolute values. Left as a delta, the example above would end at 70 + 100 = 170.
  e->params.delta = false;
  return add(std::move(e));
}

TransitionId Transitions::value(std::weak_ptr<const void> owner, double from, double to,
                                std::function<void(double)> apply, Params params) {
  if (!apply) return 0;
  auto e = newEntry();
  // Must be asked before owner is moved from on the next line.
  e->hasOwner = watchesOwner(owner);
  e->owner = std::move(owner);
  e->apply = std::move(apply);
  e->valueFrom = from;
  e->valueTo = to;
  e->params = std::move(params);
  return add(std::move(e));
}

// A value transition has no node, so the node check applies only when there is no setter to call.
bool Transitions::targetGone(const Entry& e) const {
  if (e.hasOwner && e.owner.expired()) return true;
  return !e.apply && e.node.expired();
}

// Fixes the from and to values for the rest of the run, so later changes to the node do not alter
// the path. For a value transition there is no node to lock, and only the started mark is set.
void Transitions::begin(Entry& e) {
  e.started = true;
  if (auto n = e.node.lock()) {
    size_t count = 0;
    for (const auto& slot : kSlots) count += (e.target.*slot.member).has_value();
    e.channels.reserve(count);  // one allocation, not one for each growth
    for (const auto& slot : kSlots) {
      if (!(e.target.*slot.member)) continue;
      Channel c;
      c.get = slot.get;
      c.set = slot.set;
      c.from = slot.get(*n);
      c.to = e.params.delta ? c.from + *(e.target.*slot.member) : *(e.target.*slot.member);
      e.channels.push_back(c);
    }
    if (e.target.fill) {
      e.hasColor = true;
      e.colorFrom = n->fill;
      const auto& t = *e.target.fill;
      e.colorTo = e.params.delta ? display::Color{n->fill.r + t.r, n->fill.g + t.g, n->fill.b + t.b, n->fill.a + t.a} : t;
    }
  }
}

// With a time of 0 the curve is asked for its end as ease(1, 1, ...), which avoids dividing by a
// zero tMax. The end value is whatever the curve gives at t equal to tMax.
void Transitions::applyAt(Entry& e, double t) {
  const double tMax = double(e.params.time);
  const Easing ease = e.params.easing;
  if (e.apply) {
    e.apply(tMax <= 0 ? ease(1, 1, e.valueFrom, e.valueTo - e.valueFrom) : lerpChannel(ease, t, tMax, e.valueFrom, e.valueTo));
    return;
  }
  auto n = e.node.lock();
  if (!n) return;
  const double tt = tMax <= 0 ? 1 : t, tm = tMax <= 0 ? 1 : tMax;
  for (const auto& c : e.channels) c.set(*n, lerpChannel(ease, tt, tm, c.from, c.to));
  if (e.hasColor) {
    n->fill = {lerpChannel(ease, tt, tm, e.colorFrom.r, e.colorTo.r), lerpChannel(ease, tt, tm, e.colorFrom.g, e.colorTo.g),
               lerpChannel(ease, tt, tm, e.colorFrom.b, e.colorTo.b), lerpChannel(ease, tt, tm, e.colorFrom.a, e.colorTo.a)};
  }
}

// Entries are visited in the order they were made, so a chained step sees the finished values of
// an earlier one in the same pass. With a 500 ms move followed by one delayed by 500, a step at
// 516 ends the first, then begins the second, already 16 ms in.
void Transitions::step() {
  const int64_t now = clock_.nowMs();
  ++stepping_;
  // Transitions made during this step wait for the next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    {
      Entry& e = *entries_[i];
      if (e.finished) continue;
      if (targetGone(e)) {  // paused or not: there is nothing left to animate or call
        e.finished = true;
        continue;
      }
      if (e.paused) continue;
      if (now < e.startAt) continue;
      if (!e.started) begin(e);
      if (!e.announced) {
        e.announced = true;
        if (e.params.onStart) {
          auto fn = e.params.onStart;
          fn();  // may add transitions: entries_ can move, so e is not used past here
        }
      }
    }
    Entry& e = *entries_[i];
    if (e.finished || e.paused) continue;  // onStart may have cancelled or paused it
    // onStart may also have let go of the target or the owner.
    if (targetGone(e)) {
      e.finished = true;
      continue;
    }
    const int64_t t = now - e.startAt;
    if (t >= e.params.time) {
      applyAt(e, double(e.params.time));
      // Marked before the callback, so inside onComplete this transition no longer counts as
      // active and cannot be cancelled.
      e.finished = true;
      auto fn = std::move(e.params.onComplete);
      // The node may go with its group: nothing of e is used past here.
      if (e.params.removeWhenDone)
        if (auto n = e.node.lock()) n->removeSelf();
      if (fn) fn();
    } else {
      applyAt(e, double(t));
    }
  }
  // A callback may call step again; only the outermost call compacts, because the outer loops
  // still use their indexes. Survivors slide down in order: done, A, done, B becomes A, B, which
  // keeps the stepping order.
  if (--stepping_ == 0) {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->finished) recycle(std::move(entries_[i]));
      else if (kept++ != i) entries_[kept - 1] = std::move(entries_[i]);
    }
    entries_.resize(kept);
  }
}

// Skips entries that are finished or whose owner has expired, even if step has not yet removed
// them, so their ids already act as unknown.
Transitions::Entry* Transitions::find(TransitionId id) {
  for (auto& e : entries_)
    if (e->id == id && !over(*e)) return e.get();
  return nullptr;
}

const Transitions::Entry* Transitions::find(TransitionId id) const {
  for (auto& e : entries_)
    if (e->id == id && !over(*e)) return e.get();
  return nullptr;
}

namespace {
}  // namespace

// Marks and counts without erasing, which lets it run from a callback in the middle of step. The
// marked entries keep their callbacks until the outermost step recycles them.
template <class Pred>
int Transitions::finishIf(Pred pred) {
  int n = 0;
  for (auto& e : entries_)
    if (!over(*e) && pred(*e)) {
      e->finished = true;
      ++n;
    }
  return n;
}

bool Transitions::cancel(TransitionId id) {
  Entry* e = find(id);
  if (!e) return false;
  e->finished = true;
  return true;
}

int Transitions::cancel(const std::string& tag) {
  if (tag.empty()) return 0;  // untagged transitions are not one group
  return finishIf([&](const Entry& e) { return e.params.tag == tag; });
}

// Value transitions have no node and so are not matched here.
int Transitions::cancel(const display::Node& target) {
  return finishIf([&](const Entry& e) {
    auto n = e.node.lock();
    return n && n.get() == &target;
  });
}

int Transitions::cancelAll() {
  return finishIf([](const Entry&) { return true; });
}

bool Transitions::pause(TransitionId id) {
  Entry* e = find(id);
  if (!e || e->paused) return false;
  e->paused = true;
  e->pausedAt = clock_.nowMs();
  return true;
}

// Moves the start forward by the time spent paused, which works during the delay too. Started at
// 1000, paused at 1200 and resumed at 1900, startAt becomes 1700 and the elapsed time is still
// 200.
bool Transitions::resume(TransitionId id) {
  Entry* e = find(id);
  if (!e || !e->paused) return false;
  e->paused = false;
  e->startAt += clock_.nowMs() - e->pausedAt;
  return true;
}

// Transitions already paused are not counted, since pause by id answers false for them.
int Transitions::pause(const std::string& tag) {
  int n = 0;
  for (auto& e : entries_)
    if (!over(*e) && !tag.empty() && e->params.tag == tag) n += pause(e->id);
  return n;
}

int Transitions::resume(const std::string& tag) {
  int n = 0;
  for (auto& e : entries_)
    if (!over(*e) && !tag.empty() && e->params.tag == tag) n += resume(e->id);
  return n;
}

int Transitions::pauseAll() {
  int n = 0;
  for (auto& e : entries_)
    if (!over(*e)) n += pause(e->id);
  return n;
}

int Transitions::resumeAll() {
  int n = 0;
  for (auto& e : entries_)
    if (!over(*e)) n += resume(e->id);
  return n;
}

bool Transitions::isActive(TransitionId id) const { return find(id) != nullptr; }

size_t Transitions::activeCount() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !over(*e); }));
}

// Paused and waiting transitions count. Unlike cancel, pause and resume by tag, an empty tag here
// counts the untagged ones.
size_t Transitions::activeCount(const std::string& tag) const {
  return size_t(std::count_if(entries_.begin(), entries_.end(),
                              [&](const auto& e) { return !over(*e) && e->params.tag == tag; }));
}

}  // namespace engine::tween
