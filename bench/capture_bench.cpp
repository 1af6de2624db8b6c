// The final-blow picture of a fight in play (match 6, the blow in the middle of the screen),
// the two ways in one run: /0 as it was made (the whole stage drawn, the square read, one JPEG
// written twice with fsync, the file read back for the results screen), /1 as it is made (only
// what the square shows drawn, both files written without fsync, the JPEG decoded from its
// bytes). Both ways make the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "career/charProgressManager.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/files.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"

namespace fs = std::filesystem;
namespace d = engine::display;

namespace {

void BM_FinalBlowCapture(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  // Documents on a memory file system where there is one: the disk's own time is left out.
  const fs::path root = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path docs = root / ("starpunch_capture_bench_" + std::to_string(::getpid()));
  fs::remove_all(docs);
  {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = docs.string();
    o.resources = STARPUNCH_BENCH_RESOURCES;
    o.seed = 17;
    auto rt = std::make_unique<engine::app::Runtime>(o, true);
    rt->settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt->settings->set("API_URL", "");
    rt->files().ensureFolders();  // as the program makes them before the launch
    FW_Globals* hub = FW_Startup::launch(*rt);
    for (int i = 0; i < 200 && !(hub->recordLoaded && rt->scenes().currentName() == "scene_menu"); ++i) rt->tick();
    const std::string who = "GIGGLE CLIP CHAMP";
    hub->saveFile.lastChar = who;
    charProgressManager career(*hub, who);
    if (!career.IsHaveOpponentList()) career.GenerateOpponentList();
    hub->saveFile.charProgressData[who].lastOpponent = 6;
    hub->saveFile.lastTutorialIndex = 3;
    fight::fightParams p;
    p.player1Char = who;
    rt->scenes().gotoScene(fight::scene_game::kName, p);
    fight::game* g = nullptr;
    for (int i = 0; i < 800 && !(g && g->gameState == FW_Constants::GAME_STATE_PLAY); ++i) {
      rt->tick();
      auto* s = dynamic_cast<fight::scene_game*>(rt->scenes().find(fight::scene_game::kName));
      g = s ? s->fight() : nullptr;
    }
    for (int i = 0; i < 10; ++i) rt->tick();
    auto& stage = rt->stage();
    const auto& k = hub->constants;
    const auto square = fight::finalHitSquare({k.ScreenCenterX, k.ScreenCenterY}, k);
    const fs::path jpg = docs / "finalHit.jpg", igo = docs / "finalHit.igo";
    const bool asBefore = state.range(0) == 0;
    for (auto _ : state) {
      std::optional<d::PixelBuffer> px;
      if (asBefore) {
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
      const auto jpeg = px ? d::encodePixels(*px, d::PictureFormat::Jpeg) : std::nullopt;
      if (!jpeg) {
        state.SkipWithError("no picture");
        break;
      }
      const auto durability = asBefore ? engine::Files::Durability::Durable : engine::Files::Durability::NotDurable;
      if (!engine::Files::write(jpg, *jpeg, durability) || !engine::Files::write(igo, *jpeg, durability)) {
        state.SkipWithError("the picture cannot be written");
        break;
      }
      auto shown = asBefore ? d::loadPixels(jpg) : d::decodePixels(*jpeg);
      if (!shown) { state.SkipWithError("the picture does not read back"); break; }
      benchmark::DoNotOptimize(shown);
    }
    rt->requestExit();
    rt->tick();
  }
  fs::remove_all(docs);
  engine::resetLogSink();
}
BENCHMARK(BM_FinalBlowCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
