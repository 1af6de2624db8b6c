#pragma once
// `overlay_setting`: the settings panel. A modal board with three on/off rows (sound effects,
// music, vibration: slot 1 off, slot 2 on), the two performers of the game's music with a
// store button each, HELP (a mail to support), CREDITS (the credits page over everything)
// and a close button. A touch on a row's other slot clicks first, then changes the saved
// field at once (so turning sound effects off still clicks); the file is written by the
// game's next save. The owner builds a new panel for every opening, shows it, and cleans it
// in onClose; music changes take effect there, when the owner plays the music again.
#include "engine/core/report.h"
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace menus {
class overlay_credits;
}

class overlay_setting : public engine::display::Group {
 public:
  struct Options {
    engine::Report<void()> onClose;  // none: a log line
  };
  static constexpr int64_t kFadeMs = 250;
  static constexpr int64_t kMailDelayMs = 500;
  static constexpr double kDimmerAlpha = 0.8;

  enum Row { SoundEffects, Music, Vibration };
  // The performers of the game's music: SINGER, TITLE (empty for both) and the picture base.
  struct Track {
    std::string_view SINGER, TITLE, picture;
  };
  static const std::array<Track, 2>& tracks();

  // Hidden when made; the caller inserts it (over everything) and calls show().
  static std::shared_ptr<overlay_setting> create(const FW_UIContext& ui, Options options);
  void show();
  void hide();
  void clean();

  // The chosen slot of a row (1 off, 2 on), as the saved record gives it.
  int slotOf(Row row) const;

  const std::shared_ptr<FW_Button>& closeButton() const { return close_; }
  const std::shared_ptr<FW_Button>& creditsButton() const { return credits_; }
  const std::shared_ptr<FW_Button>& helpButton() const { return help_; }
  const std::shared_ptr<FW_Button>& storeButton(size_t track) const { return store_[track]; }
  const std::shared_ptr<engine::display::Rect>& veil() const { return veil_; }
  const std::shared_ptr<engine::display::Group>& board() const { return board_; }
  // A slot's touch area (slot 1 or 2) and picture, and a row's tick.
  const std::shared_ptr<engine::display::Rect>& slotArea(Row row, int slot) const { return areas_[row][size_t(slot - 1)]; }
  const std::shared_ptr<engine::display::Image>& slotPicture(Row row, int slot) const { return slots_[row][size_t(slot - 1)]; }
  const std::shared_ptr<engine::display::Image>& tick(Row row) const { return ticks_[row]; }
  const std::shared_ptr<engine::display::Image>& trackPicture(size_t track) const { return trackPictures_[track]; }
  const std::shared_ptr<menus::overlay_credits>& creditsPanel() const { return creditsPanel_; }

 protected:
  overlay_setting() = default;

 private:
  void build();
  void buildRow(Row row, double y);
  void buildTrack(size_t track, double x);
  void refreshTracks();
  void touchSlot(Row row, int slot);
  void setSlot(Row row, int slot);
  void placeTick(Row row);
  void pressClose();
  void pressCredits();
  void pressHelp();
  void openStore(size_t track);

  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> veil_;
  std::shared_ptr<engine::display::Group> board_;
  std::shared_ptr<FW_Button> close_, credits_, help_;
  std::array<std::shared_ptr<FW_Button>, 2> store_{};
  std::array<std::array<std::shared_ptr<engine::display::Rect>, 2>, 3> areas_{};
  std::array<std::array<std::shared_ptr<engine::display::Image>, 2>, 3> slots_{};
  std::array<std::shared_ptr<engine::display::Image>, 3> ticks_{};
  std::array<std::shared_ptr<engine::display::Image>, 2> trackPictures_{};
  std::shared_ptr<menus::overlay_credits> creditsPanel_;
  std::vector<engine::input::TouchRouter::ListenerId> listeners_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};
