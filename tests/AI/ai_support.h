#pragma once
// What the computer opponents' tests share: scripted draws that check the order and ranges
// the decisions ask for, a plain profile, snapshots and a small AI fixture.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AI/AI_Types.h"
#include "AI/ai_draws.h"
#include "AI/ai_eniac.h"
#include "FW_Modules/FW_Constants.h"

namespace aitest {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

// Answers each draw from a queue of expected ones; a draw of another kind or range, or one
// past the end of the queue, fails the test. Long scenarios may set `fallback`, asked once
// the queue is empty (it must still never see an empty range).
class ScriptedDraws : public AI::Draws {
 public:
  ScriptedDraws& expect(int64_t lo, int64_t hi, int64_t value) {
    queue_.push_back({false, lo, hi, value, 0});
    return *this;
  }
  ScriptedDraws& chance(int64_t value) { return expect(0, 9, value); }
  ScriptedDraws& real(double value) {
    queue_.push_back({true, 0, 0, 0, value});
    return *this;
  }
  int64_t range(int64_t lo, int64_t hi) override {
    ++taken;
    EXPECT_LE(lo, hi) << "an empty range was drawn from";
    if (queue_.empty()) {
      if (fallbackRange) return fallbackRange(lo, hi);
      ADD_FAILURE() << "unscripted draw from " << lo << " to " << hi;
      return lo;
    }
    const Entry e = queue_.front();
    queue_.pop_front();
    EXPECT_FALSE(e.isReal) << "a whole number from " << lo << " to " << hi << " came where a real was scripted";
    EXPECT_EQ(e.lo, lo) << "draw " << taken;
    EXPECT_EQ(e.hi, hi) << "draw " << taken;
    // A script out of step still answers inside the range asked for.
    return e.isReal || e.value < lo || e.value > hi ? lo : e.value;
  }
  double real() override {
    ++taken;
    if (queue_.empty()) {
      if (fallbackReal) return fallbackReal();
      ADD_FAILURE() << "unscripted real draw";
      return 0;
    }
    const Entry e = queue_.front();
    queue_.pop_front();
    EXPECT_TRUE(e.isReal) << "a real came where a whole number from " << e.lo << " to " << e.hi << " was scripted";
    return e.real;
  }
  bool done() const { return queue_.empty(); }
  size_t left() const { return queue_.size(); }

  std::function<int64_t(int64_t, int64_t)> fallbackRange;
  std::function<double()> fallbackReal;
  int taken = 0;

 private:
  struct Entry {
    bool isReal;
    int64_t lo, hi, value;
    double real;
  };
  std::deque<Entry> queue_;
};

// Every chance fails (the highest draw), every range answers its low end.
inline void failEverything(ScriptedDraws& d) {
  d.fallbackRange = [](int64_t lo, int64_t hi) { return lo == 0 && hi == 9 ? 9 : lo; };
  d.fallbackReal = [] { return 0.0; };
}

// A profile of the table's plain kind, all stats 5, outside the shared table.
inline AI_Types::AiProfile plainProfile(const std::string& name = "GENERIC") {
  return AI_Types::AiProfile{name, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
}

// An idle fighter on the ground with full health, facing right (`isLEFT`) when on the left.
inline fighter::FighterSnapshot idleAt(double x, bool facingRight = true) {
  fighter::FighterSnapshot s;
  s.x = x;
  s.HEALTH = FW_Constants::HEALTH.MAX;
  s.RAGE = FW_Constants::RAGE.MIN;
  s.ANIM = "Idle";
  s.isLEFT = facingRight;
  return s;
}

// The one direction the table holds, or MOVES.IDLE for none; fails when more are held.
inline int heldOf(const fight::Command& c) {
  int held = MOVES.IDLE, count = 0;
  for (int code = 1; code < int(c.dpad.size()); ++code)
    if (c.dpad[size_t(code)]) held = code, ++count;
  EXPECT_LE(count, 1) << "more than one direction held";
  return held;
}

// A plain profile, scripted draws and two idle fighters 200 apart, the AI's on the left.
struct AiSetup {
  AI_Types::AiProfile profile = plainProfile();
  std::shared_ptr<ScriptedDraws> draws = std::make_shared<ScriptedDraws>();
  fighter::FighterSnapshot me = idleAt(100), opp = idleAt(300, false);

  // An AI whose creation locks draw `uniqueLock` and `weaponLock`.
  std::unique_ptr<ai_eniac::MatchAI> make(int level, int matchN, int64_t uniqueLock = 600, int64_t weaponLock = 600) {
    draws->expect(0, 600, uniqueLock).expect(0, 600, weaponLock);
    ai_eniac::Options o{&profile, level, matchN};
    auto ai = ai_eniac::New(&o, draws);
    EXPECT_TRUE(ai);
    return ai;
  }
  void at(double meX, double oppX) {
    me.x = meX;
    opp.x = oppX;
  }
  void expectAllDrawn() const { EXPECT_TRUE(draws->done()) << draws->left() << " scripted draws were never asked for"; }
};

struct AiFixture : ::testing::Test, AiSetup {
  void TearDown() override { expectAllDrawn(); }
};

// The log lines of one module ("tag: text"), without the others'.
inline std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& tag) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(tag + ": ", 0) == 0) out.push_back(l);
  return out;
}

}  // namespace aitest
