// SDL2_mixer output. SDL_mixer reports finished channels on its audio thread, or
// synchronously inside a halt, with its own lock held: the hooks below only note the ended
// play in a queue, which the engine drains on the main thread. Effects play on mixer
// channel n - 1; streams go to the mixer's single music stream, noted against the engine
// channel they were started on.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

const TaggedLog kLog("audio");

class SdlMixerBackend;
std::mutex gHookMutex;
SdlMixerBackend* gActive = nullptr;  // the mixer's hooks carry no user data

int toMixVolume(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

class SdlMixerBackend final : public AudioBackend {
 public:
  explicit SdlMixerBackend(int channelCount) : tokens_(size_t(channelCount)), isMusic_(size_t(channelCount), false) {
    for (auto& t : tokens_) t = 0;
    {
      std::lock_guard<std::mutex> lock(gHookMutex);
      if (gActive) {
        kLog("a second mixer output is not supported");
        return;
      }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      kLog("SDL audio unavailable:", SDL_GetError());
      return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // 44.1 kHz stereo, 1024-frame buffers: the usual latency/stability balance for effects.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      kLog("no audio device:", Mix_GetError());
      return;
    }
    Mix_AllocateChannels(channelCount);
    {
      std::lock_guard<std::mutex> lock(gHookMutex);
      gActive = this;
    }
    Mix_ChannelFinished(&SdlMixerBackend::channelHook);
    Mix_HookMusicFinished(&SdlMixerBackend::musicHook);
    open_ = true;
  }

  ~SdlMixerBackend() override {
    if (open_) {
      Mix_ChannelFinished(nullptr);
      Mix_HookMusicFinished(nullptr);
      {
        std::lock_guard<std::mutex> lock(gHookMutex);
        gActive = nullptr;
      }
      Mix_HaltChannel(-1);  // every channel: the whole output is closing
      Mix_HaltMusic();
      for (auto& [id, s] : sounds_) freeSound(s);
      sounds_.clear();
      for (auto& [path, chunk] : decoded_) Mix_FreeChunk(chunk);
      decoded_.clear();
      Mix_CloseAudio();
      Mix_Quit();
    }
    if (subsystem_) {
      if (!open_) Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  bool ready() const override { return open_; }
  const char* name() const override { return open_ ? SDL_GetCurrentAudioDriver() : "none"; }

  BackendSound load(const std::string& path, bool stream) override {
    if (!open_) return 0;
    Sound s;
    if (!stream) {
      // An effect is decoded once and kept: effects are played again and again in a fight.
      if (auto it = decoded_.find(path); it != decoded_.end()) s.chunk = it->second;
    }
    if (!s.chunk) {
      // From an RWops, so the type comes from the content, not the file name.
      SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
      if (!rw) return 0;
      if (stream) s.music = Mix_LoadMUS_RW(rw, 1);
      else s.chunk = Mix_LoadWAV_RW(rw, 1);
      if (!s.music && !s.chunk) {
        kLog("mixer cannot decode", path, ":", Mix_GetError());
        return 0;
      }
      if (s.chunk) decoded_[path] = s.chunk;
    }
    BackendSound id = next_++;
    sounds_[id] = s;
    return id;
  }

  void prepare(const std::string& path) override {
    if (!open_ || decoded_.count(path)) return;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return;
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1)) decoded_[path] = chunk;
  }

  void release(BackendSound sound) override {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return;
    freeSound(it->second);
    sounds_.erase(it);
  }

  bool start(int channel, BackendSound sound, int loops, double volume, uint64_t play) override {
    auto it = sounds_.find(sound);
    if (it == sounds_.end() || !valid(channel)) return false;
    if (it->second.music) {
      // Halting first also keeps Mix_PlayMusic from waiting out a running fade.
      Mix_HaltMusic();
      musicChannel_ = channel;
      musicToken_ = play;
      isMusic_[size_t(channel - 1)] = true;
      Mix_VolumeMusic(toMixVolume(volume));
      // The mixer counts music plays, not repeats: 1 plays once, -1 forever.
      if (Mix_PlayMusic(it->second.music, loops < 0 ? -1 : loops + 1) != 0) {
        isMusic_[size_t(channel - 1)] = false;
        musicToken_ = 0;
        return false;
      }
      return true;
    }
    isMusic_[size_t(channel - 1)] = false;
    tokens_[size_t(channel - 1)] = play;
    Mix_Volume(channel - 1, toMixVolume(volume));
    return Mix_PlayChannel(channel - 1, it->second.chunk, loops) != -1;
  }

  void halt(int channel) override {
    if (!valid(channel)) return;
    if (music(channel)) {
      Mix_HaltMusic();
      isMusic_[size_t(channel - 1)] = false;
    } else {
      Mix_HaltChannel(channel - 1);
    }
  }
  void pause(int channel) override {
    if (!valid(channel)) return;
    if (music(channel)) Mix_PauseMusic();
    else Mix_Pause(channel - 1);
  }
  void resume(int channel) override {
    if (!valid(channel)) return;
    if (music(channel)) Mix_ResumeMusic();
    else Mix_Resume(channel - 1);
  }
  void fadeOut(int channel, int64_t ms) override {
    if (!valid(channel)) return;
    if (music(channel)) Mix_FadeOutMusic(int(ms));
    else Mix_FadeOutChannel(channel - 1, int(ms));
  }
  void setVolume(int channel, double volume) override {
    if (!valid(channel)) return;
    if (music(channel)) Mix_VolumeMusic(toMixVolume(volume));
    else Mix_Volume(channel - 1, toMixVolume(volume));
  }

  std::vector<EndedPlay> takeEnded() override {
    std::lock_guard<std::mutex> lock(queueMutex_);
    std::vector<EndedPlay> out;
    out.swap(ended_);
    return out;
  }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
  };

  static void channelHook(int mixChannel) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    if (!gActive || mixChannel < 0 || size_t(mixChannel) >= gActive->tokens_.size()) return;
    gActive->note({mixChannel + 1, gActive->tokens_[size_t(mixChannel)].load()});
  }
  static void musicHook() {
    std::lock_guard<std::mutex> lock(gHookMutex);
    if (!gActive) return;
    gActive->note({gActive->musicChannel_.load(), gActive->musicToken_.load()});
  }
  void note(EndedPlay e) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    ended_.push_back(e);
  }

  bool valid(int channel) const { return open_ && channel >= 1 && size_t(channel) <= tokens_.size(); }
  bool music(int channel) const { return isMusic_[size_t(channel - 1)] && musicChannel_ == channel; }

  void freeSound(Sound& s) {
    // Chunks stay decoded with the output (decoded_); only music is freed here.
    if (s.music) Mix_FreeMusic(s.music);
    s = Sound{};
  }

  bool subsystem_ = false;
  bool open_ = false;
  std::vector<std::atomic<uint64_t>> tokens_;
  std::vector<bool> isMusic_;  // main thread only
  std::atomic<int> musicChannel_{0};
  std::atomic<uint64_t> musicToken_{0};
  std::map<BackendSound, Sound> sounds_;
  std::map<std::string, Mix_Chunk*> decoded_;  // by file: as many as the game has effects
  BackendSound next_ = 1;
  std::mutex queueMutex_;
  std::vector<EndedPlay> ended_;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlMixerBackend(int channelCount) {
  auto b = std::make_unique<SdlMixerBackend>(channelCount);
  if (!b->ready()) return nullptr;
  return b;
}

}  // namespace engine::audio
