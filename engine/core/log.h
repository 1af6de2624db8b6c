#pragma once
// Tagged console logging: "tag: values". Each module owns a TaggedLog with an on/off flag.
// Debug lines (time marks, traces) go out only while debug logging is on, which it is not
// unless a program turns it on (the game does for its LOG_LEVEL setting "debug").
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Where log lines go; tests may capture them. Defaults to stderr.
using LogSink = std::function<void(std::string_view tag, std::string_view text)>;
void setLogSink(LogSink sink);
void resetLogSink();
void logLine(std::string_view tag, std::string_view text);
void setDebugLogging(bool on);
bool debugLogging();

class TaggedLog {
 public:
  explicit TaggedLog(std::string tag, bool enabled = true) : tag_(std::move(tag)), enabled_(enabled) {}

  template <class... Args>
  void operator()(const Args&... args) const {
    if (!enabled_) return;
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << args, first = false), ...);
    logLine(tag_, out.str());
  }
  // A debug line: written only while debug logging is on (and this log is enabled).
  template <class... Args>
  void debug(const Args&... args) const {
    if (debugLogging()) (*this)(args...);
  }

  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  const std::string& tag() const { return tag_; }

 private:
  std::string tag_;
  bool enabled_;
};

}  // namespace engine
