// The display tree with 2,000 animated sprites: update and draw of one frame, headless,
// on the software renderer (onto a surface) and on the "none" renderer; argument 1 turns
// every sprite, 0 keeps them upright.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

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

// ---- frame updates: the walks of before against the kept list, paired in one run ---------

namespace {

// An object that wants its frame update while it is on, as a playing sprite does.
class Ticker final : public Node {
 public:
  static std::shared_ptr<Ticker> create() { return std::shared_ptr<Ticker>(new Ticker()); }
  bool wantsFrameUpdate() const override { return on_; }
  void frameUpdate(int64_t) override { ++updates; }
  void set(bool on) {
    on_ = on;
    mayWantFrameUpdate(on);
  }
  int64_t updates = 0;

 private:
  Ticker() { set(true); }
  bool on_ = false;
};

// A fight's tree as the frame sees it: about 1,100 objects; in the HUD layer four hidden screens
// built at set-up (198, 249, 52 and 28 objects in nested groups), one of them holding three
// objects that are always asked (as scroll views are); the fighters' layer of 54 objects where
// effects come and go, each with a playing picture.
struct FightLikeTree {
  std::shared_ptr<Group> root = Group::create();
  std::shared_ptr<Group> fighters = Group::create();
  std::vector<std::shared_ptr<Ticker>> spinning;  // turned on and off as the frames go
  std::vector<std::shared_ptr<Group>> effects;    // oldest first
  int frame = 0;

  FightLikeTree() {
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
    auto floor = Group::create(), hud = Group::create();
    for (int i = 0; i < 52; ++i) fighters->insert(i % 3 ? NodePtr(Rect::create(10, 10)) : NodePtr(Group::create()));
    for (int side = 0; side < 2; ++side) {
      auto body = Group::create();
      fill(body, 40);
      auto t = Ticker::create();
      body->insert(t);
      spinning.push_back(t);
      fighters->insert(body);
    }
    floor->insert(fighters);
    root->insert(floor);
    for (int screen : {198, 249, 52, 28}) {
      auto g = Group::create();
      g->isVisible = false;
      fill(g, screen);
      if (screen == 249)
        for (int k = 0; k < 3; ++k) {
          auto list = Group::create();
          auto asked = Ticker::create();
          asked->set(false);
          asked->set(true);  // marked, not wanting: asked each frame
          list->insert(asked);
          static_cast<Group&>(*g->child(size_t(k))).insert(list);
        }
      hud->insert(g);
    }
    fill(hud, 120);
    root->insert(hud);
  }

  // What a fight frame changes: an effect joins the fighters' layer every third frame and leaves
  // ten frames later; a fighter's picture stops and starts.
  void play() {
    ++frame;
    if (frame % 3 == 0) {
      auto e = Group::create();
      e->insert(Rect::create(4, 4));
      e->insert(Ticker::create());
      fighters->insert(e);
      effects.push_back(e);
    }
    if (effects.size() > 3) {
      effects.front()->removeSelf();
      effects.erase(effects.begin());
    }
    if (frame % 5 == 0) spinning[0]->set(frame % 10 != 0);
  }
};

// Every object asked, as before groups counted their marked objects.
void collectAll(const NodePtr& n, std::vector<NodePtr>& out) {
  if (n->wantsFrameUpdate()) out.push_back(n);
  if (n->isGroup())
    for (const auto& c : static_cast<const Group&>(*n).children()) collectAll(c, out);
}

// The walk of last session: every child of a group holding marks looked at, marked ones entered.
void collectMarkedGroups(const NodePtr& n, std::vector<NodePtr>& out) {
  if (n->wantsFrameUpdate()) out.push_back(n);
  if (n->isGroup())
    for (const auto& c : static_cast<const Group&>(*n).children())
      if (c->frameUpdatersBelow() > 0) collectMarkedGroups(c, out);
}

// Each iteration is one frame of the tree above: its changes, then the objects to advance found
// three ways, each timed alone: the walk of every object, the walk of marked groups, and the kept
// list (collectFrameUpdates, which updateFrames uses). The iteration's time is the kept list's;
// the counters give each side's mean in microseconds (each including one reading of the clock,
// given alone as clock_us) and the list against the marked walk. The
// run fails unless the three find the same objects in the same order in every frame.
void BM_FrameUpdatesFightTree(benchmark::State& state) {
  FightLikeTree tree;
  std::vector<NodePtr> all, marked, kept;
  double sumAll = 0, sumMarked = 0, sumKept = 0, sumClock = 0;
  int64_t differing = 0, frames = 0;
  using clock = std::chrono::steady_clock;
  auto us = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
  for (auto _ : state) {
    tree.play();
    all.clear();
    marked.clear();
    kept.clear();
    const auto t0 = clock::now();
    collectAll(tree.root, all);
    const auto t1 = clock::now();
    collectMarkedGroups(tree.root, marked);
    const auto t2 = clock::now();
    collectFrameUpdates(tree.root, kept);
    const auto t3 = clock::now();
    const auto t4 = clock::now();
    sumClock += us(t3, t4);
    sumAll += us(t0, t1);
    sumMarked += us(t1, t2);
    sumKept += us(t2, t3);
    differing += all != marked || all != kept;
    ++frames;
    state.SetIterationTime(us(t2, t3) / 1e6);
  }
  if (differing > 0) state.SkipWithError("the kept list and the walks found different objects");
  const double n = double(std::max<int64_t>(frames, 1));
  state.counters["every_object_us"] = sumAll / n;
  state.counters["marked_walk_us"] = sumMarked / n;
  state.counters["kept_list_us"] = sumKept / n;
  state.counters["clock_us"] = sumClock / n;  // what reading the clock adds to each side
  state.counters["ratio"] = sumKept / std::max(sumMarked, 1e-9);
}
BENCHMARK(BM_FrameUpdatesFightTree)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
