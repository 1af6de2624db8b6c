#pragma once
// Alerts on the wide panel with a character's full pose beside the text: the pose alert
// (title, message, one or two buttons, optionally a close button; a few labels turn into
// picture buttons of their own) and, in overlay_alert_rate.h, the rating alert. Both count
// on one hub counter and share one log tag.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlay_alert.h"

namespace pose_layout {
inline constexpr double kLeft = -alert_layout::kWidePanelW / 2, kTop = -alert_layout::kWidePanelH / 2;
inline constexpr double kRight = alert_layout::kWidePanelW / 2, kBottom = alert_layout::kWidePanelH / 2;
inline constexpr double kColumnX = 110;  // centre of the text column right of the pose
inline constexpr double kTitleTop = kTop + 28;
inline constexpr double kButtonW = 239, kButtonH = 65;
inline constexpr double kRowY = kBottom - kButtonH / 2 - 30;  // the button row near the bottom
inline constexpr double kPairX = 140;                         // two buttons stand this far either side
}  // namespace pose_layout

// The pose picture "Images/Char_Ending/big_<index>.png" at the roster's AVATAR_MODAL size;
// null (logged) for a character without those entries.
std::shared_ptr<engine::display::Image> FW_posePicture(const FW_UIContext& ui, const std::string& character);
// The pose put into `parent` at a panel corner plus the character's AVATAR_MODAL offset; from a
// right-hand corner (offset mirrored, picture anchored on its right) when `fromRight`.
std::shared_ptr<engine::display::Image> FW_addPose(const FW_UIContext& ui, const std::string& character,
                                                   engine::display::Group& parent, double cornerX, double cornerY,
                                                   bool fromRight = false);

class overlay_alertWithCharPose : public AlertSkeleton {
 public:
  static constexpr const char* kKind = "overlay_alertWithCharPose";
  struct Params {
    std::string title = alert_texts::kTitle;
    std::string message = alert_texts::kMessage;
    std::vector<std::string> labels = alert_texts::defaultLabels();
    std::optional<std::string> character{};  // none: the saved lastChar
    AlertListener listener{};                // none: logs "Window Closed"
    bool closeButton = false;
  };
  static std::shared_ptr<overlay_alertWithCharPose> create(const FW_UIContext& ui, Params params);

  const std::shared_ptr<engine::display::Image>& pose() const { return pose_; }
  const std::shared_ptr<FW_Button>& closeButton() const { return close_; }
  const std::shared_ptr<engine::display::Image>& badge() const { return badge_; }

 protected:
  overlay_alertWithCharPose() = default;

 private:
  std::shared_ptr<engine::display::Image> pose_, badge_;
  std::shared_ptr<FW_Button> close_;
};
