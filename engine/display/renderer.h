#pragma once
// What the display tree draws through. Three kinds: a window (SDL, accelerated or software),
// a software renderer onto an off-screen surface (headless screenshots, needs no video
// driver), and "none" (same geometry, no pixels) for tests and benchmarks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/types.h"

namespace engine::display {

// A picture the renderer can draw. Outliving its renderer is safe (it then frees nothing).
class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  Texture(int w, int h) : width_(w), height_(h) {}

 private:
  int width_, height_;
};

// One corner of a triangle: position in output pixels, texture coordinates 0..1.
struct Vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Tells renderers apart (textures belong to one), never reused within a run.
  uint64_t serial() const { return serial_; }
  virtual std::string kind() const = 0;  // "window", "software" or "none"
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // False for "none": captures then fail cleanly.
  virtual bool hasPixels() const { return true; }

  // nullptr when the file is missing or unreadable (the caller logs).
  virtual std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) = 0;
  virtual std::shared_ptr<Texture> createTexture(const PixelBuffer& pixels) = 0;
  // A picture's bytes (PNG or JPEG) as a texture of the pixels decodePixels gives them;
  // nullptr when they do not decode. Software renderers decode a JPEG into the texture itself.
  virtual std::shared_ptr<Texture> decodeTexture(const std::string& bytes);

  virtual void beginFrame(Color clear) = 0;
  // In output pixels; nullopt draws everywhere.
  virtual void setClip(const std::optional<PixelRect>& clip) = 0;
  // Until the next beginFrame only these output pixels are read (a capture of a part): a draw
  // may leave the others as they are. Pixels inside come out as without it.
  virtual void setReadBox(const std::optional<PixelRect>&) {}
  // Triangles (three indices each); texture may be null for a plain colour. A quad (four
  // corners, triangles 0 1 2 and 0 2 3) may be drawn by a quicker path of the same pixels.
  virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, Color color, BlendMode blend) = 0;
  // Reads what has been drawn since beginFrame (call before present).
  virtual bool readPixels(const PixelRect& region, PixelBuffer& out) = 0;
  // Lends what has been drawn since beginFrame to `use` and answers its answer: the frame
  // itself where it lies in memory (software), else a read-back. False when nothing is read.
  virtual bool withPixels(const PixelRect& region, const std::function<bool(const PixelView&)>& use);
  virtual void present() = 0;

  // What the draws since beginFrame went through, for tests and benchmarks.
  struct PathCounts {
    int fills = 0;      // filled rectangles
    int copies = 0;     // texture copies
    int triangles = 0;  // geometry calls
  };
  const PathCounts& pathCounts() const { return counts_; }

 protected:
  Renderer();
  PathCounts counts_;

 private:
  uint64_t serial_;
};

struct WindowOptions {
  std::string title = "Starpunch Alley";
  int width = 1136;  // a common phone's landscape screen
  int height = 640;
  bool accelerated = true;  // falls back to software when no accelerated driver exists
  bool resizable = false;
};

// How SDL renderers draw quads. Fast: an upright plain rectangle as a filled rectangle, an
// upright picture (scaled, mirrored, tinted, translucent) as one texture copy, triangles for
// the rest. Geometry: every quad as triangles, the general path the fast ones must match.
// Additive quads, and pictures turned a quarter (which SDL's software renderer would take
// for upright ones), are triangles on both.
enum class QuadPaths { Fast, Geometry };

// nullptr (with a log line) when no window can be made.
std::unique_ptr<Renderer> createWindowRenderer(const WindowOptions& options);
// What the software renderer draws itself instead of through SDL, each step checked against
// SDL at start (the same pixels): All; or Pictures, only the stretches and blends of pictures
// (fills, triangles and a capture's part through SDL: what benchmarks pair All with).
enum class OwnDrawing { All, Pictures };
std::unique_ptr<Renderer> createSurfaceRenderer(int width, int height, QuadPaths paths = QuadPaths::Fast,
                                                OwnDrawing own = OwnDrawing::All);
std::unique_ptr<Renderer> createNullRenderer(int width, int height);

// Picture files without a renderer (masks, captures, checks in tests).
std::optional<PixelBuffer> loadPixels(const std::filesystem::path& file);
// A picture's bytes (PNG or JPEG) decoded as loadPixels decodes the file that holds them;
// for bytes the game made itself (no size ceiling is checked).
std::optional<PixelBuffer> decodePixels(const std::string& bytes);
// Size of a picture file without keeping its pixels.
std::optional<std::pair<int, int>> pictureSize(const std::filesystem::path& file);
// The size a PNG's or a JPEG's header gives, read without decoding a pixel; nullopt for any
// other file, or one whose header is cut short or names no size.
std::optional<std::pair<int, int>> pictureHeaderSize(const std::filesystem::path& file);
// No picture wider or higher than this is decoded: four times the largest the game ships
// (2048), and 8192 x 8192 ARGB stays under the 2 GB where decoders overflow.
inline constexpr int kMaxPictureSide = 8192;
enum class PictureFormat { ByExtension, Png, Jpeg };
// Sharp enough for a shared picture at a fraction of the PNG's size.
constexpr int kDefaultJpegQuality = 90;
// ByExtension: ".jpg"/".jpeg" writes JPEG (quality 0..100), anything else PNG (with alpha,
// at zlib's fastest level: a screenshot every frame keeps up with the game). The share copy
// "finalHit.igo" is a JPEG under another name: pass Jpeg. A failed PNG leaves no half file.
bool savePixels(const PixelView& pixels, const std::filesystem::path& file, int jpegQuality = kDefaultJpegQuality,
                PictureFormat format = PictureFormat::ByExtension);
bool savePixels(const PixelBuffer& pixels, const std::filesystem::path& file, int jpegQuality = kDefaultJpegQuality,
                PictureFormat format = PictureFormat::ByExtension);
// The picture file's bytes (PNG for ByExtension), for a caller that writes them itself (an
// atomic replace that keeps the old file when anything fails); nullopt when it cannot be made.
std::optional<std::string> encodePixels(const PixelBuffer& pixels, PictureFormat format,
                                        int jpegQuality = kDefaultJpegQuality);

}  // namespace engine::display
