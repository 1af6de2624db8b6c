#include "scene_menu_placeholder.h"

#include <sstream>

#include "FW_Modules/FW_Globals.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/core/log.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("scene_menu");
}

SceneMenuPlaceholder::SceneMenuPlaceholder(FW_Globals& hub, Present present)
    : hub_(hub.lifetime().guard([h = &hub] { return h; })), present_(std::move(present)) {
  // The hooks the menu defines when it loads; the placeholder only shows what arrives.
  // The hub holds them, so they run only while it lasts; they stop with the scene.
  auto refresh = life_.guard([this, h = &hub] {
    if (h->currentScene() == kName) this->refresh();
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
  FW_Globals* hub = hub_();
  if (!showing_ || !hub) return;
  // Frames run after the start event has read the saved record: from the first one on, the
  // state is logged, so no line names the defaults' random character before the saved one.
  if (!framesSeen_ || describe(*hub) != shown_) {
    framesSeen_ = true;
    refresh();
  }
}

void SceneMenuPlaceholder::refresh() {
  FW_Globals* hub = hub_();
  if (!hub) return;
  auto lines = describe(*hub);
  shown_ = lines;
  if (framesSeen_)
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

void SceneMenuPlaceholder::drawLines(const std::shared_ptr<engine::display::FontLibrary>& fonts,
                                     const std::vector<std::string>& lines) {
  namespace d = engine::display;
  if (!view) return;
  if (panel_) panel_->removeSelf();
  panel_ = d::Group::create();
  view->insert(panel_);
  auto back = d::Rect::create(960, 640);
  back->x = 480;
  back->y = 320;
  back->setFillColor(0.08, 0.08, 0.14);
  panel_->insert(back);
  double y = 200;
  for (size_t i = 0; i < lines.size(); ++i) {
    d::TextOptions o;
    o.text = lines[i];
    o.font = std::string(i == 0 ? FW_Constants::FONT_HEADER : FW_Constants::FONT_TEXT);
    o.fontSize = i == 0 ? 48 : 24;
    o.align = d::TextAlign::Center;
    auto t = d::Text::create(fonts, o);
    t->x = 480;
    t->y = y;
    if (i == 0) t->setFillColor(1.0, 0.85, 0.2);
    else t->setFillColor(1, 1, 1);
    panel_->insert(t);
    y += i == 0 ? 80 : 40;
  }
}
