#pragma once
// The speech-bubble keeper `player_bubble_text` of one fighter: SANTA's "hoho" bubble bobs
// over the head for a second, its "ohno" bubble pops out beside it for under one. Bubbles
// stand in the fighter's effect group (x 0 the centre line, y growing downward), on the
// side the fighter faced when the bubble was made; a finished bubble goes in the next
// Update. The keeper's transitions are its own: clean() stops them and removes its bubbles.
#include <memory>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "fighter/neighbours.h"

namespace effects {

class player_bubble_text final : public fighter::BubbleKeeper {
 public:
  explicit player_bubble_text(const FW_UIContext& ui);
  ~player_bubble_text() override;

  struct Bubble {
    std::shared_ptr<engine::display::Node> picture;
    std::string _type;  // "hoho" or "ohno"
    double xTarget = 0, yTarget = 0;
    double yBase = 0, moveY = 0;  // "hoho" only
    bool toRemove = false;
  };

  // Only the two types are made; any other is ignored.
  void Create(const std::string& type, int facing, const fighter::GroupPtr& group) override;
  void Update() override;
  void Remove();
  void RemoveAll() override;
  void clean() override;

  const std::vector<std::shared_ptr<Bubble>>& bubble() const { return bubble_; }

 private:
  FW_UIContext ui_;
  std::vector<std::shared_ptr<Bubble>> bubble_;
  engine::OwnerScope scope_;  // last: closes before what its callbacks reach
};

}  // namespace effects
