#pragma once
// The special-move offer: side 1 asked for a special move the player's character does not
// have yet (BIG ROLO's, MADDOXA's or SANTA's before it is bought). The fight pauses under an
// alert with the character's pose that sells the move for street credits ("GET MOVE") or,
// once a day after three refusals, grants one free use for a rewarded video ("FREE SPECIAL
// MOVE"). Every way out of it resumes the fight; a bought move is activated by the fight's
// purchase reaction, whose alert resumes it.
//
// The video poll (every 500 ms, in the fight's timer slot "freeMove") waits for the video to
// close or fail, so no fight runs behind a video; a free use it grants is written at once.
// Without a video service the fight resumes at once with a short alert and nothing granted.
#include <functional>
#include <memory>
#include <string>

#include "FW_Modules/FW_INAPP.h"
#include "FW_UIContext.h"

class AlertSkeleton;
namespace engine {
class OwnerScope;
}

namespace fight {

class special_move_offer {
 public:
  struct Host {
    std::function<void()> resume;  // isPaused false, side 1's autoPilotTarget absent
    InAppResultFn onPurchaseResult;
  };
  static constexpr const char* kPollSlot = "freeMove";
  static constexpr int64_t kPollMs = 500;
  static constexpr int kRefusalsForVideo = 3;
  static constexpr const char* kNoVideo = "No video right now. Try again later!";

  enum class Kind { Purchase, Video };

  special_move_offer(const FW_UIContext& ui, engine::OwnerScope& scope, Host host);

  // Which offer the saved record asks for today ("07": the two-digit day of the month).
  static Kind choose(int refusals, const std::string& lastFreeDay, const std::string& today);
  // Opens the offer for `character` (the fight is already paused).
  void Show(const std::string& character);

  // The offer's alert while it shows, for tests and scripts.
  const std::shared_ptr<AlertSkeleton>& alert() const { return alert_; }

 private:
  void onPurchaseOffer(int button, const std::string& character);
  void onVideoOffer(int button, const std::string& character);
  void startVideo(const std::string& character);
  void poll(const std::string& character);
  void spinner(bool on);
  std::string today() const;

  FW_UIContext ui_;
  engine::OwnerScope& scope_;
  Host host_;
  std::shared_ptr<AlertSkeleton> alert_;
};

}  // namespace fight
