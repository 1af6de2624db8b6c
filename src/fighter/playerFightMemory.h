#pragma once
// A fighter's statistics for the current match: attack and combo tries and hits, combo
// runs, attacks in a row, special moves used, the start of its last attack and every blow
// given and taken.
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/owner_scope.h"

namespace fighter {

// One combo-timer slot per side name, shared by every record made for that side.
using ComboTimerSlots = std::map<std::string, engine::TimerId>;

struct StoredBlow {
  std::string type;
  double damage = 0;
  bool isBlocked = false;
};

struct TryHitCount {
  int try_ = 0;  // `try` is a keyword
  int hit = 0;
};

struct FightBonus {
  int comboBonus = 0;
  int specialBonus = 0;
};

class playerFightMemory {
 public:
  static constexpr int64_t kComboTimeoutMs = 3000;

  playerFightMemory(std::string name, const engine::Clock& clock, engine::Timers& timers,
                    std::shared_ptr<ComboTimerSlots> slots);
  ~playerFightMemory();
  playerFightMemory(const playerFightMemory&) = delete;
  playerFightMemory& operator=(const playerFightMemory&) = delete;

  std::vector<int> combo;  // the runs of the match, oldest first

  void StoreAttack(const std::string& type, double damage, bool isBlocked);
  void StoreDamage(const std::string& type, double damage, bool isBlocked);
  // kind absent: tries; true: hits.
  void AddAttackCount(std::optional<bool> kind = std::nullopt, int amount = 1);
  TryHitCount GetAttackCount() const { return attackCount_; }
  void AddComboCount(std::optional<bool> kind = std::nullopt);
  void ResetComboCount() { comboHitCounted_ = false; }
  TryHitCount GetComboCount() const { return comboCount_; }
  void AddCombo(bool flag);
  int GetCombo() const { return combo[currentRun_]; }
  void SetLastAttackTime() { lastAttackTime_ = clock_.nowMs(); }
  int64_t GetLastAttackTime() const { return lastAttackTime_; }
  void AddAttackInRow(bool flag) { attackInRow_ = flag ? attackInRow_ + 1 : 0; }
  int GetAttackInRow() const { return attackInRow_; }
  void AddSpecialMoveUsed(int count) { specialMoveUsed_ += count; }
  int GetSpecialMoveUsed() const { return specialMoveUsed_; }
  double GetTotalSpecialDamage() const;
  const std::vector<StoredBlow>& storedAttacks() const { return attacks_; }
  const std::vector<StoredBlow>& storedDamages() const { return damages_; }
  FightBonus getBonus() const;
  // Hit share in whole percent for the fame score: 0 without tries, never above 100.
  int accuracyPercent() const;
  void clean();
  // The owner is going: its running combo timer stops (clean leaves it running).
  void release();

 private:
  std::string name_;
  const engine::Clock& clock_;
  engine::Timers& timers_;
  std::shared_ptr<ComboTimerSlots> slots_;
  size_t currentRun_ = 0;
  std::vector<StoredBlow> attacks_, damages_;
  int attackInRow_ = 0;
  int specialMoveUsed_ = 0;
  int64_t lastAttackTime_ = -1;
  TryHitCount attackCount_, comboCount_;
  bool comboHitCounted_ = false;
  engine::TimerId ownTimer_ = 0;
  engine::OwnerScope scope_;  // the combo timer; last, so it closes first
};

}  // namespace fighter
