/*
 * Turns script text into timed touch and key actions and hands them out as the clock reaches them.
 * One line reader serves both routes: parseInputScript collects a whole text's actions and errors
 * at once, while InputScript reads on only when its waiting actions are used up. Line times are
 * parsed relative to the script, then moved by startMs once, as actions enter InputScript. Each
 * call to due stands for one frame, since releases held back by one call go out at the start of
 * the next.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

namespace engine::input {

namespace {

// The whole string must be the number: "12ms" fails, though v already holds 12 by then. from_chars
// takes a minus sign but no plus, so "++5" fails after its first plus is stripped.
bool toInt(const std::string& s, int64_t& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// The range test also turns away "inf" and "nan", which from_chars accepts; every comparison with
// NaN is false.
bool toFloat(const std::string& s, float& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && v > -1e6f && v < 1e6f;
}

// Reads a script's text line by line: each line gives its actions (none, one or two) or one
// error, in file order, times as the file gives them.
struct LineReader {
  std::string_view text;
  const std::function<bool(const std::string&)>* knownKey = nullptr;
  size_t pos = 0;
  int lineNo = 0;
  // Time of the last accepted line, the base for +MS. A refused line leaves it alone: after "100
  // tap 1 1" and a misspelt "+50 tpa 1 1", a further "+50 tap 1 1" lands at 150.
  int64_t last = 0;

  bool done() const { return pos >= text.size(); }
  void readLine(std::vector<ScriptAction>& actions, std::vector<std::string>& errors);
};

void LineReader::readLine(std::vector<ScriptAction>& actions, std::vector<std::string>& errors) {
  const size_t end = std::min(text.find('\n', pos), text.size());
  std::string line(text.substr(pos, end - pos));
  // Without a closing newline this goes one past the size, which done() also takes as the end.
  pos = end + 1;
  ++lineNo;
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  // Splitting on whitespace also drops the carriage return of CRLF text.
  std::istringstream words(line);
  std::vector<std::string> w;
  for (std::string s; words >> s;) w.push_back(s);
  if (w.empty()) return;
  auto fail = [&](const std::string& why) { errors.push_back("line " + std::to_string(lineNo) + ": " + why); };
  if (w.size() < 2) {
    fail("expected TIME COMMAND");
    return;
  }
  int64_t t = 0;
  bool relative = w[0][0] == '+';
  // A step past the largest time would wrap around: refused like any other bad time.
  if (!toInt(relative ? w[0].substr(1) : w[0], t) || t < 0 ||
      (relative && t > std::numeric_limits<int64_t>::max() - last)) {
    fail("bad time \"" + w[0] + "\"");
    return;
  }
  if (relative) t += last;
  if (t < last) {
    fail("time goes backwards");
    return;
  }
  const std::string& cmd = w[1];
  ScriptAction a;
  a.timeMs = t;
  if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") {
    if (w.size() != 5 || !toInt(w[2], a.touch.id) || !toFloat(w[3], a.touch.x) || !toFloat(w[4], a.touch.y)) {
      fail(cmd + " expects ID X Y");
      return;
    }
    a.touch.phase = cmd == "down" ? TouchPhase::Began
                    : cmd == "move" ? TouchPhase::Moved
                    : cmd == "up"   ? TouchPhase::Ended
                                    : TouchPhase::Cancelled;
    actions.push_back(a);
  } else if (cmd == "tap") {
    if (w.size() != 4 || !toFloat(w[2], a.touch.x) || !toFloat(w[3], a.touch.y)) {
      fail("tap expects X Y");
      return;
    }
    // The press keeps TouchEvent's default phase; only the second copy sets one.
    a.touch.id = kMouseTouchId;
    actions.push_back(a);
    a.touch.phase = TouchPhase::Ended;
    a.nextFrame = true;
    actions.push_back(a);
  } else if (cmd == "keydown" || cmd == "keyup" || cmd == "key") {
    if (w.size() < 3) {
      fail(cmd + " expects a key name");
      return;
    }
    std::string name = w[2];
    // Words are rejoined with single spaces, so wider gaps in the file still match the key's name.
    for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
    if (knownKey && *knownKey && !(*knownKey)(name)) {
      fail("unknown key \"" + name + "\"");
      return;
    }
    a.isKey = true;
    a.key.key = name;
    a.key.down = cmd != "keyup";
    actions.push_back(a);
    if (cmd == "key") {
      a.key.down = false;
      a.nextFrame = true;
      actions.push_back(a);
    }
  } else {
    fail("unknown command \"" + cmd + "\"");
    return;
  }
  last = t;
}

}  // namespace

ParsedScript parseInputScript(const std::string& text, const std::function<bool(const std::string&)>& knownKey) {
  ParsedScript out;
  LineReader reader{text, &knownKey};
  while (!reader.done()) reader.readLine(out.actions, out.errors);
  return out;
}

namespace {
// A time near the largest stays the largest rather than wrapping round to the past.
int64_t shifted(int64_t t, int64_t startMs) {
  return t > std::numeric_limits<int64_t>::max() - startMs ? std::numeric_limits<int64_t>::max() : t + startMs;
}
}  // namespace

// Lives on the heap because `lines` points into `text` and at `knownKey`: moving an InputScript
// moves only the pointer, and both addresses hold.
struct InputScript::Reader {
  Reader(std::string t, std::function<bool(const std::string&)> k) : text(std::move(t)), knownKey(std::move(k)) {
    lines.text = text;
    lines.knownKey = &knownKey;
  }
  std::string text;
  std::function<bool(const std::string&)> knownKey;
  LineReader lines;  // reads `text` (the Reader stays where it was made)
};

InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(InputScript&&) noexcept = default;
InputScript& InputScript::operator=(InputScript&&) noexcept = default;

// The actions must already be in time order, as due stops at the first one that lies ahead.
InputScript::InputScript(std::vector<ScriptAction> actions, int64_t startMs)
    : actions_(std::move(actions)), startMs_(startMs) {
  for (auto& a : actions_) a.timeMs = shifted(a.timeMs, startMs_);
}

InputScript::InputScript(std::string text, std::function<bool(const std::string&)> knownKey, int64_t startMs,
                         std::vector<std::string>* skipped)
    : startMs_(startMs), reader_(std::make_unique<Reader>(std::move(text), std::move(knownKey))) {
  if (skipped) {
    // The key names are judged once: the lines skipped later are the ones reported now.
    auto answers = std::make_shared<std::map<std::string, bool>>();
    // Replaced in place, so reader_->lines sees the remembered answers too. A changed answer would
    // also shift the +MS times after that line. With no function given, every name passes.
    reader_->knownKey = [answers, ask = std::move(reader_->knownKey)](const std::string& key) {
      auto it = answers->find(key);
      if (it == answers->end()) it = answers->emplace(key, !ask || ask(key)).first;
      return it->second;
    };
    // A separate reader makes the first pass, leaving reader_->lines at the start of the text.
    LineReader first{reader_->text, &reader_->knownKey};
    std::vector<ScriptAction> kept;
    while (!first.done()) {
      first.readLine(kept, *skipped);
      kept.clear();
    }
  }
  readAhead();
}

void InputScript::readAhead() {
  // Waiting actions are left untouched, so none is dropped or shifted twice.
  if (!reader_ || next_ < actions_.size()) return;
  actions_.clear();
  next_ = 0;
  std::vector<std::string> skipped;  // whoever loaded the text has reported these
  while (actions_.empty() && !reader_->lines.done()) reader_->lines.readLine(actions_, skipped);
  for (auto& a : actions_) a.timeMs = shifted(a.timeMs, startMs_);
  // finished() needs the reader gone, so trailing blank or refused lines are used up here.
  if (reader_->lines.done()) reader_.reset();
}

std::vector<ScriptAction> InputScript::due(int64_t nowMs) {
  // Held releases go first, whatever nowMs is: a tap at 100 gives its press at due(100) and its
  // release at the next call, even if that is due(100) again.
  std::vector<ScriptAction> out = std::move(held_);
  held_.clear();
  while (next_ < actions_.size() && actions_[next_].timeMs <= nowMs) {
    const ScriptAction& a = actions_[next_++];
    if (a.nextFrame) held_.push_back(a);
    else out.push_back(a);
    // Comes after `a` is copied, since refilling clears the vector it refers to. Refilling inside
    // the loop lets one call catch up on several lines.
    readAhead();
  }
  return out;
}

}  // namespace engine::input
