#pragma once
// Collects the log lines ("tag: text") written while it lives, for one test.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testsupport {

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::setLogSink([this](std::string_view tag, std::string_view text) {
      lines.push_back(std::string(tag) + ": " + std::string(text));
    });
  }
  ~LogCapture() { engine::resetLogSink(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace testsupport
