// Costs of the platform services on the frame: JSON of an answer's size, call signatures,
// and an audio update with every channel busy.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.h"
#include "engine/core/clock.h"
#include "engine/crypto/sha1.h"
#include "engine/json/json.h"

namespace {

// The text is built through the JSON library and dumped once, so its syntax and escaping are
// valid: 100 leaders under "data", beside the player's own rank and score.
std::string leaderboardAnswer() {
  nlohmann::json leaders = nlohmann::json::array();
  for (int i = 0; i < 100; ++i)
    leaders.push_back({{"rank", i + 1}, {"username", "Player " + std::to_string(i)}, {"user_id", "G:" + std::to_string(i)},
                       {"score", 100000 - i}, {"belts", i % 4}, {"medals", i % 12}});
  return nlohmann::json{{"data", {{"leaders", leaders}, {"rank", 7}, {"score", 1234}}}}.dump();
}

void BM_JsonParseLeaderboard(benchmark::State& state) {
  std::string text = leaderboardAnswer();
  for (auto _ : state) {
    // A fresh value per pass keeps one parse from reusing the last one's storage; freeing it is
    // timed too.
    nlohmann::json v;
    benchmark::DoNotOptimize(engine::json::parse(text, v));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JsonParseLeaderboard);

void BM_Sha1Signature(benchmark::State& state) {
  // 21 + 50 + 2 = 73 bytes. With SHA-1's padding that takes two 64-byte blocks, so a pass costs
  // two rounds of compression.
  std::string text = "G:12 3Starpunch Alley" + std::string(50, 'k') + "58";
  for (auto _ : state) benchmark::DoNotOptimize(engine::crypto::sha1Hex(text));
}
BENCHMARK(BM_Sha1Signature);

void BM_AudioUpdateAllChannelsBusy(benchmark::State& state) {
  engine::ManualClock clock;
  auto backend = std::make_unique<engine::audio::RecordingAudioBackend>(clock);
  backend->setDuration("effect.wav", 250);
  engine::audio::AudioEngine audio(std::move(backend), std::string(STARPUNCH_BENCH_RESOURCES) + "/testdata/sounds");
  auto fx = audio.loadSound("effect.wav");
  audio.reserveChannels(2);
  for (auto _ : state) {
    // Plays until the engine answers 0, which tops up the channels freed by the last update. These
    // plays are inside the timed loop, so the result is refill plus update.
    while (audio.play(fx, {.onComplete = [](const engine::audio::AudioCompletion&) {}}) != 0) {
    }
    clock.advance(33);
    audio.update();
  }
}
BENCHMARK(BM_AudioUpdateAllChannelsBusy);

}  // namespace
