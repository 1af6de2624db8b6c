/*
 * Turns key presses into touches on named controls. onKey() looks the key up, drops repeats with
 * the help of down_, then takes one of two paths: direction and run keys change the counts in
 * held_ and stickChanged() works out the one stick touch from them, while buttons begin and end a
 * touch of their own. Back is a tap whose end waits in deferred_ until nextFrame() hands it over.
 * Positions are asked of the registered locators when a touch needs them, and an ending touch
 * reuses the position remembered for it.
 */
#include "engine/input/keymap.h"

namespace engine::input {
namespace {

TouchId idOf(KeyAction a) {
  switch (a) {
    case KeyAction::Punch: return kPunchTouchId;
    case KeyAction::Kick: return kKickTouchId;
    case KeyAction::Block: return kBlockTouchId;
    case KeyAction::Special: return kSpecialTouchId;
    case KeyAction::Back: return kBackTouchId;
    default: return kStickTouchId;
  }
}

// Run belongs here because it changes how far the stick is pushed; held alone it starts no touch,
// as stickChanged() looks only at the four directions.
bool isStickAction(KeyAction a) {
  return a == KeyAction::StickUp || a == KeyAction::StickDown || a == KeyAction::StickLeft ||
         a == KeyAction::StickRight || a == KeyAction::Run;
}

TouchEvent touch(TouchPhase phase, TouchId id, Point p) {
  TouchEvent t;
  t.phase = phase;
  t.id = id;
  t.x = p.x;
  t.y = p.y;
  return t;
}

}  // namespace

KeyMap::KeyMap() {
  for (const char* k : {"Up", "W"}) bind(k, KeyAction::StickUp);
  for (const char* k : {"Down", "S"}) bind(k, KeyAction::StickDown);
  for (const char* k : {"Left", "A"}) bind(k, KeyAction::StickLeft);
  for (const char* k : {"Right", "D"}) bind(k, KeyAction::StickRight);
  for (const char* k : {"Left Shift", "Right Shift"}) bind(k, KeyAction::Run);
  bind("J", KeyAction::Punch);
  bind("K", KeyAction::Kick);
  bind("L", KeyAction::Block);
  bind("I", KeyAction::Special);
  for (const char* k : {"Escape", "AC Back"}) bind(k, KeyAction::Back);
}

const char* KeyMap::controlName(KeyAction a) {
  switch (a) {
    case KeyAction::Punch: return "punch";
    case KeyAction::Kick: return "kick";
    case KeyAction::Block: return "block";
    case KeyAction::Special: return "special";
    case KeyAction::Back: return "back";
    default: return "stick";
  }
}

void KeyMap::bind(const std::string& key, KeyAction action) { bindings_[key] = action; }
void KeyMap::unbind(const std::string& key) { bindings_.erase(key); }

std::vector<std::string> KeyMap::keyNames() const {
  std::vector<std::string> names;
  for (const auto& [key, action] : bindings_) names.push_back(key);
  return names;  // a map keeps them sorted
}

std::optional<KeyAction> KeyMap::actionOf(const std::string& key) const {
  auto it = bindings_.find(key);
  if (it == bindings_.end()) return std::nullopt;
  return it->second;
}

void KeyMap::setControl(const std::string& name, Locator where) {
  // Only callable locators are stored, so locate() can call what it finds without a test.
  if (where) controls_[name] = std::move(where);
  else controls_.erase(name);
}

void KeyMap::setStick(Locator centre, float reach) {
  setControl("stick", std::move(centre));
  stickReach_ = reach;
}

void KeyMap::clearControl(const std::string& name) { controls_.erase(name); }

std::optional<Point> KeyMap::locate(const std::string& name) const {
  auto it = controls_.find(name);
  if (it == controls_.end()) return std::nullopt;
  // Asked afresh on each call, so a control that moves or hides is followed without being
  // registered again.
  return it->second();
}

// With the centre at (100, 500) and a reach of 50, Right gives (130, 500), Right and Down give
// (130, 530), and Run with Right gives (150, 500).
std::optional<Point> KeyMap::stickPoint() const {
  auto c = locate("stick");
  if (!c) return std::nullopt;
  auto count = [&](KeyAction a) {
    auto it = held_.find(a);
    return it == held_.end() ? 0 : it->second;
  };
  // Counts become -1, 0 or 1, so two keys for one direction push no harder than one, and opposite
  // directions cancel out. y grows downwards, hence Down is the positive side.
  float dx = float((count(KeyAction::StickRight) > 0) - (count(KeyAction::StickLeft) > 0));
  float dy = float((count(KeyAction::StickDown) > 0) - (count(KeyAction::StickUp) > 0));
  // The stick clamps a push beyond its reach, so a full diagonal still points at 45 degrees.
  const float push = stickReach_ * (count(KeyAction::Run) > 0 ? kRunPush : kWalkPush);
  c->x += dx * push;
  c->y += dy * push;
  return c;
}

void KeyMap::stickChanged(std::vector<TouchEvent>& out) {
  bool anyDirection = false;
  for (auto a : {KeyAction::StickUp, KeyAction::StickDown, KeyAction::StickLeft, KeyAction::StickRight}) {
    auto it = held_.find(a);
    anyDirection |= it != held_.end() && it->second > 0;
  }
  if (!anyDirection) {
    // Ends at the last point sent, so the end goes out even if the stick has been hidden
    // meanwhile.
    if (stickActive_) out.push_back(touch(TouchPhase::Ended, kStickTouchId, stickLast_));
    stickActive_ = false;
    return;
  }
  auto p = stickPoint();
  if (!p) return;  // no stick on screen: nothing to push
  if (!stickActive_) {
    // The first press yields two events, Began at the centre and then Moved to the pushed point.
    out.push_back(touch(TouchPhase::Began, kStickTouchId, *locate("stick")));
    stickActive_ = true;
  }
  out.push_back(touch(TouchPhase::Moved, kStickTouchId, *p));
  stickLast_ = *p;
}

std::vector<TouchEvent> KeyMap::onKey(const KeyEvent& e) {
  std::vector<TouchEvent> out;
  auto action = actionOf(e.key);
  if (!action) return out;
  if (e.down) {
    // insert() reports false for a key already in the set, which is how a repeated key down is
    // told from a new one.
    if (!down_.insert(e.key).second) return out;  // key repeat
  } else if (down_.erase(e.key) == 0) {
    return out;  // released a key we never saw go down
  }
  if (isStickAction(*action)) {
    // Counted rather than flagged: with Up and W both down, releasing one leaves 1 and the stick
    // stays pushed.
    held_[*action] += e.down ? 1 : -1;
    stickChanged(out);
    return out;
  }
  const TouchId id = idOf(*action);
  if (e.down) {
    if (buttonsDown_.count(*action)) return out;  // a second key for a button already held
    auto p = locate(controlName(*action));
    if (!p) return out;
    out.push_back(touch(TouchPhase::Began, id, *p));
    // Back is kept out of buttonsDown_, so its key up finds nothing to end and the tap lasts until
    // nextFrame() however long the key is held.
    if (*action == KeyAction::Back) deferred_.push_back(touch(TouchPhase::Ended, id, *p));
    else buttonsDown_[*action] = *p;
  } else {
    auto it = buttonsDown_.find(*action);
    // No touch began for this press, for instance because the control had no position then.
    if (it == buttonsDown_.end()) return out;
    // Another key bound to the same button may still hold it.
    for (const auto& k : down_)
      if (actionOf(k) == *action) return out;
    out.push_back(touch(TouchPhase::Ended, id, it->second));
    buttonsDown_.erase(it);
  }
  return out;
}

std::vector<TouchEvent> KeyMap::nextFrame() {
  std::vector<TouchEvent> out;
  // The swap leaves deferred_ empty, so each deferred end is handed out once.
  out.swap(deferred_);
  return out;
}

}  // namespace engine::input
