#pragma once
// The share row `overlay_social_shares`: a row of share buttons a screen embeds so the
// player can post a picture and a prepared text. The results screen shows it after a win
// (condition "gameover": the final-blow picture; each network pays one common weapon the
// first time a share to it completes on that screen), the support popup with "firsttimeplay"
// or "ending" (the character's share picture; a completed share only thanks the player).
//
// Which buttons exist follows the platform and the remote share switches, read once at build:
// on Android the system share sheet (FB_ON or TW_ON), elsewhere Facebook (FB_ON) and Twitter
// (TW_ON); Instagram (IG_ON) and Snapchat (SNAPCHATHACK_ON) on any platform. They stand on
// y = 0 from x = 0 rightwards; `realWidth` is where the last visible one ends (0 for none),
// so an owner centres the row at its centre minus half of it.
//
// A share belongs to itself, not to the row: its pending steps (the activity indicator's
// 3000 ms, the popup's 100 ms, Instagram's 5000 ms and the popup's answer) hold the owner's
// ShareFlags by shared ownership and open their alerts on the UI root, so a share that ends
// after the row (or its owner) was cleaned still pays once and touches nothing freed. The
// Snapchat poll and the pulse belong to the row and end with clean().
//
// Texts reach the native dialogs and the add-in as data (a message, a picture path, a link):
// nothing of them is ever run or parsed as a command.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

class AlertSkeleton;
class FW_Globals;

// True once a share to that network has completed on the owning screen.
struct ShareFlags {
  bool facebook = false;
  bool instagram = false;
  bool twitter = false;
  bool snapchat = false;
  bool android = false;  // the system share sheet

  // The field of a network key; null for an unknown key.
  bool* field(std::string_view network);
};

class overlay_social_shares : public engine::display::Group {
 public:
  static constexpr const char* kTag = "overlay_social_shares";
  struct Params {
    double spaceBetweenButtons = 30;
    std::string condition{};                 // "gameover", "firsttimeplay", "ending"
    std::optional<std::string> character{};  // the screen's `char` option; none: the saved lastChar
    std::shared_ptr<ShareFlags> sharedList{};  // the owner's flags, updated in place; none: the row's own
    int lastOpponent = 2;                    // the ladder position "@OT_ID" names
    std::function<void()> callback{};        // accepted; the row does nothing with it
    bool isShowFameText = false;             // accepted; likewise
  };
  static std::shared_ptr<overlay_social_shares> create(const FW_UIContext& ui, Params params);
  ~overlay_social_shares() override;

  // From the row's left edge to the right edge of its last visible button; 0 with none.
  double realWidth = 0;

  // Sets the four network buttons to 0.01 (the system share button keeps its scale), plays
  // one wave and repeats it every 3000 ms until clean().
  void show();
  // Each button of the platform's sequence grows to 1.5 in 500 ms and settles back in 1000,
  // staggered by 250 ms; hidden buttons take part invisibly.
  void PlayButtonWave();
  // Starts a share to a network key ("android", "facebook", "twitter", "instagram",
  // "snapchat"), as a press of its button does after the click.
  void ShareTo(const std::string& network);
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  // Parts, for owners and tests. A network's button exists on every row (hidden where the
  // switches leave it out).
  std::shared_ptr<FW_Button> button(std::string_view network) const;
  bool buttonShown(std::string_view network) const;
  const std::shared_ptr<ShareFlags>& sharedList() const { return flags_; }
  const std::shared_ptr<engine::display::Rect>& strip() const { return strip_; }
  bool snapPollRunning() const { return scope_.slotActive("snapPoll"); }
  const std::shared_ptr<AlertSkeleton>& prizeAlert() const { return prizeAlert_; }

  // ---- the share's data ----
  // `text` with every placeholder filled for `character`, in order: "@T_ID", "@IG_ID",
  // "@FB_ID", "@VN_ID", "@YT_ID" (its handles; a missing one is empty), "@S_MSG" (the share
  // link), "@OT_ID" (the ladder's entry at `lastOpponent`; kept as written without one),
  // "@C_ID" (the id without blanks). Plain text replaces plain text; an empty text stays.
  static std::string FillShareText(const FW_Globals& hub, std::string text, const std::string& character,
                                   int lastOpponent);
  // The unfilled text a network posts for a condition: its table's entry ("" without one),
  // from the "_non_contract" twin for a character without a biography. The system share
  // sheet and Snapchat use the Twitter and Snapchat tables.
  static std::string ShareText(const FW_Globals& hub, std::string_view network, const std::string& condition,
                               const std::string& character);
  // The picture a share hands over: "gameover" shares the final blow in the documents
  // folder, other conditions the character's share picture in the resource folder; a full
  // path, except Instagram on iOS, which takes the ".igo" twin by name.
  static std::string SharePicture(const FW_UIContext& ui, const std::string& condition, const std::string& character,
                                  std::string_view network);

 protected:
  overlay_social_shares() = default;

 private:
  class Run;  // one share, from its press to its completion
  void layOut(const std::vector<bool>& shown);
  void startSnapPoll(const std::shared_ptr<Run>& run);

  FW_UIContext ui_;
  Params params_;
  std::string character_;
  std::shared_ptr<ShareFlags> flags_;
  std::vector<std::shared_ptr<FW_Button>> buttons_;  // in the order of share_pictures::kButtons
  std::vector<bool> shown_;
  std::shared_ptr<engine::display::Rect> strip_;
  engine::input::TouchRouter::ListenerId stripListener_ = 0;
  std::shared_ptr<AlertSkeleton> prizeAlert_;
  // The pulse (its repeating timer, stagger timers, transitions) and the Snapchat poll.
  engine::OwnerScope scope_;
};
