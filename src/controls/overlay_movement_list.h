#pragma once
// `overlay_movement_list`: a full-screen page of one character's moves with the inputs that
// perform them: the throw, the two combos every fighter has and the character's own move.
// It drops in from the top at once when made and leaves the same way when Back is pressed,
// then calls onClose; the caller cleans it from there. The pause screen opens it for side 1,
// the menu for the selected character.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace controls {

class overlay_movement_list : public engine::display::Group {
 public:
  struct Options {
    std::string selectedChar;       // empty: the saved lastChar
    engine::Report<void()> onClose;  // none: nothing
  };
  // One row: the name shown and the inputs as an instruction line.
  struct Row {
    std::string NAME;
    FW_Constants::InstructionLine MOVE_IMAGES;
  };

  // Builds the page, puts it over everything in the context's root (or wherever the caller
  // inserts it afterwards) and starts its entry.
  static std::shared_ptr<overlay_movement_list> create(const FW_UIContext& ui, Options options);
  // The rows shown for a character, in order.
  static std::vector<Row> rowsFor(const std::string& characterId);

  void hide();
  void clean();

  const std::string& selectedChar() const { return options_.selectedChar; }
  const std::shared_ptr<FW_Button>& backButton() const { return back_; }
  const std::shared_ptr<engine::display::Rect>& shield() const { return shield_; }
  const std::shared_ptr<engine::display::Node>& background() const { return background_; }
  const std::shared_ptr<engine::display::Node>& namePicture() const { return name_; }
  const std::shared_ptr<engine::display::Container>& listArea() const { return list_; }
  // Each shown row's container, name and inputs.
  struct ShownRow {
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<engine::display::Node> container;
    std::shared_ptr<engine::display::Text> name;
    std::shared_ptr<engine::display::Group> inputs;
  };
  const std::vector<ShownRow>& rows() const { return rows_; }
  double hiddenOffset() const { return hiddenOffset_; }

 protected:
  overlay_movement_list() = default;

 private:
  void build();
  void pressBack();

  FW_UIContext ui_;
  Options options_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Node> background_, name_;
  std::shared_ptr<engine::display::Container> list_;
  std::shared_ptr<FW_Button> back_;
  std::vector<ShownRow> rows_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  double hiddenOffset_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace controls
