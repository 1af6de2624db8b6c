// Web API answers as the client meets them: the first byte picks the HTTP status, the rest
// is the body every request is answered with. The settings, board and leader calls go through
// the client (resends of refused numbers included) into the hub and the answer readers, and
// the same body serves as the sponsored-image list, whose downloads keep the address rule.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_LoadSetting.h"
#include "FW_Modules/sponsored_levels.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/net/fake_http.h"
#include "engine/system/files.h"
#include "fuzz_check.h"
#include "online/api_answers.h"
#include "online/api_connection.h"
#include "online/api_wiring.h"

namespace {

const char* kBase = "http://127.0.0.1:9/";
constexpr int kStatuses[] = {200, 201, 204, 400, 401, 406, 409, 500, 503, 302};

struct Rig {
  engine::ManualClock clock;
  engine::Timers timers{clock};
  engine::Random random{3};
  engine::Random cosmetic{4};
  engine::net::FakeHttpClient http;
  FW_Globals hub;
  std::unique_ptr<online::api_connection> api;

  Rig(int status, const std::string& body) {
    engine::net::HttpResponse answer;
    answer.status = status;
    answer.isError = status < 200 || status >= 300;
    answer.body = body;
    http.respond("http", answer);
    http.setProbeResult(true);
    hub.platform.clock = &clock;
    hub.platform.timers = &timers;
    hub.platform.random = &random;
    hub.platform.cosmeticRandom = &cosmetic;
    hub.platform.currentScene = [] { return std::string("scene_menu"); };
    FW_Constants::BuildSettings build;
    build.API_URL = kBase;
    build.API_PRIVATEKEY = "fuzz-key";
    build.DEFAULT_LINK = "https://example.invalid/get";
    hub.constants = FW_Constants::evaluate({"iPhone OS", "iPhone", "fuzz", "device"}, {}, build);
    hub.saveFile = buildDefaultRecord(hub.platform.roster);
    hub.hasSaveFile = true;
    api = std::make_unique<online::api_connection>(online::apiEnvironmentFor(hub, http));
    hub.platform.api = api.get();
  }
  // Frames until every call has its outcome (resends and watchdogs run on the timers).
  void settle() {
    for (int i = 0; i < 400 && (api->openCalls() > 0 || http.openCount() > 0); ++i) {
      clock.advance(33);
      timers.step();
      http.poll();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  if (size == 0) return 0;
  const int status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  Rig rig(status, body);

  int finished = 0;
  FW_LoadSetting::request(rig.hub);
  online::ApiCallParams leaders;
  leaders.onFinish = [&](const online::ApiAnswer& a) {
    ++finished;
    (void)online::readLeaders(a);
  };
  rig.api->get_leaders(std::move(leaders));
  online::ApiCallParams boards;
  boards.onFinish = [&](const online::ApiAnswer& a) {
    ++finished;
    (void)online::readLeaderboards(a);
    (void)online::readSettings(a);
  };
  rig.api->get_leaderboards(std::move(boards));
  rig.settle();
  FUZZ_CHECK(rig.api->openCalls() == 0, "every call ends");
  FUZZ_CHECK(finished == 2, "each outcome arrives once");
  FUZZ_CHECK(std::isfinite(rig.hub.currentLiveVersion), "a live version is a number");
  FUZZ_CHECK(rig.hub.isAllShareHide == !(rig.hub.SNAPCHATHACK_ON == 1 || rig.hub.IG_ON == 1 || rig.hub.FB_ON == 1 ||
                                         rig.hub.TW_ON == 1),
             "sharing shows exactly when a switch is on");
  if (rig.hub.Hide_Stuff) FUZZ_CHECK(rig.hub.isAllShareHide, "a closed gate hides sharing");

  // The same body as the sponsored-image list: what it names is fetched only where the
  // client may call, and only into the temporary folder.
  engine::Files files({"/nonexistent/starpunch-fuzz/docs", "/nonexistent/starpunch-fuzz/res",
                       "/nonexistent/starpunch-fuzz/tmp"});
  sponsored_levels::start(rig.hub, &rig.http, files, kBase);
  rig.settle();
  for (const auto& sent : rig.http.sent()) {
    FUZZ_CHECK(engine::net::mayCall(sent.request.url), "no address the client would refuse is called");
    if (!sent.request.downloadPath.empty())
      FUZZ_CHECK(sent.request.downloadPath.rfind("/nonexistent/starpunch-fuzz/tmp/", 0) == 0,
                 "downloads land in the temporary folder");
  }
  return 0;
}
