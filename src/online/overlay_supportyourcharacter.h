#pragma once
// The support-your-character popup `overlay_supportyourcharacter`: a modal card asking the
// player to tell their followers which character they play. The character's share picture
// stands on the left; on the right "TELL", the character's name, "THAT YOU'RE", "PLAYING AS
// HIM" (or "HER") over a turning burst, and the share row under them. Two screens open it:
// the stage screen ("firsttimeplay", with a FIGHT button that starts the fight) and the
// championship screen ("ending", without one). Its shares only thank the player.
//
// Every popup counts on the hub (alertCounters["overlay_supportyourcharacter"], from 1); its
// id "<count>_overlay_supportyourcharacter" tags its transitions. The opener inserts it into
// its layer, calls show() and, from its onClose, clean().
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"
#include "online/overlay_social_shares.h"

class overlay_supportyourcharacter : public engine::display::Group {
 public:
  static constexpr const char* kName = "overlay_supportyourcharacter";
  struct Params {
    std::optional<std::string> character{};  // the screen's `char` option; none: the saved lastChar
    std::string condition{};                 // "firsttimeplay" or "ending"
    int lastOpponent = 1;                    // handed to the share row for "@OT_ID"
    std::shared_ptr<ShareFlags> sharedList{};  // none: a fresh record
    engine::Report<void(const std::string& event)> onClose{};  // "close" or "fight"; none: a log line
    engine::Report<void()> onFightPressed{};  // given: the popup has a FIGHT button that calls it
  };
  // Builds the popup with its share row (already pulsing) and shows it.
  static std::shared_ptr<overlay_supportyourcharacter> create(const FW_UIContext& ui, Params params);
  ~overlay_supportyourcharacter() override;

  std::string id;

  // Visible; the content pops from 0.1 to 1.1 in 250 ms, then to 1 in 50.
  void show();
  // The dimmer drops to 0.01 (still taking touches), the content grows to 1.1 in 50 ms and
  // shrinks to 0.01 in 250; then onClose(event). The popup stays until its opener cleans it.
  void hide(const std::string& event = "close");
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  // Parts, for openers and tests.
  const std::shared_ptr<engine::display::Rect>& dimmer() const { return dimmer_; }
  const std::shared_ptr<engine::display::Group>& content() const { return content_; }
  const std::shared_ptr<engine::display::Image>& face() const { return face_; }
  const std::shared_ptr<engine::display::Node>& sharePicture() const { return picture_; }
  const std::shared_ptr<engine::display::Image>& burst() const { return burst_; }
  const std::shared_ptr<engine::display::Text>& thirdLine() const { return third_; }
  const std::shared_ptr<FW_Button>& closeButton() const { return close_; }
  const std::shared_ptr<FW_Button>& fightButton() const { return fight_; }
  const std::shared_ptr<overlay_social_shares>& shareRow() const { return row_; }

 protected:
  overlay_supportyourcharacter() = default;

 private:
  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Rect> dimmer_;
  std::shared_ptr<engine::display::Group> content_;
  std::shared_ptr<engine::display::Image> face_, burst_;
  std::shared_ptr<engine::display::Node> picture_;
  std::shared_ptr<engine::display::Text> third_;
  std::shared_ptr<FW_Button> close_, fight_;
  std::shared_ptr<overlay_social_shares> row_;
  engine::input::TouchRouter::ListenerId dimmerListener_ = 0;
  engine::OwnerScope scope_;  // the pop, the shrink and the burst's turns; last, so it closes first
};
