#pragma once
// The street-credit prize alert: a credit card bearing the amount (thousands commas) over a
// burst that turns once every 10 seconds until the alert closes.
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_SaveGame.h"
#include "overlay_alert.h"

class overlay_alert_freecredit : public AlertSkeleton {
 public:
  static constexpr const char* kKind = "overlay_alert_freecredit";
  struct Params {
    std::string title = alert_texts::kTitle;
    long long amount = 0;
    std::vector<std::string> labels = alert_texts::defaultLabels();
    AlertListener listener{};  // none: logs "Window Closed"
  };
  static std::shared_ptr<overlay_alert_freecredit> create(const FW_UIContext& ui, Params params);

  const std::shared_ptr<engine::display::Image>& burst() const { return burst_; }
  const std::shared_ptr<engine::display::Image>& card() const { return card_; }
  const std::shared_ptr<FW_Label>& amount() const { return amount_; }

 protected:
  overlay_alert_freecredit() = default;
  void onShrunk() override;

 private:
  void turn();
  std::shared_ptr<engine::display::Image> burst_, card_;
  std::shared_ptr<FW_Label> amount_;
};

// The weapon prize alert: the weapons received (PrizeItem lines), each with its picture, name
// and count, in rows of three (a second row shrinks both to 90 %), or "Thanks for sharing!"
// without a list.

class overlay_alert_freeprize : public AlertSkeleton {
 public:
  static constexpr const char* kKind = "overlay_alert_freeprize";
  struct Params {
    std::string title = alert_texts::kTitle;
    std::optional<std::vector<PrizeItem>> prizes{};  // none: "Thanks for sharing!"
    std::vector<std::string> labels = alert_texts::defaultLabels();
    AlertListener listener{};  // none: logs "Window Closed"
    std::optional<AlertExtra> extra{};  // accepted; shows nothing
  };
  static std::shared_ptr<overlay_alert_freeprize> create(const FW_UIContext& ui, Params params);

  // One group per shown prize (picture, name, count), by row.
  const std::vector<std::vector<std::shared_ptr<engine::display::Group>>>& rows() const { return rows_; }

 protected:
  overlay_alert_freeprize() = default;

 private:
  std::vector<std::vector<std::shared_ptr<engine::display::Group>>> rows_;
};
