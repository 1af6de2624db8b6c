#pragma once
// The headless program of the menu's screens: the widget world with the platform on the hub
// (the runtime, its dialogs and a web API client that stays offline unless a test points it
// at a loopback server), touches at a node's place, screenshots into the pictures folder and
// the layout check.
#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>

#include "engine/display/node.h"
#include "engine/net/http.h"
#include "engine/system/dialogs.h"
#include "engine/system/files.h"
#include "online/api_connection.h"
#include "online/api_wiring.h"
#include "support/layout_check.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "widgets/ui_fixture.h"

struct MenuWorld : UiWorld {
  std::shared_ptr<engine::display::Group> root;
  std::shared_ptr<engine::net::HttpClient> http;
  std::unique_ptr<online::api_connection> api;

  MenuWorld() {
    root = rt->stage().root();
    ui.root = root;
    hub.platform.runtime = rt.get();
    rt->dialogs = std::make_shared<engine::Dialogs>(rt->clock());
    rt->addServiceHook([d = rt->dialogs] { d->update(); });
    rt->files().ensureFolders();
  }
  ~MenuWorld() {
    hub.platform.api = nullptr;
    api.reset();
  }

  // A web API client on the real HTTP client, at `baseUrl` (a loopback test server).
  void connect(const std::string& baseUrl, const std::string& key) {
    hub.constants.build.API_URL = baseUrl;
    hub.constants.build.API_PRIVATEKEY = key;
    http = std::shared_ptr<engine::net::HttpClient>(engine::net::makeCurlHttpClient());
    rt->addServiceHook([h = std::weak_ptr<engine::net::HttpClient>(http)] {
      if (auto p = h.lock()) p->poll();
    });
    api = std::make_unique<online::api_connection>(online::apiEnvironmentFor(hub, *http));
    hub.platform.api = api.get();
  }
  // Frames until `done` holds, waiting in real time for a loopback server's answers (at most
  // `ms` of real time: a bound for a broken run, far beyond a loaded machine's answer).
  template <class F>
  bool runUntil(F done, int64_t ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
      rt->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  engine::display::Point centreOf(const engine::display::Node& n) const {
    auto b = n.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A tap on the middle of a node as drawn; a button reports its press 100 ms later.
  void tapOn(const engine::display::NodePtr& n, int64_t settleMs = 150) {
    auto p = centreOf(*n);
    tap(float(p.x), float(p.y));
    run(settleMs);
  }
  // A finger put down at (x, y), moved by (dx, dy) in steps, and lifted there.
  void drag(float x, float y, float dx, float dy, int steps = 5) {
    touch(engine::input::TouchPhase::Began, x, y);
    frames();
    for (int i = 1; i <= steps; ++i) {
      touch(engine::input::TouchPhase::Moved, x + dx * float(i) / float(steps), y + dy * float(i) / float(steps));
      frames();
    }
    touch(engine::input::TouchPhase::Ended, x + dx, y + dy);
    frames();
  }
  std::filesystem::path shoot(const std::string& name) {
    auto file = testsupport::pictureDir() / (name + ".png");
    rt->screenshot(file.string());
    return file;
  }
  engine::Dialogs& dialogs() { return *rt->dialogs; }
};

// Whether a node and all its ancestors are shown.
inline bool drawn(const engine::display::Node& n) { return n.isVisibleInTree() && n.alpha >= 0.02; }
