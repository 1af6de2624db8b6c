#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

namespace engine::input {

namespace {

bool toInt(const std::string& s, int64_t& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(const std::string& s, float& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && v > -1e6f && v < 1e6f;
}

}  // namespace

ParsedScript parseInputScript(const std::string& text, const std::function<bool(const std::string&)>& knownKey) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int64_t last = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) { out.errors.push_back("line " + std::to_string(lineNo) + ": " + why); };
    if (w.size() < 2) {
      fail("expected TIME COMMAND");
      continue;
    }
    int64_t t = 0;
    bool relative = w[0][0] == '+';
    // A step past the largest time would wrap around: refused like any other bad time.
    if (!toInt(relative ? w[0].substr(1) : w[0], t) || t < 0 ||
        (relative && t > std::numeric_limits<int64_t>::max() - last)) {
      fail("bad time \"" + w[0] + "\"");
      continue;
    }
    if (relative) t += last;
    if (t < last) {
      fail("time goes backwards");
      continue;
    }
    const std::string& cmd = w[1];
    ScriptAction a;
    a.timeMs = t;
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") {
      if (w.size() != 5 || !toInt(w[2], a.touch.id) || !toFloat(w[3], a.touch.x) || !toFloat(w[4], a.touch.y)) {
        fail(cmd + " expects ID X Y");
        continue;
      }
      a.touch.phase = cmd == "down" ? TouchPhase::Began
                      : cmd == "move" ? TouchPhase::Moved
                      : cmd == "up"   ? TouchPhase::Ended
                                      : TouchPhase::Cancelled;
      out.actions.push_back(a);
    } else if (cmd == "tap") {
      if (w.size() != 4 || !toFloat(w[2], a.touch.x) || !toFloat(w[3], a.touch.y)) {
        fail("tap expects X Y");
        continue;
      }
      a.touch.id = kMouseTouchId;
      out.actions.push_back(a);
      a.touch.phase = TouchPhase::Ended;
      a.nextFrame = true;
      out.actions.push_back(a);
    } else if (cmd == "keydown" || cmd == "keyup" || cmd == "key") {
      if (w.size() < 3) {
        fail(cmd + " expects a key name");
        continue;
      }
      std::string name = w[2];
      for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
      if (knownKey && !knownKey(name)) {
        fail("unknown key \"" + name + "\"");
        continue;
      }
      a.isKey = true;
      a.key.key = name;
      a.key.down = cmd != "keyup";
      out.actions.push_back(a);
      if (cmd == "key") {
        a.key.down = false;
        a.nextFrame = true;
        out.actions.push_back(a);
      }
    } else {
      fail("unknown command \"" + cmd + "\"");
      continue;
    }
    last = t;
  }
  return out;
}

std::vector<ScriptAction> InputScript::due(int64_t nowMs) {
  std::vector<ScriptAction> out = std::move(held_);
  held_.clear();
  while (next_ < actions_.size() && actions_[next_].timeMs <= nowMs) {
    const ScriptAction& a = actions_[next_++];
    if (a.nextFrame) held_.push_back(a);
    else out.push_back(a);
  }
  return out;
}

}  // namespace engine::input
