#pragma once
// The sponsored images: once per launch, the web API's ads list is fetched into the hub's
// ADS and each picture is downloaded into the temporary folder. The screens that show them
// (the loading screen, the fight's stage) take each record through placeable(), so the
// fetch and every reader follow one rule for the server's names, files and numbers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FW_Globals;
struct SponsoredImage;
namespace engine {
class Files;
namespace net {
class HttpClient;
}
}  // namespace engine

namespace sponsored_levels {

struct Options {
  int querystring = 1;              // the level number sent with the request
  std::function<void()> callback;   // every picture in place; default: a console line
};

// Empties the temporary folder, clears ADS and asks for the list (no request without a web
// API address). The answer and the downloads arrive later on the event thread. ADS takes the
// records of the loading screen and the stages with a plain picture name, the first
// kMaxPicturesPerArea of each area; their pictures download kMaxDownloadsAtOnce at a time, in
// list order, and a picture refused or cut short leaves no file.
void start(FW_Globals& hub, engine::net::HttpClient* http, engine::Files& files, const std::string& apiUrl,
           Options options = {});

// Bounds on what the ads list may make the game fetch and keep; the server names them all.
// Downloads open at once: each holds a socket, and the game must keep files of its own open.
inline constexpr size_t kMaxDownloadsAtOnce = 4;
// Records taken per area (the loading screen, each stage): a screen has room for a few.
inline constexpr size_t kMaxPicturesPerArea = 4;
// Bytes of one picture: a full-screen picture at twice its size is a few megabytes.
inline constexpr int64_t kMaxPictureBytes = int64_t(8) << 20;
// Pixels a side: past twice the largest size any screen shows (1456 points); 4096 x 4096
// ARGB is 64 MB.
inline constexpr int kMaxPictureSide = 4096;
// A picture may have up to this many pixels a side per point its record shows (a
// double-density picture), never more than kMaxPictureSide.
inline constexpr double kPixelsPerPoint = 2;
// Redirects a picture's address may take: a picture host's one or two.
inline constexpr int kMaxPictureRedirects = 3;
// Bytes of the ads list: a few dozen records are a few kilobytes.
inline constexpr int64_t kMaxListBytes = int64_t(1) << 20;

// Why the file may not stand for the record's picture, or "" when it may: a PNG or a JPEG by
// its first bytes, at most kMaxPictureBytes long, whose header (read without decoding) names
// a size within kPixelsPerPoint times the record's Width and Height and kMaxPictureSide.
std::string pictureRefusal(const SponsoredImage& image, const std::filesystem::path& file);

// A picture name the server may give: 1 to 64 of [A-Za-z0-9._-], ending in ".png", ".jpg" or
// ".jpeg" (any case), and not "." or "..". Nothing else is downloaded, looked up or shown.
bool isPictureName(std::string_view name);
inline constexpr size_t kMaxPictureName = 64;  // far above any real name; keeps log lines short

// Where a reader may put a picture: the largest size and the range of its centre, in the
// reader's coordinates (the loading screen: offsets from the screen's centre).
struct PlacementLimits {
  double maxWidth = 960, maxHeight = 640;
  double minX = -480, maxX = 480, minY = -320, maxY = 320;
};
struct Placement {
  std::filesystem::path file;
  double width = 0, height = 0, x = 0, y = 0;
};
// The record as a reader shows it: its file in the temporary folder when the name passes the
// rule, the file is there and pictureRefusal finds nothing against it; the size clamped to
// 1..max and the place into the limits (a number that is not finite reads as 0). nullopt,
// with one log line saying why, when it is not to be shown (nor reported).
std::optional<Placement> placeable(const SponsoredImage& image, const engine::Files& files,
                                   const PlacementLimits& limits);

}  // namespace sponsored_levels
