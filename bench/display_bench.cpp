// The display tree with 2,000 animated sprites: update and draw of one frame, headless,
// on the software renderer (onto a surface) and on the "none" renderer; argument 1 turns
// every sprite, 0 keeps them upright.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/stage.h"
#include "engine/tween/transition.h"
#include "engine/core/clock.h"

using namespace engine::display;

namespace {

constexpr int kSprites = 2000;

struct Scene {
  Stage stage;
  std::shared_ptr<ImageSheet> sheet;
  int64_t now = 0;

  Scene(std::unique_ptr<Renderer> r, bool turned) : stage(std::move(r), STARPUNCH_BENCH_RESOURCES) {
    std::vector<SheetFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({32 * i, 0, 32, 32, 0, 0, 0, 0, ""});
    sheet = ImageSheet::load(stage.textures(), "Images/Demo/spark_sheet.png", frames);
    SequenceDef spin;
    spin.name = "spin";
    spin.count = 4;
    spin.time = 400;
    for (int i = 0; i < kSprites; ++i) {
      auto layer = i % 10 == 0 ? Group::create() : nullptr;  // some nesting, as screens have
      auto s = Sprite::create(sheet, {spin});
      s->x = (i * 37) % 960;
      s->y = (i * 53) % 640;
      if (turned) s->rotation = i % 360;  // turned quads take the slower triangle path
      s->alpha = 0.5 + (i % 5) * 0.1;
      if (i % 7 == 0) s->blendMode = BlendMode::Add;
      s->play();
      if (layer) {
        layer->insert(s);
        stage.root()->insert(layer);
      } else {
        stage.root()->insert(s);
      }
    }
  }
  void frame() {
    now += 33;
    stage.update(now);
    stage.draw();
  }
};

void runFrames(benchmark::State& state, std::unique_ptr<Renderer> r) {
  Scene scene(std::move(r), state.range(0) != 0);
  for (auto _ : state) scene.frame();
  state.counters["draw_calls"] = scene.stage.lastDrawCalls();
}

}  // namespace

static void BM_Display2000SpritesSoftware(benchmark::State& state) { runFrames(state, createSurfaceRenderer(1136, 640)); }
BENCHMARK(BM_Display2000SpritesSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_Display2000SpritesNone(benchmark::State& state) { runFrames(state, createNullRenderer(1136, 640)); }
BENCHMARK(BM_Display2000SpritesNone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_Transitions2000(benchmark::State& state) {
  engine::ManualClock clock;
  engine::tween::Transitions tr(clock);
  std::vector<NodePtr> nodes;
  for (int i = 0; i < kSprites; ++i) nodes.push_back(Group::create());
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& n : nodes) {
      engine::tween::Params p;
      p.props.x = 100;
      p.props.alpha = 0;
      p.time = 1000;
      tr.to(n, p);
    }
    state.ResumeTiming();
    for (int f = 0; f < 30; ++f) {
      clock.advance(34);
      tr.step();
    }
  }
}
BENCHMARK(BM_Transitions2000)->Unit(benchmark::kMillisecond);

// ---- frame updates: the walk of every object against the walk of marked groups ----------

namespace {

// An object that wants its frame update, as a playing sprite does.
class Ticker final : public Node {
 public:
  static std::shared_ptr<Ticker> create() { return std::shared_ptr<Ticker>(new Ticker()); }
  bool wantsFrameUpdate() const override { return true; }
  void frameUpdate(int64_t) override { ++updates; }
  int64_t updates = 0;

 private:
  Ticker() { mayWantFrameUpdate(true); }
};

// A fight's tree as the frame sees it: about 1,100 objects, 780 of them in four hidden screens
// built at set-up (198, 249, 52 and 28 objects in nested groups), two that want updates.
std::shared_ptr<Group> fightLikeTree() {
  auto root = Group::create();
  auto fill = [](const std::shared_ptr<Group>& into, int objects) {
    std::shared_ptr<Group> row;
    for (int i = 0; i < objects; ++i) {
      if (i % 8 == 0) {
        row = Group::create();
        into->insert(row);
      }
      row->insert(Rect::create(10, 10));
    }
  };
  for (int screen : {198, 249, 52, 28}) {
    auto g = Group::create();
    g->isVisible = false;
    fill(g, screen);
    root->insert(g);
  }
  auto shown = Group::create();
  fill(shown, 320);
  shown->insert(Ticker::create());
  root->insert(shown);
  root->insert(Ticker::create());
  return root;
}

// What the stage did before groups counted their marked objects: every object asked.
void collectAll(const NodePtr& n, std::vector<NodePtr>& out) {
  if (n->wantsFrameUpdate()) out.push_back(n);
  if (n->isGroup())
    for (const auto& c : static_cast<const Group&>(*n).children()) collectAll(c, out);
}

// Argument 0: the walk of every object; 1: updateFrames, which enters only marked groups.
void BM_FrameUpdatesFightTree(benchmark::State& state) {
  auto root = fightLikeTree();
  int64_t now = 0;
  for (auto _ : state) {
    now += 33;
    if (state.range(0) == 0) {
      std::vector<NodePtr> due;
      collectAll(root, due);
      for (auto& n : due)
        if (n->isInside(*root)) n->frameUpdate(now);
    } else {
      updateFrames(root, now);
    }
  }
}
BENCHMARK(BM_FrameUpdatesFightTree)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
