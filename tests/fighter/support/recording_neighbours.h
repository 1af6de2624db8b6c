/*
 * Turns calls into plain strings that a test can count or compare. The effect, bubble, kids and
 * indicator recorders append to one shared CallLog, each under its own prefix, so the order of
 * calls across neighbours is kept in a single list; recordingFactories() hands that log to all
 * four. RecordingAudio stands apart, with its own list of sounds and a map of channel states. Two
 * update methods leave no entry, so their absence from the log proves nothing.
 */
#pragma once
// Recording stand-ins for the fighter's neighbours: each writes its calls down so a test
// can see what the fighter asked for.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fighter/neighbours.h"

namespace fightertest {

using fighter::GroupPtr;

struct CallLog {
  std::vector<std::string> calls;
  // Matches at the start of an entry only, so "effect.ShowHitEffect" counts every state, while
  // "effect.NewPuff 1" would also count a puff at 10. An empty prefix counts all entries.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

class RecordingEffect final : public fighter::FightEffect {
 public:
  explicit RecordingEffect(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void NewPuff(double x, double y, const GroupPtr&) override { note("NewPuff " + num(x) + " " + num(y)); }
  void NewRageEffect(const GroupPtr&, const GroupPtr&) override { note("NewRageEffect"); }
  // Kept as well as logged, because the fighter can read the value back through
  // GetRageVisibility().
  void SetRageVisibility(bool visible, bool animated) override {
    note(std::string("SetRageVisibility ") + (visible ? "1" : "0") + (animated ? " animated" : ""));
    rageVisible_ = visible;
  }
  bool GetRageVisibility() const override { return rageVisible_; }
  // A call with null props leaves no entry, so the count is of hits that came with a spark list.
  void ShowHitEffect(double, double, const GroupPtr&, int, const std::string& state,
                     const std::shared_ptr<const character_rules::HitSparkList>& props, int number) override {
    if (props) note("ShowHitEffect " + state + " " + std::to_string(number));
  }
  void StopHitEffect(const std::string& state) override { note("StopHitEffect " + state); }
  void SpecialMoveScreenEffect() override { note("SpecialMoveScreenEffect"); }
  void UpdateHoldPowerEffect(const GroupPtr&, double x, double y) override {
    note("UpdateHoldPowerEffect " + num(x) + " " + num(y));
  }
  void ReleaseHoldPowerEffect(double x, double y) override { note("ReleaseHoldPowerEffect " + num(x) + " " + num(y)); }
  void NewCursorEffect(const GroupPtr&, fighter::Point) override { note("NewCursorEffect"); }
  void UpdateCursorEffect(fighter::Point) override {}
  void DestroyCursorEffect() override { note("DestroyCursorEffect"); }
  void clean() override { note("clean"); }

 private:
  // %g keeps six significant digits and drops trailing zeros: -588.0 is logged as "-588" and 0.5
  // as "0.5".
  static std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  void note(const std::string& s) { log_->calls.push_back("effect." + s); }
  std::shared_ptr<CallLog> log_;
  bool rageVisible_ = false;
};

class RecordingBubbles final : public fighter::BubbleKeeper {
 public:
  explicit RecordingBubbles(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void Create(const std::string& type, int, const GroupPtr&) override { log_->calls.push_back("bubble.Create " + type); }
  void Update() override {}
  void RemoveAll() override { log_->calls.push_back("bubble.RemoveAll"); }
  void clean() override { log_->calls.push_back("bubble.clean"); }

 private:
  std::shared_ptr<CallLog> log_;
};

class RecordingKids final : public fighter::KidsDisplay {
 public:
  explicit RecordingKids(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // The cast cuts towards zero, so x = 12.9 with n = 3 is logged as "kids.CreateKid 12 3".
  void CreateKid(double x, const GroupPtr&, int n) override {
    log_->calls.push_back("kids.CreateKid " + std::to_string(int(x)) + " " + std::to_string(n));
  }
  void clean() override { log_->calls.push_back("kids.clean"); }

 private:
  std::shared_ptr<CallLog> log_;
};

class RecordingIndicator final : public fighter::PlayerIndicator {
 public:
  explicit RecordingIndicator(std::shared_ptr<CallLog> log)
      : log_(std::move(log)), group_(engine::display::Group::create()) {}
  GroupPtr group() const override { return group_; }
  void Update(double, double height, int facing) override {
    lastHeight = height;
    lastFacing = facing;
    log_->calls.push_back("indicator.Update");
  }
  void clean() override { log_->calls.push_back("indicator.clean"); }
  // The log entry carries no numbers; a test reads the latest height and facing here.
  double lastHeight = 0;
  int lastFacing = 0;

 private:
  std::shared_ptr<CallLog> log_;
  GroupPtr group_;
};

class RecordingAudio final : public fighter::FighterAudio {
 public:
  void playSFX(const std::string& id) override { played.push_back(id); }
  void loadPlaySFX(const std::string& path) override { played.push_back(path); }
  // Channels count up from 1 and are not reused. The " (loop)" suffix keeps a repeating sound out
  // of count(id), which compares whole strings.
  int playSFX_Repeating(const std::string& id) override {
    played.push_back(id + " (loop)");
    looping[++lastChannel] = "playing";
    return lastChannel;
  }
  void pauseChannel(int c) override { looping[c] = "paused"; }
  void resumeChannel(int c) override { looping[c] = "playing"; }
  void stopChannel(int c) override { looping[c] = "stopped"; }
  int count(const std::string& id) const {
    int n = 0;
    for (const auto& p : played) n += p == id;
    return n;
  }
  std::vector<std::string> played;
  std::map<int, std::string> looping;
  int lastChannel = 0;
};

// Each lambda holds its own shared_ptr to the log, so the log outlives the recorders. Fighters
// built on the same log write into one list, and an entry does not say whose it is.
inline fighter::NeighbourFactories recordingFactories(const std::shared_ptr<CallLog>& log) {
  fighter::NeighbourFactories f;
  f.newFightEffect = [log] { return std::make_unique<RecordingEffect>(log); };
  f.newBubbleKeeper = [log] { return std::make_unique<RecordingBubbles>(log); };
  f.newKidsDisplay = [log] { return std::make_unique<RecordingKids>(log); };
  f.newPlayerIndicator = [log] { return std::make_unique<RecordingIndicator>(log); };
  return f;
}

}  // namespace fightertest
