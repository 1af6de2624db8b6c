/*
 * Keeps the engine's own record of what each channel plays and matches it with what the backend
 * reports. Loading turns a path into a sound id that stands for one backend handle, and play()
 * starts that handle under a fresh token. While the engine lives, a play ends through stop() or
 * when update() drains the backend's reports; both go through end(), which queues the callback and
 * the release instead of acting at once. update() then works off these queues, so it must be
 * called regularly.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <filesystem>

#include <SDL.h>

#include "engine/core/log.h"

namespace engine::audio {
namespace {
const TaggedLog kLog("audio");
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, std::string resourceRoot, int channelCount)
    : backend_(std::move(backend)), root_(std::move(resourceRoot)), channels_(std::max(1, channelCount)) {
  deviceOpen_ = backend_ && backend_->ready();
}

AudioEngine::~AudioEngine() {
  // Nothing is delivered any more: callbacks may point into objects already gone.
  pending_.clear();
  // The backend is halted directly because stop() would queue new completions. The halts come
  // before the first release, so no handle is released while a channel still plays it.
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].play) backend_->halt(int(i) + 1);
    channels_[i] = Channel{};
  }
  for (auto& [id, s] : sounds_) backend_->release(s.handle);
}

std::shared_ptr<AudioEngine> AudioEngine::openDevice(const Clock& clock, std::string resourceRoot) {
  auto sdl = openSdlMixerBackend(kDefaultChannels);
  if (sdl && sdl->ready()) {
    kLog("sound output open on", sdl->name());
    return std::make_shared<AudioEngine>(std::move(sdl), std::move(resourceRoot));
  }
  kLog("no sound device: audio is silent");
  return openSilent(clock, std::move(resourceRoot));
}

std::shared_ptr<AudioEngine> AudioEngine::openSilent(const Clock& clock, std::string resourceRoot) {
  // Nothing reads a silent run's calls: they are not kept.
  auto engine = std::make_shared<AudioEngine>(std::make_unique<RecordingAudioBackend>(clock, false),
                                              std::move(resourceRoot));
  engine->deviceOpen_ = false;
  return engine;
}

SoundId AudioEngine::loadSound(const std::string& path) { return load(path, false); }
SoundId AudioEngine::loadStream(const std::string& path) { return load(path, true); }

// Each successful call makes a new id, even for a path loaded before. With root "data",
// "sfx/hit.wav" becomes "data/sfx/hit.wav", while "/tmp/hit.wav" is used as it stands.
SoundId AudioEngine::load(const std::string& path, bool stream) {
  // The root and a relative path joined as std::filesystem joins them (a separator between
  // unless the root ends in one), without parsing either: effects are loaded at every play.
  std::string full;
  if (path.starts_with('/') || root_.empty()) {
    full = path;
  } else {
    full.reserve(root_.size() + 1 + path.size());
    full = root_;
    if (full.back() != '/') full += '/';
    full += path;
  }
  BackendSound handle = backend_->load(full, stream);
  if (!handle) {
    kLog("cannot load", path);
    return 0;
  }
  SoundId id = nextSound_++;
  sounds_[id] = Sound{handle, stream, path};
  return id;
}

void AudioEngine::unload(SoundId sound) {
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return;
  // A play stopped here may queue the same sound in releaseAfter_; the later unload() then finds
  // no entry and returns.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].play && channels_[i].sound == sound) stop(int(i) + 1);
  backend_->release(it->second.handle);
  sounds_.erase(it);
}

void AudioEngine::unloadAll() {
  // The ids are copied first because unload() erases from sounds_, which would invalidate the
  // iterator of a loop over the map.
  std::vector<SoundId> ids;
  for (const auto& [id, s] : sounds_) ids.push_back(id);
  for (SoundId id : ids) unload(id);
}

AudioEngine::Channel* AudioEngine::channelAt(int channel, const char* op) {
  if (channel == 0) return nullptr;  // "no channel": a play that found none
  if (channel < 0 || channel > channelCount()) {
    kLog(op, "on channel", channel, "ignored: no such channel");
    return nullptr;
  }
  return &channels_[channel - 1];
}

const AudioEngine::Channel* AudioEngine::channelAt(int channel) const {
  if (channel < 1 || channel > channelCount()) return nullptr;
  return &channels_[channel - 1];
}

int AudioEngine::play(SoundId sound, PlayOptions options) {
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) {
    kLog("play of an unknown sound ignored");
    return 0;
  }
  int channel = options.channel;
  if (channel == 0) {
    channel = findFreeChannel();
    if (channel == 0) return 0;
  } else if (!channelAt(channel, "play")) {
    return 0;
  }
  // end() only queues the old play's release, so the iterator taken above stays valid even when
  // the same sound is restarted.
  if (channels_[channel - 1].play) stop(channel);
  // One stream at a time: the mixer has a single music stream.
  if (it->second.stream) {
    // Ending the old stream here reports it with completed false and leaves its channel idle
    // before the new one starts.
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].play && sounds_.count(channels_[i].sound) && sounds_[channels_[i].sound].stream) stop(int(i) + 1);
  }
  Channel& c = channels_[channel - 1];
  // The token tells this play from earlier ones on the same channel; counting starts at 1 because
  // 0 marks an idle channel.
  uint64_t token = nextPlay_++;
  int loops = std::max(-1, options.loops);
  // The channel's fields are filled in only after a successful start, so a failure leaves it idle
  // and onComplete is not called.
  if (!backend_->start(channel, it->second.handle, loops, c.volume, token)) {
    kLog("cannot play", it->second.path, "on channel", channel);
    if (options.releaseWhenDone) unload(sound);
    return 0;
  }
  c.sound = sound;
  c.play = token;
  c.paused = false;
  c.fading = false;
  c.onComplete = std::move(options.onComplete);
  c.releaseWhenDone = options.releaseWhenDone;
  return channel;
}

// Common ending for stop() and update(). The channel must be busy. Its volume survives the reset,
// so a level set once also holds for later plays on that channel.
void AudioEngine::end(int channel, bool completed) {
  Channel& c = channels_[channel - 1];
  AudioCompletion done{channel, c.sound, completed};
  if (c.onComplete) pending_.emplace_back(std::move(c.onComplete), done);
  if (c.releaseWhenDone) releaseAfter_.push_back(c.sound);
  double volume = c.volume;
  c = Channel{};
  c.volume = volume;
}

void AudioEngine::stop(int channel) {
  Channel* c = channelAt(channel, "stop");
  if (!c || !c->play) return;
  // end() clears the token first, so an ended report caused by the halt no longer matches and
  // update() drops it.
  end(channel, false);
  backend_->halt(channel);
}

void AudioEngine::stopAll() {
  for (int ch = 1; ch <= channelCount(); ++ch) stop(ch);
}

void AudioEngine::pause(int channel) {
  Channel* c = channelAt(channel, "pause");
  if (!c || !c->play || c->paused) return;
  c->paused = true;
  backend_->pause(channel);
}

void AudioEngine::resume(int channel) {
  Channel* c = channelAt(channel, "resume");
  if (!c || !c->play || !c->paused) return;
  c->paused = false;
  backend_->resume(channel);
}

void AudioEngine::fadeOut(int channel, int64_t ms) {
  Channel* c = channelAt(channel, "fadeOut");
  if (!c || !c->play) return;
  if (ms <= 0) {
    stop(channel);
    return;
  }
  // The channel stays active during the fade; this flag makes update() report completed as false
  // once the backend ends the play.
  c->fading = true;
  backend_->fadeOut(channel, ms);
}

void AudioEngine::setVolume(int channel, double volume) {
  Channel* c = channelAt(channel, "setVolume");
  if (!c) return;
  c->volume = std::clamp(volume, 0.0, 1.0);
  backend_->setVolume(channel, c->volume);
}

double AudioEngine::volume(int channel) const {
  const Channel* c = channelAt(channel);
  return c ? c->volume : 1.0;
}

int AudioEngine::reserveChannels(int n) {
  // Only the free-channel search looks at this: after reserving 2 it starts at channel 3, and
  // after reserving all of them it returns 0.
  reserved_ = std::clamp(n, 0, channelCount());
  return reserved_;
}

int AudioEngine::findFreeChannel() const {
  for (int ch = reserved_ + 1; ch <= channelCount(); ++ch)
    if (!channels_[ch - 1].play) return ch;
  return 0;
}

bool AudioEngine::isChannelActive(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->play;
}
bool AudioEngine::isChannelPlaying(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->play && !c->paused;
}
bool AudioEngine::isChannelPaused(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->play && c->paused;
}

void AudioEngine::setMixMode(const std::string& mode) {
  if (mode == mixMode_) return;
  mixMode_ = mode;
  // SDL reads this when an iOS audio session opens; desktops ignore it.
  SDL_SetHint(SDL_HINT_AUDIO_CATEGORY, mode.c_str());
  kLog("mix mode", mode);
}

void AudioEngine::update() {
  for (const EndedPlay& e : backend_->takeEnded()) {
    if (e.channel < 1 || e.channel > channelCount()) continue;
    Channel& c = channels_[e.channel - 1];
    // If channel 3 was stopped at token 7 and restarted with token 8, a late report of 7 is
    // skipped and the new play goes on.
    if (c.play == 0 || c.play != e.play) continue;  // already stopped by us, or an older play
    end(e.channel, !c.fading);
  }
  // Callbacks may play or stop sounds; what they cause is delivered on the next update.
  auto ready = std::move(pending_);
  pending_.clear();
  auto release = std::move(releaseAfter_);
  releaseAfter_.clear();
  for (auto& [fn, done] : ready) fn(done);
  // Runs after the callbacks, so one that starts the same sound again keeps it loaded. The sound
  // then stays until another play marked releaseWhenDone ends or unload() is called.
  for (SoundId s : release) {
    bool inUse = std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.play && c.sound == s; });
    if (!inUse) unload(s);
  }
}

}  // namespace engine::audio
