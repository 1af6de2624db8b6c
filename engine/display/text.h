#pragma once
// Text through SDL2_ttf. Single line, or wrapped to a width; '\n' breaks lines; aligned
// left, center or right inside the box. Fonts are files in the resource folder's "fonts/";
// FontLibrary maps the game's font names onto them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/display/node.h"
#include "engine/display/renderer.h"

struct _TTF_Font;

namespace engine::display {

class FontLibrary {
 public:
  explicit FontLibrary(std::filesystem::path fontDir);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Maps a name used by the game onto a file in the font folder.
  void alias(const std::string& fontName, const std::string& fileName);
  // The file for a name: an alias, a file of that name, else the bold face for names
  // containing "bold" and the regular face otherwise (logged once per name).
  std::string fileFor(const std::string& fontName);
  // Open font at a pixel size; nullptr when no face can be opened.
  _TTF_Font* open(const std::string& fontName, int pixelSize);
  // The face that draws the glyphs a game face lacks (names in any script: kana, hanzi,
  // hangul) at a pixel size; nullptr when the font folder has none.
  _TTF_Font* openFallback(int pixelSize);

  static constexpr const char* kRegular = "DejaVuSans.ttf";
  static constexpr const char* kBold = "DejaVuSans-Bold.ttf";
  static constexpr const char* kFallback = "DroidSansFallbackFull.ttf";

  // Texts made again and again (damage numbers, counters, labels of screens built anew) are
  // shaped and rendered once: layouts and rendered lines are kept here under their font, size
  // and text, up to a bound past which the oldest half is let go.
  struct Layout {
    std::vector<std::string> lines;
    std::vector<double> widths, inkTop, inkBottom;
    double lineHeight = 0;
  };
  const Layout* keptLayout(const std::string& key);
  void keepLayout(const std::string& key, Layout layout);
  std::shared_ptr<Texture> keptLine(const std::string& key);
  void keepLine(const std::string& key, std::shared_ptr<Texture> texture);

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::string> aliases_;
  std::map<std::string, std::string> files_;  // fileFor's answers: the folder is read once a name
  std::map<std::string, bool> reported_;
  std::map<std::pair<std::string, int>, _TTF_Font*> open_;
  bool ttfReady_ = false;
  std::string findFile(const std::string& fontName);
  template <class T>
  struct Kept {
    std::unordered_map<std::string, std::pair<T, uint64_t>> entries;  // value, when last used
    uint64_t clock = 0;
    size_t weight = 0;
  };
  Kept<Layout> layouts_;
  Kept<std::shared_ptr<Texture>> lines_;
};

enum class TextAlign { Left, Center, Right };

struct TextOptions {
  std::string text;
  std::string font = "native.systemFont";
  double fontSize = 20;
  double width = 0;  // 0: no wrapping, the box is as wide as the longest line
  TextAlign align = TextAlign::Left;
};

// Glyphs the text's face lacks are drawn (and measured) with the library's fallback face.
class Text : public Node {
 public:
  static std::shared_ptr<Text> create(std::shared_ptr<FontLibrary> fonts, TextOptions options);

  const std::string& text() const { return options_.text; }
  void setText(const std::string& text);
  const TextOptions& options() const { return options_; }
  void setFontSize(double size);
  void setAlign(TextAlign align);
  // The laid-out lines (after wrapping).
  const std::vector<std::string>& lines() const {
    layoutIfPending();
    return lines_;
  }
  // Where each line's glyphs land, in own coordinates: its advance across (placed by the
  // alignment, so a word wider than a wrapped box sticks out of it) and the ink from the
  // tallest glyph's top to the lowest one's bottom. Layout checks compare these, not the box.
  std::vector<Bounds> lineInkBoxes() const;

  void paint(Painter& painter, const Transform& world, double alpha) const override;
  // The box is the laid-out text's (until setWidth/setHeight stretch it).
  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;
  Bounds localBounds() const override;

 protected:
  Text() = default;

 private:
  void layout();
  // A new text or size is laid out when something first looks at the box, the lines or the
  // pixels: a text set again and again in between (the health number at every hit, hidden
  // until it shows) is measured once, when it is drawn.
  void layoutIfPending() const;
  bool layoutPending_ = false;
  void finishLayout();  // the box from the lines' widths

  std::shared_ptr<FontLibrary> fonts_;
  TextOptions options_;
  std::vector<std::string> lines_;
  std::vector<double> lineWidths_;
  struct Ink {
    double top = 0, bottom = 0;  // below the line's top edge; equal when the line shows nothing
  };
  std::vector<Ink> lineInk_;
  double lineHeight_ = 0;
  double layoutWidth_ = 0, layoutHeight_ = 0;  // the measured box (width_/height_ may stretch it)
  // Rendered lines, made at the output's pixel size on first paint.
  mutable std::vector<std::shared_ptr<Texture>> lineTextures_;
  mutable int texturePixelSize_ = 0;
  mutable bool texturesDirty_ = true;
  mutable uint64_t textureOwner_ = 0;  // Renderer::serial() of the textures
};

// Sets `text` on t at `fontSize`, its letters shrunk in whole points as far as `minFontSize`
// until it is at most `maxWidth` wide (in its own units), and, where even that is too wide,
// cut and ended in an ellipsis. Answers whether it was cut.
bool setTextFitting(Text& t, const std::string& text, double fontSize, double minFontSize, double maxWidth);

}  // namespace engine::display
