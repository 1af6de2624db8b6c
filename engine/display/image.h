#pragma once
// Pictures: the texture cache (with "@2x" twins), image sheets with trimmed frames, and
// the Image object drawing a whole picture or one sheet frame.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/node.h"
#include "engine/display/renderer.h"

namespace engine::display {

// A loaded picture in content units. texture is null for a missing file (draws nothing).
struct Picture {
  std::shared_ptr<Texture> texture;
  double contentWidth = 0, contentHeight = 0;  // size at 1x
  double pixelRatio = 1;                        // texture pixels per content unit (2 for "@2x")
  bool missing() const { return texture == nullptr; }
};

// Loads each picture of the resource folder once. A relative path is taken under the
// resource folder; pictures elsewhere (documents, temporary folder) are files the game
// rewrites (the final-blow picture, downloads), so they are read afresh each time. Where
// useSuffix is on (the content shows at twice its size or more), "name@2x.ext" is loaded
// in place of "name.ext" when it exists, and mapped onto the plain picture's size.
class TextureCache {
 public:
  TextureCache(Renderer& renderer, std::filesystem::path resourceDir, bool useSuffix, std::string suffix = "@2x",
               double suffixScale = 2);

  // A missing file logs one line (once per path) and answers an empty picture.
  Picture picture(const std::filesystem::path& file);
  // The picture kept under a file named as picture(file) names it; null when not kept yet.
  const Picture* kept(const std::string& file) const {
    auto it = pictures_.find(file);
    return it == pictures_.end() ? nullptr : &it->second;
  }
  std::filesystem::path resolve(const std::filesystem::path& file) const;
  // The file that would be opened for `file` on this screen (the twin or the plain one).
  std::filesystem::path chosenFile(const std::filesystem::path& file) const;
  bool useSuffix() const { return useSuffix_; }
  void clear() { pictures_.clear(); }
  // Drops one cached picture (objects already made keep theirs).
  void forget(const std::filesystem::path& file) { pictures_.erase(file.string()); }
  // Drops the pictures nothing outside the cache holds any more (those of a scene or a stage
  // that went); they are read again when next asked for. Answers how many went.
  size_t releaseUnused();
  size_t size() const { return pictures_.size(); }
  // The texture memory the cached pictures hold, at four bytes a pixel.
  size_t bytes() const;
  // The renderer its pictures belong to (objects that keep sheets across screens key on it).
  uint64_t rendererSerial() const { return renderer_.serial(); }

 private:
  Renderer& renderer_;
  std::filesystem::path resourceDir_;
  bool useSuffix_;
  std::string suffix_;
  double suffixScale_;
  Picture load(const std::filesystem::path& file);
  bool cacheable(const std::filesystem::path& file) const;

  std::map<std::string, Picture> pictures_;
  std::map<std::string, bool> reportedMissing_;
};

// One frame of a sheet: its rectangle in the (1x) sheet and, when the packer trimmed it,
// where that rectangle sits inside the untrimmed source (sourceX/Y) and the source's size.
// A frame is drawn at its untrimmed size. sourceWidth/Height 0 mean "not trimmed".
struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  int sourceX = 0, sourceY = 0;
  int sourceWidth = 0, sourceHeight = 0;
  std::string name;

  int fullWidth() const { return sourceWidth > 0 ? sourceWidth : width; }
  int fullHeight() const { return sourceHeight > 0 ? sourceHeight : height; }
};

// A picture cut into frames. Frame indices are 0-based positions in the table.
class ImageSheet {
 public:
  // The frame table is in 1x units; an "@2x" image is mapped onto it by the ratio of the
  // two pictures' sizes. Missing file: a sheet that draws nothing (one log line).
  static std::shared_ptr<ImageSheet> load(TextureCache& cache, const std::filesystem::path& file,
                                          std::vector<SheetFrame> frames);

  size_t frameCount() const { return frames_.size(); }
  const SheetFrame& frame(size_t index) const;  // an empty frame when out of range
  int indexOf(const std::string& frameName) const;  // -1 when absent
  const Picture& picture() const { return picture_; }

 private:
  ImageSheet() = default;
  Picture picture_;
  std::vector<SheetFrame> frames_;
  std::map<std::string, int> byName_;
};

class Image : public Node {
 public:
  // A whole picture at its 1x size (width/height may be given to stretch it).
  static std::shared_ptr<Image> create(TextureCache& cache, const std::filesystem::path& file);
  static std::shared_ptr<Image> create(TextureCache& cache, const std::filesystem::path& file, double w, double h);
  // The same for a file given as text: a picture the cache keeps is made without parsing the
  // path (effects make several a frame).
  static std::shared_ptr<Image> createNamed(TextureCache& cache, const std::string& file, double w, double h);
  // One frame of a sheet, at its untrimmed size. A bad index draws nothing (one log line).
  static std::shared_ptr<Image> create(const std::shared_ptr<ImageSheet>& sheet, int frameIndex);
  static std::shared_ptr<Image> create(const std::shared_ptr<ImageSheet>& sheet, const std::string& frameName);
  // Pixels made at run time (captures), shown at w x h content units.
  static std::shared_ptr<Image> fromPixels(Renderer& renderer, const PixelBuffer& pixels, double w, double h);
  // A picture's bytes made at run time (PNG or JPEG), decoded; nullptr when they do not decode.
  static std::shared_ptr<Image> fromPicture(Renderer& renderer, const std::string& bytes, double w, double h);

  bool missing() const;
  void paint(Painter& painter, const Transform& world, double alpha) const override;

 protected:
  Image() = default;

 private:
  friend class Sprite;
  Picture picture_;              // whole-picture form
  std::shared_ptr<ImageSheet> sheet_;
  int frameIndex_ = -1;          // sheet form
};

// Draws one sheet frame into a node's box (shared by Image and Sprite).
void paintFrame(Painter& painter, const Transform& world, double alpha, const Node& node,
                const ImageSheet& sheet, int frameIndex);

}  // namespace engine::display
