// The audio service on the recording backend: music order per platform, the chain and its
// stops, volume ramps, effects and their channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FW_Modules/FW_Audio.h"
#include "framework/fakes.h"
#include "support/test_support.h"

namespace {

// Drives FW_Audio on a recording backend with a clock moved by hand, so chains, fades and ramps
// run without sound or real waiting. AudioRig joins the hub, the engine and AddInCalls, which logs
// the audio calls sent to the native add-in. A test sets the platform or saved values, calls the
// service, moves time on with run() and then reads the call log, the channel state or the save
// file. Channels 1 and 2 belong to music and effects take 3 to 8, which many of the expected
// numbers rely on.
struct AddInCalls : NativeAddIn {
  // Filled in call order by the audio_ methods alone; the other overrides are there to satisfy the
  // interface and leave no trace.
  std::vector<std::string> calls;
  bool isInstagramInstalled() override { return false; }
  AddInResult postToInstagram(const std::optional<std::string>&, const std::optional<std::string>&) override { return {}; }
  AddInResult initSuperSonic(const std::optional<std::string>&, const std::optional<std::string>&, AddInListener) override {
    return {};
  }
  void showSuperSonic() override {}
  void showSuperSonicRewardedVideo(std::optional<std::string>) override {}
  void getOWCredits() override {}
  void addWatermark(const std::string&) override {}
  void initSnapChat(AddInListener) override {}
  void sendSnapChat() override {}
  void audio_init() override { calls.push_back("init"); }
  void audio_play() override { calls.push_back("play"); }
  void audio_pause() override { calls.push_back("pause"); }
  AddInResult audio_volume(std::optional<double> v) override {
    // std::to_string writes six decimals, so 0.5 becomes "0.500000" and is cut to "0.50". A
    // missing volume is logged as "-1.0", which no real level produces.
    calls.push_back("volume " + std::to_string(v.value_or(-1)).substr(0, 4));
    return {};
  }
  AddInResult initMobileAppTracking(const std::optional<std::string>&, const std::optional<std::string>&,
                                    const std::optional<std::string>&) override {
    return {};
  }
  AddInResult initGoogleInstallTracking(const std::optional<std::string>&, const std::optional<std::string>&) override {
    return {};
  }
};

// A complete audio service for one platform name. Tests reach into the public members directly,
// both to set up saved values and to read results.
class AudioRig {
 public:
  explicit AudioRig(const std::string& platform = "Android") : rig(platform) {
    auto backend = std::make_unique<engine::audio::RecordingAudioBackend>(rig.clock);
    // The engine takes ownership of the backend below, so this plain pointer is taken first. It
    // may be used only while the engine lives.
    rec = backend.get();
    // Durations are registered under the bare file name, without its folder. Every track lasts
    // 3000 ms here, which the chain tests use to work out how many starts to expect.
    for (const auto& [n, file] : FW_Audio::musicTracks(false, false)) rec->setDuration(std::filesystem::path(file).filename().string(), 3000);
    rec->setDuration("buttonClick.mp3", 200);
    rec->setDuration("Cheering.mp3", 500);
    // Eight channels in all: two for music leave six for effects.
    engine = std::make_shared<engine::audio::AudioEngine>(std::move(backend), testsupport::resources().string(), 8);
    // The add-in and the mix mode hook go in before init(), which already uses the hook on iPhone
    // OS. That is why those tests expect a count of 2 after a single playMusic().
    rig.hub.FWAddINS = addIn;
    rig.hub.platform.setAudioSessionMixing = [this] { ++mixModeSets; };
    audio = FW_Audio::init(rig.hub, engine);
    // Drops what init() recorded, so tests can compare the whole log with an exact list. The mix
    // mode counter is not reset.
    rec->clearCalls();
  }
  // Moves time in 10 ms steps, so a length that is not a multiple of 10 is rounded up: run(15)
  // advances 20. In each step the clock moves first, then the engine notices sounds that have
  // ended, then due timers fire.
  void run(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 10) {
      rig.clock.advance(10);
      engine->update();
      rig.timers.step();
    }
  }
  // Picks the start entries out of the backend's log, in order. It counts from the last
  // clearCalls(), not from the start of the test.
  std::vector<std::string> starts() const {
    std::vector<std::string> out;
    for (const auto& c : rec->calls())
      if (c.rfind("start ", 0) == 0) out.push_back(c);
    return out;
  }

  // Declared first so that it is destroyed last: the backend was built on its clock, and the
  // service on its hub.
  HubRig rig;
  engine::audio::RecordingAudioBackend* rec = nullptr;
  std::shared_ptr<engine::audio::AudioEngine> engine;
  std::shared_ptr<AddInCalls> addIn = std::make_shared<AddInCalls>();
  int mixModeSets = 0;
  std::shared_ptr<FW_Audio> audio;
};

}  // namespace

// Checks which player gets the music. Android and Win start one stream on channel 1, while iPhone
// OS starts none and passes the request to the add-in. The local flag is true on all three until
// playMusic() is called.
TEST(FW_Audio, TrackListAndRouteByPlatform) {
  struct Case {
    const char* platform;
    int lastTrack;
    size_t streams;
    bool local;  // plays its own streams
  } cases[] = {
      {"Android", 3, 3, true},
      {"Win", 10, 10, true},
      {"iPhone OS", 2, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    AudioRig a(c.platform);
    EXPECT_EQ(a.audio->lastTrack(), c.lastTrack);
    EXPECT_EQ(a.engine->reservedChannels(), 2);
    EXPECT_TRUE(a.rig.hub.playLocalMusic);
    size_t streams = FW_Audio::musicTracks(a.rig.hub.constants.isIOS, a.rig.hub.constants.isGoogle).size();
    EXPECT_EQ(streams, c.streams);
    a.audio->playMusic();
    auto s = a.starts();
    if (c.local) {
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0].rfind("start 1 ", 0), 0u) << s[0];
    } else {
      EXPECT_TRUE(s.empty());
      EXPECT_FALSE(a.rig.hub.playLocalMusic);
      // Hide_Stuff starts at 1: the add-in's player is asked to play, the mix mode set again.
      EXPECT_EQ(a.addIn->calls, std::vector<std::string>{"play"});
      EXPECT_EQ(a.mixModeSets, 2);
    }
  }
}

// With Hide_Stuff at 0 the add-in is not asked to play, yet the mix mode is still set a second
// time. The hand-over to the add-in also holds, as the stop and volume calls that follow show.
TEST(FW_Audio, IosWithStuffShownPlaysNothing) {
  AudioRig a("iPhone OS");
  a.rig.hub.Hide_Stuff = 0;
  a.audio->playMusic();
  EXPECT_TRUE(a.addIn->calls.empty());
  EXPECT_TRUE(a.starts().empty());
  EXPECT_EQ(a.mixModeSets, 2);
  // Music handed to the add-in: stopping pauses it there, volume goes there too.
  a.audio->stopBGMChannel(300);
  // Passing the saved level back asks for no change, so the add-in gets one value at once and no
  // run() is needed.
  a.audio->changeBGMVolume(a.rig.hub.saveFile.BGM_VOL);
  EXPECT_EQ(a.addIn->calls, (std::vector<std::string>{"pause", "volume 0.50"}));
}

TEST(FW_Audio, MusicChainsUntilStopped) {
  AudioRig a("Win");
  a.audio->playMusic();
  a.audio->playMusic();  // music already plays: nothing changes
  EXPECT_EQ(a.starts().size(), 1u);
  a.run(3100);  // the first track ends; the chain picks the next one
  auto s = a.starts();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].rfind("start 1 ", 0), 0u);
  // Brings the total to 20900 ms. With 3000 ms tracks, starts fall at about 0, 3000 and so on to
  // 18000, which makes seven; the eighth would come at about 21000.
  a.run(3000 * 6 - 200);
  EXPECT_EQ(a.starts().size(), 7u);
  auto played = a.starts();
  std::set<std::string> distinct(played.begin(), played.end());
  // A random order may repeat tracks, so the test asks just for more than one name among the
  // seven.
  EXPECT_GT(distinct.size(), 1u) << "tracks follow in random order";

  a.audio->stopBGMChannel();
  a.run(5000);
  EXPECT_EQ(a.starts().size(), 7u) << "no track follows a stop";
  EXPECT_FALSE(a.engine->isChannelActive(1));
  // A stop ends the chain but does not block music: the next playMusic() starts a new one.
  a.audio->playMusic();
  EXPECT_EQ(a.starts().size(), 8u);
}

// A faded stop has two stages: the fade itself, then a timer that puts the saved volume back on
// both music channels, so that later music does not inherit the faded level.
TEST(FW_Audio, FadedStopRestoresVolumeAndEndsTheChain) {
  AudioRig a("Android");
  a.rig.hub.saveFile.BGM_VOL = 0.4;
  a.audio->playMusic();
  a.run(500);
  a.rec->clearCalls();
  a.audio->stopBGMChannel(300);
  EXPECT_EQ(a.rec->calls(), std::vector<std::string>{"fadeOut 1 300"});
  // At 390 ms the 300 ms fade is over but the volume must not be back yet; the next 20 ms take the
  // clock past 400, where it is. Restoring it during the fade would make the music swell again.
  a.run(390);
  EXPECT_EQ(std::count(a.rec->calls().begin(), a.rec->calls().end(), "volume 1 0.4"), 0);
  a.run(20);
  auto& calls = a.rec->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "volume 1 0.4"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "volume 2 0.4"), calls.end());
  // Two track lengths, enough for a surviving chain to show itself. The log was cleared after the
  // first start, so any entry here would be a new track.
  a.run(6000);
  EXPECT_TRUE(a.starts().empty()) << "no next track after a faded stop";
}

// Destroying the service must cancel its timers and detach it from the engine, since both the
// timers and the engine live on and would otherwise call into a dead object.
TEST(FW_Audio, NothingRunsOnOnceTheServiceIsGone) {
  AudioRig a("Android");
  a.rig.hub.saveFile.BGM_VOL = 0.4;
  a.audio->playMusic();
  a.run(500);
  a.audio->stopBGMChannel(300);  // the fade's timers
  a.audio->changeBGMVolume(0.1);  // the ramp's
  a.run(100);
  const double saved = a.rig.hub.saveFile.BGM_VOL;
  // This must be the last owner for the destructor to run here. The timer count is read before any
  // more time passes, so the timers have to be cancelled by the destructor and not merely run out.
  a.audio.reset();
  a.rec->clearCalls();
  EXPECT_EQ(a.rig.timers.activeCount(), 0u);
  a.run(6000);
  EXPECT_TRUE(a.rec->calls().empty()) << "no volume, stop or next track from a gone service";
  EXPECT_EQ(a.rig.hub.saveFile.BGM_VOL, saved);
}

// A ramp moves 0.1 every 100 ms and sets the target itself on the last tick. From 0.4 to 0.05 the
// levels are 0.3, 0.2, 0.1 and 0.05, so four ticks.
TEST(FW_Audio, VolumeRampEndsExactlyAtTarget) {
  struct Case {
    double from, to;
    int ticks;
  } cases[] = {// plain double sums: 0.4 - 0.3 lands a hair above 0.1, so that ramp takes a fourth tick
               {0.4, 0.05, 4}, {0.05, 0.4, 4}, {0.5, 0.4, 1}, {0.1, 0.4, 3}, {0.4, 0.1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    AudioRig a;
    a.rig.hub.saveFile.BGM_VOL = c.from;
    a.audio->changeBGMVolume(c.to);
    for (int tick = 1; tick < c.ticks; ++tick) {
      a.run(100);
      EXPECT_EQ(a.rig.hub.saveFile.BGM_VOL, c.from) << "saved only when the ramp ends";
    }
    a.run(100);
    // Compared exactly on purpose: the target is stored, not the running sum with its rounding
    // error.
    EXPECT_EQ(a.rig.hub.saveFile.BGM_VOL, c.to);
    EXPECT_DOUBLE_EQ(a.engine->volume(1), c.to);
    EXPECT_DOUBLE_EQ(a.engine->volume(2), c.to);
    EXPECT_EQ(a.rig.timers.activeCount(), 0u) << "the ramp timer is gone";
  }
}

TEST(FW_Audio, RampRestartsFromSavedValueAndEqualLevelAppliesAtOnce) {
  AudioRig a;
  a.rig.hub.saveFile.BGM_VOL = 0.4;
  a.audio->changeBGMVolume(0.4);
  // Equal levels need no timer, but the level is still applied to the channel, as the next line
  // shows.
  EXPECT_EQ(a.rig.timers.activeCount(), 0u);
  EXPECT_DOUBLE_EQ(a.engine->volume(1), 0.4);

  a.audio->changeBGMVolume(0.05);
  a.run(200);  // 0.3, 0.2
  a.audio->changeBGMVolume(0.1);  // starts again from 0.4, not from 0.2
  a.run(100);
  // The first tick from the saved 0.4 gives 0.3. Had the ramp gone on from the 0.2 it had reached,
  // this would read 0.1.
  EXPECT_NEAR(a.engine->volume(1), 0.3, 1e-9);
  a.run(300);  // 0.2, about 0.1 (a hair above it), then 0.1
  EXPECT_EQ(a.rig.hub.saveFile.BGM_VOL, 0.1);
  EXPECT_EQ(a.rig.timers.activeCount(), 0u);
}

// Unlike changeBGMVolume(), which starts from the saved value, duckMusic() starts from the
// channel's present level and leaves the save file alone.
TEST(FW_Audio, AMusicDuckRampsFromTheLevelHeardAndNeverStoresIt) {
  AudioRig a;
  a.rig.hub.saveFile.BGM_VOL = 0.4;
  // Brings the channels to the saved level first, so that the duck has a known starting point of
  // 0.4.
  a.audio->changeBGMVolume(0.4);
  a.audio->duckMusic(0.05);
  a.run(300);
  EXPECT_NEAR(a.engine->volume(1), 0.1, 1e-9);
  a.run(100);
  EXPECT_DOUBLE_EQ(a.engine->volume(1), 0.05);
  EXPECT_DOUBLE_EQ(a.engine->volume(2), 0.05);
  EXPECT_EQ(a.rig.hub.saveFile.BGM_VOL, 0.4) << "a duck is never saved";
  EXPECT_EQ(a.rig.timers.activeCount(), 0u);

  a.audio->duckMusic(std::nullopt);  // back to the saved level, from 0.05
  // One tick up from 0.05 gives 0.15. The next three give 0.25, 0.35 and then 0.4, where the ramp
  // is cut to its target.
  a.run(100);
  EXPECT_NEAR(a.engine->volume(1), 0.15, 1e-9);
  a.run(300);
  EXPECT_DOUBLE_EQ(a.engine->volume(1), 0.4);
  EXPECT_EQ(a.rig.hub.saveFile.BGM_VOL, 0.4);
  EXPECT_EQ(a.rig.timers.activeCount(), 0u);
}

TEST(FW_Audio, RandomPickersStayInTheirSets) {
  AudioRig a;
  std::set<int> female, male, body, cheer;
  std::set<std::string> announcer;
  // The sets are compared for equality, so this checks both that no stray id turns up and that
  // every id does. The many rounds make missing one by chance very unlikely.
  for (int i = 0; i < 400; ++i) {
    female.insert(a.audio->SFX_Get_Hit_Random(true));
    male.insert(a.audio->SFX_Get_Hit_Random(false));
    // Without an argument the picker must draw from the same set as false.
    male.insert(a.audio->SFX_Get_Hit_Random());
    body.insert(a.audio->SFX_Get_Body_Hit_Random());
    cheer.insert(a.audio->SFX_Get_Party_Cheering_Random());
    announcer.insert(a.audio->LOAD_BEGIN_FIGHT_RANDOM());
  }
  EXPECT_EQ(female, (std::set<int>{20, 21, 22, 23}));
  EXPECT_EQ(male, (std::set<int>{9, 10, 24, 25, 26, 27}));
  EXPECT_EQ(body, (std::set<int>{13, 14, 15, 16}));
  EXPECT_EQ(cheer, (std::set<int>{28, 29}));
  EXPECT_EQ(announcer, (std::set<std::string>{FW_Audio::LOAD_START, FW_Audio::LOAD_BEGIN, FW_Audio::LOAD_FIGHT}));
}

TEST(FW_Audio, EffectsTakeFreeChannelsAtTheSavedVolume) {
  AudioRig a;
  a.rig.hub.saveFile.SFX_VOL = 0.7;
  auto ch = a.audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
  ASSERT_TRUE(ch);
  EXPECT_EQ(*ch, 3) << "channels 1 and 2 are kept for music";
  // The volume is set before the start, so the effect never sounds at the level its channel had
  // before.
  EXPECT_EQ(a.rec->calls(), (std::vector<std::string>{"volume 3 0.7", "start 3 buttonClick.mp3 loops=0 vol=0.7"}));

  a.audio->changeSFXVolume(0.2);
  EXPECT_EQ(a.rig.hub.saveFile.SFX_VOL, 0.2);
  EXPECT_DOUBLE_EQ(a.engine->volume(3), 0.7) << "a playing effect keeps its volume";

  // Fill the remaining five effect channels with a loop, then ask for more.
  std::vector<int> loops;
  // No time has passed, so the click still holds channel 3 and the loops get 4 to 8. A refusal
  // would show as -1, distinct from the 0 that means no free channel.
  for (int i = 0; i < 5; ++i) loops.push_back(a.audio->playSFX_Repeating(FW_Audio::SFX_Dizzy).value_or(-1));
  EXPECT_EQ(loops, (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_EQ(a.audio->playSFX_Repeating(FW_Audio::SFX_Dizzy), std::optional<int>(0));
  EXPECT_EQ(a.audio->playSFX(FW_Audio::SFX_PUNCH), std::optional<int>(0));

  // Channel 0 or none never means "all channels".
  a.audio->stopChannel(0);
  a.audio->stopChannel(std::nullopt);
  a.audio->pauseChannel(0);
  // Channel 5 still playing proves that the calls with 0 or nothing were ignored.
  EXPECT_TRUE(a.engine->isChannelPlaying(5));
  a.audio->pauseChannel(5);
  EXPECT_TRUE(a.engine->isChannelPaused(5));
  a.audio->resumeChannel(5);
  a.audio->stopChannel(5);
  EXPECT_FALSE(a.engine->isChannelActive(5));

  // With effects switched off the result is empty, whereas full channels gave 0. Callers can tell
  // the two apart.
  a.rig.hub.saveFile.SFX = 0;
  EXPECT_EQ(a.audio->playSFX(FW_Audio::SFX_PUNCH), std::nullopt);
  EXPECT_EQ(a.audio->playSFX_Repeating(FW_Audio::SFX_Dizzy), std::nullopt);
  EXPECT_EQ(a.audio->loadPlaySFX(FW_Audio::LOAD_WIN), std::nullopt);
}

// setEffectLevel() overrides the saved volume for sounds started afterwards, by id or by path,
// until it is cleared with std::nullopt.
TEST(FW_Audio, ARunTimeEffectLevelRulesEveryEffectAndIsNeverSaved) {
  AudioRig a;
  a.rig.hub.saveFile.SFX_VOL = 0.7;
  a.audio->setEffectLevel(0.3);
  EXPECT_DOUBLE_EQ(a.audio->effectLevel(), 0.3);
  auto byId = a.audio->playSFX(FW_Audio::SFX_PUNCH);
  auto byPath = a.audio->loadPlaySFX(FW_Audio::LOAD_WIN);
  ASSERT_TRUE(byId && byPath);
  EXPECT_DOUBLE_EQ(a.engine->volume(*byId), 0.3);
  EXPECT_DOUBLE_EQ(a.engine->volume(*byPath), 0.3) << "sounds played from a path follow it too";
  EXPECT_EQ(a.rig.hub.saveFile.SFX_VOL, 0.7) << "the saved volume is never written";

  a.audio->setEffectLevel(std::nullopt);
  EXPECT_FALSE(a.audio->runtimeEffectLevel());
  auto again = a.audio->loadPlaySFX(FW_Audio::LOAD_WIN);
  ASSERT_TRUE(again);
  EXPECT_DOUBLE_EQ(a.engine->volume(*again), 0.7) << "without one, effects play at the saved volume";
}

TEST(FW_Audio, PathSoundLoopsUntilStoppedThenIsReleased) {
  AudioRig a;
  size_t before = a.engine->loadedCount();
  auto ch = a.audio->loadPlaySFX(FW_Audio::LOAD_CHEERING, -1);
  // Above 2 rules out both 0, for no free channel, and the two music channels.
  ASSERT_TRUE(ch && *ch > 2);
  // Four times the 500 ms length of the sound, so it must have looped.
  a.run(2000);
  EXPECT_TRUE(a.engine->isChannelPlaying(*ch));
  EXPECT_EQ(a.engine->loadedCount(), before + 1);
  a.audio->stopChannel(*ch);
  // The engine needs a few steps after the stop before the loaded count is read.
  a.run(50);
  EXPECT_EQ(a.engine->loadedCount(), before);

  auto once = a.audio->loadPlaySFX(FW_Audio::LOAD_CHEERING);
  ASSERT_TRUE(once && *once > 2);
  // Played once, the 500 ms sound ends by itself and must be unloaded without a stopChannel()
  // call.
  a.run(700);
  EXPECT_FALSE(a.engine->isChannelActive(*once));
  EXPECT_EQ(a.engine->loadedCount(), before);
}

TEST(FW_Audio, MusicOffRefusesToStartAndEndsTheChain) {
  AudioRig a;
  a.audio->playMusic();
  // The switch is changed in the save file alone, with no call to the service. The running track
  // plays out, and the chain finds the music off when it would pick the next one.
  a.rig.hub.saveFile.BGM = 0;
  a.audio->playMusic();
  EXPECT_EQ(a.starts().size(), 1u);
  a.run(3100);
  EXPECT_EQ(a.starts().size(), 1u) << "the playing track ended and no other followed";
}
