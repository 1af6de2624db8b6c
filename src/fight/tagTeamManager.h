#pragma once
// `tagTeamManager`: one side's fighters. An ordinary character has one member; the tag team
// (ZOV I DIVEVID) one per member, of which exactly one is active and visible while the others
// wait hidden on the stage. A switch sends the active member out with its exit animation and
// brings the chosen one in at the same place with the side's health, rage and facing, so the
// team fights with one health bar and one rage bar. The fight keeps the active member in its
// `players`; the callback of SwitchOff tells it when that member changes.
//
// Positions are 1-based; 0 means none. On a one-member side SetSwitch and SwitchOff do
// nothing (the fight still counts `counter` and wraps it at 300).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "fighter/player.h"

namespace engine {
class Random;
}

namespace fight {

class tagTeamManager {
 public:
  using SwitchCallback = std::function<void(fighter::player& incoming)>;

  explicit tagTeamManager(engine::Random* random) : random_(random) {}
  ~tagTeamManager();
  tagTeamManager(const tagTeamManager&) = delete;
  tagTeamManager& operator=(const tagTeamManager&) = delete;

  // Frames of play counted toward the next switch request; the fight owns the count.
  int counter = 0;

  // Adds a member: hidden, in `layer`, at (x, y) as its position and base position.
  void Insert(std::unique_ptr<fighter::player> member, const fighter::GroupPtr& layer, double x, double y);
  // Asks for a switch to another member drawn at random (replacing an earlier request).
  void SetSwitch();
  // Activates the member at `position` at once and answers it (side building).
  fighter::player* SwitchOn(int position);
  // Starts the pending switch, if any.
  void SwitchOff(SwitchCallback callback);
  // The active member's facing (0 right, 1 left); 0 without one.
  int GetDirection() const;
  void DestroyPlayerList(int position);
  void clean();

  size_t size() const { return members_.size(); }
  fighter::player* member(int position) const;
  fighter::player* active() const { return member(active_); }
  int activePosition() const { return active_; }
  int pendingPosition() const { return pending_; }
  int leavingPosition() const { return leaving_; }

 private:
  void complete(fighter::SwitchInfo info);

  engine::Random* random_;
  std::vector<std::unique_ptr<fighter::player>> members_;
  int active_ = 0, pending_ = 0, leaving_ = 0;
  SwitchCallback callback_;
  engine::Lifetime life_;  // last: a member's exit ending after clean() reaches nothing
};

}  // namespace fight
