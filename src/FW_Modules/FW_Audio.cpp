/*
 * Plays the game's effects and background music through the audio engine, under the switches and
 * levels kept in the save file. load fills sounds_ and tracks_ once; effects then take a free
 * channel, while music uses its own two channels and starts another track when one ends. When
 * playLocalMusic is false, music volume and stopping go to FWAddINS instead of the engine. Fades
 * and volume ramps run as timer steps on scope_, and stopping_ keeps the end of a stopped track
 * from starting the next one.
 */
#include "FW_Modules/FW_Audio.h"

#include <cmath>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

constexpr const char* kTag = "FW_Audio";
constexpr int64_t kRampTickMs = 100;
constexpr double kRampStep = 0.1;
constexpr int64_t kFadeStopAfterMs = 100;   // both channels stop this long after the fade's end
constexpr int64_t kStoppingClearMs = 200;   // the stopping flag falls this long after the stop

void say(const std::string& text) { engine::logLine(kTag, text); }
// A line per play: only while debug logging is on, so a fight does not format them by the hundred.
void trace(const char* text) {
  if (engine::debugLogging()) say(text);
}
void trace(const char* text, int n) {
  if (engine::debugLogging()) say(text + std::to_string(n));
}

}  // namespace

// Sounds are looked up by id, not by position: 12 is not used, so the 28 entries run up to 29. The
// random pickers below rely on these numbers, so renumbering an entry means changing them too.
const std::array<FW_Audio::IdFile, 28>& FW_Audio::soundFiles() {
  static const std::array<IdFile, 28> files{{
      {1, "audio/sfx/buttonClick.mp3"},
      {2, "audio/sound_effects/Swoosh_4.mp3"},
      {3, "audio/sound_effects/Swoosh_2.mp3"},
      {4, "audio/sound_effects/Block_1.mp3"},
      {5, "audio/sound_effects/Dizzy.mp3"},
      {6, "audio/sound_effects/PowerUp.mp3"},
      {7, "audio/sound_effects/LightSaber.mp3"},
      {8, "audio/sound_effects/Grenade.mp3"},
      {9, "audio/sound_effects/Grunt_1.mp3"},
      {10, "audio/sound_effects/Grunt_2.mp3"},
      {11, "audio/sound_effects/Hit_Ground.mp3"},
      {13, "audio/sound_effects/Body_Hit_1.mp3"},
      {14, "audio/sound_effects/Body_Hit_2.mp3"},
      {15, "audio/sound_effects/Body_Hit_3.mp3"},
      {16, "audio/sound_effects/Body_Hit_4.mp3"},
      {17, "audio/sound_effects/Swing_Weapon.mp3"},
      {18, "audio/sound_effects/Buy_Stuff.mp3"},
      {19, "audio/sound_effects/Bottle_Smash.mp3"},
      {20, "audio/sound_effects/FemaleGrunt_1.mp3"},
      {21, "audio/sound_effects/FemaleGrunt_2.mp3"},
      {22, "audio/sound_effects/FemaleGrunt_3.mp3"},
      {23, "audio/sound_effects/FemaleGrunt_4.mp3"},
      {24, "audio/sound_effects/Grunt_3.mp3"},
      {25, "audio/sound_effects/Grunt_4.mp3"},
      {26, "audio/sound_effects/Grunt_5.mp3"},
      {27, "audio/sound_effects/Grunt_6.mp3"},
      {28, "audio/sound_effects/partyCheering1.mp3"},
      {29, "audio/sound_effects/partyCheering2.mp3"},
  }};
  return files;
}

// load() does not read this list, so none of these paths gets an id in sounds_. A path is what
// loadPlaySFX and prepareSFX take.
std::vector<std::string> FW_Audio::loadPaths() {
  return {LOAD_Special_Jexo, LOAD_Special_OtisKaye, LOAD_Special_Tony, LOAD_Special_Crewline, LOAD_Special_Dez,
          LOAD_Special_Teddy, LOAD_Special_Sienna, LOAD_Special_Giggle, LOAD_Special_calblockton,
          LOAD_Special_volkard, LOAD_Special_jude, LOAD_Special_zorbo, LOAD_Special_felix,
          LOAD_Special_olliepemberton, LOAD_Special_granthollis, LOAD_Special_tamsin, LOAD_Special_RM,
          LOAD_Special_Rolo, LOAD_Special_Maddoxa, LOAD_SpecialOn, LOAD_OtisKaye_Puff, LOAD_Shimmer,
          LOAD_Break_Stones, LOAD_Whoosh_Slam, LOAD_CHEERING, LOAD_FIGHT_BTN, LOAD_CASH_SFX, LOAD_REVERB_SFX,
          LOAD_VOLKARD, LOAD_TWL, LOAD_GAME_OVER_PTS, LOAD_POWER_SWOOSH, LOAD_FLIP, LOAD_START, LOAD_BEGIN,
          LOAD_FIGHT, LOAD_TIE, LOAD_WIN, LOAD_LOSE, LOAD_BLACKHOLE, LOAD_ARCADE_PICKER, LOAD_METEOR,
          LOAD_CREWLINE_KID_SMALL_BOOM, LOAD_CREWLINE_KID_HEAVY_BOOM, LOAD_SMACK_CAM, LOAD_BIG_METAL_IMPACT,
          LOAD_THROW_ENVELOPE, LOAD_ENVELOPE_HIT, LOAD_PIXEL_DROP_APPEAR, LOAD_PIXEL_DROP_HIT, BOULDER_ATTACK,
          PSYCHO_LAUGH, LOAD_MAVERICK, LOAD_GIFT_BOX, LOAD_GIFT_BOX_HIT};
}

// The iOS flag is tested first and wins if both are set. load() sets lastTrack_ from the same two
// flags, so adding a track for Google or the other platforms also means raising the number there,
// or the random draw will not reach it.
std::map<int, std::string> FW_Audio::musicTracks(bool isIOS, bool isGoogle) {
  if (isIOS) return {{1, "audio/music/Volkard_Sample.mp3"}, {3, "audio/music/TinwireLads_Sample.mp3"}};
  std::map<int, std::string> t{{1, "audio/music/Volkard_SkyTitan.mp3"},
                               {2, "audio/music/Volkard_EmberStride.mp3"},
                               {3, "audio/music/TinwireLads_Grimlet.mp3"}};
  if (isGoogle) return t;
  t[4] = "audio/music/TinwireLads_Subfloor_Rattle.mp3";
  t[5] = "audio/music/TinwireLads_Sparks_And_Cinders.mp3";
  t[6] = "audio/music/TinwireLads_Lamplight.mp3";
  t[7] = "audio/music/TinwireLads_Glimmerquay.mp3";
  t[8] = "audio/music/TinwireLads_OverZidRidge.mp3";
  t[9] = "audio/music/TinwireLads_Keystone.mp3";
  t[10] = "audio/music/TinwireLads_Hollowpine.mp3";
  return t;
}

FW_Audio::FW_Audio(FW_Globals& hub, std::shared_ptr<engine::audio::AudioEngine> engine)
    : hub_(hub), engine_(std::move(engine)), scope_(hub.platform.timers, nullptr) {}

std::shared_ptr<FW_Audio> FW_Audio::init(FW_Globals& hub, std::shared_ptr<engine::audio::AudioEngine> engine) {
  if (hub.constants.isIOS && hub.platform.setAudioSessionMixing) hub.platform.setAudioSessionMixing();
  hub.playLocalMusic = true;
  std::shared_ptr<FW_Audio> a(new FW_Audio(hub, std::move(engine)));
  a->load();
  return a;
}

std::function<std::shared_ptr<HubAudio>(FW_Globals&)> FW_Audio::maker(
    std::shared_ptr<engine::audio::AudioEngine> engine) {
  // The maker keeps its own hold on the engine, and each call builds a new FW_Audio on that same
  // engine.
  return [engine](FW_Globals& hub) -> std::shared_ptr<HubAudio> { return init(hub, engine); };
}

void FW_Audio::load() {
  // Set before the engine check, so the random draws have a valid upper bound in a silent game
  // too.
  lastTrack_ = hub_.constants.isIOS ? 2 : hub_.constants.isGoogle ? 3 : 10;
  if (!engine_) {
    say("no audio engine: the game stays silent");
    return;
  }
  for (const auto& f : soundFiles()) {
    auto id = engine_->loadSound(f.file);
    if (id) sounds_[f.id] = id;  // the engine logged a missing file
  }
  for (const auto& [track, file] : musicTracks(hub_.constants.isIOS, hub_.constants.isGoogle)) {
    auto id = engine_->loadStream(file);
    // A stream that did not load is left out, and playMusic then finds no entry for that track.
    if (id) tracks_[track] = id;
  }
  // Two channels are set aside, as many as the music uses.
  engine_->reserveChannels(2);
}

engine::Random& FW_Audio::random() {
  // Sound picks are cosmetic: they must not shift the fight's own draws.
  if (hub_.platform.cosmeticRandom) return *hub_.platform.cosmeticRandom;
  if (hub_.platform.random) return *hub_.platform.random;
  // Made on first need and then kept, so successive picks go on through one sequence instead of
  // starting again at each call.
  static engine::Random fallback(1);
  return fallback;
}

engine::Timers* FW_Audio::timers() { return hub_.platform.timers; }

// An unknown sex takes the male list. The draw includes both ends, so its upper bound must equal
// the length of the list: a female draw of 3 reads index 2 and gives 22.
int FW_Audio::SFX_Get_Hit_Random(std::optional<bool> isFemale) {
  static constexpr int female[] = {20, 21, 22, 23};
  static constexpr int male[] = {9, 10, 24, 25, 26, 27};
  if (isFemale == true) return female[random().random(1, 4) - 1];
  return male[random().random(1, 6) - 1];
}

// The body hits have consecutive ids, so the number drawn is the id itself.
int FW_Audio::SFX_Get_Body_Hit_Random() { return int(random().random(13, 16)); }

int FW_Audio::SFX_Get_Party_Cheering_Random() { return int(random().random(28, 29)); }

std::string FW_Audio::LOAD_BEGIN_FIGHT_RANDOM() {
  static constexpr const char* picks[] = {LOAD_START, LOAD_BEGIN, LOAD_FIGHT};
  return picks[random().random(1, 3) - 1];
}

// Gives nothing when effects are switched off, 0 without an engine or a free channel, and
// otherwise the channel, even if the id has no sound. Only single plays are traced; repeating
// ones, with loops at -1, are not.
std::optional<int> FW_Audio::playEffect(int id, int loops) {
  if (hub_.saveFile.SFX != 1) {
    if (loops == 0) trace("PLAYSFX:MUTE");
    return std::nullopt;
  }
  if (loops == 0) trace("PLAYSFX");
  int channel = engine_ ? engine_->findFreeChannel() : 0;
  if (channel <= 0) {
    if (loops == 0) trace("PLAYSFX: No Avail Channel");
    return 0;
  }
  if (loops == 0) trace("Channel ", channel);
  // Set before the start, so the sound does not begin at a level the channel had from earlier use.
  engine_->setVolume(channel, effectLevel());
  auto sound = sounds_.find(id);
  if (sound == sounds_.end()) return channel;  // an id without a file: the channel stays silent
  engine_->play(sound->second, {.channel = channel, .loops = loops});
  return channel;
}

std::optional<int> FW_Audio::playSFX(int id) { return playEffect(id, 0); }

std::optional<int> FW_Audio::playSFX_Repeating(int id) { return playEffect(id, -1); }

// Loads the file for this one play and lets the engine release it when the sound is done. The
// result follows playEffect: nothing when muted, zero or less when it could not be played.
std::optional<int> FW_Audio::loadPlaySFX(const std::string& path, int loops) {
  if (hub_.saveFile.SFX != 1) return std::nullopt;
  if (!engine_) return 0;
  auto sound = engine_->loadSound(path);
  if (!sound) return 0;
  // Played at the effect level like every effect, on a channel picked first to set it.
  int channel = engine_->findFreeChannel();
  if (channel > 0) {
    engine_->setVolume(channel, effectLevel());
    channel = engine_->play(sound, {.channel = channel, .loops = loops, .releaseWhenDone = true});
  }
  // Nothing was started, so no end of play will release the sound and it has to be unloaded here.
  if (channel <= 0) engine_->unload(sound);
  return channel;
}

void FW_Audio::prepareSFX(const std::string& path) {
  if (hub_.saveFile.SFX == 1 && engine_) engine_->prepareSound(path);
}

void FW_Audio::stopChannel(std::optional<int> channel) {
  // Both an empty result and 0 are passed over, so callers can hand in whatever a play method
  // returned.
  if (engine_ && channel.value_or(0) > 0) engine_->stop(*channel);
}
void FW_Audio::pauseChannel(std::optional<int> channel) {
  if (engine_ && channel.value_or(0) > 0) engine_->pause(*channel);
}
void FW_Audio::resumeChannel(std::optional<int> channel) {
  if (engine_ && channel.value_or(0) > 0) engine_->resume(*channel);
}

// Only stored: each new effect reads the level when it starts, and those already running keep
// theirs.
void FW_Audio::changeSFXVolume(double level) { hub_.saveFile.SFX_VOL = level; }

// effectLevel_, when set, takes precedence over the saved level.
double FW_Audio::effectLevel() const { return effectLevel_.value_or(hub_.saveFile.SFX_VOL); }

bool FW_Audio::musicChannelsPlaying() const {
  return engine_ && (engine_->isChannelPlaying(kMusicChannel) || engine_->isChannelPlaying(kMusicChannel2));
}

void FW_Audio::stopMusicChannels() {
  if (!engine_) return;
  engine_->stop(kMusicChannel);
  engine_->stop(kMusicChannel2);
}

void FW_Audio::setMusicVolume(double v) {
  appliedMusic_ = v;
  if (!engine_) return;
  engine_->setVolume(kMusicChannel, v);
  engine_->setVolume(kMusicChannel2, v);
}

// The level is noted whichever way it goes, so musicLevel() can tell a later ramp where to begin.
void FW_Audio::applyBGM(double v) {
  appliedMusic_ = v;
  if (!hub_.playLocalMusic) {
    if (hub_.FWAddINS) hub_.FWAddINS->audio_volume(v);
    return;
  }
  setMusicVolume(v);
}

// Runs when a track ends and goes on with a random one. The number is drawn before stopping_ is
// checked, so a stopped track uses up a draw as well.
engine::audio::CompletionFn FW_Audio::chainHandler() {
  return scope_.guard([this](const engine::audio::AudioCompletion&) {
    int next = int(random().random(1, lastTrack_));
    if (!stopping_) playMusic(next);
  });
}

void FW_Audio::playMusic(std::optional<int> track) {
  if (hub_.saveFile.BGM == 0) return;
  hub_.playLocalMusic = true;
  if (hub_.constants.isIOS) {
    // From here on applyBGM and stopBGMChannel go to FWAddINS. Playback itself is asked for only
    // while Hide_Stuff is 1.
    hub_.playLocalMusic = false;
    if (hub_.Hide_Stuff == 1 && hub_.FWAddINS) hub_.FWAddINS->audio_play();
    if (hub_.platform.setAudioSessionMixing) hub_.platform.setAudioSessionMixing();
    return;
  }
  // Music that is already playing goes on, even if a particular track was asked for.
  if (musicChannelsPlaying()) return;
  int t = track ? *track : int(random().random(1, lastTrack_));
  stopMusicChannels();
  auto stream = tracks_.find(t);
  // Without an engine tracks_ stays empty, so this return also guards the play call below, which
  // does not check engine_.
  if (stream == tracks_.end()) {
    say("no music stream for track " + std::to_string(t));
    return;
  }
  engine_->play(stream->second, {.channel = kMusicChannel, .loops = 0, .onComplete = chainHandler()});
}

// Unlike playMusic, this replaces what is playing. A given track is used for the first play only;
// after that the range is drawn from at random until stopping_ blocks the chain.
void FW_Audio::playPerformer(int first, int last, std::optional<int> track) {
  if (hub_.saveFile.BGM == 0 || !engine_) return;
  if (last < first) return;  // iOS has no second performer's range
  int t = track ? *track : int(random().random(first, last));
  stopMusicChannels();
  auto stream = tracks_.find(t);
  if (stream == tracks_.end()) return;
  engine_->play(stream->second, {.channel = kMusicChannel,
                                 .loops = 0,
                                 .onComplete = scope_.guard([this, first, last](const engine::audio::AudioCompletion&) {
                                   if (!stopping_) playPerformer(first, last, std::nullopt);
                                 })});
}

void FW_Audio::playVolkard(std::optional<int> track) { playPerformer(1, 2, track); }

// The range is 3 to 3 on Google and 3 to 10 elsewhere. On iOS it is 3 to 2, which playPerformer
// turns down even for a given track.
void FW_Audio::playTWL(std::optional<int> track) { playPerformer(3, lastTrack_, track); }

void FW_Audio::stopBGMChannel(int64_t fadeMs) {
  if (!hub_.playLocalMusic) {
    if (hub_.FWAddINS) hub_.FWAddINS->audio_pause();
    return;
  }
  // Raised before any channel stops, so a completion that arrives meanwhile does not start another
  // track. With a fade of 500 ms the channels stop at 600 and the flag falls at 700; without a
  // fade they stop at once and it falls at 200. Without timers it falls before this method
  // returns.
  stopping_ = true;
  auto* t = timers();
  auto clearStopping = [this] { stopping_ = false; };
  if (fadeMs <= 0) {
    stopMusicChannels();
    if (t) scope_.performWithDelay(kStoppingClearMs, clearStopping);
    else stopping_ = false;
    return;
  }
  // Drops the pending stop of an earlier fade, which would otherwise cut this one short.
  scope_.cancelSlot("fade");
  int channel = 0;
  if (engine_ && engine_->isChannelPlaying(kMusicChannel)) channel = kMusicChannel;
  else if (engine_ && engine_->isChannelPlaying(kMusicChannel2)) channel = kMusicChannel2;
  if (channel > 0) {
    engine_->fadeOut(channel, fadeMs);
    scope_.performInSlot("fade", fadeMs + kFadeStopAfterMs, [this] {
      stopMusicChannels();
      // Puts the saved level back after the fade, so the next track does not start faded out. This
      // also replaces a ducked level.
      setMusicVolume(hub_.saveFile.BGM_VOL);
    });
  }
  if (t) scope_.performWithDelay(kStoppingClearMs + fadeMs, clearStopping);
  else stopping_ = false;
}

void FW_Audio::changeBGMVolume(double level) {
  auto* t = timers();
  // With no change to make, or no timers to ramp with, the level is stored and applied at once.
  // Otherwise BGM_VOL keeps its old value until the ramp's last tick.
  if (level == hub_.saveFile.BGM_VOL || !t) {
    hub_.saveFile.BGM_VOL = level;
    applyBGM(level);
    return;
  }
  rampMusic(hub_.saveFile.BGM_VOL, level, true);
}

// Moves the music to a temporary level without touching BGM_VOL, and without an argument brings it
// back. With 0.8 saved, duckMusic(0.3) goes down to 0.3 and duckMusic() returns to 0.8.
void FW_Audio::duckMusic(std::optional<double> level) {
  const double to = level.value_or(hub_.saveFile.BGM_VOL);
  if (to == musicLevel() || !timers()) {
    // A ramp still running would overwrite the level on its next tick.
    scope_.cancelSlot("ramp");
    applyBGM(to);
    return;
  }
  rampMusic(musicLevel(), to, false);
}

// The last level applied, or the saved one if none has been applied yet.
double FW_Audio::musicLevel() const { return appliedMusic_.value_or(hub_.saveFile.BGM_VOL); }

// Moves the level by 0.1 every 100 ms. The named slot holds one ramp at a time, which matters
// because rampValue_ is shared between them. The final 0 makes the step repeat until it cancels
// its own slot.
void FW_Audio::rampMusic(double from, double to, bool storeAtEnd) {
  const double step = to > from ? kRampStep : -kRampStep;
  rampValue_ = from;
  scope_.performInSlot(
      "ramp", kRampTickMs,
      [this, step, to, storeAtEnd] {
        rampValue_ += step;
        if ((step > 0 && rampValue_ >= to) || (step < 0 && rampValue_ <= to)) {
          // Ends exactly on the target instead of past it: from 0.5 to 0.75 the ticks give 0.6,
          // 0.7 and then 0.75, not 0.8.
          rampValue_ = to;
          if (storeAtEnd) hub_.saveFile.BGM_VOL = to;
          scope_.cancelSlot("ramp");
        }
        applyBGM(rampValue_);
      },
      0);
}

// Emptying both maps means no unloaded id can be played again: a later playEffect finds no sound,
// playMusic finds no stream, and a second clean has nothing to unload.
void FW_Audio::clean() {
  if (!engine_) return;
  for (auto& [id, sound] : sounds_) engine_->unload(sound);
  for (auto& [id, sound] : tracks_) engine_->unload(sound);
  sounds_.clear();
  tracks_.clear();
}
