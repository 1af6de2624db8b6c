#pragma once
// The group fighter's kids in the menu showcase (`crewline_kids_display_mode`), where the
// fighter plays its special move alone, with no opponent and no thrown-object manager: each
// kid drops in, lands, runs 300 points forward and fades away; when the newest kid has
// faded, the whole batch goes. The showcase fighter makes one the first time its special
// move releases a kid, keeps it and calls CreateKid for every kid.
//
// The display starts its slides and fades through its own owner scope, under a tag of its
// own, so clean() stops only its own kids; a kid's landing is bound to the kid's lifetime.
#include <memory>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "effects/crewline_kids.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/display/sprite.h"
#include "fighter/neighbours.h"

namespace effects {

class crewline_kids_display_mode : public fighter::KidsDisplay {
 public:
  static constexpr double kKidY = -180;
  static constexpr double kRunDistance = 300;
  static constexpr int64_t kRunMs = 900;
  static constexpr int64_t kFadeDelayMs = 700;
  static constexpr int64_t kFadeMs = 200;

  explicit crewline_kids_display_mode(const FW_UIContext& ui);
  ~crewline_kids_display_mode() override;

  // One kid of a member drawn from the bag, at x and y -180 in `parent`, mirrored; a throw
  // index of 1 (the move's last kid) empties the bag after the draw.
  void CreateKid(double x, const fighter::GroupPtr& parent, int throwIndex) override;
  // Stops this display's slides and fades and removes every kid. The display stays usable.
  void clean() override;

  struct Kid {
    std::shared_ptr<engine::display::Sprite> sprite;
    bool isIgnore = true;  // until it has landed
    int indexArray = 0;    // its 1-based place in the list when it was made
    engine::Lifetime life;
  };
  const std::vector<std::unique_ptr<Kid>>& kids() const { return kids_; }
  const crewline_kids::MemberBag& bag() const { return bag_; }
  const std::string& tag() const { return tag_; }

 private:
  void removeKids();

  FW_UIContext ui_;
  engine::TaggedLog log_;
  std::string tag_;
  crewline_kids::MemberBag bag_;
  std::vector<std::unique_ptr<Kid>> kids_;
  std::unique_ptr<engine::OwnerScope> scope_;  // renewed by clean(); last, so it closes first
};

}  // namespace effects
