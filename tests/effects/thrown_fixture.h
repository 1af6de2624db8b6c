#pragma once
// A headless program for the thrown objects: the framework's test world (hub, audio service
// on the recording backend, stage on the manual clock) with a fight layer on the stage and
// one thrown-object manager. frame() is one frame of the fight: time moves on by a frame
// (timers, transitions, sprites), then the manager's Update.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "effects/throwing_weapon.h"
#include "engine/display/stage.h"
#include "fighter/character_data.h"
#include "widgets/ui_fixture.h"

namespace throwntest {

using GroupPtr = std::shared_ptr<engine::display::Group>;
using FW_Constants::IS_FACING_LEFT;
using FW_Constants::IS_FACING_RIGHT;

struct ThrownWorld : UiWorld {
  ThrownWorld() {
    layer = engine::display::Group::create();
    layer->name = "fightersLayer";
    rt->stage().root()->insert(layer);
    weapons = std::make_unique<effects::throwing_weapon>(ui);
  }
  ~ThrownWorld() { weapons.reset(); }

  // One frame: time, then the manager.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      rt->tick();
      weapons->Update();
    }
  }
  // Frames until `done` holds, at most `limit`; the frames it took (-1: never).
  template <class F>
  int framesUntil(F done, int limit) {
    for (int i = 0; i <= limit; ++i) {
      if (done()) return i;
      frame();
    }
    return -1;
  }

  // A special object of `ownerId`'s item `item` (its special move's name when empty).
  void special(const std::string& ownerId, int facing, double x = 400, double y = 0, int intValue = 1,
               std::string item = {}, std::function<void()> back = {}) {
    effects::ThrowRequest r;
    r.specialItemName = item.empty() ? character_data::SPECIAL_MOVE_NAME().at(ownerId) : item;
    r.x = x;
    r.y = y;
    r.intValue = intValue;
    weapons->Create(r, ownerId, 0, 1, facing, layer, true, std::move(back));
  }
  // A held weapon of `ownerId`'s slot, at (x, y) turned by `rotation`.
  void held(const std::string& ownerId, int slot, int facing, double x = 0, double y = -150, double rotation = 0) {
    effects::ThrowRequest r;
    r.x = x;
    r.y = y;
    r.rotation = rotation;
    weapons->Create(r, ownerId, slot, 1, facing, layer, false);
  }
  effects::ThrownObject& last() { return *weapons->weapon.back(); }
  effects::ThrownObject& at(int place) { return *weapons->GetWeapon(place); }
  int count() const { return weapons->GetTotalWeaponInScreen(); }

  // How many plays of a sound file (by its file name) started.
  int plays(const std::string& file) const {
    int n = 0;
    for (const auto& c : rec->calls())
      if (c.rfind("start ", 0) == 0 && c.find(" " + file + " ") != std::string::npos) ++n;
    return n;
  }

  GroupPtr layer;
  std::unique_ptr<effects::throwing_weapon> weapons;
};

inline const char* facingName(int facing) { return facing == IS_FACING_RIGHT ? "facing right" : "facing left"; }
// +1 for a thrower facing right, -1 facing left: the sign of "forward".
inline double forward(int facing) { return facing == IS_FACING_RIGHT ? 1 : -1; }

}  // namespace throwntest
