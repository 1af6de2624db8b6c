#pragma once
// Tells the player what notifications bring before the system is asked for permission: the
// message, the character's name picture completing the sentence, the pose on the right, the
// rewards picture, and the buttons ("ENABLE NOTIF" is a picture button). The title is made
// but never shown.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlay_alertWithCharPose.h"

class overlay_alert_push_notif_explanation : public AlertSkeleton {
 public:
  static constexpr const char* kKind = "overlay_alert_push_notif_explanation";
  struct Params {
    std::string title = alert_texts::kTitle;
    std::string message = alert_texts::kMessage;
    std::vector<std::string> labels = alert_texts::defaultLabels();
    std::optional<std::string> character{};  // none: the saved lastChar
    AlertListener listener{};                // none: logs "Window Closed"
  };
  static std::shared_ptr<overlay_alert_push_notif_explanation> create(const FW_UIContext& ui, Params params);

  const std::shared_ptr<engine::display::Image>& pose() const { return pose_; }
  const std::shared_ptr<engine::display::Image>& namePicture() const { return name_; }
  const std::shared_ptr<FW_Label>& title() const { return title_; }

 protected:
  overlay_alert_push_notif_explanation() = default;

 private:
  std::shared_ptr<engine::display::Image> pose_, name_;
  std::shared_ptr<FW_Label> title_;
};
