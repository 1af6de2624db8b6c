#include "FW_Modules/sponsored_levels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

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
// A server's text in a log line: printable ASCII only, cut short.
std::string printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, kMaxPictureName)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (s.size() > kMaxPictureName) out += "...";
  return out;
}

bool endsWith(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

bool isPictureBytes(std::string_view head) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  static constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
  return head.substr(0, kPng.size()) == kPng || head.substr(0, kJpeg.size()) == kJpeg;
}

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

struct Fetch {
  FW_Globals* hub;
  engine::net::HttpClient* http;
  engine::Files* files;
  std::function<void()> callback;
  size_t done = 0;
  size_t total = 0;
  std::string lastFile;
  std::set<std::string> asked;  // names whose download has been asked for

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
      std::filesystem::path file = isPictureName(img.Image_Name)
                                       ? fetch->files->pathFor(img.Image_Name, engine::Folder::Temporary)
                                       : std::filesystem::path();
      if (i + 1 == ads.size()) fetch->lastFile = file.string();
      if (file.empty()) {
        kLog("a sponsored image whose name is not a plain picture name is skipped:", printable(img.Image_Name));
        fetch->countOne();
        continue;
      }
      // One download per name: two into one file would spoil it, and both records show it.
      if (engine::Files::exists(file) || img.Image_URL.empty() || !fetch->asked.insert(img.Image_Name).second) {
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

bool isPictureName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPictureName || name == "." || name == "..") return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg");
}

std::optional<Placement> placeable(const SponsoredImage& image, const engine::Files& files,
                                   const PlacementLimits& limits) {
  if (!isPictureName(image.Image_Name)) {
    kLog("sponsored image", printable(image.ID), "not shown: its name is not a plain picture name:",
         printable(image.Image_Name));
    return std::nullopt;
  }
  Placement p;
  p.file = files.pathFor(image.Image_Name, engine::Folder::Temporary);
  const auto head = p.file.empty() ? std::nullopt : engine::Files::readPrefix(p.file, 8);
  if (!head) {
    kLog("sponsored image", printable(image.ID), "not shown: its picture is not in the temporary folder");
    return std::nullopt;
  }
  if (!isPictureBytes(*head)) {
    kLog("sponsored image", printable(image.ID), "not shown: its file is neither a PNG nor a JPEG");
    return std::nullopt;
  }
  p.width = std::clamp(finiteOr0(image.Width), 1.0, std::max(1.0, limits.maxWidth));
  p.height = std::clamp(finiteOr0(image.Height), 1.0, std::max(1.0, limits.maxHeight));
  p.x = std::clamp(finiteOr0(image.X), limits.minX, std::max(limits.minX, limits.maxX));
  p.y = std::clamp(finiteOr0(image.Y), limits.minY, std::max(limits.minY, limits.maxY));
  if (p.width != image.Width || p.height != image.Height || p.x != image.X || p.y != image.Y)
    kLog("sponsored image", printable(image.ID), "shown with its size or place brought into the screen");
  return p;
}

}  // namespace sponsored_levels
