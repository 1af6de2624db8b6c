// Frames drawn through the engine beside the same frames drawn by a bare SDL2 loop, in one
// run. The engine side is the stage on its software renderer. The bare side is a flat list of
// the fewest SDL calls for the same quads (a filled rectangle or one copy for each upright
// quad, additive ones included; one geometry call for every other mesh), recorded once from
// the engine's own frame and replayed on a software renderer of its own, with no tree, no
// transforms and no state kept between frames. Each iteration draws one frame of each; the
// counters are the mean frame of each side and their ratio (engine / bare).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "engine/app/runtime.h"
#include "engine/display/image.h"
#include "engine/display/quad.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "engine/system/settings.h"
#include "fight/fight_choices.h"
#include "spine-data/Code/FighterSkeleton.h"

using namespace engine::display;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 960, kHeight = 640;  // the headless screen

uint8_t channel(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// One SDL call (or two, for a quarter-turned quad's triangles) of the bare loop.
struct BareCall {
  enum Kind { Clear, Clip, Fill, Copy, Geometry } kind = Clear;
  SDL_Color color{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  int texture = -1;  // index into the recorded pictures
  bool clipped = false;
  SDL_Rect src{}, dst{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

class RecordedTexture final : public Texture {
 public:
  RecordedTexture(int w, int h, int index) : Texture(w, h), index(index) {}
  int index;
};

// A renderer that draws nothing: it keeps every picture's pixels and turns each draw into the
// bare call that draws it.
class Recorder final : public Renderer {
 public:
  std::string kind() const override { return "recorder"; }
  int pixelWidth() const override { return kWidth; }
  int pixelHeight() const override { return kHeight; }
  bool hasPixels() const override { return true; }  // so that text makes its pictures
  std::shared_ptr<Texture> loadTexture(const fs::path& file) override {
    auto px = loadPixels(file);
    return px ? createTexture(*px) : nullptr;
  }
  std::shared_ptr<Texture> createTexture(const PixelBuffer& px) override {
    if (px.width <= 0 || px.height <= 0) return nullptr;
    pictures.push_back(px);
    return std::make_shared<RecordedTexture>(px.width, px.height, int(pictures.size()) - 1);
  }
  void beginFrame(Color c) override {
    calls.clear();
    BareCall call;
    call.color = sdl(c);
    calls.push_back(call);
  }
  void setClip(const std::optional<PixelRect>& clip) override {
    BareCall call;
    call.kind = BareCall::Clip;
    call.clipped = clip.has_value();
    if (clip) call.dst = {clip->x, clip->y, std::max(clip->w, 1), std::max(clip->h, 1)};
    calls.push_back(call);
  }
  void drawTriangles(const Texture* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                     Color color, BlendMode blend) override {
    if (color.a <= 0) return;
    BareCall call;
    call.color = sdl(color);
    call.blend = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    call.texture = texture ? static_cast<const RecordedTexture*>(texture)->index : -1;
    UprightQuad q;
    const bool quad = vertexCount == 4 && indexCount == 6 && isQuadFan(indices);
    const QuadShape shape = quad ? quadShape(v, texture != nullptr, q) : QuadShape::Other;
    if (shape == QuadShape::Upright) {
      auto [x, w] = pixelSpan(q.left, q.right);
      auto [y, h] = pixelSpan(q.top, q.bottom);
      call.dst = {x, y, w, h};
      if (texture) {
        auto [sx, sw] = texelSpan(q.uLeft, q.uRight, texture->width());
        auto [sy, sh] = texelSpan(q.vTop, q.vBottom, texture->height());
        call.kind = BareCall::Copy;
        call.src = {sx, sy, sw, sh};
        call.flip = SDL_RendererFlip((q.uLeft > q.uRight ? SDL_FLIP_HORIZONTAL : 0) |
                                     (q.vTop > q.vBottom ? SDL_FLIP_VERTICAL : 0));
      } else {
        call.kind = BareCall::Fill;
        if (call.blend == SDL_BLENDMODE_BLEND && call.color.a == 255) call.blend = SDL_BLENDMODE_NONE;
      }
      calls.push_back(std::move(call));
      return;
    }
    call.kind = BareCall::Geometry;
    for (int i = 0; i < vertexCount; ++i) call.vertices.push_back({{v[i].x, v[i].y}, call.color, {v[i].u, v[i].v}});
    if (shape == QuadShape::Turned) {
      // Two calls, or SDL's software renderer takes the pair for an unturned rectangle.
      BareCall second = call;
      call.indices.assign(indices, indices + 3);
      second.indices.assign(indices + 3, indices + 6);
      calls.push_back(std::move(call));
      calls.push_back(std::move(second));
      return;
    }
    call.indices.assign(indices, indices + indexCount);
    calls.push_back(std::move(call));
  }
  bool readPixels(const PixelRect&, PixelBuffer&) override { return false; }
  void present() override {}

  std::vector<PixelBuffer> pictures;
  std::vector<BareCall> calls;

 private:
  static SDL_Color sdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
};

// The bare loop: its own surface, renderer and textures, and the recorded calls.
class BareLoop {
 public:
  explicit BareLoop(const Recorder& rec) : calls_(rec.calls) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ren_ = SDL_CreateSoftwareRenderer(surface_);
    for (const auto& px : rec.pictures) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height,
                                                          32, px.width * 4, SDL_PIXELFORMAT_ARGB8888);
      SDL_Texture* t = SDL_CreateTextureFromSurface(ren_, s);
      // Filtered as the engine's textures are, so a scaled picture costs both sides alike.
      if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      textures_.push_back(t);
      SDL_FreeSurface(s);
    }
  }
  ~BareLoop() {
    for (auto* t : textures_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(ren_);
    SDL_FreeSurface(surface_);
  }
  BareLoop(const BareLoop&) = delete;
  BareLoop& operator=(const BareLoop&) = delete;

  void frame() {
    for (const auto& c : calls_) {
      SDL_Texture* tex = c.texture >= 0 ? textures_[size_t(c.texture)] : nullptr;
      switch (c.kind) {
        case BareCall::Clear:
          SDL_RenderSetClipRect(ren_, nullptr);
          SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(ren_, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderClear(ren_);
          break;
        case BareCall::Clip:
          SDL_RenderSetClipRect(ren_, c.clipped ? &c.dst : nullptr);
          break;
        case BareCall::Fill:
          SDL_SetRenderDrawBlendMode(ren_, c.blend);
          SDL_SetRenderDrawColor(ren_, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderFillRect(ren_, &c.dst);
          break;
        case BareCall::Copy:
          SDL_SetTextureBlendMode(tex, c.blend);
          SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
          SDL_SetTextureAlphaMod(tex, c.color.a);
          if (c.flip == SDL_FLIP_NONE) SDL_RenderCopy(ren_, tex, &c.src, &c.dst);
          else SDL_RenderCopyEx(ren_, tex, &c.src, &c.dst, 0, nullptr, c.flip);
          break;
        case BareCall::Geometry:
          if (tex) {
            SDL_SetTextureBlendMode(tex, c.blend);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
          }
          SDL_RenderGeometry(ren_, tex, c.vertices.data(), int(c.vertices.size()), c.indices.data(),
                             int(c.indices.size()));
          break;
      }
    }
    SDL_RenderPresent(ren_);
  }

  // The frame's PNG, the SDL2 way: SDL_image straight from the surface.
  void screenshot(const fs::path& file) {
    frame();
    IMG_SavePNG(surface_, file.string().c_str());
  }

  size_t callCount() const { return calls_.size(); }

 private:
  std::vector<BareCall> calls_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

// One frame's scene, built twice: on the engine's stage and on the recorder. It answers what
// must live as long as the scene (objects that own parts of it).
using Build = std::function<std::shared_ptr<void>(Stage&)>;

struct Pair {
  std::shared_ptr<void> keepEngine, keepRecorded;
  Stage engine{createSurfaceRenderer(kWidth, kHeight), STARPUNCH_BENCH_RESOURCES};
  Stage recorded{std::make_unique<Recorder>(), STARPUNCH_BENCH_RESOURCES};
  std::unique_ptr<BareLoop> bare;

  explicit Pair(const Build& build) {
    keepEngine = build(engine);
    keepRecorded = build(recorded);
    engine.draw();  // text and the like make their pictures on the first frame
    recorded.render();
    bare = std::make_unique<BareLoop>(static_cast<Recorder&>(recorded.renderer()));
  }
};

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void runPair(benchmark::State& state, const Build& build, bool withScreenshot = false) {
  Pair pair(build);
  const fs::path dir = fs::temp_directory_path() / ("starpunch_draw_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  double engineTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (withScreenshot) pair.engine.captureScreen(dir / "engine.png");
    else pair.engine.draw();
    const auto t1 = Clock::now();
    if (withScreenshot) pair.bare->screenshot(dir / "bare.png");
    else pair.bare->frame();
    const auto t2 = Clock::now();
    state.SetIterationTime(seconds(t1 - t0));
    engineTotal += seconds(t1 - t0);
    bareTotal += seconds(t2 - t1);
  }
  const double n = double(state.iterations());
  state.counters["engine_us"] = 1e6 * engineTotal / n;
  state.counters["bare_us"] = 1e6 * bareTotal / n;
  state.counters["ratio"] = engineTotal / bareTotal;
  state.counters["draw_calls"] = pair.engine.lastDrawCalls();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// ---- the frames

// A plain text page: a full-screen panel and four lines of text (the lightest frame a screen
// draws).
std::shared_ptr<void> menu(Stage& stage) {
  for (auto name : {FW_Constants::DEFAULT_FONT, FW_Constants::FONT_AGENCY_BOLD, FW_Constants::FONT_HEADER})
    stage.fonts()->alias(std::string(name), FontLibrary::kBold);
  for (auto name : {FW_Constants::FONT_AGENCY_REG, FW_Constants::FONT_TEXT})
    stage.fonts()->alias(std::string(name), FontLibrary::kRegular);
  auto page = Group::create();
  stage.root()->insert(page);
  auto back = Rect::create(960, 640);
  back->x = 480;
  back->y = 320;
  back->setFillColor(0.08, 0.08, 0.14);
  page->insert(back);
  const char* lines[] = {"Starpunch Alley", "street credits 5,000", "last character VOLKARD",
                         "live version 0.5, features shown, server characters hidden, sharing on"};
  double y = 40;
  for (int i = 0; i < 4; ++i) {
    TextOptions o;
    o.text = lines[i];
    o.font = std::string(i == 0 ? FW_Constants::FONT_HEADER : FW_Constants::FONT_TEXT);
    o.fontSize = i == 0 ? 22 : 13;
    o.width = 420;
    o.align = TextAlign::Left;
    auto t = Text::create(stage.fonts(), o);
    t->anchorX = 0;
    t->anchorY = 0;
    t->x = 20;
    t->y = y;
    t->setFillColor(1, 1, 1);
    page->insert(t);
    y += t->height() + 4;
  }
  return page;
}

// 2,000 frames of the demo sheet, a tenth of them nested, every seventh additive; `turned`
// turns each by its own angle.
std::shared_ptr<void> sprites(Stage& stage, bool turned) {
  std::vector<SheetFrame> frames;
  for (int i = 0; i < 4; ++i) frames.push_back({32 * i, 0, 32, 32, 0, 0, 0, 0, ""});
  auto sheet = ImageSheet::load(stage.textures(), "Images/Demo/spark_sheet.png", frames);
  for (int i = 0; i < 2000; ++i) {
    auto s = Image::create(sheet, i % 4);
    s->x = (i * 37) % kWidth;
    s->y = (i * 53) % kHeight;
    if (turned) s->rotation = i % 360;
    s->alpha = 0.5 + (i % 5) * 0.1;
    if (i % 7 == 0) s->blendMode = BlendMode::Add;
    if (i % 10 == 0) {
      auto layer = Group::create();
      layer->insert(s);
      stage.root()->insert(layer);
    } else {
      stage.root()->insert(s);
    }
  }
  return nullptr;
}

// Two generated fighters squaring up on the first stage, one mid-punch: its background
// picture filling the screen's height, its street along the bottom, both wider than the
// screen as in a fight.
std::shared_ptr<void> fighters(Stage& stage) {
  const std::string where = "Images/Game/GameBG/" + FW_Constants::stageIDS().front();
  const double backW = FW_Constants::Background_Width * double(kHeight) / 760.0;  // the fight draws it 760 high
  auto back = Image::create(stage.textures(), where + ".jpg", backW, kHeight);
  back->anchorX = back->anchorY = 0;
  back->x = (kWidth - backW) / 2;
  stage.root()->insert(back);
  auto street = Image::create(stage.textures(), where + " Street.png", FW_Constants::FloorBackground_Width,
                              fight::choices::kDefaultStreetHeight);
  street->anchorX = 0;
  street->anchorY = 1;
  street->x = (kWidth - FW_Constants::FloorBackground_Width) / 2.0;
  street->y = kHeight;
  stage.root()->insert(street);
  auto kept = std::make_shared<std::vector<std::unique_ptr<FighterSkeleton>>>();
  FighterSkeleton::Env env{STARPUNCH_BENCH_RESOURCES, &stage.textures(), nullptr};
  const char* ids[] = {"ZORBO", "TEDDY QUILL"};
  for (int i = 0; i < 2; ++i) {
    auto f = FighterSkeleton::create(ids[i], {}, env);
    if (!f) continue;
    f->group->x = i == 0 ? 360 : 600;
    f->group->y = 560;
    f->setFlipX(i == 0);  // the left one faces right
    stage.root()->insert(f->group);
    if (i == 1) f->changeAnim("Punch-Light");
    for (int step = 0; step < 7; ++step) f->updateAnim();
    kept->push_back(std::move(f));
  }
  return kept;
}

void BM_PairedMenuFrame(benchmark::State& state) { runPair(state, menu); }
BENCHMARK(BM_PairedMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Paired2000Sprites(benchmark::State& state) {
  const bool turned = state.range(0) != 0;
  runPair(state, [turned](Stage& s) { return sprites(s, turned); });
}
BENCHMARK(BM_Paired2000Sprites)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PairedFightersOnBackdrop(benchmark::State& state) { runPair(state, fighters); }
BENCHMARK(BM_PairedFightersOnBackdrop)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame drawn and written as PNG (0: the menu, 1: the fighters): the engine's screenshot
// path against SDL_image's, straight from the bare loop's surface.
void BM_PairedFrameWithScreenshot(benchmark::State& state) {
  runPair(state, state.range(0) ? Build(fighters) : Build(menu), true);
}
BENCHMARK(BM_PairedFrameWithScreenshot)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game itself, headless, as `--screenshot-every 1` runs it: 300 frames (10 s of play),
// each drawn and written. times_real_time above 1 is faster than the game plays.
void BM_HeadlessRun300FramesScreenshotEach(benchmark::State& state) {
  constexpr int kFrames = 300;
  const fs::path dir = fs::temp_directory_path() / ("starpunch_run_bench_" + std::to_string(::getpid()));
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::app::LaunchOptions o;
    o.headless = true;
    o.frames = kFrames;
    o.documents = (dir / "docs").string();
    o.resources = STARPUNCH_BENCH_RESOURCES;
    o.screenshotEvery = 1;
    o.screenshotDir = (dir / "shots").string();
    engine::app::Runtime rt(o, true);
    rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt.files().ensureFolders();
    FW_Startup::launch(rt);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    while (rt.running()) rt.tick();
    total += seconds(Clock::now() - t0);
  }
  state.counters["frames_per_s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["times_real_time"] = double(kFrames) / engine::app::kFramesPerSecond / (total / double(state.iterations()));
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessRun300FramesScreenshotEach)->Unit(benchmark::kMillisecond);

}  // namespace
