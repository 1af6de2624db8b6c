#pragma once
// Two fighters in the real fight, commands scripted per side: the whole game on a headless
// runtime (the manual clock), its fight scene at a ladder position of side 1's career with
// side 2 the opponent there, both sides placed and driven by scripts (or a match AI) on the
// fight's own path, one fight tick a frame. What landed is recorded as it lands.
//
// For tests and benchmarks alike: it needs nothing of the test support but the folders it is
// given.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AI/ai_eniac.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "career/charProgressManager.h"
#include "effects/throwing_weapon.h"
#include "engine/app/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"
#include "support/snapshot_digest.h"

namespace fightduel {

struct Setup {
  std::filesystem::path resources;  // the generated assets
  std::filesystem::path documents;  // a fresh folder for this duel's saved record
  uint64_t seed = 1;
  int match = 3;  // side 1's ladder position (a street stage, every lesson behind)
};

class Duel {
  std::unique_ptr<engine::app::Runtime> rt_;  // first: everything else lives in it

 public:
  using Script = std::function<fight::Command(int64_t tick, const fighter::player& self, const fighter::player& other)>;

  Duel(const Setup& s, const std::string& id1, const std::string& id2, double x1 = -120, double x2 = 120)
      : rt_(makeRuntime(s)), hub(FW_Startup::launch(*rt_)), g(start(s, id1, id2)), p1(g->players[1]),
        p2(g->players[2]) {
    for (int s2 : {1, 2}) {
      fighter::player* p = g->players[s2];
      const double x = s2 == 1 ? x1 : x2;
      p->SetPosition(x, g->groundY);
      p->SetBasePosition(x, g->groundY);
      g->fighterInputs[s2] = {x, g->groundY, "Idle"};
    }
    for (int side : {1, 2})
      g->commandSources[size_t(side)] = [this, side](fight::game& f, int) { return command(f, side); };
    g->traceHit = [this](const fighter::HitResult& r, int victimSide, bool thrown) {
      fighter::player* attacker = g->players[victimSide == 1 ? 2 : 1];
      results.push_back(r);
      landedBy.push_back(attacker->lastAnimationState);
      if (thrown) thrownHits.push_back(r);
      else if (r.hit) ++hits;
    };
  }
  ~Duel() {
    if (rt_) {
      rt_->requestExit();
      rt_->tick();
    }
  }
  Duel(const Duel&) = delete;
  Duel& operator=(const Duel&) = delete;

  engine::app::Runtime& rt() { return *rt_; }
  FW_Globals* hub;
  fight::game* g;
  // The fight's two fighters (a tag switch changes them).
  fighter::player*& p1;
  fighter::player*& p2;
  Script script1, script2;
  // A side's weapon pick, asked right after its command: a slot above 0 goes into an empty hand.
  std::function<int()> weapon1, weapon2;
  fighter::InputInfo info1{"control", false, std::nullopt};
  fighter::InputInfo info2{"AI", false, std::nullopt};
  int64_t ticks = 0;
  int hits = 0;
  std::vector<fighter::HitResult> results;  // every result that landed or paid a throw
  std::vector<std::string> landedBy;          // beside each: the attacker's state then
  std::vector<fighter::HitResult> thrownHits;  // those of thrown objects

  effects::throwing_weapon* weapons1() const { return g->throwingWeapons[1].get(); }
  effects::throwing_weapon* weapons2() const { return g->throwingWeapons[2].get(); }
  // The knock-out has come; the result is in once both have settled.
  bool resultKnown() const { return g->koStarted; }
  bool matchEnded() const { return g->gameState != FW_Constants::GAME_STATE_PLAY; }

  // One fight tick (one frame).
  void tick() {
    rt_->tick();
    ++ticks;
  }
  void run(int64_t n) {
    for (int64_t i = 0; i < n; ++i) tick();
  }
  // Runs until `done` holds or `limit` ticks have passed; answers whether it held.
  bool runUntil(const std::function<bool()>& done, int64_t limit) {
    for (int64_t i = 0; i < limit; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  }
  // Side 1 or 2 follows `ai` (which must outlive its use): its command every tick from both
  // fighters' snapshots, resolved as the computer's input, then its weapon.
  void driveWithAi(int side, ai_eniac::MatchAI& ai) {
    Script s = [&ai](int64_t, const fighter::player& self, const fighter::player& other) {
      return ai.get_move(self.get_data_for_AI(), other.get_data_for_AI());
    };
    std::function<int()> w = [&ai] { return ai.use_weapon(); };
    (side == 1 ? script1 : script2) = std::move(s);
    (side == 1 ? weapon1 : weapon2) = std::move(w);
    (side == 1 ? info1 : info2) = fighter::InputInfo{"AI", false, std::nullopt};
  }
  // A digest of both fighters' snapshots and health: equal runs give equal digests.
  uint64_t digest() const { return testsupport::snapshotDigest(*p1, *p2); }

 private:
  static std::unique_ptr<engine::app::Runtime> makeRuntime(const Setup& s) {
    std::filesystem::remove_all(s.documents);
    engine::app::LaunchOptions lo;
    lo.headless = true;
    lo.documents = s.documents.string();
    lo.resources = s.resources.string();
    lo.seed = s.seed;
    auto rt = std::make_unique<engine::app::Runtime>(lo, true);
    rt->settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt->settings->set("API_URL", "");
    rt->settings->set("API_PRIVATEKEY", "");
    return rt;
  }
  fight::game* start(const Setup& s, const std::string& id1, const std::string& id2) {
    for (int i = 0; i < 300 && !(hub->recordLoaded && rt_->scenes().currentName() == "scene_menu"); ++i) rt_->tick();
    hub->saveFile.lastChar = id1;
    charProgressManager career(*hub, id1);
    if (!career.IsHaveOpponentList()) career.GenerateOpponentList();
    auto& record = hub->saveFile.charProgressData[id1];
    record.opponentList.resize(FW_Constants::MAX_OPPONENT_TO_BEAT, std::string(character_data::TEAM_ID));
    record.opponentList[size_t(s.match - 1)] = id2;
    record.lastOpponent = s.match;
    record.unlockSpecialMove = true;  // scripts ask for any special move
    hub->saveFile.lastTutorialIndex = int(FW_Constants::TUTORIAL().size());
    fight::fightParams p;
    p.player1Char = id1;
    rt_->scenes().gotoScene(fight::scene_game::kName, p);
    fight::game* fight = nullptr;
    for (int i = 0; i < 600; ++i) {
      rt_->tick();
      auto* scene = dynamic_cast<fight::scene_game*>(rt_->scenes().find(fight::scene_game::kName));
      fight = scene ? scene->fight() : nullptr;
      if (fight && fight->gameState == FW_Constants::GAME_STATE_PLAY) break;
    }
    return fight;
  }
  fight::SideCommand command(fight::game& f, int side) {
    const Script& script = side == 1 ? script1 : script2;
    fighter::player& self = *f.players[size_t(side)];
    fighter::player& other = *f.other(side);
    fight::SideCommand c{script ? script(ticks, self, other) : fight::Command{}, side == 1 ? info1 : info2};
    if (const auto& pick = side == 1 ? weapon1 : weapon2) {
      const int slot = pick();
      if (slot > 0 && self.activeWeapon <= 0) self.UseAttachment(slot, "weapon");
    }
    return c;
  }
};

}  // namespace fightduel
