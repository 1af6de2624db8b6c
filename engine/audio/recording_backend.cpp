/*
 * Stands in for a sound device using only the clock: nothing is heard, but plays end when their
 * time is up. Loading checks that the file exists and settles its length, start() turns that
 * length and the loop count into a total time, and takeEnded() compares the totals with the clock.
 * Pauses and fades only shift or add times in the channel's entry. When calls are kept, the
 * channel operations also append a line of text that can be read back through calls().
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {
// A sound whose header tells no length (OGG, a damaged file) lasts this long: about the
// length of the game's effects, so the music chain and callbacks still move on.
constexpr int64_t kUnknownDurationMs = 1000;

// A volume as a stream prints it (six significant digits), without making a stream per call.
std::string shortNumber(double v) {
  char buf[32];
  // Gives "1" for 1.0, "0.5" for 0.5 and "0.333333" for a third.
  const int n = std::snprintf(buf, sizeof buf, "%.6g", v);
  // snprintf returns a negative number on error and the untruncated length when the buffer is too
  // small; the clamp keeps the size within the buffer in both cases.
  return std::string(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}
}  // namespace

struct RecordingAudioBackend::State {
  State(const Clock& c, bool keep) : clock(c), keepCalls(keep) {}
  struct Loaded {
    std::string path;
    int64_t durationMs;
    std::string name;  // the file's name, as the calls show it
  };
  // Times of one play, in the clock's milliseconds; -1 in pausedAt or fadeEndMs means not paused
  // or not fading. A 1000 ms play started at 0 and paused from 400 to 700 has pausedTotal 300 and
  // ends at 1300.
  struct Playing {
    uint64_t play = 0;
    int64_t startMs = 0;
    int64_t totalMs = -1;  // -1: loops forever
    int64_t pausedAt = -1;
    int64_t pausedTotal = 0;
    int64_t fadeEndMs = -1;
  };
  // Held by reference, so the clock must outlive the backend.
  const Clock& clock;
  bool keepCalls;
  std::map<BackendSound, Loaded> sounds;
  std::map<int, Playing> channels;
  // Lengths set through setDuration(), keyed by full path or by bare file name.
  std::map<std::string, int64_t> durations;
  struct File {
    int64_t lengthMs;
    std::string name;
  };
  std::map<std::string, File> files;  // each file read (and its name taken) once
  std::map<uint64_t, std::string> volumes;  // volumes as printed, by their bits: a few values recur
  std::vector<std::string> calls;
  BackendSound next = 1;

  // The call's text is made only when calls are kept.
  template <class Text>
  void record(const Text& text) {
    if (keepCalls) calls.push_back(text());
  }
  // The returned reference holds only until a later call clears the map, so callers must use it at
  // once.
  const std::string& volumeText(double v) {
    uint64_t bits;
    // Keying by the bits makes the match exact and gives even a NaN a proper place in the map's
    // order.
    std::memcpy(&bits, &v, sizeof bits);
    auto it = volumes.find(bits);
    if (it != volumes.end()) return it->second;
    if (volumes.size() >= 256) volumes.clear();  // a fade's steps: printed afresh
    return volumes.emplace(bits, shortNumber(v)).first->second;
  }
};

RecordingAudioBackend::RecordingAudioBackend(const Clock& clock, bool keepCalls)
    : s_(std::make_unique<State>(clock, keepCalls)) {}
RecordingAudioBackend::~RecordingAudioBackend() = default;

void RecordingAudioBackend::prepare(const std::string& path) {
  // Only files that were found are remembered, so a missing one is looked for again at the next
  // prepare() or load().
  if (s_->files.count(path)) return;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    s_->files.emplace(path, State::File{soundFileDurationMs(path), std::filesystem::path(path).filename().string()});
}

BackendSound RecordingAudioBackend::load(const std::string& path, bool stream) {
  // A file is read once: its length is kept, as a device keeps a decoded effect.
  auto known = s_->files.find(path);
  if (known == s_->files.end()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      s_->record([&] { return "load-failed " + path; });
      return 0;
    }
    known = s_->files.emplace(path, State::File{soundFileDurationMs(path), std::filesystem::path(path).filename().string()}).first;
  }
  const std::string& name = known->second.name;
  int64_t ms = known->second.lengthMs;
  // A length set for the full path wins over one set for the file name, and both win over the
  // header. With 250 set for "hit.wav", a hit.wav in any folder lasts 250 ms unless its own path
  // has an entry.
  if (auto it = s_->durations.find(path); it != s_->durations.end()) ms = it->second;
  else if (auto it2 = s_->durations.find(name); it2 != s_->durations.end()) ms = it2->second;
  if (ms <= 0) ms = kUnknownDurationMs;
  BackendSound id = s_->next++;
  // The length is fixed here; a later setDuration() affects only later loads.
  s_->sounds[id] = {path, ms, name};
  s_->record([&] { return std::string(stream ? "loadStream " : "loadSound ") + name; });
  return id;
}

void RecordingAudioBackend::release(BackendSound sound) {
  auto it = s_->sounds.find(sound);
  if (it == s_->sounds.end()) return;
  s_->record([&] { return "release " + it->second.name; });
  // A play already running goes on, because start() copied its total time and does not refer back
  // to the sound.
  s_->sounds.erase(it);
}

bool RecordingAudioBackend::start(int channel, BackendSound sound, int loops, double volume, uint64_t play) {
  auto it = s_->sounds.find(sound);
  if (it == s_->sounds.end()) return false;
  State::Playing p;
  p.play = play;
  p.startMs = s_->clock.nowMs();
  // A 300 ms sound with loops 2 plays three times, 900 ms in all. Widening before the addition
  // keeps the largest int from overflowing.
  p.totalMs = loops < 0 ? -1 : it->second.durationMs * (int64_t(loops) + 1);
  s_->channels[channel] = p;
  s_->record([&] {
    return "start " + std::to_string(channel) + " " + it->second.name + " loops=" + std::to_string(loops) +
           " vol=" + s_->volumeText(volume);
  });
  return true;
}

void RecordingAudioBackend::halt(int channel) {
  // A halted play is dropped without an ended report; the caller already knows that it stopped.
  s_->channels.erase(channel);
  s_->record([&] { return "halt " + std::to_string(channel); });
}

void RecordingAudioBackend::pause(int channel) {
  auto it = s_->channels.find(channel);
  // A second pause keeps the first time, so the whole pause is counted on resume.
  if (it != s_->channels.end() && it->second.pausedAt < 0) it->second.pausedAt = s_->clock.nowMs();
  s_->record([&] { return "pause " + std::to_string(channel); });
}

void RecordingAudioBackend::resume(int channel) {
  auto it = s_->channels.find(channel);
  if (it != s_->channels.end() && it->second.pausedAt >= 0) {
    int64_t paused = s_->clock.nowMs() - it->second.pausedAt;
    it->second.pausedTotal += paused;
    // The fade end is an absolute time and must move by the length of the pause, while the play's
    // own end is corrected through pausedTotal.
    if (it->second.fadeEndMs >= 0) it->second.fadeEndMs += paused;
    it->second.pausedAt = -1;
  }
  s_->record([&] { return "resume " + std::to_string(channel); });
}

void RecordingAudioBackend::fadeOut(int channel, int64_t ms) {
  auto it = s_->channels.find(channel);
  if (it != s_->channels.end()) it->second.fadeEndMs = s_->clock.nowMs() + ms;
  s_->record([&] { return "fadeOut " + std::to_string(channel) + " " + std::to_string(ms); });
}

void RecordingAudioBackend::setVolume(int channel, double volume) {
  s_->record([&] { return "volume " + std::to_string(channel) + " " + s_->volumeText(volume); });
}

// Reports each ended play once, in channel order, and forgets it. Paused plays are passed over
// even if their time has run out, and a looping play ends here only through a fade.
std::vector<EndedPlay> RecordingAudioBackend::takeEnded() {
  std::vector<EndedPlay> ended;
  int64_t now = s_->clock.nowMs();
  for (auto it = s_->channels.begin(); it != s_->channels.end();) {
    const auto& p = it->second;
    bool done = false;
    if (p.pausedAt < 0) {
      if (p.fadeEndMs >= 0 && now >= p.fadeEndMs) done = true;
      else if (p.totalMs >= 0 && now - p.startMs - p.pausedTotal >= p.totalMs) done = true;
    }
    if (done) {
      ended.push_back({it->first, p.play});
      // erase() returns the next entry, so the loop must not advance the iterator again.
      it = s_->channels.erase(it);
    } else {
      ++it;
    }
  }
  return ended;
}

void RecordingAudioBackend::setDuration(const std::string& path, int64_t ms) { s_->durations[path] = ms; }
const std::vector<std::string>& RecordingAudioBackend::calls() const { return s_->calls; }
void RecordingAudioBackend::clearCalls() { s_->calls.clear(); }
size_t RecordingAudioBackend::loadedCount() const { return s_->sounds.size(); }

}  // namespace engine::audio
