/*
 * Starts timers and transitions for one owner, binding each to a weak watch on the scope's
 * lifetime before the shared managers take it over. A start needs an open lifetime and its manager
 * bound, and answers 0 otherwise. Named slots sit on top of the plain timers as a map from name to
 * timer id, so an entry can stay behind after its timer has finished.
 */
#include "engine/core/owner_scope.h"

namespace engine {

TimerId OwnerScope::performWithDelay(int64_t delayMs, std::function<void()> fn, int iterations) {
  if (!canStart()) return 0;
  return timers_->performWithDelay(delayMs, std::move(fn), iterations, life_.watch());
}

TimerId OwnerScope::performWithDelay(int64_t delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
  if (!canStart()) return 0;
  return timers_->performWithDelay(delayMs, std::move(fn), iterations, life_.watch());
}

TimerId OwnerScope::performInSlot(const std::string& slot, int64_t delayMs, std::function<void()> fn,
                                  int iterations) {
  if (!canStart()) return 0;
  cancelSlot(slot);
  return slots_[slot] = performWithDelay(delayMs, std::move(fn), iterations);
}

bool OwnerScope::cancelSlot(const std::string& slot) {
  auto it = slots_.find(slot);
  if (it == slots_.end()) return false;
  // The id is copied out first, because erasing the entry invalidates the iterator.
  const TimerId id = it->second;
  slots_.erase(it);
  // A one-shot that has already fired still had its id here; Timers::cancel then answers false.
  return timers_ && timers_->cancel(id);
}

bool OwnerScope::slotActive(const std::string& slot) const {
  auto it = slots_.find(slot);
  return it != slots_.end() && timers_ && timers_->isActive(it->second);
}

tween::TransitionId OwnerScope::to(const display::NodePtr& target, tween::Params params) {
  if (!canAnimate()) return 0;
  // This replaces an owner the caller may have set in params.
  params.owner = life_.watch();
  return transitions_->to(target, std::move(params));
}

tween::TransitionId OwnerScope::from(const display::NodePtr& target, tween::Params params) {
  if (!canAnimate()) return 0;
  params.owner = life_.watch();
  return transitions_->from(target, std::move(params));
}

tween::TransitionId OwnerScope::value(double from, double to, std::function<void(double)> apply,
                                      tween::Params params) {
  if (!canAnimate()) return 0;
  return transitions_->value(life_.watch(), from, to, std::move(apply), std::move(params));
}

void OwnerScope::clean() {
  // Everything started here watches this lifetime, so ending it cancels all at once.
  life_.end();
  slots_.clear();
}

}  // namespace engine
