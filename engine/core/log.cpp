#include "engine/core/log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
bool& debugOn() {
  static bool on = false;
  return on;
}
}  // namespace

void setDebugLogging(bool on) { debugOn() = on; }
bool debugLogging() { return debugOn(); }

void setLogSink(LogSink s) { sink() = std::move(s); }
void resetLogSink() { sink() = nullptr; }

namespace {
// Control bytes but tab and line feed (which some lines end with) written as \xNN: a NUL
// never cuts a line short, and a carriage return never overwrites one.
std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t' && u != '\n') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else if (u == 0x7f) {
      out += "\\x7f";
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

void logLine(std::string_view tag, std::string_view text) {
  const std::string shown = printable(text);
  if (sink()) {
    sink()(tag, shown);
    return;
  }
  const std::string line = std::string(tag) + ": " + shown + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace engine
