/*
 * Builds a complete game environment that a test can drive by hand. The UiWorld constructor starts
 * the runtime, points the hub at its clock and timers, fills in constants and a default save,
 * attaches audio, and last derives the UI context from runtime and hub. Touches are only queued,
 * so a test calls frames() or run() before it looks at the result. LogLines stands apart and
 * collects log output for as long as it lives.
 */
#pragma once
// A headless program with the hub, the real audio service on the recording backend, and
// helpers to touch the screen and let frames pass.
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_UIContext.h"
#include "engine/app/runtime.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"
#include "engine/tween/transition.h"
#include "fighter/character_data.h"
#include "support/test_support.h"

// The sink captures this object's address, so the destructor resets it before the lines are gone.
struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    engine::setLogSink([this](std::string_view tag, std::string_view text) {
      lines.push_back(std::string(tag) + ": " + std::string(text));
    });
  }
  ~LogLines() { engine::resetLogSink(); }
  // Matches a whole line, tag included: tag "audio" with text "ready" is found as "audio: ready".
  bool has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

// The hub holds raw pointers to the runtime's clock and timers and to the random members below, so
// a world must stay where it was built; its unique_ptr and declared destructor rule out copying
// and moving.
struct UiWorld {
  std::unique_ptr<engine::app::Runtime> rt;
  FW_Globals hub;
  // Not owned: the audio engine takes the backend, and this stays valid as long as the engine
  // does.
  engine::audio::RecordingAudioBackend* rec = nullptr;
  std::shared_ptr<FW_Audio> audio;
  FW_UIContext ui;

  explicit UiWorld(const std::string& platform = "Android") {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = testsupport::freshDir().string();
    rt = std::make_unique<engine::app::Runtime>(o);
    hub.platform.clock = &rt->clock();
    hub.platform.timers = &rt->timers();
    hub.platform.random = &random;
    hub.platform.cosmeticRandom = &cosmetic;
    RosterFacts roster;
    roster.characterIDS = character_data::characterIDS();
    roster.CHARACTER_SELECT_LIST = character_data::CHARACTER_SELECT_LIST();
    roster.currentCharacter = character_data::currentCharacter();
    roster.weaponCount = 12;
    hub.platform.roster = roster;
    hub.constants = FW_Constants::evaluate({platform, platform == "iPhone OS" ? "iPhone" : "Pixel", "dev", "device"}, {}, {});
    hub.saveFile = buildDefaultRecord(roster);
    auto backend = std::make_unique<engine::audio::RecordingAudioBackend>(rt->clock());
    rec = backend.get();
    auto engine = std::make_shared<engine::audio::AudioEngine>(std::move(backend), testsupport::resources().string());
    audio = FW_Audio::init(hub, engine);
    hub.audio = audio;
    rt->audio = engine;
    // Drops what the set-up itself recorded, so clicks() counts from a clean start.
    rec->clearCalls();
    ui = FW_UIContext::of(*rt, hub);
  }
  // Runs before the members are destroyed, so no transition is left when the hub and audio go,
  // ahead of the runtime.
  ~UiWorld() { rt->transitions().cancelAll(); }

  void touch(engine::input::TouchPhase p, float x, float y, engine::input::TouchId id = 1) {
    engine::input::TouchEvent e;
    e.phase = p;
    e.id = id;
    e.x = x;
    e.y = y;
    rt->queueTouch(e);
  }
  // A touch-down (and lift) at a content point, delivered on the next frame.
  void tap(float x, float y) {
    touch(engine::input::TouchPhase::Began, x, y);
    touch(engine::input::TouchPhase::Ended, x, y);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) rt->tick();
  }
  // Frames until at least ms have passed.
  void run(int64_t ms) {
    // The end is fixed up front: run(0) ticks no frame, and a longer wait may overshoot by part of
    // a frame.
    int64_t end = rt->clock().nowMs() + ms;
    while (rt->clock().nowMs() < end) rt->tick();
  }
  int64_t now() const { return rt->clock().nowMs(); }
  int clicks() const {
    int n = 0;
    for (const auto& c : rec->calls())
      if (c.find("buttonClick.mp3") != std::string::npos && c.rfind("start", 0) == 0) ++n;
    return n;
  }

  // Fixed seeds make every run draw the same numbers.
  engine::Random random{5};
  engine::Random cosmetic{6};
};
