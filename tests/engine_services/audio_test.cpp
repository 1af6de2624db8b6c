// Channel bookkeeping on the clock-driven output, and a brief run of the real mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/clock.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::audio;

namespace {

std::string sounds() { return (testsupport::resources() / "testdata" / "sounds").string(); }

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    auto backend = std::make_unique<RecordingAudioBackend>(clock);
    rec = backend.get();
    rec->setDuration("effect.wav", 250);
    rec->setDuration("music.wav", 1000);
    rec->setDuration("effect.mp3", 250);
    audio = std::make_unique<AudioEngine>(std::move(backend), sounds());
  }
  // Moves the clock in frame-sized steps, updating the engine each frame.
  void run(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 10) {
      clock.advance(10);
      audio->update();
    }
  }
  CompletionFn note(const std::string& name) {
    return [this, name](const AudioCompletion& c) {
      events.push_back(name + "@" + std::to_string(clock.nowMs()) + (c.completed ? " done" : " stopped") + " ch" +
                       std::to_string(c.channel));
    };
  }

  ManualClock clock;
  RecordingAudioBackend* rec = nullptr;
  std::unique_ptr<AudioEngine> audio;
  std::vector<std::string> events;
};

TEST_F(AudioTest, ReservedChannelsAndFreeChannelSearch) {
  SoundId fx = audio->loadSound("effect.wav");
  ASSERT_NE(fx, 0u);
  EXPECT_EQ(audio->findFreeChannel(), 1);
  EXPECT_EQ(audio->reserveChannels(2), 2);
  EXPECT_EQ(audio->findFreeChannel(), 3);

  std::vector<int> got;
  for (int i = 0; i < audio->channelCount(); ++i) got.push_back(audio->play(fx, {.loops = -1}));
  // Every unreserved channel once, in order, then nothing: the reserved two are never handed out.
  for (int i = 0; i < audio->channelCount() - 2; ++i) EXPECT_EQ(got[size_t(i)], i + 3);
  EXPECT_EQ(got[size_t(audio->channelCount() - 2)], 0);
  EXPECT_EQ(got.back(), 0);
  EXPECT_EQ(audio->findFreeChannel(), 0);
  EXPECT_FALSE(audio->isChannelActive(1));
  EXPECT_FALSE(audio->isChannelActive(2));

  // A reserved channel is still playable when asked for by number.
  EXPECT_EQ(audio->play(fx, {.channel = 1}), 1);
  // Paused channels are busy; a stopped one is free again.
  audio->pause(7);
  EXPECT_TRUE(audio->isChannelPaused(7));
  audio->stop(9);
  EXPECT_EQ(audio->findFreeChannel(), 9);
  audio->stop(7);
  EXPECT_EQ(audio->findFreeChannel(), 7);
}

TEST_F(AudioTest, ChannelZeroOrOutOfRangeIsIgnoredNeverAllChannels) {
  SoundId fx = audio->loadSound("effect.wav");
  audio->reserveChannels(2);
  for (int i = 0; i < 5; ++i) audio->play(fx, {.loops = -1});
  audio->setVolume(3, 0.5);
  rec->clearCalls();
  for (int ch : {0, -1, -2, 33, 1000}) {
    audio->stop(ch);
    audio->pause(ch);
    audio->resume(ch);
    audio->fadeOut(ch, 100);
    audio->setVolume(ch, 0.0);
    EXPECT_EQ(audio->play(fx, {.channel = ch < 0 || ch > 32 ? ch : -5}), 0);
    EXPECT_FALSE(audio->isChannelActive(ch));
    EXPECT_DOUBLE_EQ(audio->volume(ch), 1.0);
  }
  audio->update();
  EXPECT_TRUE(rec->calls().empty());
  for (int ch = 3; ch <= 7; ++ch) EXPECT_TRUE(audio->isChannelPlaying(ch)) << ch;
  EXPECT_DOUBLE_EQ(audio->volume(3), 0.5);
}

TEST_F(AudioTest, CompletionsArriveInEndOrderOnlyInsideUpdate) {
  SoundId fx = audio->loadSound("effect.wav");
  SoundId music = audio->loadStream("music.wav");
  audio->reserveChannels(2);
  ASSERT_EQ(audio->play(music, {.channel = 1, .onComplete = note("music")}), 1);
  int once = audio->play(fx, {.onComplete = note("once")});
  int thrice = audio->play(fx, {.loops = 2, .onComplete = note("thrice")});
  int stopped = audio->play(fx, {.loops = -1, .onComplete = note("stopped")});
  EXPECT_EQ(std::vector<int>({once, thrice, stopped}), std::vector<int>({3, 4, 5}));

  audio->stop(stopped);
  EXPECT_TRUE(events.empty());  // never inside stop()
  EXPECT_FALSE(audio->isChannelActive(stopped));
  clock.advance(600);  // both the effect and the fade would be over, but nothing is delivered yet
  EXPECT_TRUE(events.empty());
  clock.advance(-600);  // a manual clock never goes back: no-op
  audio->fadeOut(1, 300);
  run(800);
  EXPECT_EQ(events, (std::vector<std::string>{"stopped@610 stopped ch5", "once@610 done ch3", "thrice@750 done ch4",
                                              "music@900 stopped ch1"}));
}

TEST_F(AudioTest, FadeOutPauseAndResumeTiming) {
  SoundId fx = audio->loadSound("effect.wav");
  int a = audio->play(fx, {.onComplete = note("paused")});
  int b = audio->play(fx, {.loops = -1, .onComplete = note("faded")});
  run(100);
  audio->pause(a);
  audio->fadeOut(b, 400);
  run(500);  // a is held for 500 ms; b's fade ends at 500
  EXPECT_TRUE(audio->isChannelPaused(a));
  audio->resume(a);
  run(200);  // 150 ms were left
  EXPECT_EQ(events, (std::vector<std::string>{"faded@500 stopped ch2", "paused@750 done ch1"}));
  EXPECT_EQ(rec->calls().back(), "resume 1");
}

TEST_F(AudioTest, ChainFromACallbackAndOneStreamAtATime) {
  SoundId t1 = audio->loadStream("music.wav");
  SoundId t2 = audio->loadStream("music.mp3");
  audio->reserveChannels(2);
  int chained = 0;
  std::function<void(const AudioCompletion&)> chain = [&](const AudioCompletion& c) {
    if (c.completed && ++chained < 3) audio->play(chained % 2 ? t2 : t1, {.channel = 1, .onComplete = chain});
  };
  audio->play(t1, {.channel = 1, .onComplete = chain});
  run(1000 + 1100 + 1100);
  EXPECT_EQ(chained, 3);

  // A second stream on channel 2 ends the first: the mixer has only one music stream.
  audio->play(t1, {.channel = 1, .onComplete = note("first")});
  audio->play(t2, {.channel = 2, .onComplete = note("second")});
  EXPECT_FALSE(audio->isChannelActive(1));
  EXPECT_TRUE(audio->isChannelPlaying(2));
  audio->stop(2);
  run(10);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_NE(events[0].find("first"), std::string::npos);
  EXPECT_NE(events[0].find("stopped"), std::string::npos);
}

TEST_F(AudioTest, ReleaseWhenDoneAndVolumes) {
  SoundId keep = audio->loadSound("effect.wav");
  size_t base = audio->loadedCount();
  SoundId once = audio->loadSound("effect.mp3");
  SoundId loop = audio->loadSound("effect.mp3");
  ASSERT_NE(once, 0u);
  audio->setVolume(1, 1.7);
  audio->setVolume(2, 0.25);
  EXPECT_DOUBLE_EQ(audio->volume(1), 1.0);
  int a = audio->play(once, {.releaseWhenDone = true});
  int b = audio->play(loop, {.loops = -1, .releaseWhenDone = true});
  EXPECT_EQ(rec->calls()[rec->calls().size() - 1], "start 2 effect.mp3 loops=-1 vol=0.25");
  EXPECT_EQ(audio->loadedCount(), base + 2);
  run(300);
  EXPECT_EQ(audio->loadedCount(), base + 1);  // played out and released
  EXPECT_TRUE(audio->isChannelPlaying(b));
  run(5000);
  EXPECT_TRUE(audio->isChannelPlaying(b));  // loops until stopped
  audio->stop(b);
  audio->update();
  EXPECT_EQ(audio->loadedCount(), base);
  EXPECT_EQ(audio->play(loop), 0);  // gone
  EXPECT_EQ(audio->play(keep), a);  // volume of a channel stays with the channel
  EXPECT_EQ(rec->calls().back(), "start 1 effect.wav loops=0 vol=1");
  EXPECT_EQ(audio->loadSound("no/such/file.mp3"), 0u);
}

// An output that reports ends only when the test says, as a real device's thread would.
class ScriptedBackend final : public AudioBackend {
 public:
  bool ready() const override { return true; }
  const char* name() const override { return "scripted"; }
  BackendSound load(const std::string& path, bool) override {
    loaded.push_back(path);
    return ++n;
  }
  void release(BackendSound) override {}
  bool start(int channel, BackendSound, int, double, uint64_t play) override {
    plays[channel] = play;
    return true;
  }
  void halt(int channel) override { ended.push_back({channel, plays[channel]}); }  // like Mix_HaltChannel's hook
  void pause(int) override {}
  void resume(int) override {}
  void fadeOut(int, int64_t) override {}
  void setVolume(int, double) override {}
  std::vector<EndedPlay> takeEnded() override { return std::exchange(ended, {}); }
  std::map<int, uint64_t> plays;
  std::vector<EndedPlay> ended;
  std::vector<std::string> loaded;
  BackendSound n = 0;
};

// The file a sound is loaded from: a relative name under the resource folder, joined as the
// file system library joins paths; an absolute one, or any without a folder, as given.
TEST(AudioEngineFiles, ARelativeNameIsTakenUnderTheResourceFolder) {
  struct Case {
    std::string root, path;
  };
  const Case cases[] = {{"/res", "Sounds/a.mp3"}, {"/res/", "Sounds/a.mp3"}, {"res", "a.mp3"},
                        {"/res/..", "a.mp3"},     {"/res", "/abs/a.mp3"},   {"", "Sounds/a.mp3"},
                        {"/res", ""},             {"/res", "./a.mp3"},      {"/r es", "b c/a.mp3"},
                        {"/", "a.mp3"}};
  for (const auto& k : cases) {
    auto backend = std::make_unique<ScriptedBackend>();
    auto* b = backend.get();
    AudioEngine audio(std::move(backend), k.root);
    audio.loadSound(k.path);
    audio.loadStream(k.path);
    const std::string expected =
        k.root.empty() ? k.path : (std::filesystem::path(k.root) / std::filesystem::path(k.path)).string();
    EXPECT_EQ(b->loaded, (std::vector<std::string>{expected, expected})) << "'" << k.root << "' + '" << k.path << "'";
  }
}

TEST(AudioEngineEnds, AnEndReportedForAnEarlierPlayLeavesTheNewOneAlone) {
  auto backend = std::make_unique<ScriptedBackend>();
  auto* b = backend.get();
  AudioEngine audio(std::move(backend), "");
  SoundId s = audio.loadSound("x");
  std::vector<std::pair<int, bool>> ends;
  auto cb = [&](const AudioCompletion& c) { ends.push_back({c.channel, c.completed}); };
  int ch = audio.play(s, {.onComplete = cb});
  audio.stop(ch);                                // the halt reports the old play's end...
  ASSERT_EQ(audio.play(s, {.channel = ch, .onComplete = cb}), ch);
  b->ended.push_back({ch, b->plays[ch] - 1});    // ...and a late natural end of it arrives too
  audio.update();
  EXPECT_TRUE(audio.isChannelPlaying(ch));
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{ch, false}}));
  b->ended.push_back({ch, b->plays[ch]});        // now the current play ends on its own
  b->ended.push_back({0, 1});
  b->ended.push_back({99, 1});
  audio.update();
  EXPECT_FALSE(audio.isChannelActive(ch));
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{ch, false}, {ch, true}}));
}

TEST(AudioDevice, DummyDriverPlaysASoundAndAMusicTrack) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  RealClock clock;
  auto audio = AudioEngine::openDevice(clock, sounds());
  ASSERT_TRUE(audio->deviceOpen());
  audio->reserveChannels(2);
  SoundId fx = audio->loadSound("effect.mp3");
  SoundId music = audio->loadStream("music.mp3");
  ASSERT_NE(fx, 0u);
  ASSERT_NE(music, 0u);
  std::vector<std::string> ends;
  int ch = audio->play(fx, {.onComplete = [&](const AudioCompletion& c) { ends.push_back(c.completed ? "fx done" : "fx stopped"); }});
  EXPECT_EQ(ch, 3);
  EXPECT_EQ(audio->play(music, {.channel = 1, .onComplete = [&](const AudioCompletion& c) {
                                  ends.push_back(c.completed ? "music done" : "music stopped");
                                }}),
            1);
  audio->setVolume(1, 0.4);
  // Bounds for a broken run only: the sounds end in well under a second.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ends.empty() && std::chrono::steady_clock::now() < until) {
    audio->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(ends, std::vector<std::string>{"fx done"});
  EXPECT_TRUE(audio->isChannelPlaying(1));
  audio->fadeOut(1, 50);
  until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ends.size() < 2 && std::chrono::steady_clock::now() < until) {
    audio->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"fx done", "music stopped"}));
  // Stopping a looping effect halts it at once and reports on the next update.
  int loop = audio->play(fx, {.loops = -1, .onComplete = [&](const AudioCompletion& c) { ends.push_back("loop stopped"); }});
  audio->stop(loop);
  audio->update();
  EXPECT_EQ(ends.back(), "loop stopped");
}

TEST(AudioDevice, NoDeviceMeansSilentButWorking) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ManualClock clock;
  auto audio = AudioEngine::openDevice(clock, sounds());
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(audio->deviceOpen());
  SoundId fx = audio->loadSound("effect.mp3");
  ASSERT_NE(fx, 0u);
  bool done = false;
  int ch = audio->play(fx, {.onComplete = [&](const AudioCompletion& c) { done = c.completed; }});
  EXPECT_EQ(ch, 1);
  clock.advance(2000);
  audio->update();
  EXPECT_TRUE(done);
}

// A headless run plays for hours on the silent output: it times every play as the recording
// output does but writes none of them down, so what it holds does not grow with play.
TEST(AudioDevice, TheSilentOutputTimesPlaysAndKeepsNoListOfThem) {
  ManualClock clock;
  auto silent = AudioEngine::openSilent(clock, sounds());
  auto recording = std::make_unique<AudioEngine>(std::make_unique<RecordingAudioBackend>(clock), sounds());
  for (AudioEngine* audio : {silent.get(), recording.get()}) {
    SoundId fx = audio->loadSound("effect.mp3");
    ASSERT_NE(fx, 0u);
    int done = 0;
    for (int i = 0; i < 50; ++i) {
      audio->play(fx, {.onComplete = [&](const AudioCompletion& c) { done += c.completed; }});
      audio->setVolume(1, 0.5);
      clock.advance(2000);
      audio->update();
    }
    EXPECT_EQ(done, 50);
  }
  const auto& kept = dynamic_cast<RecordingAudioBackend&>(silent->backend()).calls();
  EXPECT_TRUE(kept.empty()) << kept.front();
  const auto& written = dynamic_cast<RecordingAudioBackend&>(recording->backend()).calls();
  ASSERT_FALSE(written.empty()) << "the recording output still writes its calls down";
  EXPECT_EQ(written.back(), "volume 1 0.5");
}

}  // namespace

TEST(SoundFile, DurationsFromHeaders) {
  struct Case { const char* name; int64_t lo, hi; };
  const Case cases[] = {{"effect.wav", 250, 250}, {"music.wav", 1000, 1000}, {"effect.mp3", 240, 320}, {"music.mp3", 990, 1080}};
  for (const auto& c : cases) {
    int64_t ms = soundFileDurationMs(sounds() + "/" + c.name);
    EXPECT_GE(ms, c.lo) << c.name;
    EXPECT_LE(ms, c.hi) << c.name;
  }
  EXPECT_EQ(soundFileDurationMs(sounds() + "/missing.mp3"), 0);
}
