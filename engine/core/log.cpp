#include "engine/core/log.h"

#include <cstdio>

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

void logLine(std::string_view tag, std::string_view text) {
  if (sink()) {
    sink()(tag, text);
    return;
  }
  std::fprintf(stderr, "%.*s: %.*s\n", int(tag.size()), tag.data(), int(text.size()), text.data());
}

}  // namespace engine
