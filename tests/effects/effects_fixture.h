#pragma once
// A headless program for the effects: the framework's test world (hub, audio service on
// the recording backend, touch, stage) with the hub's screen metrics taken from the stage,
// a layer on the stage, and time that moves in single milliseconds so every step of a
// timeline can be checked where it falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "engine/core/clock.h"
#include "engine/display/stage.h"
#include "widgets/ui_fixture.h"

namespace effectstest {

using GroupPtr = std::shared_ptr<engine::display::Group>;

struct EffectsWorld : UiWorld {
  EffectsWorld() {
    const auto& m = rt->stage().metrics();
    FW_Constants::ScreenFacts s;
    s.leftX = m.screenLeftX;
    s.topY = m.screenTopY;
    s.width = m.screenWidth;
    s.height = m.screenHeight;
    hub.constants = FW_Constants::evaluate({"Android", "Pixel", "dev", "device"}, s, {});
    hub.saveFile.lastChar = "ZORBO";
    layer = engine::display::Group::create();
    rt->stage().root()->insert(layer);
  }

  // Moves time on by ms, one millisecond at a time: ended sounds, timers, transitions,
  // then sprites.
  void step(int64_t ms) {
    for (int64_t i = 0; i < ms; ++i) {
      rt->manualClock()->advance(1);
      rt->audio->update();
      rt->timers().step();
      rt->transitions().step();
      rt->stage().update(rt->clock().nowMs());
    }
  }
  // Runs until `done` holds, at most `limit` ms; answers the ms it took (-1: never).
  template <class F>
  int64_t stepUntil(F done, int64_t limit) {
    for (int64_t t = 0; t <= limit; ++t) {
      if (done()) return t;
      step(1);
    }
    return -1;
  }

  // How many plays of a sound file (by its file name) started.
  int plays(const std::string& file) const {
    int n = 0;
    for (const auto& c : rec->calls())
      if (c.rfind("start ", 0) == 0 && c.find(" " + file + " ") != std::string::npos) ++n;
    return n;
  }
  // The volume of the latest play of a file ("vol=" of its start), -1 when none.
  double lastVolume(const std::string& file) const {
    double v = -1;
    for (const auto& c : rec->calls())
      if (c.rfind("start ", 0) == 0 && c.find(" " + file + " ") != std::string::npos)
        v = std::stod(c.substr(c.find("vol=") + 4));
    return v;
  }
  const FW_Constants::Evaluated& c() const { return hub.constants; }

  GroupPtr layer;
};

}  // namespace effectstest
