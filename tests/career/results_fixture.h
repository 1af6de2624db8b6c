#pragma once
// The results screen over a stand-in of the finished fight, with the career as the fight
// leaves it after a match and the screen's reports recorded.
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "career/overlay_game_over.h"
#include "engine/display/image.h"
#include "online/share_fixture.h"

struct ResultsWorld : ShareWorld {
  std::string who = "ZORBO";
  std::vector<std::string> actions;  // onNavigationButtonPressed
  std::vector<std::string> tabs;     // onEquipPressed
  int freeCreditReports = 0;
  std::shared_ptr<overlay_game_over> screen;

  explicit ResultsWorld(const std::string& platform = "Android") : ShareWorld(platform) {
    hub.saveFile.lastChar = who;
    career().opponentList = someLadder(who);
  }
  CharacterProgress& career() { return hub.saveFile.charProgressData.at(who); }

  // The career after match n: a win has moved the ladder on (the fight's rewards are paid).
  void afterMatch(int n, int result, int belts = 0) {
    career().lastOpponent = result == FW_Constants::IS_WIN ? n + 1 : n;
    career().endingTotal = belts;
  }
  // A stand-in of the final blow: the fight's capture is a hidden 612-point square.
  engine::display::NodePtr capture() {
    auto shot = engine::display::Image::create(*ui.textures, "Images/Share/19.jpg", 612, 612);
    shot->isVisible = false;
    return shot;
  }
  overlay_game_over::Options options(int result, int64_t credits = 0) {
    overlay_game_over::Options o;
    o.userCondition = result;
    o.character = who;
    o.streetCred = credits;
    o.captureImage = capture();
    o.onNavigationButtonPressed = [this](const std::string& a) { actions.push_back(a); };
    o.onEquipPressed = [this](const std::string& t) { tabs.push_back(t); };
    o.onFreeCredits = [this] {
      ++freeCreditReports;
      if (screen) screen->CheckCoins();
    };
    return o;
  }
  // Builds the screen as the fight does: create, insert, show(true); stepped every frame.
  std::shared_ptr<overlay_game_over> open(overlay_game_over::Options o) {
    screen = overlay_game_over::create(ui, std::move(o));
    root->insert(screen);
    screen->show(true);
    rt->frameEvents().add([s = std::weak_ptr<overlay_game_over>(screen)] {
      if (auto p = s.lock(); p && !p->cleaned()) p->Update();
    });
    return screen;
  }
  std::shared_ptr<overlay_game_over> open(int result, int64_t credits = 0) { return open(options(result, credits)); }
};
