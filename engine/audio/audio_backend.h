#pragma once
// What the audio engine needs of a sound output. The engine keeps every channel's
// bookkeeping; a backend only makes (or pretends to make) the sound. Channels are the
// engine's numbers, 1 to channelCount.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Clock;
}

namespace engine::audio {

using BackendSound = uint32_t;  // 0: nothing loaded

struct EndedPlay {
  int channel = 0;
  uint64_t play = 0;  // the play token the engine passed to start()
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // False when no output could be opened.
  virtual bool ready() const = 0;
  virtual const char* name() const = 0;
  // stream: music read as it plays rather than decoded whole. Returns 0 on failure.
  virtual BackendSound load(const std::string& path, bool stream) = 0;
  // Makes an effect's later load instant (decoded, its length known): nothing plays and
  // nothing is recorded; a file that cannot be read is left for its load to report.
  virtual void prepare(const std::string& path) {}
  virtual void release(BackendSound sound) = 0;
  // loops: 0 once, -1 forever, n: n + 1 plays. Returns false when nothing started.
  virtual bool start(int channel, BackendSound sound, int loops, double volume, uint64_t play) = 0;
  virtual void halt(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void fadeOut(int channel, int64_t ms) = 0;
  virtual void setVolume(int channel, double volume) = 0;
  // Plays that ended on their own (or after a fade) since the last call; main thread only.
  virtual std::vector<EndedPlay> takeEnded() = 0;
};

// Plays nothing and records every call (unless keepCalls is off: a long headless run would
// keep them all); sounds last as long as their file says (or as set), measured on the given
// clock, so headless runs and replays never depend on a device.
class RecordingAudioBackend final : public AudioBackend {
 public:
  explicit RecordingAudioBackend(const Clock& clock, bool keepCalls = true);
  ~RecordingAudioBackend() override;

  bool ready() const override { return true; }
  const char* name() const override { return "recording"; }
  BackendSound load(const std::string& path, bool stream) override;
  void prepare(const std::string& path) override;
  void release(BackendSound sound) override;
  bool start(int channel, BackendSound sound, int loops, double volume, uint64_t play) override;
  void halt(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void fadeOut(int channel, int64_t ms) override;
  void setVolume(int channel, double volume) override;
  std::vector<EndedPlay> takeEnded() override;

  // Test hooks: a fixed length for sounds loaded from path from now on, the calls so far
  // ("start 3 beep.mp3 loops=0 vol=1", ...), and sounds currently loaded.
  void setDuration(const std::string& path, int64_t ms);
  const std::vector<std::string>& calls() const;
  void clearCalls();
  size_t loadedCount() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// SDL2_mixer output. open() fails (and the engine stays silent) when no device opens.
std::unique_ptr<AudioBackend> openSdlMixerBackend(int channelCount);

// The length of a WAV or MP3 file read from its header; 0 when it cannot tell.
int64_t soundFileDurationMs(const std::string& path);

}  // namespace engine::audio
