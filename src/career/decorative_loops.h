#pragma once
// The endless loops of the career widgets' decorations (turning rays, a pulsing shine): each
// round restarts itself from its own end, under the owner's scope, so it stops when the
// owner is cleaned or the picture has left its group.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/owner_scope.h"
#include "engine/display/node.h"

namespace career_loops {

// Turns `node` from 0 to `degrees` in `ms`, then from 0 again.
void spin(engine::OwnerScope& scope, const engine::display::NodePtr& node, double degrees, int64_t ms,
          const std::string& tag = "");

// Takes `node`'s alpha to `high` in `ms` and back to `low` in `ms`, endlessly.
void pulse(engine::OwnerScope& scope, const engine::display::NodePtr& node, double high, double low, int64_t ms,
           const std::string& tag = "");

}  // namespace career_loops
