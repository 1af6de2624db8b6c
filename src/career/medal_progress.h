#pragma once
// The medal ring: twelve medal places around the banner of the belt a ladder leads to, one per
// match, with the wins still needed written over the banner. The results screen shows it after
// every match and lights the medal just won; the championship screen shows it after the
// twelfth win, lights medal 12 and then the belt.
//
// With k = lastOpponent - 1 medals won, medal i is lit below k, waiting at k (dark, its lit
// twin hidden, for NewMedalAnimation) and dark above k. An owner that will not light the
// waiting medal (the results screen after a draw or a loss) passes lightWaiting, and medal k,
// won in an earlier match, is drawn lit. A position outside 1..13 or a negative belt count
// draws the nearest valid state.
//
// Timeline of NewMedalAnimation (ms from the call): the lit medal grows 0.4 -> 1.5 in 400 and
// fades in over 1000, its rays fade in over 400 and turn; from 1300 it shrinks to 1 (done at
// 2000) and its rays fade out (gone at 1700). In the championship form the belt then lights:
// shimmer at 2000, the lit banner fades in until 3500, its rays fade in over 500 and turn, and
// are gone at 4500. Everything runs in the ring's own scope: clean() stops it all, rotations
// included, and may be called again.
#include <array>
#include <memory>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

class medal_progress : public engine::display::Group {
 public:
  struct Params {
    int lastOpponent = 1;  // 1..13; the ring counts lastOpponent - 1 medals as won
    int totalBelt = 0;     // belts before this ladder: the ring shows belt totalBelt + 1
    bool ending = false;   // championship form: no count, the belt lights after the medal
    double x = 0, y = 0;
    bool lightWaiting = false;  // no NewMedalAnimation follows: medal k is drawn lit
  };
  static std::shared_ptr<medal_progress> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<medal_progress> create(const FW_UIContext& ui) { return create(ui, Params()); }
  ~medal_progress() override;

  // With fade true: fades the ring in over 1000 ms and, with rays true too, turns the
  // background rays and fades them in over 1000 ms. With fade false: nothing.
  void show(bool fade, bool rays);
  // Fades the background rays out over ms and removes them; once.
  void HideBGShine(int64_t ms);
  // Lights the waiting medal (see the timeline above). Nothing, logged, without one.
  void NewMedalAnimation();
  // With fade true: fades out over 1000 ms, then cleans. Otherwise nothing.
  void hide(bool fade);
  void clean();
  bool cleaned() const { return cleaned_; }

  enum class MedalState { Won, Waiting, Open };
  struct Medal {
    MedalState state = MedalState::Open;
    std::shared_ptr<engine::display::Image> dark, rays, lit;  // rays and lit: waiting or won only
  };
  const std::array<Medal, 12>& medals() const { return medals_; }
  int wonCount() const { return k_; }
  const std::shared_ptr<engine::display::Group>& countText() const { return count_; }
  const std::shared_ptr<engine::display::Text>& countNumber() const { return number_; }
  const std::shared_ptr<engine::display::Image>& backgroundRays() const { return bgRays_; }
  const std::shared_ptr<engine::display::Image>& darkBanner() const { return darkBanner_; }
  const std::shared_ptr<engine::display::Image>& litBanner() const { return litBanner_; }
  const std::shared_ptr<engine::display::Image>& beltRays() const { return beltRays_; }
  const std::shared_ptr<engine::display::Image>& bannerTop() const { return bannerTop_; }

  // Where medal i (1..12) stands around the centre: medal 1 on top, then clockwise.
  static engine::display::Point medalOffset(int i);

 protected:
  medal_progress() = default;

 private:
  void lightBelt();
  void shimmer();

  FW_UIContext ui_;
  Params params_;
  int k_ = 0;
  std::array<Medal, 12> medals_;
  std::shared_ptr<engine::display::Image> bgRays_, darkBanner_, litBanner_, beltRays_, bannerTop_;
  std::shared_ptr<engine::display::Group> belt_, count_;
  std::shared_ptr<engine::display::Text> number_;
  bool shineHidden_ = false;
  bool cleaned_ = false;
  engine::OwnerScope scope_;
};
