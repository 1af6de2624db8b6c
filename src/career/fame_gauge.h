#pragma once
// The fame gauge: an upright tube with the fighter's avatar on top, a fill that rises one
// twelfth of its travel per match won on the current ladder, and, once a belt is won, the
// small champion banner around the avatar in the belt count's colour. The leaderboards screen
// shows it beside a fighter's board. It only displays (an almost clear catcher under it takes
// the touches on it) and changes only through UpdateGauge.
//
// The fill is seen through a mask whose window is the full fill's place (centre y 58): with
// w wins it stands at y = 373 - 26.25 w (empty 373, full 58). A copy of it drawn additively
// pulses (alpha to 1 in 700 ms, to 0 in 700 ms) until the gauge is cleaned.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

class fame_gauge : public engine::display::Group {
 public:
  struct Params {
    double x = 0, y = 0;
    std::optional<std::string> character{};  // none: the saved lastChar
    int totalBelt = 0;
  };
  static std::shared_ptr<fame_gauge> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<fame_gauge> create(const FW_UIContext& ui) { return create(ui, Params()); }
  ~fame_gauge() override;

  // Shows `character` with `wins` matches won on its ladder (0..12; outside, the nearest) and
  // `belts` belts; the fame value changes nothing shown.
  void UpdateGauge(const std::string& character, int64_t fame, int wins, int belts);
  void clean();

  static constexpr double kEmptyY = 373, kFullY = 58, kStep = (kEmptyY - kFullY) / 12;

  const std::shared_ptr<engine::display::Image>& fill() const { return fill_; }
  const std::shared_ptr<engine::display::Image>& shine() const { return shine_; }
  const std::shared_ptr<engine::display::Image>& avatar() const { return avatar_; }
  // The champion banner (top and bottom pieces), or null while the belts are 0 or less.
  const std::shared_ptr<engine::display::Group>& banner() const { return banner_; }
  const std::shared_ptr<engine::display::Rect>& touchCatcher() const { return catcher_; }

 protected:
  fame_gauge() = default;

 private:
  void setAvatar(const std::string& character);
  void setBanner(int belts);

  FW_UIContext ui_;
  std::shared_ptr<engine::display::Rect> catcher_;
  std::shared_ptr<engine::display::Group> window_, avatarSlot_, banner_;
  std::shared_ptr<engine::display::Image> fill_, shine_, avatar_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;
};
