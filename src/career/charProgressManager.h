#pragma once
// The career accessor: one fighter's career (its ladder of twelve opponents, medals, belts,
// fame, checkpoint) read and changed through named operations.
//
// An accessor holds the hub and the bound character id, nothing else: every operation reads
// or writes hub.saveFile.charProgressData[id] at the moment it is called, so a change made
// directly by another module is seen at once, and an accessor stays valid however long its
// owner keeps it. It never writes the saved file: the fight scene writes after every match
// result, the hub's street-credit and weapon calls write at once (FW_Globals::purchase for a
// purchase that also changes the career), and the exit writes.
//
// The rules the fields keep (repairRecord puts a stored career back within them):
// - `opponentList` is empty or exactly MAX_OPPONENT_TO_BEAT ids: eleven distinct fighters,
//   none of them the bound one nor the tag team, then the tag team "ZOV I DIVEVID";
// - `lastOpponent` (the next match) lies in 1..12 on a ladder and is 1 without one;
// - `checkPoint` is 0 or a checkpoint match (3, 6, 9, 11) not above `lastOpponent`;
// - counts are never negative and `highestFame` is never below `fame`;
// - `lives` is kept but no career rule changes it (AddLives and ReduceLive leave it).
//
// How the screens use it (owners make a new accessor whenever the fighter they show changes):
//   charProgressManager career(hub, hub.saveFile.lastChar);
//   if (!career.IsHaveOpponentList()) career.GenerateOpponentList();  // the menu's selection
//   auto opponent = career.GetOpponent(career.GetLastOpponent());     // match n's opponent
//   A win of match n < 12: UpdateCheckPoint(n) at 3, 6, 9, 11; UpdateLastOpponent();
//     AddWinTotal(); AddFame(fame).
//   The twelfth win: ResetOpponentList(); AddWinTotal(); AddEndingTotal(); UpdateCheckPoint(0);
//     ResetLastOpponent(); AddFame(fame).
//   A draw or a loss: AddFame(0). Then the fight scene writes the record.
//   AddFame answers true for a new personal best: post highestFame and, when
//   GetLBIndex(id) > -1, the web board score.
//
// An id without a record (never one of the roster once start-up has repaired the record) is
// logged once per operation; its reads answer the defaults and its writes change nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FW_Modules/FW_SaveGame.h"

class FW_Globals;

class charProgressManager {
 public:
  using CharacterId = std::string;

  // Bound to `id`; the hub outlives every accessor.
  charProgressManager(FW_Globals& hub, CharacterId id);

  const CharacterId& id() const { return id_; }

  // `checkPoint` = n (a checkpoint match won, or 0 when a belt is won or skipped).
  void UpdateCheckPoint(int n);
  // `lastOpponent` + 1 while it is below the ladder's length; otherwise nothing.
  void UpdateLastOpponent();
  bool GetIsUsingFreeLive() const;
  void SetIsUsingFreeLive(bool b);
  int GetLastOpponent() const;
  void ResetLastOpponent();
  // `fame` += n; true when `fame` is now above `highestFame` (which then follows it). A
  // negative n adds nothing and answers false (fame never decreases).
  bool AddFame(int64_t n);
  int64_t GetFame() const;
  int64_t GetHighestFame() const;
  // Lives are a kept count: these two leave it unchanged.
  void AddLives(int n);
  void ReduceLive();
  int GetLive() const;
  // Back to the checkpoint match (or match 1 and a new ladder without one), lives to
  // INITIAL_LIVES. No screen calls it.
  void ResetGameProgress();
  // Draws a ladder from the hub's gameplay random stream: eleven distinct others in random
  // order (the server-controlled fighters left out while the saved hideChar is set), then
  // the tag team. A fighter that has a ladder keeps it (logged): callers draw only for an
  // empty one.
  void GenerateOpponentList();
  bool IsAnyLive() const;
  void ResetOpponentList();
  bool IsHaveOpponentList() const;
  // Always true but for the three server-controlled fighters, whose move must be bought.
  bool IsActivatedSpecialMove() const;
  // The id, position, lives and fame on the (switched-off) debug log.
  void Print() const;
  void AddEndingTotal();
  int GetEndingTotal() const;
  void AddWinTotal();
  int GetWinTotal() const;
  // `firstShare`: set false when a belt is won (the share prize may be had again).
  void SetFirstShare(bool flag);
  // The web board number of a selectable fighter, else -1; only its argument counts.
  static int GetLBIndex(std::string_view id);
  // Nothing to release; owners call it before they drop an accessor.
  void clean() {}

  // The ladder as stored (empty without one), and the opponent of match n (1-based), or
  // nullopt outside the ladder.
  std::vector<CharacterId> GetOpponentList() const;
  std::optional<CharacterId> GetOpponent(int n) const;

  // Puts a stored career back within the rules above, with a log line per fix: an unsound
  // ladder is emptied (the next selection draws one) and the position and checkpoint follow
  // it, negative counts become 0, `highestFame` is raised to `fame`. Medals, belts and fame
  // stay. `characterIDS` are the roster's ids. Answers whether anything was changed.
  static bool repairRecord(CharacterProgress& record, const CharacterId& id, const std::vector<CharacterId>& characterIDS);
  // The same for every career of the saved record; start-up runs it after the load.
  static void repairRecords(SavedRecord& record, const std::vector<CharacterId>& characterIDS);

 private:
  // The bound record, or null (logged, naming `operation`).
  CharacterProgress* record(const char* operation) const;
  const CharacterProgress& view(const char* operation) const;

  FW_Globals* hub_;
  CharacterId id_;
};
