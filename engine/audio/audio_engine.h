#pragma once
// Numbered audio channels (1 to channelCount) over a backend: preloaded sounds and streamed
// music, reserved channels that the free-channel search skips, per-channel volume, fade-out,
// stop, pause, resume, loop counts and completion callbacks. Completions run only inside
// update(), on the main thread, whatever thread the output reported them on. A channel
// number of 0 or below (a play that found no channel) is ignored by every operation; it
// never means "all channels".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {
class Clock;
}

namespace engine::audio {

using SoundId = uint32_t;  // 0 is never a valid sound

struct AudioCompletion {
  int channel = 0;
  SoundId sound = 0;
  bool completed = false;  // true when it played to its end, false when stopped or faded out
};
using CompletionFn = std::function<void(const AudioCompletion&)>;

struct PlayOptions {
  int channel = 0;              // 0: the engine picks a free, unreserved channel
  int loops = 0;                // 0 once, -1 until stopped, n: n + 1 plays
  CompletionFn onComplete = nullptr;  // runs once when the play ends, however it ends
  bool releaseWhenDone = false; // unload the sound once this play has ended
};

class AudioEngine {
 public:
  // Enough for the fight's overlapping effects plus the two music channels.
  static constexpr int kDefaultChannels = 32;

  AudioEngine(std::unique_ptr<AudioBackend> backend, std::string resourceRoot, int channelCount = kDefaultChannels);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // SDL_mixer on the sound device; when none opens, a silent clock-driven output so that
  // everything else (channels, completions, the music chain) still works.
  static std::shared_ptr<AudioEngine> openDevice(const Clock& clock, std::string resourceRoot);
  // No device at all: headless runs and replays.
  static std::shared_ptr<AudioEngine> openSilent(const Clock& clock, std::string resourceRoot);

  // Relative paths are under the resource root. Return 0 (and log) when the file cannot be read.
  SoundId loadSound(const std::string& path);
  // Makes a later loadSound(path) instant (see AudioBackend::prepare); loads nothing.
  void prepareSound(const std::string& path);
  SoundId loadStream(const std::string& path);
  // Stops every channel playing it first.
  void unload(SoundId sound);
  void unloadAll();

  // Returns the channel, or 0 when nothing plays (no free channel, unknown sound, bad channel).
  // A channel asked for by number that is still busy is stopped first (its play ends as
  // stopped), so music can always be restarted on its channel.
  int play(SoundId sound, PlayOptions options = {});

  void stop(int channel);
  void stopAll();
  void pause(int channel);
  void resume(int channel);
  void fadeOut(int channel, int64_t ms);
  void setVolume(int channel, double volume);  // clamped to 0..1
  double volume(int channel) const;            // 1 for an unknown channel

  // Channels 1..n are kept for explicit use (music); returns how many were reserved.
  int reserveChannels(int n);
  int reservedChannels() const { return reserved_; }
  // The lowest unreserved channel with nothing playing or paused; 0 when all are busy.
  int findFreeChannel() const;
  bool isChannelActive(int channel) const;   // playing or paused
  bool isChannelPlaying(int channel) const;  // active and not paused
  bool isChannelPaused(int channel) const;
  int channelCount() const { return int(channels_.size()); }
  size_t loadedCount() const { return sounds_.size(); }

  // The device's mixing with other sound: "ambient" mixes the game with what else plays.
  // Only a phone's audio session knows it; elsewhere it is remembered and logged.
  void setMixMode(const std::string& mode);
  const std::string& mixMode() const { return mixMode_; }

  // Once per frame: collects ended plays and runs their callbacks.
  void update();

  // The output in use, e.g. for test hooks on a RecordingAudioBackend.
  AudioBackend& backend() { return *backend_; }
  bool deviceOpen() const { return deviceOpen_; }

 private:
  struct Sound {
    BackendSound handle = 0;
    bool stream = false;
    std::string path;
  };
  struct Channel {
    SoundId sound = 0;
    uint64_t play = 0;  // token of the current play; 0: idle
    bool paused = false;
    bool fading = false;
    double volume = 1.0;
    CompletionFn onComplete;
    bool releaseWhenDone = false;
  };

  SoundId load(const std::string& path, bool stream);
  std::string fileOf(const std::string& path) const;
  Channel* channelAt(int channel, const char* op);
  const Channel* channelAt(int channel) const;
  void end(int channel, bool completed);

  std::unique_ptr<AudioBackend> backend_;
  std::string root_;
  bool deviceOpen_ = false;
  std::vector<Channel> channels_;  // index = channel - 1
  std::map<SoundId, Sound> sounds_;
  SoundId nextSound_ = 1;
  uint64_t nextPlay_ = 1;
  int reserved_ = 0;
  std::string mixMode_;
  std::vector<std::pair<CompletionFn, AudioCompletion>> pending_;
  std::vector<SoundId> releaseAfter_;
};

}  // namespace engine::audio
