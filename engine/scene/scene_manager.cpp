/*
 * Runs scene changes one at a time. gotoScene and removeScene check the name, queue an Op and call
 * runQueue, which passes it to doGoto or doRemove. While busy_ is set, a call made from a phase or
 * a hook only adds to the queue. live_ owns the scene objects, and createdOrder_ gives the
 * destructor its order.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::scene {
namespace {
const TaggedLog log("scene");
}

SceneManager::~SceneManager() {
  busy_ = true;  // later requests from the phases below are dropped with the manager
  const std::any none;
  if (!current_.empty()) {
    if (Scene* s = find(current_)) {
      s->hide({current_, ScenePhase::Will, &none});
      s->hide({current_, ScenePhase::Did, &none});
      if (s->view) s->view->isVisible = false;
      if (hooks_.hidden) hooks_.hidden(current_, *s);
    }
  }
  for (const auto& name : createdOrder_) {
    auto it = live_.find(name);
    if (it == live_.end()) continue;
    it->second->destroy({name, ScenePhase::Did, &none});
    if (it->second->view) it->second->view->removeSelf();
    if (hooks_.destroyed) hooks_.destroyed(name, *it->second);
  }
  // Freed only after the whole loop, so a scene's destroy can still find the others.
  live_.clear();
}

void SceneManager::registerScene(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

bool SceneManager::gotoScene(const std::string& name, std::any params) {
  if (!factories_.count(name)) {
    log("no scene named", name);
    return false;
  }
  queue_.push_back({true, name, std::move(params)});
  runQueue();
  // True means the goto was accepted: it may still be queued, or have ended early in doGoto.
  return true;
}

bool SceneManager::removeScene(const std::string& name) {
  // Checked at the time of asking, so a scene whose first goto is still queued gives false and
  // nothing is queued.
  if (!live_.count(name)) return false;
  queue_.push_back({false, name, {}});
  runQueue();
  return true;
}

std::string SceneManager::getSceneName(const std::string& which) const {
  if (which == "current") return current_;
  if (which == "previous") return previous_;
  return "";
}

Scene* SceneManager::find(const std::string& name) {
  auto it = live_.find(name);
  return it == live_.end() ? nullptr : it->second.get();
}

void SceneManager::runQueue() {
  if (busy_) return;  // the running operation picks it up when done
  busy_ = true;
  while (!queue_.empty()) {
    // Moved out before it runs: doGoto holds the name and params by reference while phases may add
    // to the queue.
    Op op = std::move(queue_.front());
    queue_.pop_front();
    if (op.isGoto) doGoto(op.name, op.params);
    else doRemove(op.name);
  }
  busy_ = false;
}

void SceneManager::doGoto(const std::string& name, const std::any& params) {
  if (name == current_) {
    log("already showing", name);
    return;
  }
  // A copy, since current_ changes below while the old scene's name is still needed for its hide
  // did.
  const std::string from = current_;
  if (!from.empty()) previous_ = from;
  Scene* next = find(name);
  if (!next) {
    auto made = factories_[name]();
    if (!made) {
      log("scene factory made nothing for", name);
      return;
    }
    next = made.get();
    // In the map before the created hook and create run, so both can find the scene by name.
    live_[name] = std::move(made);
    createdOrder_.erase(std::remove(createdOrder_.begin(), createdOrder_.end(), name), createdOrder_.end());
    createdOrder_.push_back(name);
    if (auto parent = viewParent_.lock()) {
      next->view = display::Group::create();
      next->view->name = name;
      next->view->isVisible = false;
      parent->insert(next->view);
    }
    if (hooks_.created) hooks_.created(name, *next);
    next->create({name, ScenePhase::Did, &params});
  }
  Scene* old = from.empty() ? nullptr : find(from);
  // The hide and show events point at this member, which outlives the op. The old scene's hide
  // thus sees the new goto's params, not its own.
  currentParams_ = params;
  if (old) old->hide({from, ScenePhase::Will, &currentParams_});
  current_ = name;
  if (next->view) {
    // The old view is still visible here, until its hide did, so the new one is brought in front
    // of it.
    next->view->isVisible = true;
    next->view->toFront();
  }
  if (hooks_.showing) hooks_.showing(name, *next);
  next->show({name, ScenePhase::Will, &currentParams_});
  if (old) {
    old->hide({from, ScenePhase::Did, &currentParams_});
    if (old->view) old->view->isVisible = false;
    if (hooks_.hidden) hooks_.hidden(from, *old);
  }
  next->show({name, ScenePhase::Did, &currentParams_});
  log("now showing", name);
}

void SceneManager::doRemove(const std::string& name) {
  auto it = live_.find(name);
  if (it == live_.end()) return;
  if (name == current_) {
    log("not removing the current scene", name);
    return;
  }
  // The scene leaves the map only after destroy, so its own code still finds it.
  const std::any none;
  // busy_ is set while this runs, so a goto or remove asked for in destroy only queues, and the
  // iterator stays valid.
  it->second->destroy({name, ScenePhase::Did, &none});
  if (it->second->view) it->second->view->removeSelf();
  if (hooks_.destroyed) hooks_.destroyed(name, *it->second);
  // name is the op's own string, not the map's key, so it can still be used after this erase.
  live_.erase(name);
  createdOrder_.erase(std::remove(createdOrder_.begin(), createdOrder_.end(), name), createdOrder_.end());
  log("removed", name);
  if (hooks_.gone) hooks_.gone(name);
}

}  // namespace engine::scene
