// The final-blow picture of a fight in play (match 6, the blow in the middle of the screen),
// three ways in one run, each making the same bytes:
// /0 as first made: the whole stage drawn, the square read, one JPEG (SDL_image) written twice
//    with fsync, the file read back for the results screen;
// /1 as made before the renderer drew fills and triangles itself: only what the square shows
//    drawn, through SDL for fills and triangles, the JPEG encoded and decoded by SDL_image, both
//    files written without fsync, the picture decoded from its bytes;
// /2 as made now: the same with the renderer's own fills and triangles, only the square's
//    pixels drawn, and libjpeg straight from and to the frame's pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "fight/game.h"
#include "fight_run.h"

namespace fs = std::filesystem;
namespace d = engine::display;

namespace {

// SDL_image's JPEG of the pixels and its decoding of them, as the capture made them before.
std::optional<std::string> sdlImageJpeg(const d::PixelBuffer& px) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height, 32,
                                                      px.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return std::nullopt;
  const fs::path scratch = benchfight::scratchRoot() / ("starpunch_capture_bench_" + std::to_string(::getpid()) + ".jpg");
  const bool ok = IMG_SaveJPG(s, scratch.string().c_str(), d::kDefaultJpegQuality) == 0;
  SDL_FreeSurface(s);
  std::string bytes;
  if (ok) {
    if (SDL_RWops* in = SDL_RWFromFile(scratch.string().c_str(), "rb")) {
      bytes.resize(size_t(SDL_RWsize(in)));
      if (SDL_RWread(in, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
      SDL_RWclose(in);
    }
  }
  std::error_code ec;
  fs::remove(scratch, ec);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<d::PixelBuffer> sdlImagePixels(const std::string& bytes) {
  SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!raw) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return std::nullopt;
  d::PixelBuffer px;
  px.width = s->w;
  px.height = s->h;
  px.argb.resize(size_t(s->w) * size_t(s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&px.argb[size_t(y) * size_t(s->w)], static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                size_t(s->w) * 4);
  SDL_FreeSurface(s);
  return px;
}

void BM_FinalBlowCapture(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  {
    const int way = int(state.range(0));
    benchfight::FightOptions o;
    if (way == 1) o.renderer = [] { return d::createSurfaceRenderer(960, 640, d::QuadPaths::Fast, d::OwnDrawing::Pictures); };
    benchfight::FightRun fight(o);
    auto& rt = fight.rt;
    FW_Globals* hub = fight.hub;
    const fs::path docs = fight.docs / "docs";
    for (int i = 0; i < 10; ++i) rt->tick();
    auto& stage = rt->stage();
    const auto& k = hub->constants;
    const auto square = fight::finalHitSquare({k.ScreenCenterX, k.ScreenCenterY}, k);
    const fs::path jpg = docs / "finalHit.jpg", igo = docs / "finalHit.igo";
    for (auto _ : state) {
      std::optional<d::PixelBuffer> px;
      if (way == 0) {
        stage.render();
        const auto& m = stage.metrics();
        const auto a = m.contentToPixel({square.xMin, square.yMin}), b = m.contentToPixel({square.xMax, square.yMax});
        d::PixelBuffer read;
        if (stage.renderer().readPixels({int(a.x + 0.5), int(a.y + 0.5), int(b.x - a.x + 0.5), int(b.y - a.y + 0.5)},
                                        read))
          px = std::move(read);
      } else {
        px = stage.readRegion(square);
      }
      const auto jpeg = !px ? std::nullopt : way < 2 ? sdlImageJpeg(*px) : d::encodePixels(*px, d::PictureFormat::Jpeg);
      if (!jpeg) {
        state.SkipWithError("no picture");
        break;
      }
      const auto durability = way == 0 ? engine::Files::Durability::Durable : engine::Files::Durability::NotDurable;
      if (!engine::Files::write(jpg, *jpeg, durability) || !engine::Files::write(igo, *jpeg, durability)) {
        state.SkipWithError("the picture cannot be written");
        break;
      }
      auto shown = way == 0 ? d::loadPixels(jpg) : way == 1 ? sdlImagePixels(*jpeg) : d::decodePixels(*jpeg);
      if (!shown) { state.SkipWithError("the picture does not read back"); break; }
      benchmark::DoNotOptimize(shown);
    }
  }
  engine::resetLogSink();
}
BENCHMARK(BM_FinalBlowCapture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
