#include "career/overlay_stage.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"

std::shared_ptr<overlay_stage> overlay_stage::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_stage> s(new overlay_stage());
  s->options_ = std::move(options);
  s->build(ui, "STAGE", {}, {});
  s->Group::isVisible = false;
  return s;
}

void overlay_stage::show(const std::string& characterId) {
  charProgressManager career(*ui().hub, characterId);
  const int n = career.GetLastOpponent();
  std::vector<std::string> lines{"MATCH " + std::to_string(n) + " OF " + std::to_string(FW_Constants::MAX_OPPONENT_TO_BEAT)};
  if (auto opponent = career.GetOpponent(n)) lines.push_back("NEXT OPPONENT " + *opponent);
  std::vector<Button> buttons;
  if (options_.isFromGameplay)
    buttons.push_back({"buttonBack", "BACK", [this] {
                         click();
                         if (options_.onClose) options_.onClose();
                       }});
  buttons.push_back({"buttonFight", "FIGHT", [this] {
                       if (options_.onFightButtonPressed) options_.onFightButtonPressed();
                     }});
  build(ui(), "STAGE", lines, std::move(buttons));
  Group::isVisible = true;
}
