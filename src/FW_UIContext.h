#pragma once
// What the framework's widgets and alerts draw and listen with: the platform pieces of the
// running program (all owned by the Runtime and outliving every widget) and the hub.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/text.h"

namespace engine {
class Timers;
class Dialogs;
class Files;
namespace app {
class Runtime;
}
namespace input {
class TouchRouter;
}
namespace tween {
class Transitions;
}
}  // namespace engine
namespace image_sheets {
class AtlasModules;
}
class FW_Globals;
class FW_Button;
namespace engine::input {
struct TouchEvent;
}

struct FW_UIContext {
  engine::display::TextureCache* textures = nullptr;
  std::shared_ptr<engine::display::FontLibrary> fonts;
  engine::input::TouchRouter* touch = nullptr;
  engine::tween::Transitions* transitions = nullptr;
  engine::Timers* timers = nullptr;
  std::shared_ptr<engine::display::Group> root;  // where alerts stand when nobody inserts them
  std::shared_ptr<image_sheets::AtlasModules> atlases;
  std::shared_ptr<engine::Dialogs> dialogs;  // the native dialogs; absent until start-up makes them
  engine::Files* files = nullptr;             // the documents and resource folders
  FW_Globals* hub = nullptr;  // the hub outlives every widget
  // The menus' street-credit special-move purchase button for a character, given the press
  // handler (menus/buttonBuySpecialMoveStreetCredit.h; filled by of()). Where it is unset or
  // answers null (a character whose move is not sold), alerts show a gold "GET MOVE" button.
  std::function<std::shared_ptr<FW_Button>(const FW_UIContext&, const std::string& character,
                                           std::function<void(const engine::input::TouchEvent&)>)>
      buySpecialMoveButton;

  // The pieces of a running program; atlases are opened from the stage's resource folder.
  static FW_UIContext of(engine::app::Runtime& rt, FW_Globals& hub);
};
