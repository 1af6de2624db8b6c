/*
 * Reads and changes one fighter's career inside the hub's saved record. Changes go through
 * record() and reads through view(); both look the bound id up afresh, so no pointer to a career
 * is kept between calls. GenerateOpponentList draws a ladder, the position and checkpoint move
 * along it, and ResetOpponentList empties it so that a new one can be drawn. The static repair
 * functions work on the records handed to them, not on an accessor, and restore the state these
 * operations count on.
 */
#include "career/charProgressManager.h"

#include <algorithm>
#include <set>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"

namespace {

// The module's debug log is off; what goes wrong is always told.
engine::TaggedLog& trace() {
  static engine::TaggedLog log("charProgressManager", false);
  return log;
}
const engine::TaggedLog kLog("charProgressManager");

constexpr std::string_view kTeam = character_data::TEAM_ID;

// 0 (no checkpoint) is not in the list, so a caller that accepts it tests for it first.
bool isCheckPoint(int n) {
  const auto& c = FW_Constants::OPPONENT_LIST_CHECK_POINT_INTERVAL;
  return std::find(c.begin(), c.end(), n) != c.end();
}

// Eleven distinct roster ids other than `id` and the team, then the team.
bool isSoundLadder(const std::vector<std::string>& ladder, const std::string& id, const std::vector<std::string>& ids) {
  // The size is tested first, so back() is not reached on an empty ladder.
  if (ladder.size() != static_cast<size_t>(FW_Constants::MAX_OPPONENT_TO_BEAT) || ladder.back() != kTeam) return false;
  std::set<std::string> seen;
  for (size_t i = 0; i + 1 < ladder.size(); ++i) {
    const auto& o = ladder[i];
    // The insert comes last and fails on an id already seen, which is how a duplicate is caught.
    if (o == id || o == kTeam || std::find(ids.begin(), ids.end(), o) == ids.end() || !seen.insert(o).second) return false;
  }
  return true;
}

}  // namespace

charProgressManager::charProgressManager(FW_Globals& hub, CharacterId id) : hub_(&hub), id_(std::move(id)) {}

// Uses find and not operator[], so an unknown id does not gain an empty career in the save.
CharacterProgress* charProgressManager::record(const char* operation) const {
  auto& data = hub_->saveFile.charProgressData;
  auto it = data.find(id_);
  if (it != data.end()) return &it->second;
  kLog(operation, "for", character_data::printableId(id_), ": no career record; nothing is changed");
  return nullptr;
}

const CharacterProgress& charProgressManager::view(const char* operation) const {
  // Static because a reference to it is returned and must outlive the call.
  static const CharacterProgress defaults;
  const auto& data = hub_->saveFile.charProgressData;
  auto it = data.find(id_);
  if (it != data.end()) return it->second;
  kLog(operation, "for", character_data::printableId(id_), ": no career record; the defaults are read");
  return defaults;
}

void charProgressManager::UpdateCheckPoint(int n) {
  if (auto* r = record("UpdateCheckPoint")) r->checkPoint = n;
}

// On a ladder of twelve, 11 becomes 12 and 12 stays. An empty ladder has length 0, so position 1
// stays too.
void charProgressManager::UpdateLastOpponent() {
  if (auto* r = record("UpdateLastOpponent"))
    if (r->lastOpponent < static_cast<int>(r->opponentList.size())) ++r->lastOpponent;
}

bool charProgressManager::GetIsUsingFreeLive() const { return view("GetIsUsingFreeLive").isUsingFreeLive; }

void charProgressManager::SetIsUsingFreeLive(bool b) {
  if (auto* r = record("SetIsUsingFreeLive")) r->isUsingFreeLive = b;
}

int charProgressManager::GetLastOpponent() const { return view("GetLastOpponent").lastOpponent; }

void charProgressManager::ResetLastOpponent() {
  if (auto* r = record("ResetLastOpponent")) r->lastOpponent = 1;
}

// With fame 900 and highestFame 1000, adding 100 only equals the best and answers false; adding
// 150 gives 1050, raises highestFame to it and answers true.
bool charProgressManager::AddFame(int64_t n) {
  if (n < 0) {
    kLog("AddFame", n, "for", character_data::printableId(id_), ": fame never decreases; nothing is added");
    return false;
  }
  auto* r = record("AddFame");
  if (!r) return false;
  r->fame += n;
  if (r->fame > r->highestFame) {
    r->highestFame = r->fame;
    return true;
  }
  return false;
}

int64_t charProgressManager::GetFame() const { return view("GetFame").fame; }
int64_t charProgressManager::GetHighestFame() const { return view("GetHighestFame").highestFame; }

// No career rule spends or earns lives; the calls stay so the fight reads as its rules do.
void charProgressManager::AddLives(int) {}
void charProgressManager::ReduceLive() {}

int charProgressManager::GetLive() const { return view("GetLive").lives; }

void charProgressManager::ResetGameProgress() {
  auto* r = record("ResetGameProgress");
  if (!r) return;
  // Goes back to the checkpoint match itself: a fighter at match 8 with checkpoint 6 stands at 6
  // again. Without a checkpoint this gives 0, which is raised to 1 below, since matches count from
  // 1.
  r->lastOpponent = r->checkPoint;
  r->isUsingFreeLive = false;
  if (r->lastOpponent == 0) r->lastOpponent = 1;
  r->lives = FW_Constants::INITIAL_LIVES;
  // With a checkpoint the ladder stays, so the same opponents are met again. Without one it is
  // only emptied here; GenerateOpponentList draws the next.
  if (r->checkPoint == 0) ResetOpponentList();
}

void charProgressManager::GenerateOpponentList() {
  auto* r = record("GenerateOpponentList");
  if (!r) return;
  if (!r->opponentList.empty()) {
    // Appending would make a ladder of 24; the fighter keeps the one it is fighting.
    kLog("GenerateOpponentList for", character_data::printableId(id_), ": it already has a ladder, which it keeps");
    return;
  }
  std::vector<CharacterId> pool;
  for (const auto& other : character_data::characterIDS()) {
    if (other == id_ || other == kTeam) continue;
    if (hub_->saveFile.hideChar && character_data::IsCharacterNeedToHide(other)) continue;
    pool.push_back(other);
  }
  // Static, so its sequence runs on from one call to the next instead of starting again from the
  // seed.
  static engine::Random fallback(1);
  engine::Random* random = hub_->platform.random;
  if (!random) {
    kLog("GenerateOpponentList: the hub has no gameplay random stream; a fixed one draws");
    random = &fallback;
  }
  std::vector<CharacterId> ladder;
  for (int i = 0; i < FW_Constants::MAX_OPPONENT_TO_BEAT - 1 && !pool.empty(); ++i) {
    // The draw counts from 1, hence the minus one: with five left, a draw of 5 takes index 4.
    // Erasing the pick keeps the ladder's ids distinct.
    auto pick = static_cast<size_t>(random->random(static_cast<int64_t>(pool.size())) - 1);
    ladder.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  ladder.emplace_back(kTeam);
  for (size_t i = 0; i < ladder.size(); ++i) trace()(i + 1, ladder[i]);
  r->opponentList = std::move(ladder);
}

bool charProgressManager::IsAnyLive() const { return view("IsAnyLive").lives > 0; }

void charProgressManager::ResetOpponentList() {
  if (auto* r = record("ResetOpponentList")) r->opponentList = {};
}

bool charProgressManager::IsHaveOpponentList() const { return !view("IsHaveOpponentList").opponentList.empty(); }

// A fighter outside the hidden group is answered before the record is read, so its stored
// unlockSpecialMove has no say.
bool charProgressManager::IsActivatedSpecialMove() const {
  if (!character_data::IsCharacterNeedToHide(id_)) return true;
  return view("IsActivatedSpecialMove").unlockSpecialMove;
}

void charProgressManager::Print() const {
  const auto& r = view("Print");
  trace()(id_, "\tOPP : ", r.lastOpponent, "\tLIVE : ", r.lives, "\tFAME : ", r.fame);
}

void charProgressManager::AddEndingTotal() {
  if (auto* r = record("AddEndingTotal")) ++r->endingTotal;
}

int charProgressManager::GetEndingTotal() const { return view("GetEndingTotal").endingTotal; }

void charProgressManager::AddWinTotal() {
  if (auto* r = record("AddWinTotal")) ++r->winTotal;
}

int charProgressManager::GetWinTotal() const { return view("GetWinTotal").winTotal; }

void charProgressManager::SetFirstShare(bool flag) {
  if (auto* r = record("SetFirstShare")) r->firstShare = flag;
}

int charProgressManager::GetLBIndex(std::string_view id) {
  if (!character_data::isSelectable(id)) return -1;
  return FW_Constants::LeaderBoards_Key(std::string(id)).value_or(-1);
}

std::vector<charProgressManager::CharacterId> charProgressManager::GetOpponentList() const {
  return view("GetOpponentList").opponentList;
}

// Match 12 reads index 11. Without a ladder the length is 0, so any n answers nullopt.
std::optional<charProgressManager::CharacterId> charProgressManager::GetOpponent(int n) const {
  const auto& ladder = view("GetOpponent").opponentList;
  if (n < 1 || n > static_cast<int>(ladder.size())) return std::nullopt;
  return ladder[static_cast<size_t>(n - 1)];
}

// The order of the steps matters, as each relies on the one before. An unsound ladder at match 7
// with checkpoint 6 is emptied, its length 0 puts the position at 1, and the checkpoint, now above
// the position, falls to 0.
bool charProgressManager::repairRecord(CharacterProgress& r, const CharacterId& id,
                                       const std::vector<CharacterId>& characterIDS) {
  bool changed = false;
  auto fix = [&](const std::string& what) {
    kLog("the career of", character_data::printableId(id), what);
    changed = true;
  };
  if (!r.opponentList.empty() && !isSoundLadder(r.opponentList, id, characterIDS)) {
    r.opponentList.clear();
    fix("had an unsound ladder; it is emptied and the next selection draws one");
  }
  int length = static_cast<int>(r.opponentList.size());
  // Length 0 is handled apart because std::clamp needs its lower bound not above its upper.
  int position = length == 0 ? 1 : std::clamp(r.lastOpponent, 1, length);
  if (position != r.lastOpponent) {
    fix("stood at match " + std::to_string(r.lastOpponent) + "; it stands at " + std::to_string(position));
    r.lastOpponent = position;
  }
  // A checkpoint equal to the position is accepted, since ResetGameProgress leaves a career just
  // so.
  if (r.checkPoint != 0 && (!isCheckPoint(r.checkPoint) || r.checkPoint > r.lastOpponent)) {
    // The last checkpoint the wins of this ladder have passed.
    int passed = 0;
    // Strictly below, because the match at the position is still to be won. Checkpoint 9 at
    // position 7 becomes 6. The last match found is kept, so the list must be in rising order.
    for (int c : FW_Constants::OPPONENT_LIST_CHECK_POINT_INTERVAL)
      if (c < r.lastOpponent) passed = c;
    fix("had checkpoint " + std::to_string(r.checkPoint) + "; it has " + std::to_string(passed));
    r.checkPoint = passed;
  }
  auto notNegative = [&](auto& count, const char* name) {
    if (count >= 0) return;
    fix(std::string("had ") + name + " " + std::to_string(count) + "; it has 0");
    count = 0;
  };
  notNegative(r.fame, "fame");
  notNegative(r.highestFame, "highestFame");
  notNegative(r.endingTotal, "endingTotal");
  notNegative(r.winTotal, "winTotal");
  notNegative(r.lives, "lives");
  // Runs after the negative counts are cleared: fame 500 with highestFame -3 goes to 0 first, then
  // to 500.
  if (r.highestFame < r.fame) {
    fix("had highestFame " + std::to_string(r.highestFame) + " below its fame; it has " + std::to_string(r.fame));
    r.highestFame = r.fame;
  }
  return changed;
}

void charProgressManager::repairRecords(SavedRecord& record, const std::vector<CharacterId>& characterIDS) {
  // Bound by reference, so the repairs land in the saved record itself; the map's key serves as
  // the fighter's id.
  for (auto& [id, career] : record.charProgressData) repairRecord(career, id, characterIDS);
}
