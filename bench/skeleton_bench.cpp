// Two 30-bone fighters stepped (and drawn headless) for 1,000 frames at 30 fps.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_drawable.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

using namespace engine::skeleton;

// A humanoid-sized tree: a spine of 10 bones with two 10-bone limbs, one region per bone, and
// two animations that key every bone.
std::shared_ptr<const SkeletonData> thirtyBones(const PictureMaker& maker = {}) {
  nlohmann::json j;
  auto& bones = j["bones"];
  bones.push_back({{"name", "b0"}});
  for (int i = 1; i < 30; ++i) {
    // Bones 1 to 9 chain from b0 as the spine; b10 and b20 both hang from b5 and start the limbs,
    // and the rest follow the bone before them. A parent's index is below its child's, so parents
    // are listed first.
    const int parent = i < 10 ? i - 1 : (i == 10 || i == 20 ? 5 : i - 1);
    bones.push_back({{"name", "b" + std::to_string(i)}, {"parent", "b" + std::to_string(parent)},
                     {"x", 30}, {"rotation", (i * 37) % 90 - 45}});
  }
  for (int i = 0; i < 30; ++i) {
    const std::string n = "b" + std::to_string(i);
    // Slot, bone and attachment share one name, which is why the skin below is keyed [n][n]: slot
    // first, then attachment.
    j["slots"].push_back({{"name", n}, {"bone", n}, {"attachment", n}});
    j["skins"]["default"][n][n] = {{"name", "part" + std::to_string(i)}, {"x", 15}, {"width", 40}, {"height", 24}};
  }
  j["events"]["hit"] = nlohmann::json::object();
  for (const char* name : {"Idle", "Punch"}) {
    auto& anim = j["animations"][name];
    for (int i = 0; i < 30; ++i) {
      auto& tl = anim["bones"]["b" + std::to_string(i)];
      // Three keys over 0.8 s with the turn of 20 in the middle; the curve sits on the middle key,
      // so the stretches on either side of it differ.
      tl["rotate"] = {{{"time", 0}}, {{"time", 0.4}, {"angle", 20}, {"curve", {0.25, 0, 0.75, 1}}}, {{"time", 0.8}}};
      tl["translate"] = {{{"time", 0}}, {{"time", 0.8}, {"x", 5}}};
    }
    anim["events"] = {{{"time", 0.3}, {"name", "hit"}}};
  }
  auto load = readSkeletonJson(j.dump(), 0.35f, maker);
  return load.data;
}

// The skeleton reference binds to *skeletonPtr, so the pointer must stay declared before it:
// members are initialised in declaration order. The event callback holds this, so a Fighter must
// stay where it was built.
struct Fighter {
  std::shared_ptr<Skeleton> skeletonPtr;
  Skeleton& skeleton;
  AnimationState state;
  int events = 0;
  Fighter(const std::shared_ptr<const SkeletonData>& data, const std::shared_ptr<AnimationStateData>& mixes)
      : skeletonPtr(std::make_shared<Skeleton>(data)), skeleton(*skeletonPtr), state(mixes) {
    state.onEvent = [this](int, const Event&) { ++events; };
    state.setAnimation(0, "Idle", true);
  }
  void step(int frame) {
    // Every 40 frames (1.33 s) a 0.8 s punch starts with Idle queued behind it. A run of 1,000
    // frames has 25 punches, the last at frame 960, so the next run's frame 0 keeps the same
    // spacing.
    if (frame % 40 == 0) {
      state.setAnimation(0, "Punch", false);
      state.addAnimation(0, "Idle", true, 0);
    }
    // The order matters: time moves first, then the pose is written to the bones, and world
    // transforms are worked out from that pose. Swapping the last two would leave them a frame
    // behind.
    state.update(1.0f / 30);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
};

void BM_SkeletonStep2x1000(benchmark::State& st) {
  auto data = thirtyBones();
  auto mixes = std::make_shared<AnimationStateData>(data);
  // 0.1 s is three frames at this step. Only the way from Idle into Punch is set here.
  mixes->setMix("Idle", "Punch", 0.1f);
  Fighter a(data, mixes), b(data, mixes);
  b.skeleton.setFlipX(true);
  for (auto _ : st) {
    // One benchmark pass is 1,000 frames of both fighters, so a result in milliseconds reads as
    // microseconds per frame.
    for (int frame = 0; frame < 1000; ++frame) {
      a.step(frame);
      b.step(frame);
    }
    benchmark::DoNotOptimize(a.skeleton.pictures().front()->x);
  }
}
BENCHMARK(BM_SkeletonStep2x1000)->Unit(benchmark::kMillisecond);


// The same, drawn every frame on the "none" renderer (geometry and batching, no pixels). Every
// part shares one texture, as a packed atlas would.
void BM_SkeletonStepAndDraw2x1000(benchmark::State& st) {
  engine::display::Stage stage(engine::display::createNullRenderer(960, 640), STARPUNCH_BENCH_RESOURCES);
  engine::display::PixelBuffer px;
  px.width = px.height = 8;
  // One value per pixel: 8 x 8 = 64. Change the size and this count together.
  px.argb.assign(64, 0xffffffff);
  auto texture = std::make_shared<TexturePicture>();
  texture->picture.texture = stage.renderer().createTexture(px);
  texture->picture.contentWidth = texture->picture.contentHeight = 8;
  // Whatever region is asked for gets the same picture, so a change of texture does not split the
  // batches.
  auto data = thirtyBones([&](const RegionAttachment&) { return texture; });
  auto mixes = std::make_shared<AnimationStateData>(data);
  mixes->setMix("Idle", "Punch", 0.1f);
  Fighter a(data, mixes), b(data, mixes);
  b.skeleton.setFlipX(true);
  for (Fighter* f : {&a, &b}) {
    // The drawable shares the fighter's skeleton, so stepping the fighter is enough to move what
    // the stage draws.
    auto node = SkeletonDrawable::create(f->skeletonPtr);
    node->x = f == &a ? 300 : 660;
    node->y = 500;
    stage.root()->insert(node);
  }
  for (auto _ : st) {
    for (int frame = 0; frame < 1000; ++frame) {
      a.step(frame);
      b.step(frame);
      stage.render();
    }
    // Overwritten on each pass, so the counter reports the last frame's draw calls, not a sum or
    // an average.
    st.counters["drawCallsPerFrame"] = stage.lastDrawCalls();
  }
}
BENCHMARK(BM_SkeletonStepAndDraw2x1000)->Unit(benchmark::kMillisecond);

}  // namespace
