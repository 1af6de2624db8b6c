#include "career/overlay_game_over.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "engine/core/log.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("overlay_game_over", false);
std::string dot(int64_t n) { return utils::DotNumber(static_cast<long long>(n)); }
}  // namespace

std::shared_ptr<overlay_game_over> overlay_game_over::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_game_over> s(new overlay_game_over());
  FW_Globals& hub = *ui.hub;
  if (options.character.empty()) options.character = hub.saveFile.lastChar;
  s->result_ = options.userCondition.value_or(2);
  s->locked_ = options.lockButton;
  s->options_ = options;
  charProgressManager career(hub, options.character);
  const bool won = s->result_ == FW_Constants::IS_WIN;
  const char* word = won ? "YOU WIN!" : s->result_ == FW_Constants::IS_DRAW ? "DRAW" : "YOU LOSE";
  std::vector<std::string> lines;
  lines.push_back(won ? "+" + dot(options.streetCred) + " STREET CREDITS" : "NO STREET CREDITS THIS TIME");
  lines.push_back("FAME " + dot(career.GetFame()));
  lines.push_back("MEDALS " + std::to_string(career.GetWinTotal()) + ", BELTS " + std::to_string(career.GetEndingTotal()));
  lines.push_back("NEXT: MATCH " + std::to_string(career.GetLastOpponent()) + " OF " +
                  std::to_string(FW_Constants::MAX_OPPONENT_TO_BEAT));
  std::vector<Button> buttons;
  auto* self = s.get();
  if (won) {
    buttons.push_back({"UI_ButtonNext", "NEXT", [self] { self->press("UI_ButtonNext"); }});
  } else {
    buttons.push_back({"UI_button_Menu", "MENU", [self] { self->press("UI_button_Menu"); }});
    buttons.push_back({"UI_button_rematch", "REMATCH", [self] { self->press("UI_button_rematch"); }});
  }
  s->build(ui, word, lines, std::move(buttons));
  if (options.captureImage) s->placeOnLeft(options.captureImage, 230);
  button_streetcred::Params bp;
  bp.onPressed = s->scope().guard([self](button_streetcred&) { self->press("buttonCoin"); });
  s->balance_ = button_streetcred::create(ui, bp);
  if (s->balance_) {
    const auto& c = hub.constants;
    s->balance_->x = c.ScreenCenterX + kPanelWidth / 2 - 130;
    s->balance_->y = c.ScreenCenterY - kPanelHeight / 2 - 45;
    s->insert(s->balance_);
    // The balance before this match's credits; the full one once the screen shows.
    s->balance_->SetLabelManual(hub.saveFile.coins - options.streetCred);
  }
  s->Group::isVisible = false;
  return s;
}

void overlay_game_over::show(bool) {
  Group::isVisible = true;
  CheckCoins();
}

void overlay_game_over::CheckCoins() {
  if (balance_) balance_->SetLabel();
}

void overlay_game_over::press(const std::string& id) {
  if (locked_) return;
  click();
  if (id == "UI_ButtonNext") {
    if (result_ == FW_Constants::IS_WIN) navigate("to_stage");
  } else if (id == "UI_button_rematch") {
    navigate("retry");
  } else if (id == "UI_button_Menu") {
    if (!ui().hub || !ui().hub->showAlert) return navigate("back");
    ui().hub->showAlert("", "Go to main menu?", {"NO", "YES"}, scope().guard([this](int index) {
      if (index == 2) navigate("back");
    }));
  } else if (id == "buttonCoin") {
    if (options_.onEquipPressed) options_.onEquipPressed("shop");
    else kLog("onEquipPressed", "shop");
  }
}

void overlay_game_over::navigate(const std::string& action) {
  locked_ = true;  // for good: one answer per screen
  if (options_.onNavigationButtonPressed) options_.onNavigationButtonPressed(action);
  else kLog("onNavigationButtonPressed", action);
}

void overlay_game_over::hide() {
  Group::isVisible = false;
  if (options_.onClose) options_.onClose();
}

void overlay_game_over::clean() {
  if (balance_) balance_->clean();
  balance_.reset();
  cleanStandin();
}
