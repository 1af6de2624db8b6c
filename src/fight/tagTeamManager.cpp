/*
 * Keeps one side's members in a list and changes the active one in two phases. SetSwitch records
 * the wish in pending_, SwitchOff starts the active member's exit, and complete brings the pending
 * member in once that exit reports its end. The positions active_, pending_ and leaving_ tie these
 * steps together, and 0 in pending_ turns the later ones into no-ops.
 */
#include "fight/tagTeamManager.h"

#include "engine/core/random.h"

namespace fight {

tagTeamManager::~tagTeamManager() { clean(); }

void tagTeamManager::Insert(std::unique_ptr<fighter::player> member, const fighter::GroupPtr& layer, double x,
                            double y) {
  if (!member) return;
  member->texture->isVisible = false;
  if (layer) layer->insert(member->texture);
  member->SetPosition(x, y);
  member->SetBasePosition(x, y);
  members_.push_back(std::move(member));
}

fighter::player* tagTeamManager::member(int position) const {
  if (position < 1 || position > int(members_.size())) return nullptr;
  return members_[size_t(position - 1)].get();
}

void tagTeamManager::SetSwitch() {
  if (members_.size() < 2) return;
  // Uniform among the positions other than the active one.
  const int n = int(members_.size());
  int pick = int(random_ ? random_->random(1, n - 1) : 1);
  // Skips the active position: with three members and 2 active, a draw of 1 stays 1 and a draw of
  // 2 becomes 3.
  if (pick >= active_) ++pick;
  pending_ = pick;
}

fighter::player* tagTeamManager::SwitchOn(int position) {
  fighter::player* m = member(position);
  if (!m) return nullptr;
  active_ = position;
  pending_ = leaving_ = 0;
  m->texture->isVisible = true;
  return m;
}

void tagTeamManager::SwitchOff(SwitchCallback callback) {
  if (pending_ == 0) return;
  fighter::player* leaving = active();
  if (!leaving) return;
  callback_ = std::move(callback);
  leaving_ = active_;
  leaving->SwitchOff(life_.guard([this](fighter::SwitchInfo info) {
    if (auto* m = member(leaving_)) m->texture->isVisible = false;
    complete(info);
  }));
}

void tagTeamManager::complete(fighter::SwitchInfo info) {
  // SwitchOn and clean zero pending_, so an exit that ends after either of them changes nothing.
  if (pending_ == 0) return;
  fighter::player* outgoing = member(leaving_);
  active_ = pending_;
  fighter::player* incoming = active();
  if (!incoming) return;
  if (outgoing) incoming->SetPropertyForSwitch(outgoing->GetPropertyForSwitch());
  pending_ = leaving_ = 0;
  incoming->texture->isVisible = true;
  // Runs before the entrance starts, so the owner already knows the new member by then.
  if (callback_) callback_(*incoming);
  incoming->SwitchOn([] {}, info);
}

int tagTeamManager::GetDirection() const {
  const fighter::player* m = active();
  return m ? m->direction : 0;
}

void tagTeamManager::DestroyPlayerList(int position) {
  if (position < 1 || position > int(members_.size())) return;
  auto& m = members_[size_t(position - 1)];
  if (!m) return;
  m->clean();
  if (m->texture) m->texture->removeSelf();
  // The slot stays in the list as null, so the other members keep their positions.
  m.reset();
}

void tagTeamManager::clean() {
  for (int i = 1; i <= int(members_.size()); ++i) DestroyPlayerList(i);
  members_.clear();
  active_ = pending_ = leaving_ = 0;
  callback_ = nullptr;
}

}  // namespace fight
