#pragma once
// The rating alert: the character's pose, a title, five stars (pictures only) and two fixed
// buttons, "NO, THANKS" (index 1) and the submit picture button (index 2). The labels a
// caller passes are accepted and not shown. It counts on the pose alert's counter.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlay_alertWithCharPose.h"

class overlay_alert_rate : public AlertSkeleton {
 public:
  struct Params {
    std::string title = alert_texts::kTitle;
    std::vector<std::string> labels;       // ignored
    std::optional<std::string> character{};  // none: the saved lastChar
    AlertListener listener{};                // none: logs "Window Closed"
  };
  static std::shared_ptr<overlay_alert_rate> create(const FW_UIContext& ui, Params params);

  const std::vector<std::shared_ptr<engine::display::Image>>& stars() const { return stars_; }
  const std::shared_ptr<engine::display::Image>& pose() const { return pose_; }

 protected:
  overlay_alert_rate() = default;

 private:
  std::vector<std::shared_ptr<engine::display::Image>> stars_;
  std::shared_ptr<engine::display::Image> pose_;
};
