/*
 * Turns epoch seconds into local calendar time and supplies the real clock. The system time is
 * read once at construction and steady time is added to it, so later changes to the system clock
 * move neither nowMs() nor epochSeconds().
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

CivilTime Clock::civil(int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  // Uses the local time zone and fills the caller's struct instead of a shared one.
  localtime_r(&t, &tm);
  CivilTime c;
  // tm counts years from 1900 and months from 0.
  c.year = tm.tm_year + 1900;
  c.month = tm.tm_mon + 1;
  c.day = tm.tm_mday;
  c.hour = tm.tm_hour;
  c.minute = tm.tm_min;
  c.second = tm.tm_sec;
  c.weekday = tm.tm_wday;
  return c;
}

std::string Clock::dayOfMonthText() const {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", civilNow().day);
  return buf;
}

namespace {
int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
int64_t systemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : startSteadyMs_(steadyMs()), startEpochMs_(systemMs()) {}
int64_t RealClock::nowMs() const { return steadyMs() - startSteadyMs_; }
int64_t RealClock::epochSeconds() const { return (startEpochMs_ + nowMs()) / 1000; }

}  // namespace engine
