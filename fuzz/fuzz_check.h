#pragma once
// What the fuzz targets share: a check that stops the run as a finding, and quiet logs.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

// A broken promise of the code under test: libFuzzer keeps the input that led here.
#define FUZZ_CHECK(cond, what)                                                        \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

// The code under test logs every bad input it meets; millions of them would drown the run.
inline void quietLogs() {
  static const bool once = [] {
    engine::setLogSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)once;
}
