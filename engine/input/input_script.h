#pragma once
// A script of timed touches and keys for headless runs (--input FILE). One command a line:
//
//   TIME COMMAND ARGS...        TIME: ms since the script was loaded (the launch, for
//                               --input), or +MS after the previous line
//   TIME down   ID X Y          touch began (ID a whole number, X Y content points)
//   TIME move   ID X Y          touch moved
//   TIME up     ID X Y          touch ended
//   TIME cancel ID X Y          touch cancelled
//   TIME tap    X Y             touch 0 began now, ended one frame later
//   TIME keydown NAME           key pressed (SDL key names: Left, A, Left Shift, Escape)
//   TIME keyup   NAME           key released
//   TIME key     NAME           pressed now, released one frame later
//   (NAME: the rest of the line, so "Left Shift" is one name)
//
// "#" starts a comment; blank lines are skipped. A line that cannot be read is skipped
// with an error naming its line, so one typo does not lose the rest of the script.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/touch_event.h"

namespace engine::input {

struct ScriptAction {
  int64_t timeMs = 0;
  bool isKey = false;
  bool nextFrame = false;   // the release half of tap/key: due one frame after timeMs
  TouchEvent touch;         // when !isKey
  KeyEvent key;             // when isKey
};

struct ParsedScript {
  std::vector<ScriptAction> actions;  // in time order; equal times keep file order
  std::vector<std::string> errors;    // "line 3: ..."
};

// knownKey, when given, tells the key names the game understands: a key line naming another
// (a typo, a name in the wrong case, trailing words) is skipped with an error like any other.
ParsedScript parseInputScript(const std::string& text,
                              const std::function<bool(const std::string&)>& knownKey = nullptr);

// Hands out the actions as their time comes. Times count from startMs (the clock when the
// script was loaded), so a script of one fight plays the same whenever a test loads it.
class InputScript {
 public:
  InputScript();
  explicit InputScript(std::vector<ScriptAction> actions, int64_t startMs = 0);
  // Reads the script's own text as its times come, so a run of hours holds its text and not
  // a list of every action. The lines parseInputScript would skip are skipped; `skipped`,
  // when given, gets its errors for them at once (from a first reading of the whole text).
  InputScript(std::string text, std::function<bool(const std::string&)> knownKey, int64_t startMs = 0,
              std::vector<std::string>* skipped = nullptr);
  ~InputScript();
  InputScript(InputScript&&) noexcept;
  InputScript& operator=(InputScript&&) noexcept;

  // The actions due at nowMs: every action with timeMs <= nowMs, plus release halves whose
  // press went out in an earlier frame.
  std::vector<ScriptAction> due(int64_t nowMs);
  bool finished() const { return next_ >= actions_.size() && !reader_ && held_.empty(); }

 private:
  struct Reader;
  // Reads lines until an action waits or the text ends (then the reader goes).
  void readAhead();

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<ScriptAction> held_;  // release halves waiting for the next frame
  int64_t startMs_ = 0;
  std::unique_ptr<Reader> reader_;  // while text is left to read
};

}  // namespace engine::input
