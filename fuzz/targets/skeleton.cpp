// Skeleton files: any text is refused or loads into data whose animations play, loop,
// queue, crossfade and pose the bones, each update returning in bounded time.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "fuzz_check.h"

using namespace engine::skeleton;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto load = readSkeletonJson(text, 0.35f, {}, "fuzz.json");
  if (!load) {
    FUZZ_CHECK(!load.error.empty(), "a refusal says why");
    return 0;
  }
  // The two callbacks below share one counter, so the limit checked after each update covers
  // completions and events together.
  auto mixes = std::make_shared<AnimationStateData>(load.data);
  mixes->defaultMix = 0.1f;
  Skeleton skeleton(load.data);
  AnimationState state(mixes);
  size_t reports = 0;
  state.onComplete = [&](int, const std::string&) { ++reports; };
  state.onEvent = [&](int, const Event&) { ++reports; };
  const auto& animations = load.data->animations;
  // Eight animations at most keep an input with a long list cheap. Track 0 is never cleared
  // between rounds, so each start replaces whatever the previous round left there.
  for (size_t i = 0; i < animations.size() && i < 8; ++i) {
    const bool loop = i % 2 == 0;
    FUZZ_CHECK(state.setAnimation(0, animations[i].name, loop), "a loaded animation plays");
    // The successor wraps round: with three animations, index 2 queues index 0, and a lone
    // animation queues itself. It takes the opposite loop flag.
    state.addAnimation(0, animations[(i + 1) % animations.size()].name, !loop, 0.05f);
    // Two ordinary frames, a half-second hitch, then a million seconds, which is where an
    // unbounded catch-up over loops would show.
    for (float dt : {1.0f / 30, 1.0f / 30, 0.5f, 1e6f}) {
      const size_t before = reports;
      state.update(dt);
      FUZZ_CHECK(reports - before <= 4096, "one update reports a bounded number of times");
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  return 0;
}
