#pragma once
// The start scene: shows nothing of its own and, in landscape, hands over to the
// after-splash scene at once, in its show "will" phase.
#include <functional>
#include <string>
#include <variant>

#include "engine/scene/scene_manager.h"

class FW_Splash : public engine::scene::Scene {
 public:
  using AfterSplash = std::variant<std::string, std::function<void()>>;
  inline static const char* kName = "FW_Modules.FW_Splash";

  // goTo reaches the scene manager; the start scene keeps no pointer to it.
  explicit FW_Splash(std::function<void(const std::string&)> goTo) : goTo_(std::move(goTo)) {}

  void setParams(AfterSplash afterSplashScene, std::string appType, std::string orientation);

  void show(const engine::scene::SceneEvent& e) override;

 private:
  std::function<void(const std::string&)> goTo_;
  AfterSplash after_ = std::string();
  std::string appType_ = "games";
  std::string orientation_ = "portrait";
};
