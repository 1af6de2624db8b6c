#pragma once
// The stage: the root of the display tree on one renderer, the letterbox metrics of the
// content area on that screen, the texture cache and fonts, frame updates of sprites, and
// screen capture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/renderer.h"
#include "engine/display/text.h"

namespace engine::display {

struct StageConfig {
  double contentWidth = 960, contentHeight = 640;  // the landscape content area
  // The most of the screen beyond the content that shows: the backdrops are drawn 1136 x 768
  // (the widest and tallest phone shapes), so a portrait or extra-wide window shows that
  // landscape area centred, with black bars beyond.
  double maxScreenWidth = 1136, maxScreenHeight = 768;
  int fps = 30;
  std::string imageSuffix = "@2x";
  double imageSuffixScale = 2;  // the suffix is used from this content scale up
  Color clearColor{0, 0, 0, 1};
};

// "letterBox": the content area is scaled evenly (the smaller of the two ratios) and
// centred; the strips beyond it stay visible and part of the screen metrics, up to the
// config's largest screen (centred too): past that the output stays black and takes no touch.
struct ScreenMetrics {
  int pixelWidth = 0, pixelHeight = 0;
  double scale = 1;                // output pixels per content point
  double originX = 0, originY = 0;  // output pixel of content (0, 0)
  // The whole visible area, in content coordinates.
  double screenLeftX = 0, screenTopY = 0;
  double screenWidth = 0, screenHeight = 0;
  double screenHalfWidth = 0, screenHalfHeight = 0;
  double screenRightX = 0, screenBottomY = 0;
  double screenCenterX = 0, screenCenterY = 0;  // centre of the content area
  bool useImageSuffix = false;

  static ScreenMetrics letterBox(int pixelWidth, int pixelHeight, const StageConfig& config);
  Point contentToPixel(Point p) const { return {originX + p.x * scale, originY + p.y * scale}; }
  Point pixelToContent(Point p) const { return {(p.x - originX) / scale, (p.y - originY) / scale}; }
  Transform contentToPixelTransform() const { return {scale, 0, 0, scale, originX, originY}; }
  // Whether a content point lies on the visible area (not on the black bars beyond it).
  bool isVisible(Point p) const {
    return p.x >= screenLeftX && p.x <= screenRightX && p.y >= screenTopY && p.y <= screenBottomY;
  }
};

class Stage {
 public:
  Stage(std::unique_ptr<Renderer> renderer, std::filesystem::path resourceDir, StageConfig config = {});
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const ScreenMetrics& metrics() const { return metrics_; }
  const StageConfig& config() const { return config_; }
  Renderer& renderer() { return *renderer_; }
  const std::shared_ptr<Group>& root() const { return root_; }
  TextureCache& textures() { return *textures_; }
  const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }
  const std::filesystem::path& resourceDir() const { return resourceDir_; }

  // Advances every playing sprite under the root to nowMs (engine clock).
  void update(int64_t nowMs);
  // Draws the tree and shows the frame.
  void draw();
  // Draws the tree without showing it (read-back and captures follow). With `readBox` (output
  // pixels) only what is read afterwards counts: draws wholly outside it are left out, so
  // the pixels inside are those of the whole frame and the others undefined.
  void render(const std::optional<PixelRect>& readBox = std::nullopt);
  int lastDrawCalls() const { return lastDrawCalls_; }

  // A region of the content (content coordinates, clipped to the screen) as pixels, or the
  // whole output. Empty on the "none" renderer or an empty region.
  std::optional<PixelBuffer> readRegion(const Bounds& contentRegion);
  // The whole output; `reuse` lends its storage (a buffer an earlier frame's copy left).
  std::optional<PixelBuffer> readScreen(PixelBuffer reuse = {});
  // The region into a file in `folder` (".jpg"/".jpeg" JPEG, else PNG). False, with a log
  // line, when nothing could be read or written.
  bool captureRegion(const Bounds& contentRegion, const std::filesystem::path& folder, const std::string& fileName,
                     int jpegQuality = kDefaultJpegQuality, PictureFormat format = PictureFormat::ByExtension);
  // The region as a picture object of the region's content size (not in the tree);
  // nullptr when nothing could be read.
  std::shared_ptr<Image> captureImage(const Bounds& contentRegion);
  bool captureScreen(const std::filesystem::path& file);

 private:
  std::unique_ptr<Renderer> renderer_;
  std::filesystem::path resourceDir_;
  StageConfig config_;
  ScreenMetrics metrics_;
  std::unique_ptr<TextureCache> textures_;
  std::shared_ptr<FontLibrary> fonts_;
  std::shared_ptr<Group> root_;
  int lastDrawCalls_ = 0;
};

}  // namespace engine::display
