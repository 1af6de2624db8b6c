#pragma once
// Scenes: go to a scene (with params), remove a scene, current and previous names, and the
// create / show (will, did) / hide (will, did) / destroy phases.
//
// Invariants:
//  - create runs once per scene object, before its first show; destroy runs once, last, and
//    only for a scene that is not showing. A removed scene is created anew by the next goto.
//  - Going from A to B runs: B create (when B has no object yet), A hide will, B show will,
//    A hide did, B show did. currentName() is B from B's show will on; previousName() is A
//    from the start of the goto (so B's create already sees it).
//  - A scene is "showing" from its show will to its hide did; at most one scene is current.
//  - Going to the current scene does nothing (logged).
//  - A goto or remove asked for during any phase runs after the operation under way has run
//    all its phases, in the order asked. So a create that removes the previous scene
//    destroys it after its hide did.
//  - Removing the current scene is refused (logged); removing an unknown or never-created
//    scene does nothing.
//  - The manager's destruction hides the current scene and destroys every scene, in the
//    order they were created.
//  - Each scene's view is a display group made before its create, shown (and brought to the
//    front of the other scenes) at its show will, hidden after its hide did and removed after
//    its destroy (when the manager has a parent group for views).
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace engine::scene {

enum class ScenePhase { Will, Did };

struct SceneEvent {
  std::string name;  // the scene's own name
  ScenePhase phase = ScenePhase::Will;
  const std::any* params = nullptr;  // the goto's params (show and create); never null there
};

class Scene {
 public:
  virtual ~Scene() = default;
  // Everything the scene shows goes in here; null without a parent group for views.
  std::shared_ptr<display::Group> view;

  virtual void create(const SceneEvent&) {}
  virtual void show(const SceneEvent&) {}
  virtual void hide(const SceneEvent&) {}
  virtual void destroy(const SceneEvent&) {}
};

// What the owner of the display does with a scene's view as the phases pass.
struct SceneViewHooks {
  std::function<void(const std::string&, Scene&)> created;    // before create
  std::function<void(const std::string&, Scene&)> showing;    // before show will
  std::function<void(const std::string&, Scene&)> hidden;     // after hide did
  std::function<void(const std::string&, Scene&)> destroyed;  // after destroy
  std::function<void(const std::string&)> gone;                // after the scene object is freed
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;

  SceneManager() = default;
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Scenes' views go into this group (held weakly).
  void setViewParent(const std::shared_ptr<display::Group>& parent) { viewParent_ = parent; }
  void setViewHooks(SceneViewHooks hooks) { hooks_ = std::move(hooks); }
  void registerScene(const std::string& name, Factory factory);

  // False when the name is not registered (logged) or the goto is ignored.
  bool gotoScene(const std::string& name, std::any params = {});
  bool removeScene(const std::string& name);

  const std::string& currentName() const { return current_; }
  const std::string& previousName() const { return previous_; }
  // "current" or "previous", as the game asks; "" for anything else or none.
  std::string getSceneName(const std::string& which) const;

  bool isCreated(const std::string& name) const { return live_.count(name) > 0; }
  // The scene object while it exists; do not keep the pointer across frames.
  Scene* find(const std::string& name);

 private:
  struct Op {
    bool isGoto;
    std::string name;
    std::any params;
  };
  void runQueue();
  void doGoto(const std::string& name, const std::any& params);
  void doRemove(const std::string& name);

  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> live_;
  std::vector<std::string> createdOrder_;
  std::string current_, previous_;
  std::any currentParams_;
  std::deque<Op> queue_;
  bool busy_ = false;
  SceneViewHooks hooks_;
  std::weak_ptr<display::Group> viewParent_;
};

}  // namespace engine::scene
