#pragma once
// What BIG ROLO's falling safe and SANTA's falling gift box share: a self-moving group that
// falls from above the screen onto a landing line, tilting, bursts 70 pieces open when it
// lands, can be struck only in the update that lands it, fades out and then tells its
// manager it is done.
//
// The thrown-object manager makes it, places, scales and mirrors it, calls Update once per
// frame, copies hittable() into the object's isIgnore (the one field the hit tests read),
// removes it once fadeEnded() and calls Clean before that. The fade runs in the object's
// own owner scope, so Clean (or the object's end) stops it and nothing of it fires after.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"

namespace engine {
class Random;
}

namespace effects {

class FallingSpecialObject : public engine::display::Group {
 public:
  static constexpr int kFalling = 1;
  static constexpr int kLanded = 2;
  static constexpr int kPieces = 70;
  static constexpr double kStartFallStep = 80;
  static constexpr double kFallStepGrowth = 4;
  static constexpr double kStartTilt = 10;  // degrees; its sign goes with the facing
  static constexpr double kHalfHeight = 242;  // half the body's 484 points, unscaled
  static constexpr int64_t kFadeDelayMs = 1000;
  static constexpr int64_t kFadeMs = 1000;

  ~FallingSpecialObject() override;

  // One frame: falling, or the pieces and parts flying off once landed.
  void Update();
  // Stops the fade; the gift box also takes its parts away. The manager removes the group.
  virtual void Clean();

  // What the hit tests measure, in the parent's coordinates: the object as it stands (the
  // safe's body and door, the gift's box with the light turning behind it), without the
  // burst (hidden while it falls, still inside them in the update it lands).
  engine::display::Bounds hitBounds() const;

  int state() const { return state_; }
  // Landed in the latest Update: the hit tests of that frame may register it.
  bool hittable() const { return landedNow_; }
  bool fadeEnded() const { return fadeEnded_; }
  double landingLine() const { return landingLine_.value_or(0); }
  double fallStep() const { return fallStep_; }
  double tiltStep() const { return tiltStep_; }
  int facing() const { return facing_; }

  struct Piece {
    engine::display::NodePtr node;
    double dx = 0, dy = 0, gravity = 0, spin = 0;  // per update
  };
  const std::shared_ptr<engine::display::Group>& burst() const { return burst_; }
  const std::vector<Piece>& pieces() const { return pieces_; }

 protected:
  // facing: the thrower's; showcase: the menu showcase's own landing line instead of the
  // street. `tag` names the owner's transitions (its manager's).
  FallingSpecialObject(const FW_UIContext& ui, int facing, bool showcase, std::string tag, std::string logTag);

  // Made by the derived module once its parts stand: the burst pieces (hidden) and, in the
  // showcase, the landing line from `showcaseLine`.
  void finishBuilding();
  // One piece of the burst at its random start; `rise` is its first vertical step.
  void addPiece(engine::display::NodePtr node, double rise);

  virtual std::vector<const engine::display::Node*> hitParts() const = 0;
  virtual engine::display::NodePtr newPiece() = 0;
  virtual double pieceRise() = 0;
  virtual double showcaseLine() const = 0;
  virtual void playLanding() = 0;
  // Every update, falling or landed (the gift box's light turns).
  virtual void everyUpdate() {}
  // The object's own parts in a landed update (the safe's door and body, the gift's box).
  virtual void landedUpdate() = 0;

  void play(const char* path) const;
  engine::Random& looks() const;

  FW_UIContext ui_;
  engine::TaggedLog log_;
  std::shared_ptr<engine::display::Group> burst_;

 private:
  void land();
  double screenBottomLine() const;

  int facing_;
  bool showcase_;
  std::string tag_;
  int state_ = kFalling;
  double fallStep_ = kStartFallStep;
  double tiltStep_;
  std::optional<double> landingLine_;
  bool landedNow_ = false;
  bool fadeEnded_ = false;
  std::vector<Piece> pieces_;
  engine::OwnerScope scope_;  // the fade; last, so it closes first
};

}  // namespace effects
