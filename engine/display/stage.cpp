/*
 * Maps the content area to the output and draws the node tree through it, for display or for
 * capture. The constructor computes the metrics once; render then walks the tree with drawNode
 * from the content-to-pixel transform, so world coordinates are output pixels. draw presents what
 * render drew, while the read and capture methods render again and read the result without
 * presenting it, so they show the tree as it is at the call.
 */
#include "engine/display/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/display/painter.h"

namespace engine::display {

namespace {
const TaggedLog& stageLog() {
  static const TaggedLog l("display");
  return l;
}

// Gives the upright box around the four mapped corners. A turned box grows: a 10 x 10 square at 45
// degrees becomes about 14.1 x 14.1, and a clip made from it lets that much through.
Bounds boxThrough(const Transform& t, const Bounds& b) {
  Bounds out;
  if (b.empty()) return out;
  out.add(t.apply({b.xMin, b.yMin}));
  out.add(t.apply({b.xMax, b.yMin}));
  out.add(t.apply({b.xMin, b.yMax}));
  out.add(t.apply({b.xMax, b.yMax}));
  return out;
}

void drawNode(const Node& n, Painter& p, const Transform& parentWorld, double parentAlpha) {
  if (!n.isVisible) return;
  // Alpha multiplies down the tree, 0.5 under 0.5 giving 0.25, and a node at 0 hides its whole
  // subtree. Both early returns come before the first pushClip, so pushes and pops stay paired.
  const double a = parentAlpha * n.alpha;
  if (a <= 0) return;
  const Transform world = parentWorld * n.localTransform();
  int clips = 0;
  if (auto m = n.maskWindow()) {
    p.pushClip(m->valid ? boxThrough(world, *m) : Bounds{0, 0, 0, 0, true});
    ++clips;
  }
  if (auto* c = dynamic_cast<const Container*>(&n)) {
    p.pushClip(boxThrough(world, c->clipBox()));
    ++clips;
  }
  // The node paints before its children, which follow in list order, all under the clips pushed
  // above.
  n.paint(p, world, a);
  if (n.isGroup()) {
    for (const auto& child : static_cast<const Group&>(n).children()) drawNode(*child, p, world, a);
  }
  while (clips-- > 0) p.popClip();
}

// Whole output pixels covering a content region, inside the output.
std::optional<PixelRect> pixelsOf(const ScreenMetrics& m, const Bounds& region) {
  if (region.empty()) return std::nullopt;
  Point a = m.contentToPixel({region.xMin, region.yMin}), b = m.contentToPixel({region.xMax, region.yMax});
  // Edges round outwards, so 15 to 31.5 covers pixels 15 to 32. The 1e-6 stops rounding noise from
  // adding a pixel: an end at 200.0000001 stays 200.
  int x0 = std::max(0, int(std::floor(a.x + 1e-6))), y0 = std::max(0, int(std::floor(a.y + 1e-6)));
  int x1 = std::min(m.pixelWidth, int(std::ceil(b.x - 1e-6))), y1 = std::min(m.pixelHeight, int(std::ceil(b.y - 1e-6)));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

ScreenMetrics ScreenMetrics::letterBox(int pw, int ph, const StageConfig& c) {
  ScreenMetrics m;
  // At least one pixel a side keeps scale above 0, as it is a divisor below.
  m.pixelWidth = std::max(pw, 1);
  m.pixelHeight = std::max(ph, 1);
  m.scale = std::min(m.pixelWidth / c.contentWidth, m.pixelHeight / c.contentHeight);
  m.originX = (m.pixelWidth - c.contentWidth * m.scale) / 2;
  m.originY = (m.pixelHeight - c.contentHeight * m.scale) / 2;
  // With 960 x 640 content and the default limits, a 2048 x 1536 output has scale 2.133 and shows
  // 720 points of height, from -40 to 680. A 640 x 960 output would show 1440 points, so the limit
  // of 768 applies and bars of 224 pixels remain above and below.
  m.screenWidth = std::min(m.pixelWidth / m.scale, std::max(c.maxScreenWidth, c.contentWidth));
  m.screenHeight = std::min(m.pixelHeight / m.scale, std::max(c.maxScreenHeight, c.contentHeight));
  m.screenLeftX = (c.contentWidth - m.screenWidth) / 2;
  m.screenTopY = (c.contentHeight - m.screenHeight) / 2;
  m.screenHalfWidth = m.screenWidth / 2;
  m.screenHalfHeight = m.screenHeight / 2;
  m.screenRightX = m.screenLeftX + m.screenWidth;
  m.screenBottomY = m.screenTopY + m.screenHeight;
  m.screenCenterX = c.contentWidth / 2;
  m.screenCenterY = c.contentHeight / 2;
  // A hair of tolerance: 2048 / 1024 must count as twice the size.
  m.useImageSuffix = m.scale >= c.imageSuffixScale - 1e-9;
  return m;
}

// The initialisers run in the order the members are declared and depend on it: metrics_ reads the
// renderer's size, and textures_ takes the renderer and the suffix choice from metrics_.
Stage::Stage(std::unique_ptr<Renderer> renderer, std::filesystem::path resourceDir, StageConfig config)
    : renderer_(renderer ? std::move(renderer) : createNullRenderer(int(config.contentWidth), int(config.contentHeight))),
      resourceDir_(std::move(resourceDir)),
      config_(std::move(config)),
      metrics_(ScreenMetrics::letterBox(renderer_->pixelWidth(), renderer_->pixelHeight(), config_)),
      textures_(std::make_unique<TextureCache>(*renderer_, resourceDir_, metrics_.useImageSuffix, config_.imageSuffix,
                                               config_.imageSuffixScale)),
      fonts_(std::make_shared<FontLibrary>(resourceDir_ / "fonts")),
      root_(Group::create()) {
  root_->name = "stage";
}

Stage::~Stage() {
  // The tree lets go of its textures before the renderer goes.
  root_->removeAll();
  textures_->clear();
}

void Stage::update(int64_t nowMs) { updateFrames(root_, nowMs); }

void Stage::render(const std::optional<PixelRect>& readBox) {
  renderer_->beginFrame(config_.clearColor);
  renderer_->setReadBox(readBox);
  Painter painter(*renderer_);
  painter.pixelScale = metrics_.scale;
  if (readBox) painter.readBox = Bounds{double(readBox->x), double(readBox->y), double(readBox->x + readBox->w),
                                        double(readBox->y + readBox->h), true};
  // Nothing shows on the bars beyond the visible area.
  const Point a = metrics_.contentToPixel({metrics_.screenLeftX, metrics_.screenTopY});
  const Point b = metrics_.contentToPixel({metrics_.screenRightX, metrics_.screenBottomY});
  painter.pushClip(Bounds{a.x, a.y, b.x, b.y, true});
  drawNode(*root_, painter, metrics_.contentToPixelTransform(), 1);
  painter.popClip();
  renderer_->setClip(std::nullopt);
  lastDrawCalls_ = painter.drawCalls;
}

void Stage::draw() {
  render();
  renderer_->present();
}

std::optional<PixelBuffer> Stage::readRegion(const Bounds& contentRegion) {
  if (!renderer_->hasPixels()) return std::nullopt;
  auto rect = pixelsOf(metrics_, contentRegion);
  if (!rect) return std::nullopt;
  // The read box lets the renderer skip what lies outside the region, so the frame left behind is
  // not fit to present.
  render(rect);
  PixelBuffer px;
  if (!renderer_->readPixels(*rect, px)) return std::nullopt;
  return px;
}

std::optional<PixelBuffer> Stage::readScreen(PixelBuffer reuse) {
  if (!renderer_->hasPixels()) return std::nullopt;
  render();
  if (!renderer_->readPixels(PixelRect{0, 0, metrics_.pixelWidth, metrics_.pixelHeight}, reuse)) return std::nullopt;
  return reuse;
}

bool Stage::captureRegion(const Bounds& contentRegion, const std::filesystem::path& folder, const std::string& fileName,
                          int jpegQuality, PictureFormat format) {
  // A bare file name: the folder is the caller's choice, the name cannot leave it.
  std::filesystem::path name(fileName);
  if (fileName.empty() || name.has_parent_path() || name == "." || name == "..") {
    stageLog()("capture refused: bad file name", fileName);
    return false;
  }
  auto rect = renderer_->hasPixels() ? pixelsOf(metrics_, contentRegion) : std::nullopt;
  // Two flags tell a frame that could not be read from a file that could not be saved; the log
  // line below is for the first.
  bool read = false, saved = false;
  if (rect) {
    render();
    saved = renderer_->withPixels(*rect, [&](const PixelView& px) {
      read = true;
      return savePixels(px, folder / name, jpegQuality, format);
    });
  }
  if (!read) stageLog()("capture: nothing to read for", fileName);
  return saved;
}

std::shared_ptr<Image> Stage::captureImage(const Bounds& contentRegion) {
  auto px = readRegion(contentRegion);
  if (!px) {
    stageLog()("capture: nothing to read for a picture");
    return nullptr;
  }
  // Dividing by the scale returns to content units: 200 pixels at scale 2 make a picture 100 wide.
  // Regions off the pixel grid come out slightly larger, as pixelsOf rounds outwards.
  return Image::fromPixels(*renderer_, *px, px->width / metrics_.scale, px->height / metrics_.scale);
}

bool Stage::captureScreen(const std::filesystem::path& file) {
  bool read = false, saved = false;
  if (renderer_->hasPixels()) {
    render();
    // Encoded from the frame itself: no copy of the screen on the way.
    saved = renderer_->withPixels(PixelRect{0, 0, metrics_.pixelWidth, metrics_.pixelHeight}, [&](const PixelView& px) {
      read = true;
      return savePixels(px, file);
    });
  }
  if (!read) stageLog()("screenshot: nothing to read for", file.string());
  return saved;
}

}  // namespace engine::display
