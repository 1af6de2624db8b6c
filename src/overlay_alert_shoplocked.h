#pragma once
// Tells the player the shop opens after the first fights and shows what it will offer:
// weapons, special moves and lives, each a picture over its caption. Logging is off.
#include <memory>
#include <string>
#include <vector>

#include "overlay_alert.h"

class overlay_alert_shoplocked : public AlertSkeleton {
 public:
  static constexpr const char* kKind = "overlay_alert_shoplocked";
  struct Params {
    std::string title = alert_texts::kTitle;
    std::string message = alert_texts::kMessage;
    std::vector<std::string> labels = alert_texts::defaultLabels();
    AlertListener listener{};  // none: does nothing visible
  };
  static std::shared_ptr<overlay_alert_shoplocked> create(const FW_UIContext& ui, Params params);

  const std::vector<std::shared_ptr<engine::display::Image>>& icons() const { return icons_; }

 protected:
  overlay_alert_shoplocked() = default;

 private:
  std::vector<std::shared_ptr<engine::display::Image>> icons_;
};
