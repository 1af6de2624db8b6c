#pragma once
// Drawing helpers the picture families share: colours, rounded boxes, and writing a picture
// (with its "@2x" twin drawn from the same vector drawing).
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>

namespace assetgen::draw {

struct Colour {
  double r, g, b;
};
Colour hsv(double h, double s, double v);  // h in degrees, s and v in 0..1
void setColour(cairo_t* cr, Colour c, double alpha = 1);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// Selects the bold face at `size`, lowered until `text` fits maxW; its extents land in `e`.
void fitBold(cairo_t* cr, const std::string& text, double size, double maxW, cairo_text_extents_t& e);
// Bold text centred on (cx, cy), its size lowered until it fits maxW.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour c);

using Drawing = std::function<void(cairo_t*)>;
// A w x h picture (points) at `scale` pixels a point; makes the folder; throws when it cannot write.
void writePng(const std::filesystem::path& file, int w, int h, double scale, const Drawing& draw);
// A w x h pixel picture drawn by draw(cr, w, h), with the bold DejaVu face selected.
void writePicture(const std::filesystem::path& file, int w, int h,
                  const std::function<void(cairo_t*, double, double)>& draw);
// The picture and its "@2x" twin beside it ("name@2x.png").
void writeBoth(const std::filesystem::path& file, int w, int h, const Drawing& draw);

}  // namespace assetgen::draw
