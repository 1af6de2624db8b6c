#include "scene_menu_placeholder.h"

#include <sstream>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("scene_menu");
}

SceneMenuPlaceholder::SceneMenuPlaceholder(FW_Globals& hub, Present present)
    : hub_(&hub), alive_(hub.watch()), present_(std::move(present)) {
  // The hooks the menu defines when it loads; the placeholder only shows what arrives.
  std::weak_ptr<char> alive = alive_;
  FW_Globals* h = hub_;
  auto refresh = life_.guard([this, alive, h] {
    if (!alive.expired() && h->currentScene() == kName) this->refresh();
  });
  hub.SceneMenu_SettingLoaded = refresh;
  hub.SceneMenu_CheckBackToGame = refresh;
}

std::vector<std::string> SceneMenuPlaceholder::describe(const FW_Globals& hub) {
  std::vector<std::string> lines;
  lines.push_back(std::string(FW_Constants::APPNAME));
  lines.push_back("street credits " + utils::DotNumber(static_cast<long long>(hub.saveFile.coins)));
  lines.push_back("last character " + hub.saveFile.lastChar);
  std::ostringstream settings;
  settings << "live version " << hub.currentLiveVersion << (hub.Hide_Stuff ? ", features hidden" : ", features shown")
           << (hub.saveFile.hideChar ? ", server characters hidden" : ", server characters shown")
           << (hub.isAllShareHide ? ", sharing off" : ", sharing on");
  lines.push_back(settings.str());
  if (hub.notifcationPrize) lines.push_back("gift waiting: " + *hub.notifcationPrize);
  return lines;
}

void SceneMenuPlaceholder::refreshIfChanged() {
  if (showing_ && !alive_.expired() && describe(*hub_) != shown_) refresh();
}

void SceneMenuPlaceholder::refresh() {
  if (alive_.expired()) return;
  auto lines = describe(*hub_);
  shown_ = lines;
  for (const auto& l : lines) kLog(l);
  if (present_) present_(lines);
}

void SceneMenuPlaceholder::show(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Did) return;
  showing_ = true;
  refresh();
}

void SceneMenuPlaceholder::hide(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Did) return;
  showing_ = false;
  if (present_) present_({});
}
