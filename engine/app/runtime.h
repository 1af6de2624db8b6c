#pragma once
// The one object that owns a running program's platform: clock, timers, frame events,
// random streams, display stage, transitions, scenes, touch, files, device, lifecycle and
// the slots of the outside services. It is passed in where needed, never reached globally.
//
// One tick (Runtime::tick), in this order:
//   1. the manual clock advances one frame (33, 33, 34 ms: exactly 30 fps over time);
//   2. poll events: SDL window/app events become lifecycle events, SDL touches, the mouse
//      (touch id 0), keys (synthetic touches of the key map) and the input script's due
//      lines are queued;
//   3. deliver touches: the queued touch events go through the touch router;
//   4. service hooks (addServiceHook): HTTP answers, audio completions and the like;
//   5. timers that are due;
//   6. frame event listeners, in registration order;
//   7. transitions;
//   8. sprites advance and the stage draws (headless: only for screenshots), then the
//      --screenshot-every picture.
// Scene views live in one group ("scenes") at the bottom of the stage's root: objects
// inserted into the root itself stay in front of every scene, also of one shown later.
// The start lifecycle event is dispatched at the first tick; exit once, when the window
// closes, --frames runs out or requestExit() is called, after which running() is false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/launch_options.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/input/touch_event.h"

namespace engine {
class Files;
class Device;
class Lifecycle;
class Settings;
class Notifications;
class Dialogs;
namespace audio { class AudioEngine; }
namespace net { class HttpClient; }
namespace services { class Services; }
namespace display { class Stage; class Renderer; }
namespace tween { class Transitions; }
namespace scene { class SceneManager; }
namespace input { class TouchRouter; class KeyMap; }
}  // namespace engine

namespace engine::app {

// 1000 / 30 ms per frame, spread so 30 frames take exactly 1000 ms.
constexpr int kFramesPerSecond = 30;
inline int64_t frameDurationMs(int64_t frameIndex) {
  return (frameIndex + 1) * 1000 / kFramesPerSecond - frameIndex * 1000 / kFramesPerSecond;
}

class Runtime {
 public:
  // Headless options (or manualClock true) run on a ManualClock; otherwise the real clock.
  explicit Runtime(LaunchOptions options, bool manualClock = false);
  // The same, headless frames drawn on `renderer` rather than on a software renderer of the
  // window's size (benchmarks that draw one game two ways).
  Runtime(LaunchOptions options, bool manualClock, std::unique_ptr<display::Renderer> renderer);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const LaunchOptions& options() const { return options_; }
  const std::vector<std::string>& launchArgs() const { return options_.args; }

  Clock& clock() { return *clock_; }
  ManualClock* manualClock() { return manual_; }  // null on the real clock
  Timers& timers() { return timers_; }
  FrameEvents& frameEvents() { return frames_; }
  RandomStreams& random() { return random_; }
  // The seed the streams started from (--seed, else as above); later reseeds mix it in.
  uint64_t launchSeed() const { return launchSeed_; }

  display::Stage& stage();
  tween::Transitions& transitions();
  scene::SceneManager& scenes();
  input::TouchRouter& touch();
  input::KeyMap& keys();
  Files& files();
  Device& device();
  Lifecycle& lifecycle();

  // Services the services layer fills in from onStart; any may stay empty, so callers check.
  // run() loads settings (the --settings file, then STARPUNCH_<KEY> variables) before onStart.
  std::shared_ptr<audio::AudioEngine> audio;
  std::shared_ptr<net::HttpClient> http;
  std::shared_ptr<Settings> settings;
  std::shared_ptr<Notifications> notifications;
  std::shared_ptr<Dialogs> dialogs;
  std::shared_ptr<services::Services> services;

  // Step 4 of the tick; hooks run in registration order.
  using HookId = uint64_t;
  HookId addServiceHook(std::function<void()> fn);
  bool removeServiceHook(HookId id);

  // Frees the pictures nothing holds any more (those of a scene or a stage that went); done
  // by itself when a scene is removed, then once more at the end of that frame (for what the
  // frame's own callbacks still held).
  void releaseUnusedPictures();

  // Whether the display asked for is there: headless runs draw on an off-screen software
  // surface; a windowed run that could not open its window falls back to one (false here).
  bool displayAsAsked() const;
  // One frame, as described above.
  void tick();
  // Ticks until exit; on the real clock each frame waits for its time.
  void runLoop();
  void requestExit();
  bool running() const { return !exited_; }
  int64_t frameCount() const { return frameIndex_; }

  // Writes the whole screen (the content area and any letterbox strips) as a PNG, making its
  // folder; false (with a log line, and counted) on failure.
  bool screenshot(const std::string& file);
  int screenshotFailures() const { return screenshotFailures_; }
  // As --screenshot-every K DIR from the next frame on (0 stops); for benchmarks that start
  // taking pictures once a scene is ready.
  void setScreenshotEvery(int k, const std::string& dir) {
    options_.screenshotEvery = k;
    options_.screenshotDir = dir;
  }

  // Input from outside SDL (tests, scripts): delivered in the next tick's step 3.
  void queueTouch(input::TouchEvent e);
  void queueKey(const input::KeyEvent& e);
  // Reads an input script (see engine/input/input_script.h), its times counted from now (a
  // new script replaces the one playing); false when unreadable.
  bool loadInputScript(const std::string& file);
  // Window pixels to content points (the letterbox).
  std::pair<float, float> windowToContent(float x, float y) const;

 private:
  struct Impl;
  void pollEvents();
  void handleSdlEvent(const void* sdlEvent);
  void makeStage(std::unique_ptr<display::Renderer> given);
  void stepTransitions();
  void draw();
  void dispatchExit();
  void queueScreenshot(const std::string& file);
  void noteScreenshotFailures();

  LaunchOptions options_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manual_ = nullptr;
  Timers timers_;
  FrameEvents frames_;
  RandomStreams random_;
  std::unique_ptr<Impl> impl_;
  int64_t frameIndex_ = 0;
  uint64_t launchSeed_ = 1;
  bool started_ = false;
  bool exitRequested_ = false;
  bool exited_ = false;
  int screenshotFailures_ = 0;
};

// Parses the arguments, builds the Runtime, calls onStart (which builds the game), runs the
// loop and answers the process exit code: 0 after a run that did all it was asked, 2 for bad
// flags, 1 when the run cannot start or a screenshot could not be written. --help prints the
// flag table and answers 0. Without a display that shows anything, a windowed run runs
// headless (for 300 frames unless --frames says). requiredResources names entries the resource
// folder must hold; a folder without them stops the run with a line naming what is missing.
int run(int argc, char** argv, const std::function<void(Runtime&)>& onStart,
        const std::vector<std::string>& requiredResources = {});

}  // namespace engine::app
