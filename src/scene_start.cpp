/*
 * Waits for the "will" phase, then hands control on: a non-empty scene name goes to goTo_, while a
 * callable runs directly. setParams has to come first, because the default empty name makes show
 * do nothing more.
 */
#include "scene_start.h"

#include "engine/core/log.h"

void FW_Splash::setParams(AfterSplash afterSplashScene, std::string appType, std::string orientation) {
  after_ = std::move(afterSplashScene);
  appType_ = std::move(appType);
  orientation_ = std::move(orientation);
}

void FW_Splash::show(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Will) return;
  if (orientation_ != "landscape") {
    // The logo sequence of the other orientations is never reached by this game.
    engine::logLine("FW_Splash", "no logo sequence in orientation " + orientation_);
  }
  if (auto* scene = std::get_if<std::string>(&after_)) {
    if (!scene->empty() && goTo_) goTo_(*scene);
  } else if (auto* op = std::get_if<std::function<void()>>(&after_)) {
    if (*op) (*op)();
  }
}
