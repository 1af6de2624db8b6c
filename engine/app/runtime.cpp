#include "engine/app/runtime.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "engine/app/screenshot_queue.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input_script.h"
#include "engine/input/keymap.h"
#include "engine/input/touch_event.h"
#include "engine/input/touch_router.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/device.h"
#include "engine/system/files.h"
#include "engine/system/lifecycle.h"
#include "engine/system/settings.h"
#include "engine/tween/transition.h"

#ifndef STARPUNCH_DEFAULT_RESOURCES
#define STARPUNCH_DEFAULT_RESOURCES "resources"
#endif

namespace engine::app {
namespace {

const TaggedLog log("runtime");

std::optional<std::string> realEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

FolderPaths foldersOf(const LaunchOptions& o) {
  return resolveFolders({o.documents, o.resources, o.temp, STARPUNCH_DEFAULT_RESOURCES}, realEnv);
}

}  // namespace

struct Runtime::Impl {
  Impl(const LaunchOptions& o, const Clock& clock) : files(foldersOf(o)), transitions(clock) {}

  Files files;
  std::unique_ptr<display::Stage> stage;
  bool displayAsAsked = false;
  tween::Transitions transitions;
  Device device;
  Lifecycle lifecycle;
  input::TouchRouter touch;
  input::KeyMap keys;
  input::InputScript script;
  // Scenes own display objects and call into everything above: they go first.
  std::unique_ptr<scene::SceneManager> scenes = std::make_unique<scene::SceneManager>();

  std::vector<input::TouchEvent> pendingTouches;
  std::set<input::TouchId> barTouches;  // touches that began on the black bars, while down
  struct Hook {
    HookId id;
    std::function<void()> fn;
    bool removed = false;
  };
  // Each hook in a place of its own, so the one running is called where it stands (a hook
  // added meanwhile moves none); one removed while the hooks run is freed after their pass.
  std::vector<std::unique_ptr<Hook>> hooks;
  HookId nextHook = 1;
  bool runningHooks = false;

  bool sdlEvents = false;
  std::unique_ptr<ScreenshotQueue> shots;  // --screenshot-every, made at its first picture
  std::map<SDL_FingerID, input::TouchId> fingers;  // SDL finger -> our id, while down
  bool mouseDown = false;
  bool releaseAfterFrame = false;  // a scene went during this frame
};

Runtime::Runtime(LaunchOptions options, bool manualClock) : Runtime(std::move(options), manualClock, nullptr) {}

Runtime::Runtime(LaunchOptions options, bool manualClock, std::unique_ptr<display::Renderer> renderer)
    : options_(std::move(options)),
      clock_(options_.headless || manualClock ? std::unique_ptr<Clock>(new ManualClock())
                                              : std::unique_ptr<Clock>(new RealClock())),
      manual_(dynamic_cast<ManualClock*>(clock_.get())),
      timers_(*clock_),
      impl_(std::make_unique<Impl>(options_, *clock_)) {
  // Headless runs replay exactly; windowed runs differ each launch unless --seed says.
  const uint64_t seed = options_.seed ? *options_.seed : (manual_ ? 1 : uint64_t(clock_->epochSeconds()));
  launchSeed_ = seed;
  random_.seedAll(seed);
  // Synthetic mouse-from-touch and touch-from-mouse events would deliver everything twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The sentinel keeps a fast mouse from holding a window's event loop; a headless run has no
  // devices, and without it each frame's poll costs half as much.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, options_.headless ? "0" : "1");
  impl_->sdlEvents = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (!impl_->sdlEvents) log("no SDL events:", SDL_GetError());
  makeStage(std::move(renderer));
}

Runtime::~Runtime() {
  impl_->scenes.reset();
  services.reset();
  dialogs.reset();
  notifications.reset();
  audio.reset();
  http.reset();
  settings.reset();
  const bool quitSdl = impl_->sdlEvents;
  impl_.reset();
  if (quitSdl) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

scene::SceneManager& Runtime::scenes() { return *impl_->scenes; }
display::Stage& Runtime::stage() { return *impl_->stage; }
tween::Transitions& Runtime::transitions() { return impl_->transitions; }
input::KeyMap& Runtime::keys() { return impl_->keys; }
input::TouchRouter& Runtime::touch() { return impl_->touch; }
Files& Runtime::files() { return impl_->files; }
Device& Runtime::device() { return impl_->device; }
Lifecycle& Runtime::lifecycle() { return impl_->lifecycle; }

Runtime::HookId Runtime::addServiceHook(std::function<void()> fn) {
  impl_->hooks.push_back(std::make_unique<Impl::Hook>(Impl::Hook{impl_->nextHook, std::move(fn)}));
  return impl_->nextHook++;
}

bool Runtime::removeServiceHook(HookId id) {
  auto& hooks = impl_->hooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it)
    if ((*it)->id == id && !(*it)->removed) {
      (*it)->removed = true;
      if (!impl_->runningHooks) hooks.erase(it);
      return true;
    }
  return false;
}

void Runtime::requestExit() { exitRequested_ = true; }

void Runtime::dispatchExit() {
  if (exited_) return;
  if (!options_.screenshot.empty()) screenshot(options_.screenshot);
  if (impl_->shots) {
    // The run is over only once its pictures are written.
    impl_->shots->finish();
    noteScreenshotFailures();
  }
  impl_->lifecycle.dispatch(LifecycleEvent::Start);  // an exit always follows a start
  impl_->lifecycle.dispatch(LifecycleEvent::Exit);
  exited_ = true;
}

void Runtime::queueTouch(input::TouchEvent e) {
  e.time = clock_->nowMs();
  impl_->pendingTouches.push_back(e);
}

void Runtime::queueKey(const input::KeyEvent& e) {
  for (auto& t : impl_->keys.onKey(e)) queueTouch(t);
}

bool Runtime::loadInputScript(const std::string& file) {
  auto text = Files::read(std::filesystem::path(file));
  if (!text) {
    log("could not read the input script", file);
    return false;
  }
  std::vector<std::string> errors;
  input::InputScript script(std::move(*text), [this](const std::string& key) { return keys().actionOf(key).has_value(); },
                            clock_->nowMs(), &errors);
  bool unknownKey = false;
  for (const auto& err : errors) {
    log("input script", file, err);
    unknownKey |= err.find("unknown key") != std::string::npos;
  }
  if (unknownKey) {
    std::string names;
    for (const auto& k : keys().keyNames()) names += (names.empty() ? "" : ", ") + k;
    log("input script keys:", names);
  }
  impl_->script = std::move(script);
  return true;
}

void Runtime::pollEvents() {
  // Deferred halves first (the pause tap's end), then what arrived since the last frame.
  for (auto& t : impl_->keys.nextFrame()) queueTouch(t);
  if (impl_->sdlEvents) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handleSdlEvent(&ev);
  }
  for (const auto& a : impl_->script.due(clock_->nowMs())) {
    if (a.isKey) queueKey(a.key);
    else queueTouch(a.touch);
  }
}

void Runtime::handleSdlEvent(const void* raw) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(raw);
  auto& im = *impl_;
  switch (ev.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      requestExit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      im.lifecycle.dispatch(LifecycleEvent::Suspend);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      im.lifecycle.dispatch(LifecycleEvent::Resume);
      break;
    case SDL_WINDOWEVENT:
      // On a desktop, minimising is the nearest thing to the app going to the background.
      if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) im.lifecycle.dispatch(LifecycleEvent::Suspend);
      if (ev.window.event == SDL_WINDOWEVENT_RESTORED) im.lifecycle.dispatch(LifecycleEvent::Resume);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!ev.key.repeat) queueKey({SDL_GetKeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (ev.type == SDL_MOUSEMOTION && !im.mouseDown) break;
      if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) break;
      input::TouchEvent t;
      t.id = input::kMouseTouchId;
      const int wx = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
      const int wy = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
      auto p = windowToContent(float(wx), float(wy));
      t.x = p.first;
      t.y = p.second;
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        if (im.mouseDown) break;
        im.mouseDown = true;
        t.phase = input::TouchPhase::Began;
      } else if (ev.type == SDL_MOUSEBUTTONUP) {
        if (!im.mouseDown) break;
        im.mouseDown = false;
        t.phase = input::TouchPhase::Ended;
      } else {
        t.phase = input::TouchPhase::Moved;
      }
      queueTouch(t);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      input::TouchEvent t;
      auto it = im.fingers.find(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        if (it != im.fingers.end()) break;
        // Fingers get the smallest free id from 1 on, as phones number their touches.
        input::TouchId id = 1;
        for (bool taken = true; taken && id < 1000; ) {
          taken = false;
          for (const auto& f : im.fingers) taken |= f.second == id;
          if (taken) ++id;
        }
        it = im.fingers.emplace(ev.tfinger.fingerId, id).first;
        t.phase = input::TouchPhase::Began;
      } else {
        if (it == im.fingers.end()) break;
        t.phase = ev.type == SDL_FINGERUP ? input::TouchPhase::Ended : input::TouchPhase::Moved;
      }
      t.id = it->second;
      // Finger positions are fractions of the window; the letterbox works in output pixels.
      const auto& m = im.stage->metrics();
      auto p = windowToContent(ev.tfinger.x * float(m.pixelWidth), ev.tfinger.y * float(m.pixelHeight));
      t.x = p.first;
      t.y = p.second;
      if (ev.type == SDL_FINGERUP) im.fingers.erase(it);
      queueTouch(t);
      break;
    }
    default:
      break;
  }
}

void Runtime::tick() {
  if (exited_) return;
  if (manual_) manual_->advance(frameDurationMs(frameIndex_));
  if (!started_) {
    started_ = true;
    impl_->lifecycle.dispatch(LifecycleEvent::Start);
  }
  pollEvents();
  auto touches = std::move(impl_->pendingTouches);
  impl_->pendingTouches.clear();
  for (const auto& t : touches) {
    // The black bars beyond the visible area show nothing, so a finger or the mouse takes
    // nothing there: a touch that begins on them is dropped with the rest of its gesture.
    // The keys press their controls wherever these stand (sliding in from off the screen).
    auto& bars = impl_->barTouches;
    const bool byKey = t.id >= input::kStickTouchId;
    if (!byKey && t.phase == input::TouchPhase::Began && !impl_->stage->metrics().isVisible({t.x, t.y})) {
      bars.insert(t.id);
      continue;
    }
    if (bars.count(t.id)) {
      if (t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Cancelled) bars.erase(t.id);
      continue;
    }
    impl_->touch.deliver(t);
  }
  {
    auto& hooks = impl_->hooks;
    const size_t n = hooks.size();  // hooks added now run from the next frame
    const bool outermost = !impl_->runningHooks;
    impl_->runningHooks = true;
    for (size_t i = 0; i < n; ++i) {
      Impl::Hook& h = *hooks[i];
      if (!h.removed) h.fn();
    }
    if (outermost) {
      impl_->runningHooks = false;
      std::erase_if(hooks, [](const auto& h) { return h->removed; });
    }
  }
  timers_.step();
  frames_.dispatch();
  stepTransitions();
  draw();
  ++frameIndex_;
  if (options_.screenshotEvery > 0 && frameIndex_ % options_.screenshotEvery == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frameIndex_));
    queueScreenshot((std::filesystem::path(options_.screenshotDir) / name).string());
  }
  if (impl_->shots) noteScreenshotFailures();
  if (impl_->releaseAfterFrame) {
    impl_->releaseAfterFrame = false;
    releaseUnusedPictures();
  }
  if (options_.frames > 0 && frameIndex_ >= options_.frames) requestExit();
  if (exitRequested_) dispatchExit();
}

void Runtime::runLoop() {
  using namespace std::chrono;
  const auto begin = steady_clock::now();
  int64_t scheduleBase = 0;  // frame index the real-time schedule counts from
  auto baseTime = begin;
  while (running()) {
    tick();
    if (manual_ || !running()) continue;
    // Frame k is due at base + k * 1000 / 30 ms; a stall of more than a few frames restarts
    // the schedule instead of racing to catch up.
    const int64_t k = frameIndex_ - scheduleBase;
    auto due = baseTime + milliseconds(k * 1000 / kFramesPerSecond);
    auto now = steady_clock::now();
    if (now < due) std::this_thread::sleep_until(due);
    else if (now - due > milliseconds(200)) {
      scheduleBase = frameIndex_;
      baseTime = now;
    }
  }
}

namespace {

// Frames of a run that wanted a window but found no display: the short demonstration `make
// run` gives, so the run ends on its own.
constexpr int64_t kNoDisplayFrames = 300;

// Why a window would show nothing (no video driver, or one that draws nowhere), or nullopt
// when a window can be seen.
std::optional<std::string> invisibleDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video driver: ") + SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (name == "offscreen" || name == "dummy") return "the video driver \"" + name + "\" shows nothing";
  return std::nullopt;
}

// What is wrong with the resource folder for a run that needs `required` in it; nullopt when
// nothing is.
std::optional<std::string> resourceProblem(const std::filesystem::path& dir, const std::vector<std::string>& required) {
  std::error_code ec;
  const auto st = std::filesystem::status(dir, ec);
  if (!std::filesystem::exists(st)) return "does not exist";
  if (!std::filesystem::is_directory(st)) return "is not a folder";
  std::string missing;
  for (const auto& r : required)
    if (!std::filesystem::exists(dir / r, ec)) missing += (missing.empty() ? "" : ", ") + r;
  if (missing.empty()) return std::nullopt;
  return "is incomplete: it has no " + missing;
}

}  // namespace

int run(int argc, char** argv, const std::function<void(Runtime&)>& onStart,
        const std::vector<std::string>& requiredResources) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "starpunch: " << parsed.error << "\n\n" << usageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << usageText();
    return 0;
  }
  if (!parsed.options.headless) {
    if (auto why = invisibleDisplay()) {
      // A window nobody sees, running in real time for ever, would help no one.
      parsed.options.headless = true;
      if (parsed.options.frames == 0) parsed.options.frames = kNoDisplayFrames;
      std::cerr << "starpunch: no display (" << *why << "): running headless for " << parsed.options.frames
                << " frames\n";
    }
  }
  // SDL keeps its hints and event queue until SDL_Quit, which runs once the runtime and
  // everything it owns are gone.
  struct QuitSdlLast {
    ~QuitSdlLast() { SDL_Quit(); }
  } quitSdlLast;
  Runtime rt(parsed.options);
  const auto resources = rt.files().folder(Folder::Resources);
  if (auto problem = resourceProblem(resources, requiredResources)) {
    std::cerr << "starpunch: the resource folder " << resources << " " << *problem
              << ". `make run` generates it (build/run/resources); --resources DIR names another.\n";
    return 1;
  }
  rt.settings = std::make_shared<Settings>(Settings::load(parsed.options.settings));
  rt.files().ensureFolders();
  if (auto why = rt.files().unusable(Folder::Documents))
    std::cerr << "starpunch: the documents folder " << rt.files().folder(Folder::Documents) << " cannot be used ("
              << *why << "): progress will not be saved\n";
  Files::removeStaleWrites(rt.files().folder(Folder::Documents));
  rt.files().settleTemporary();
  if (!parsed.options.input.empty() && !rt.loadInputScript(parsed.options.input)) return 1;
  if (!rt.displayAsAsked()) {
    // Running on, unseen and in real time, would help no one.
    std::cerr << "starpunch: no window could be opened; try --headless\n";
    return 1;
  }
  onStart(rt);
  rt.runLoop();
  if (rt.screenshotFailures() > 0) {
    std::cerr << "starpunch: " << rt.screenshotFailures() << " screenshot(s) could not be written (see above)\n";
    return 1;
  }
  return 0;
}

}  // namespace engine::app

// The display side: the stage on its renderer, hit testing for the touch router, drawing
// and screenshots.
namespace engine::app {
namespace {

// Objects under a content point, front first: within a group, later children before
// earlier ones, and a group after its children (a group is hit where a child is). Each leaf
// is tested once; a hidden group is skipped whole, as nothing below it can be hit, unless it
// is hit-testable (then its children still are, as the node's own hit test says). An
// object that holds touches ends the list where it is hit: the router takes the touch there.
bool collectHits(const display::NodePtr& node, double x, double y, std::vector<input::TouchRouter::Target>& out,
                 bool& held) {
  bool hit = false;
  const size_t before = out.size();
  if (node->isGroup()) {
    if (!node->isVisible && !node->isHitTestable) return false;
    const auto& kids = static_cast<const display::Group&>(*node).children();
    for (auto it = kids.rbegin(); it != kids.rend() && !held; ++it) hit |= collectHits(*it, x, y, out, held);
    if (held) return true;
  } else {
    hit = node->hitTest(x, y);
  }
  if (hit && node->holdsTouches) {
    out.resize(before);
    out.push_back(input::TouchRouter::heldHere());
    held = true;
    return true;
  }
  if (hit) out.push_back(node);
  return hit;
}

// The frontmost back control shown (later children are drawn in front), or null.
display::NodePtr frontmostBackControl(const display::NodePtr& node) {
  if (!node->isVisible || node->alpha <= 0) return nullptr;
  if (node->isBackControl) return node;
  if (!node->isGroup()) return nullptr;
  const auto& kids = static_cast<const display::Group&>(*node).children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto found = frontmostBackControl(*it)) return found;
  return nullptr;
}

// Where the Back key presses: the centre of the top screen's back control, when a touch there
// reaches it (or a screen coming in or leaving takes it, as it would a finger's). A screen on
// top without one of its own covers it: then the key presses nothing.
std::optional<input::Point> backControlPoint(const display::NodePtr& root) {
  auto control = frontmostBackControl(root);
  if (!control) return std::nullopt;
  const auto b = control->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  std::vector<input::TouchRouter::Target> hits;
  bool held = false;
  collectHits(root, x, y, hits, held);
  const auto& token = input::TouchRouter::heldHere();
  for (const auto& t : hits) {
    if (held && !t.owner_before(token) && !token.owner_before(t)) return input::Point{float(x), float(y)};
    auto front = std::static_pointer_cast<display::Node>(t.lock());
    if (!front) continue;
    for (const display::Node* n = front.get(); n; n = n->parent())
      if (n == control.get()) return input::Point{float(x), float(y)};
    return std::nullopt;  // something else is in front of it
  }
  return std::nullopt;
}

}  // namespace

void Runtime::makeStage(std::unique_ptr<display::Renderer> given) {
  const auto resources = files().folder(Folder::Resources);
  std::unique_ptr<display::Renderer> renderer;
  if (options_.headless) {
    renderer = std::move(given);
  } else {
    display::WindowOptions w;
    w.width = options_.windowW;
    w.height = options_.windowH;
    renderer = display::createWindowRenderer(w);
    if (!renderer) log("no window could be opened; drawing off-screen");
  }
  impl_->displayAsAsked = options_.headless || renderer != nullptr;
  // Headless (or windowless) runs draw in software on a surface of the window's size.
  if (!renderer) renderer = display::createSurfaceRenderer(options_.windowW, options_.windowH);
  if (!renderer) renderer = display::createNullRenderer(options_.windowW, options_.windowH);
  impl_->stage = std::make_unique<display::Stage>(std::move(renderer), resources);
  // Scenes' views share one group at the bottom of the root, so that bringing a scene to the
  // front keeps it among scenes: overlays put straight on the root (alerts, dialogs, covers)
  // stay above whichever scene shows next.
  auto scenesLayer = display::Group::create();
  scenesLayer->name = "scenes";
  impl_->stage->root()->insert(0, scenesLayer);
  impl_->scenes->setViewParent(scenesLayer);
  scene::SceneViewHooks hooks;
  hooks.gone = [this](const std::string&) {
    releaseUnusedPictures();
    impl_->releaseAfterFrame = true;
  };
  impl_->scenes->setViewHooks(std::move(hooks));
  touch().setHitTester([root = std::weak_ptr<display::Group>(impl_->stage->root())](float x, float y) {
    std::vector<input::TouchRouter::Target> hits;
    bool held = false;
    if (auto r = root.lock()) collectHits(r, x, y, hits, held);
    return hits;
  });
  keys().setControl("back", [root = std::weak_ptr<display::Group>(impl_->stage->root())] {
    auto r = root.lock();
    return r ? backControlPoint(r) : std::nullopt;
  });
}

void Runtime::releaseUnusedPictures() {
  if (impl_->stage) impl_->stage->textures().releaseUnused();
}

bool Runtime::displayAsAsked() const { return impl_->displayAsAsked; }

void Runtime::stepTransitions() { transitions().step(); }

void Runtime::draw() {
  impl_->stage->update(clock_->nowMs());
  // Headless frames are drawn only when a picture of them is asked for (see screenshot).
  if (!options_.headless) impl_->stage->draw();
}

bool Runtime::screenshot(const std::string& file) {
  // The whole output, letterbox strips included: what a player of that screen sees, encoded
  // straight from the frame (the stage logs what it could not read). Its folder is made as
  // for --screenshot-every; a picture that still cannot be written counts as a failure.
  const auto parent = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!impl_->stage->captureScreen(file)) {
    log("screenshot: could not write", file);
    ++screenshotFailures_;
    return false;
  }
  return true;
}

void Runtime::queueScreenshot(const std::string& file) {
  // The frame is copied here and encoded and written by the queue's workers, in order.
  const auto parent = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  auto pixels = impl_->stage->readScreen(impl_->shots ? impl_->shots->takeSpare() : display::PixelBuffer{});
  if (!pixels) {
    log("screenshot: could not write", file);
    ++screenshotFailures_;
    return;
  }
  if (!impl_->shots) impl_->shots = std::make_unique<ScreenshotQueue>();
  impl_->shots->submit(file, std::move(*pixels));
}

void Runtime::noteScreenshotFailures() {
  for (const auto& file : impl_->shots->takeFailures()) {
    log("screenshot: could not write", file);
    ++screenshotFailures_;
  }
}

std::pair<float, float> Runtime::windowToContent(float x, float y) const {
  auto p = impl_->stage->metrics().pixelToContent({x, y});
  return {float(p.x), float(p.y)};
}

}  // namespace engine::app
