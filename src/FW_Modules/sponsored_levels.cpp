/*
 * Fetches a list of sponsored images, keeps the records a screen can use and downloads their
 * pictures into the temporary folder, a limited number at a time. start() fills hub.ADS from the
 * answer and queues the downloads in a shared Fetch, which the pending callbacks keep alive. Each
 * finished download is tested by pictureRefusal() and then counted, and the count decides when the
 * completion callback runs. placeable() later repeats the name and picture tests before a record
 * is shown and fits its size and place to the caller's limits.
 */
#include "FW_Modules/sponsored_levels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/json/json.h"
#include "engine/net/http.h"
#include "engine/system/files.h"

using nlohmann::json;

namespace sponsored_levels {
namespace {

const engine::TaggedLog kLog("sponsored_levels");

// A number is given as its JSON text, so 12 becomes "12"; a missing key or another type gives an
// empty string.
std::string text(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}
// The id goes back in the impression as the answer gave it: a number stays a number.
online::ApiValue idOf(const json& o) {
  auto it = o.find("ID");
  if (it == o.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  // An unsigned value above INT64_MAX would not fit the signed type, so it falls through to the
  // double branch below.
  if (it->is_number_integer() && !(it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)))
    return it->get<int64_t>();
  if (it->is_number()) return it->get<double>();
  if (it->is_boolean()) return it->get<bool>();
  return {};
}
// A missing or non-numeric field reads as 0, which placeable() later raises to 1 for a width or
// height.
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

// Only s is lower-cased, so tail must be given in lower case.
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

// Infinity counts as 0 as well: otherwise an endless width would earn the largest pixel allowance,
// and NaN would pass through std::clamp unchanged.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

// The most pixels a side the record's size in points allows.
double pixelsAllowed(double points) {
  return std::min(double(kMaxPictureSide), kPixelsPerPoint * std::max(1.0, finiteOr0(points)));
}

// The areas a record may name: the loading screen and the stages.
bool knownArea(const std::string& area) {
  if (area == "loading") return true;
  const auto& stages = FW_Constants::stageIDS();
  // The random stage is refused even if the stage list contains it.
  return area != FW_Constants::RANDOM_STAGE && std::find(stages.begin(), stages.end(), area) != stages.end();
}

// The state of one start() call, shared by the list answer and the download answers. The hub,
// client and files are borrowed, not owned.
struct Fetch {
  struct Download {
    SponsoredImage image;  // a copy: ADS may be emptied while it runs
    std::filesystem::path file;
  };

  FW_Globals* hub;
  engine::net::HttpClient* http;
  engine::Files* files;
  std::function<void()> callback;
  size_t done = 0;
  size_t total = 0;
  std::string lastFile;
  std::set<std::string> asked;  // names whose download has been asked for
  std::deque<Download> waiting;  // in list order
  size_t open = 0;

  void countOne() {
    // Every record in ADS is counted once, whether skipped or downloaded. With three records, one
    // of them skipped, done is 1 after the loop and the second download's answer brings it to 3.
    // The callback then runs only if the last record's file exists; failures of earlier records
    // don't hold it back, and an empty list never gets here.
    ++done;
    if (done == total && !lastFile.empty() && engine::Files::exists(lastFile) && callback) callback();
  }

  // Starts waiting downloads while there is room.
  static void pump(const std::shared_ptr<Fetch>& self) {
    while (self->open < kMaxDownloadsAtOnce && !self->waiting.empty()) {
      Download next = std::move(self->waiting.front());
      self->waiting.pop_front();
      engine::net::HttpRequest get;
      get.url = next.image.Image_URL;
      get.downloadPath = next.file.string();
      get.maxBytes = kMaxPictureBytes;
      get.maxRedirects = kMaxPictureRedirects;
      ++self->open;
      // The lambda holds self, so the Fetch outlives start(), and a copy of the download, since
      // the queue entry is already gone. Each answer frees a place and pumps again, which keeps
      // the queue moving.
      self->http->request(get, self->hub->lifetime().guard([self, next](const engine::net::HttpResponse& res) {
        --self->open;
        // The check comes before the count: a refused picture must be off the disk before
        // countOne() looks for the last file.
        if (!res.isError) self->check(next);
        self->countOne();
        pump(self);
      }));
    }
  }

  // A picture the readers would refuse is not kept.
  void check(const Download& d) const {
    const std::string why = pictureRefusal(d.image, d.file);
    if (why.empty()) return;
    // With an error code a failed removal is ignored instead of throwing; placeable() would refuse
    // the file again.
    std::error_code ec;
    std::filesystem::remove(d.file, ec);
    kLog("sponsored image", printable(d.image.ID.text()), "refused:", why);
  }
};

}  // namespace

// Answers the reason for refusal, or an empty string when the picture may be used. File size and
// leading bytes are tested before the header is read for the picture's dimensions. Called both
// after a download and before showing, because the file may be missing or still incomplete by
// then.
std::string pictureRefusal(const SponsoredImage& image, const std::filesystem::path& file) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  if (ec) return "its picture is not in the temporary folder";
  if (bytes > uint64_t(kMaxPictureBytes)) return "its file is larger than " + std::to_string(kMaxPictureBytes) + " bytes";
  const auto head = engine::Files::readPrefix(file, 8);
  if (!head || !isPictureBytes(*head)) return "its file is neither a PNG nor a JPEG";
  const auto size = engine::display::pictureHeaderSize(file);
  if (!size) return "its picture names no size";
  if (size->first > pixelsAllowed(image.Width) || size->second > pixelsAllowed(image.Height))
    return "its picture of " + std::to_string(size->first) + " x " + std::to_string(size->second) +
           " pixels is too large for its size";
  return {};
}

void start(FW_Globals& hub, engine::net::HttpClient* http, engine::Files& files, const std::string& apiUrl,
           Options options) {
  // Old pictures and records go before the address is tested, so an early return leaves none from
  // a previous start.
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
  // The path is appended as it stands, so apiUrl has to bring its own trailing slash. A
  // querystring of 3 ends the address in "ads/?level=3".
  req.url = apiUrl + "ads/?level=" + std::to_string(options.querystring);
  req.maxBytes = kMaxListBytes;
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
    // Accepted records by area. It is looked up only after the area and name tests have passed, so
    // unknown areas add no entries.
    std::map<std::string, size_t> perArea;
    size_t leftOut = 0;
    for (const auto& o : list) {
      // Entries that are not objects are dropped without being counted in leftOut.
      if (!o.is_object()) continue;
      SponsoredImage img;
      img.ID = idOf(o);
      img.Area = text(o, "Area");
      img.Image_Name = text(o, "Image_Name");
      img.Image_URL = text(o, "Image_URL");
      img.Width = number(o, "Width");
      img.Height = number(o, "Height");
      img.X = number(o, "X");
      img.Y = number(o, "Y");
      img.Group = text(o, "Group");
      // Only what a screen can show is taken: a list may name thousands.
      if (!knownArea(img.Area) || !isPictureName(img.Image_Name) || perArea[img.Area] >= kMaxPicturesPerArea) {
        ++leftOut;
        continue;
      }
      ++perArea[img.Area];
      ads.push_back(std::move(img));
    }
    if (leftOut > 0)
      kLog(leftOut, "sponsored images left out: an area no screen has, a name that is not a plain picture name, or over",
           kMaxPicturesPerArea, "for one area");
    // Has to be set before the loop, because countOne() compares against it for records that need
    // no download.
    fetch->total = ads.size();
    for (size_t i = 0; i < ads.size(); ++i) {
      const auto& img = ads[i];
      std::filesystem::path file = fetch->files->pathFor(img.Image_Name, engine::Folder::Temporary);
      // Set before this record can be counted, since countOne() may reach the total on it.
      if (i + 1 == ads.size()) fetch->lastFile = file.string();
      if (file.empty()) {
        fetch->countOne();
        continue;
      }
      // One download per name: two into one file would spoil it, and both records show it.
      if (engine::Files::exists(file) || img.Image_URL.empty() || !fetch->asked.insert(img.Image_Name).second) {
        // The name is entered in asked only when the file is absent and the record has an address.
        // A record without an address therefore doesn't block a later one of the same name that
        // has one.
        fetch->countOne();
        continue;
      }
      if (!engine::net::mayCall(img.Image_URL)) {
        kLog("a sponsored image at an address refused (https only, plain http only for this machine) is skipped");
        fetch->countOne();
        continue;
      }
      fetch->waiting.push_back({img, file});
    }
    // Downloads start only after the whole list has been walked, so lastFile is known before any
    // of their answers is counted.
    Fetch::pump(fetch);
  }));
}

// Letters, digits, dot, underscore and hyphen are all a name may hold, so it can't contain a path
// separator: "a/b.png" is refused, while "Logo.PNG" passes because the ending is compared without
// case.
bool isPictureName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPictureName || name == "." || name == "..") return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg");
}

// Gives nullopt, with the reason logged, when the picture can't be shown. Otherwise the size and
// position are brought within limits rather than refused.
std::optional<Placement> placeable(const SponsoredImage& image, const engine::Files& files,
                                   const PlacementLimits& limits) {
  const std::string id = printable(image.ID.text());
  if (!isPictureName(image.Image_Name)) {
    kLog("sponsored image", id, "not shown: its name is not a plain picture name:", printable(image.Image_Name));
    return std::nullopt;
  }
  Placement p;
  p.file = files.pathFor(image.Image_Name, engine::Folder::Temporary);
  if (p.file.empty()) {
    kLog("sponsored image", id, "not shown: its picture is not in the temporary folder");
    return std::nullopt;
  }
  if (const std::string why = pictureRefusal(image, p.file); !why.empty()) {
    kLog("sponsored image", id, "not shown:", why);
    return std::nullopt;
  }
  // The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With maxWidth 480, a width of 900 becomes 480 and a width of 0 becomes 1.
  p.width = std::clamp(finiteOr0(image.Width), 1.0, std::max(1.0, limits.maxWidth));
  p.height = std::clamp(finiteOr0(image.Height), 1.0, std::max(1.0, limits.maxHeight));
  p.x = std::clamp(finiteOr0(image.X), limits.minX, std::max(limits.minX, limits.maxX));
  p.y = std::clamp(finiteOr0(image.Y), limits.minY, std::max(limits.minY, limits.maxY));
  // A NaN in the record differs from any number, so its replacement is logged too.
  if (p.width != image.Width || p.height != image.Height || p.x != image.X || p.y != image.Y)
    kLog("sponsored image", id, "shown with its size or place brought into the screen");
  return p;
}

}  // namespace sponsored_levels
