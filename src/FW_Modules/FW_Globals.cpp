#include "FW_Modules/FW_Globals.h"

#include "FW_Modules/FW_LoadSetting.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("FW_Globals");
}

FW_Globals::FW_Globals() : alive_(std::make_shared<char>(0)) {}
FW_Globals::~FW_Globals() = default;

void FW_Globals::AfterLoadSaveGame() {
  engine::Random fallback(1);
  repairRecord(saveFile, platform.roster, platform.random ? *platform.random : fallback);
  LoadSetting();
}

void FW_Globals::LoadSetting() { FW_LoadSetting::request(*this); }

void FW_Globals::designEvent(const std::string& eventId, std::optional<std::string> area) {
  if (!analytics) return;
  AnalyticsEvent e;
  e.event_id = eventId;
  e.area = std::move(area);
  analytics->newEvent("design", e);
}

bool FW_Globals::saveGame() {
  if (!save || !hasSaveFile) return false;
  return save->saveGame(saveFile);
}

std::string FW_Globals::getFakeAlias() {
  engine::Random fallback(1);
  engine::Random& random = platform.cosmeticRandom ? *platform.cosmeticRandom : fallback;
  if (!aliasSeeded_ && platform.clock) {
    random.seed(static_cast<uint64_t>(platform.clock->epochSeconds()));
    aliasSeeded_ = true;
  }
  return utils::getFakeAlias(random);
}
