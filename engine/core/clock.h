#pragma once
// The one time source of the program: milliseconds since start, plus calendar time derived
// from the same source so that a manual clock moves the date too.
#include <cstdint>
#include <string>

namespace engine {

struct CivilTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  int weekday = 4;  // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the clock started; never goes backwards.
  virtual int64_t nowMs() const = 0;
  // Seconds since the Unix epoch at nowMs().
  virtual int64_t epochSeconds() const = 0;

  // Local calendar time (honours TZ) of the given epoch seconds.
  static CivilTime civil(int64_t epochSeconds);
  CivilTime civilNow() const { return civil(epochSeconds()); }
  // Day of the month as two-digit text ("07"), as the once-a-day rules compare it.
  std::string dayOfMonthText() const;
};

// Wall-clock time; nowMs() is monotonic.
class RealClock final : public Clock {
 public:
  RealClock();
  int64_t nowMs() const override;
  int64_t epochSeconds() const override;

 private:
  int64_t startSteadyMs_;
  int64_t startEpochMs_;
};

// Time that moves only when told: tests and headless runs.
class ManualClock final : public Clock {
 public:
  // A fixed default start date keeps headless runs repeatable: 2026-01-05 12:00:00 UTC.
  static constexpr int64_t kDefaultEpochStart = 1767614400;

  explicit ManualClock(int64_t epochStartSeconds = kDefaultEpochStart) : epochStartMs_(epochStartSeconds * 1000) {}
  int64_t nowMs() const override { return nowMs_; }
  int64_t epochSeconds() const override { return (epochStartMs_ + nowMs_) / 1000; }

  void advance(int64_t ms) { if (ms > 0) nowMs_ += ms; }
  void setEpochStart(int64_t epochSeconds) { epochStartMs_ = epochSeconds * 1000; }

 private:
  int64_t nowMs_ = 0;
  int64_t epochStartMs_;
};

}  // namespace engine
