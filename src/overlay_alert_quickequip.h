#pragma once
// The quick-equip alert: the generic alert's form (dimmer, large panel, title, message, gold
// buttons, optional avatar) with a close button and a "Don’t show this message again" box.
// Closed with the box ticked, by any button, it clears the saved showQuickEquipAlert for good
// (the stage screen then buys at once). It counts on the generic alerts' hub counter, so its
// id is "<n>_overlay_alert".
//
// Like every shop view it refuses to open before the shop tutorial: then the returned group
// holds only the shop-locked notice, the listener is never called and the flag stays.
//
// The listener hears, after the closing animation, `index` 1 or 2 for a gold button and 0
// for the close button.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlay_alert.h"
#include "overlay_alert_shoplocked.h"

class overlay_alert_quickequip : public AlertSkeleton {
 public:
  static std::shared_ptr<overlay_alert_quickequip> create(const FW_UIContext& ui, const std::string& title,
                                                          const std::string& message, std::vector<std::string> labels,
                                                          AlertListener listener,
                                                          std::optional<AlertExtra> extra = std::nullopt);

  // The shop-locked notice shown instead of the alert, or null.
  const std::shared_ptr<overlay_alert_shoplocked>& shopLock() const { return lock_; }
  const std::shared_ptr<FW_Button>& closeButton() const { return close_; }
  const std::shared_ptr<engine::display::Group>& box() const { return box_; }
  const std::shared_ptr<engine::display::Image>& tick() const { return tick_; }
  const std::shared_ptr<engine::display::Image>& avatar() const { return avatar_; }

 protected:
  overlay_alert_quickequip() = default;

 private:
  void onHide() override;
  void toggle();

  std::shared_ptr<overlay_alert_shoplocked> lock_;
  std::shared_ptr<FW_Button> close_;
  std::shared_ptr<engine::display::Group> box_;
  std::shared_ptr<engine::display::Image> tick_, avatar_;
  engine::input::TouchRouter::ListenerId boxListener_ = 0;
  bool boxApplied_ = false;
};
