#include "career/decorative_loops.h"

namespace career_loops {

namespace {
bool stillShown(const engine::display::NodeHandle& h) {
  auto n = h.lock();
  return n && n->parent();
}
}  // namespace

void spin(engine::OwnerScope& scope, const engine::display::NodePtr& node, double degrees, int64_t ms,
          const std::string& tag) {
  if (!node) return;
  node->rotation = 0;
  engine::tween::Params p;
  p.props.rotation = degrees;
  p.time = ms;
  p.tag = tag;
  engine::display::NodeHandle h = node;
  // The scope outlives every callback it runs, so the next round may start on it.
  p.onComplete = [&scope, h, degrees, ms, tag] {
    if (stillShown(h)) spin(scope, h.lock(), degrees, ms, tag);
  };
  scope.to(node, p);
}

void pulse(engine::OwnerScope& scope, const engine::display::NodePtr& node, double high, double low, int64_t ms,
           const std::string& tag) {
  if (!node) return;
  engine::tween::Params up, down;
  up.props.alpha = high;
  up.time = ms;
  up.tag = tag;
  down.props.alpha = low;
  down.time = ms;
  down.delay = ms;  // a chain by delay: down starts where up ended
  down.tag = tag;
  engine::display::NodeHandle h = node;
  down.onComplete = [&scope, h, high, low, ms, tag] {
    if (stillShown(h)) pulse(scope, h.lock(), high, low, ms, tag);
  };
  scope.to(node, up);
  scope.to(node, down);
}

}  // namespace career_loops
