/*
 * Loads picture files into shared textures and draws them, whole or as frames of a sheet.
 * TextureCache turns a path into a Picture, preferring a suffixed twin file when that is enabled,
 * and sheets and images hold copies of the Picture that share its texture. Sizes are kept in
 * content units while a texture may have more pixels; pixelRatio links the two. Painting ends in
 * one Painter::quad call, after paintFrame has worked out the part of the sheet to show.
 */
#include "engine/display/image.h"

#include "engine/core/log.h"
#include "engine/display/painter.h"

namespace engine::display {

namespace {
const TaggedLog& imageLog() {
  static const TaggedLog l("display");
  return l;
}
}  // namespace

// A suffixScale of zero or less becomes 2, so load() can divide by it.
TextureCache::TextureCache(Renderer& renderer, std::filesystem::path resourceDir, bool useSuffix, std::string suffix,
                           double suffixScale)
    : renderer_(renderer), resourceDir_(std::move(resourceDir)), useSuffix_(useSuffix), suffix_(std::move(suffix)),
      suffixScale_(suffixScale > 0 ? suffixScale : 2) {}

std::filesystem::path TextureCache::resolve(const std::filesystem::path& file) const {
  return file.is_absolute() ? file : resourceDir_ / file;
}

std::filesystem::path TextureCache::chosenFile(const std::filesystem::path& file) const {
  std::filesystem::path plain = resolve(file);
  if (!useSuffix_) return plain;
  std::filesystem::path twin = plain.parent_path() / (plain.stem().string() + suffix_ + plain.extension().string());
  std::error_code ec;
  // With the error_code form a failed check counts as "not there" and falls back to the plain file
  // instead of throwing.
  return std::filesystem::exists(twin, ec) ? twin : plain;
}

bool TextureCache::cacheable(const std::filesystem::path& file) const {
  if (!file.is_absolute()) return true;
  // The test works on the path text alone and does not touch the disk. With resources in "/res",
  // "/res/../tmp/a.png" normalizes to "/tmp/a.png", whose relative form starts with "..", so it is
  // not kept.
  auto rel = file.lexically_normal().lexically_relative(resourceDir_.lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

size_t TextureCache::bytes() const {
  // Counts four bytes a pixel: a 256 by 128 texture adds 131072.
  size_t total = 0;
  for (const auto& [name, p] : pictures_)
    if (p.texture) total += size_t(p.texture->width()) * size_t(p.texture->height()) * 4;
  return total;
}

size_t TextureCache::releaseUnused() {
  size_t released = 0;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // A missing picture's entry stays: it holds nothing and keeps its file from being tried again.
    if (it->second.texture && it->second.texture.use_count() == 1) {
      it = pictures_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

Picture TextureCache::picture(const std::filesystem::path& file) {
  // The key is the path as given, so a relative and an absolute spelling of one file get separate
  // entries.
  const std::string key = file.string();
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  Picture pic = load(file);
  // Files outside the resource directory are loaded again on each call.
  if (cacheable(file)) pictures_.emplace(key, pic);
  return pic;
}

Picture TextureCache::load(const std::filesystem::path& file) {
  Picture pic;
  std::filesystem::path plain = resolve(file);
  std::filesystem::path chosen = chosenFile(file);
  pic.texture = renderer_.loadTexture(chosen);
  if (!pic.texture) {
    // Logs each missing file once, which matters for files that are not cached and so are tried
    // again each time.
    if (!reportedMissing_[chosen.string()]) imageLog()("missing picture", chosen.string());
    reportedMissing_[chosen.string()] = true;
  } else if (chosen != plain) {
    // The twin is mapped onto the plain picture's size; without a plain file, by the suffix scale.
    auto size = pictureSize(plain);
    // A twin 200 pixels wide with no plain file and a scale of 2 gets a content width of 100 and a
    // pixelRatio of 2. The ratio comes from the width alone.
    pic.contentWidth = size ? size->first : pic.texture->width() / suffixScale_;
    pic.contentHeight = size ? size->second : pic.texture->height() / suffixScale_;
    pic.pixelRatio = pic.contentWidth > 0 ? pic.texture->width() / pic.contentWidth : 1;
  } else {
    pic.contentWidth = pic.texture->width();
    pic.contentHeight = pic.texture->height();
  }
  return pic;
}

// ---- sheets ----

std::shared_ptr<ImageSheet> ImageSheet::load(TextureCache& cache, const std::filesystem::path& file,
                                             std::vector<SheetFrame> frames) {
  auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
  sheet->picture_ = cache.picture(file);
  sheet->frames_ = std::move(frames);
  // With duplicate names the first frame keeps the name; unnamed frames can be reached only by
  // index.
  for (size_t i = 0; i < sheet->frames_.size(); ++i)
    if (!sheet->frames_[i].name.empty()) sheet->byName_.emplace(sheet->frames_[i].name, int(i));
  return sheet;
}

const SheetFrame& ImageSheet::frame(size_t index) const {
  // Static, so the reference answered for an index out of range stays valid.
  static const SheetFrame none;
  return index < frames_.size() ? frames_[index] : none;
}

int ImageSheet::indexOf(const std::string& frameName) const {
  auto it = byName_.find(frameName);
  return it == byName_.end() ? -1 : it->second;
}

void paintFrame(Painter& painter, const Transform& world, double alpha, const Node& node, const ImageSheet& sheet,
                int frameIndex) {
  const Picture& pic = sheet.picture();
  if (pic.missing() || frameIndex < 0 || size_t(frameIndex) >= sheet.frameCount()) return;
  const SheetFrame& f = sheet.frame(size_t(frameIndex));
  double fullW = f.fullWidth(), fullH = f.fullHeight();
  // Guards the divisions by the full size below.
  if (fullW <= 0 || fullH <= 0) return;
  double bw = node.width(), bh = node.height();
  double sx = bw / fullW, sy = bh / fullH;
  double left = -node.anchorX * bw, top = -node.anchorY * bh;
  // A frame may be trimmed, so its box covers only its part of the full size. With a full width of
  // 100, sourceX 10 and width 40, on a node 200 wide anchored at 0.5, sx is 2, left is -100 and
  // the box runs from -80 to 0.
  Bounds box{left + f.sourceX * sx, top + f.sourceY * sy, left + (f.sourceX + f.width) * sx,
             top + (f.sourceY + f.height) * sy, true};
  double tw = pic.texture->width(), th = pic.texture->height(), r = pic.pixelRatio;
  // Frame positions are in content units: times r they become texture pixels, and over the
  // texture's size a fraction. An x of 50 at ratio 2 in a texture 400 wide gives 0.25.
  painter.quad(pic.texture.get(), f.x * r / tw, f.y * r / th, (f.x + f.width) * r / tw, (f.y + f.height) * r / th,
               box, world, node.fill, alpha, node.blendMode);
}

// ---- Image ----

std::shared_ptr<Image> Image::create(TextureCache& cache, const std::filesystem::path& file) {
  auto img = std::shared_ptr<Image>(new Image());
  img->picture_ = cache.picture(file);
  img->width_ = img->picture_.contentWidth;
  img->height_ = img->picture_.contentHeight;
  img->name = file.filename().string();
  return img;
}

std::shared_ptr<Image> Image::create(TextureCache& cache, const std::filesystem::path& file, double w, double h) {
  auto img = create(cache, file);
  // Replaces the picture's own size; paint() stretches the whole texture over the new one.
  img->width_ = w;
  img->height_ = h;
  return img;
}

std::shared_ptr<Image> Image::createNamed(TextureCache& cache, const std::string& file, double w, double h) {
  // A picture already kept is found by the plain string, without building a path; otherwise the
  // usual load runs.
  const Picture* kept = cache.kept(file);
  if (!kept) return create(cache, std::filesystem::path(file), w, h);
  auto img = std::shared_ptr<Image>(new Image());
  img->picture_ = *kept;
  img->width_ = w;
  img->height_ = h;
  // The path's file name: what follows the last separator.
  const size_t slash = file.rfind('/');
  img->name = slash == std::string::npos ? file : file.substr(slash + 1);
  return img;
}

std::shared_ptr<Image> Image::create(const std::shared_ptr<ImageSheet>& sheet, int frameIndex) {
  auto img = std::shared_ptr<Image>(new Image());
  img->sheet_ = sheet;
  img->frameIndex_ = frameIndex;
  // A bad sheet or index still gives an image, not null, but one whose size is never set from a
  // frame.
  if (!sheet || frameIndex < 0 || size_t(frameIndex) >= sheet->frameCount()) {
    imageLog()("no frame", frameIndex, "in sheet");
    return img;
  }
  const SheetFrame& f = sheet->frame(size_t(frameIndex));
  img->width_ = f.fullWidth();
  img->height_ = f.fullHeight();
  img->name = f.name;
  return img;
}

std::shared_ptr<Image> Image::create(const std::shared_ptr<ImageSheet>& sheet, const std::string& frameName) {
  // A null sheet takes the same way out as an unknown name.
  int index = sheet ? sheet->indexOf(frameName) : -1;
  if (index < 0) {
    imageLog()("no frame named", frameName);
    auto img = std::shared_ptr<Image>(new Image());  // draws nothing, has no size
    img->sheet_ = sheet;
    img->name = frameName;
    return img;
  }
  auto img = create(sheet, index);
  img->name = frameName;
  return img;
}

std::shared_ptr<Image> Image::fromPixels(Renderer& renderer, const PixelBuffer& pixels, double w, double h) {
  auto img = std::shared_ptr<Image>(new Image());
  img->picture_.texture = renderer.createTexture(pixels);
  img->picture_.contentWidth = w;
  img->picture_.contentHeight = h;
  // Pixels per content unit: a buffer 800 wide shown at w = 400 gives 2. A w of zero or less gives
  // 1 and avoids the division.
  img->picture_.pixelRatio = w > 0 ? pixels.width / w : 1;
  img->width_ = w;
  img->height_ = h;
  img->name = "capture";
  return img;
}

std::shared_ptr<Image> Image::fromPicture(Renderer& renderer, const std::string& bytes, double w, double h) {
  auto texture = renderer.decodeTexture(bytes);
  // Bytes that cannot be decoded give null, unlike the create functions, so the caller must check.
  if (!texture) return nullptr;
  auto img = std::shared_ptr<Image>(new Image());
  // The width has to be read before the texture is moved into the picture on the next line.
  img->picture_.pixelRatio = w > 0 ? texture->width() / w : 1;
  img->picture_.texture = std::move(texture);
  img->picture_.contentWidth = w;
  img->picture_.contentHeight = h;
  img->width_ = w;
  img->height_ = h;
  img->name = "capture";
  return img;
}

bool Image::missing() const {
  // A sheet image needs a valid frame as well as a loaded picture, the same conditions paintFrame
  // checks before drawing.
  if (sheet_) return sheet_->picture().missing() || frameIndex_ < 0 || size_t(frameIndex_) >= sheet_->frameCount();
  return picture_.missing();
}

void Image::paint(Painter& painter, const Transform& world, double alpha) const {
  if (sheet_) {
    paintFrame(painter, world, alpha, *this, *sheet_, frameIndex_);
    return;
  }
  if (picture_.missing()) return;
  // The range 0 to 1 covers the whole texture whatever its pixel size, so pixelRatio is not needed
  // here.
  painter.quad(picture_.texture.get(), 0, 0, 1, 1, anchoredBox(), world, fill, alpha, blendMode);
}

}  // namespace engine::display
