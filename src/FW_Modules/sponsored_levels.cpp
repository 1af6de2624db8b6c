#include "FW_Modules/sponsored_levels.h"

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/net/http.h"
#include "engine/system/files.h"

using nlohmann::json;

namespace sponsored_levels {
namespace {

const engine::TaggedLog kLog("sponsored_levels");

std::string text(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}
double number(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<double>() : 0;
}
bool plainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

struct Fetch {
  FW_Globals* hub;
  engine::net::HttpClient* http;
  engine::Files* files;
  std::function<void()> callback;
  size_t done = 0;
  size_t total = 0;
  std::string lastFile;

  void countOne() {
    ++done;
    if (done == total && !lastFile.empty() && engine::Files::exists(lastFile) && callback) callback();
  }
};

}  // namespace

void start(FW_Globals& hub, engine::net::HttpClient* http, engine::Files& files, const std::string& apiUrl,
           Options options) {
  files.emptyTemporary();
  hub.ADS.clear();
  if (apiUrl.empty() || !http) {
    kLog("no web API address: no sponsored images");
    return;
  }
  if (!engine::net::mayCall(apiUrl)) {
    kLog("web API address refused (https only, plain http only for this machine): no sponsored images");
    return;
  }
  auto fetch = std::make_shared<Fetch>();
  fetch->hub = &hub;
  fetch->http = http;
  fetch->files = &files;
  fetch->callback = options.callback ? options.callback : [] { kLog("Downloads Complete"); };

  engine::net::HttpRequest req;
  req.url = apiUrl + "ads/?level=" + std::to_string(options.querystring);
  // The answers write into the hub: they stop with it.
  http->request(req, hub.lifetime().guard([fetch](const engine::net::HttpResponse& res) {
    if (res.isError && res.status == 0) {
      kLog("ERROR!");
      return;
    }
    json list;
    if (res.isError || !engine::json::parse(res.body, list) || !list.is_array()) {
      kLog("the ads answer is not a list; no sponsored images");
      return;
    }
    auto& ads = fetch->hub->ADS;
    for (const auto& o : list) {
      if (!o.is_object()) continue;
      SponsoredImage img;
      img.ID = text(o, "ID");
      img.Area = text(o, "Area");
      img.Image_Name = text(o, "Image_Name");
      img.Image_URL = text(o, "Image_URL");
      img.Width = number(o, "Width");
      img.Height = number(o, "Height");
      img.X = number(o, "X");
      img.Y = number(o, "Y");
      img.Group = text(o, "Group");
      ads.push_back(std::move(img));
    }
    fetch->total = ads.size();
    for (size_t i = 0; i < ads.size(); ++i) {
      const auto& img = ads[i];
      std::filesystem::path file = plainName(img.Image_Name) ? fetch->files->pathFor(img.Image_Name, engine::Folder::Temporary)
                                                             : std::filesystem::path();
      if (i + 1 == ads.size()) fetch->lastFile = file.string();
      if (file.empty()) {
        kLog("a sponsored image with a folder in its name is skipped");
        fetch->countOne();
        continue;
      }
      if (engine::Files::exists(file) || img.Image_URL.empty()) {
        fetch->countOne();
        continue;
      }
      if (!engine::net::mayCall(img.Image_URL)) {
        kLog("a sponsored image at an address refused (https only, plain http only for this machine) is skipped");
        fetch->countOne();
        continue;
      }
      engine::net::HttpRequest get;
      get.url = img.Image_URL;
      get.downloadPath = file.string();
      fetch->http->request(get, fetch->hub->lifetime().guard([fetch](const engine::net::HttpResponse&) { fetch->countOne(); }));
    }
  }));
}

}  // namespace sponsored_levels
