#pragma once
// "scene_menu" until the menu is built: a plain screen that shows the hub's state (street
// credits, last character, the remote settings) and refreshes it when the settings arrive.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/scene/scene_manager.h"

class FW_Globals;
namespace engine::display {
class FontLibrary;
class Group;
}  // namespace engine::display

class SceneMenuPlaceholder : public engine::scene::Scene {
 public:
  inline static const char* kName = "scene_menu";
  using Present = std::function<void(const std::vector<std::string>& lines)>;

  // present puts the lines on screen (and may be empty headless); the hub must outlive the
  // scene or be watched through its lifetime token.
  SceneMenuPlaceholder(FW_Globals& hub, Present present);

  void setPresent(Present present) { present_ = std::move(present); }
  // Draws the lines into the scene's view (a plain panel, centred).
  void drawLines(const std::shared_ptr<engine::display::FontLibrary>& fonts, const std::vector<std::string>& lines);

  void show(const engine::scene::SceneEvent& e) override;
  void hide(const engine::scene::SceneEvent& e) override;

  // Shows the state again when it has changed since it was last shown (once a frame).
  void refreshIfChanged();

  // The lines shown for the hub's current state.
  static std::vector<std::string> describe(const FW_Globals& hub);

 private:
  void refresh();

  std::function<FW_Globals*()> hub_;  // null once the hub is gone
  Present present_;
  std::vector<std::string> shown_;
  std::shared_ptr<engine::display::Group> panel_;
  bool showing_ = false;
  bool framesSeen_ = false;  // a frame has run: the saved record is read
  engine::Lifetime life_;  // the hub's hooks stop with the scene
};
