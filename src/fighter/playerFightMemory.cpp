/*
 * Keeps one side's match record: blows are appended to two lists, tries and hits are counted, and
 * combo runs sit in a vector whose open run is marked by currentRun_. Each landed hit reported
 * through AddCombo lengthens the open run and restarts a timeout, held in a slot shared by records
 * of the same name. When the timeout fires or a hit is taken, a fresh zero run is appended, so
 * getBonus can later weigh the whole history.
 */
#include "fighter/playerFightMemory.h"

#include <algorithm>

namespace fighter {

playerFightMemory::playerFightMemory(std::string name, const engine::Clock& clock, engine::Timers& timers,
                                     std::shared_ptr<ComboTimerSlots> slots)
    : combo{0}, name_(std::move(name)), clock_(clock), timers_(timers), slots_(std::move(slots)), scope_(&timers, nullptr) {
  // A new record takes its side's slot over; a timer already running keeps running and
  // reaches its own record only while that record lives.
  if (slots_) (*slots_)[name_] = 0;
}

playerFightMemory::~playerFightMemory() = default;

void playerFightMemory::StoreAttack(const std::string& type, double damage, bool isBlocked) {
  attacks_.push_back({type, damage, isBlocked});
}

void playerFightMemory::StoreDamage(const std::string& type, double damage, bool isBlocked) {
  damages_.push_back({type, damage, isBlocked});
}

void playerFightMemory::AddAttackCount(std::optional<bool> kind, int amount) {
  if (!kind) attackCount_.try_ += amount;
  else if (*kind) attackCount_.hit += amount;
}

void playerFightMemory::AddComboCount(std::optional<bool> kind) {
  if (!kind) {
    ++comboCount_.try_;
  } else if (*kind) {
    // The flag lets one combo count as a single hit until ResetComboCount reopens it.
    if (!comboHitCounted_) ++comboCount_.hit;
    comboHitCounted_ = true;
  }
}

void playerFightMemory::AddCombo(bool flag) {
  engine::TimerId* slot = slots_ ? &(*slots_)[name_] : nullptr;
  if (slot && *slot) {
    // The slot may hold a timer started by another record of this side.
    timers_.cancel(*slot);
    *slot = 0;
  }
  if (flag) {
    ++combo[currentRun_];
    engine::TimerId id = scope_.performWithDelay(kComboTimeoutMs, [this] { AddCombo(false); });
    if (slot) *slot = id;
    ownTimer_ = id;
  } else {
    combo.push_back(0);
    currentRun_ = combo.size() - 1;
  }
}

double playerFightMemory::GetTotalSpecialDamage() const {
  double total = 0;
  for (const auto& a : attacks_)
    if (a.type == "Special-Attack") total += a.damage;
  return total;
}

FightBonus playerFightMemory::getBonus() const {
  FightBonus b;
  // Runs of 1, 3 and 4 give 0 + 6 + 8 = 14.
  for (int run : combo)
    if (run >= 2) b.comboBonus += run * 2;
  b.specialBonus = static_cast<int>(GetTotalSpecialDamage() / 2);
  return b;
}

int playerFightMemory::accuracyPercent() const {
  if (attackCount_.try_ <= 0) return 0;
  // Widened before multiplying to avoid overflow; 7 hits of 9 tries give 77.
  const int64_t pct = static_cast<int64_t>(attackCount_.hit) * 100 / attackCount_.try_;
  return static_cast<int>(std::clamp<int64_t>(pct, 0, 100));
}

void playerFightMemory::release() {
  scope_.clean();
  if (slots_) {  // the side's slot is given back if this record's timer held it
    auto it = slots_->find(name_);
    // A slot already taken by a newer timer is left alone.
    if (it != slots_->end() && it->second == ownTimer_) it->second = 0;
  }
  ownTimer_ = 0;
}

void playerFightMemory::clean() {
  attacks_.clear();
  damages_.clear();
  // GetCombo indexes this vector unchecked, so one run must remain.
  combo = {0};
  currentRun_ = 0;
  attackInRow_ = 0;
  attackCount_ = {};
  comboCount_ = {};
  comboHitCounted_ = false;
  specialMoveUsed_ = 0;
}

}  // namespace fighter
