#pragma once
// JPEG straight through libjpeg, the library SDL_image encodes and decodes with, on the same
// settings: the same bytes and pixels without SDL's conversions to and from packed RGB (the
// colours go in and come out as ARGB8888 words). The renderer checks once that they agree
// with SDL_image here, and goes through SDL_image where they do not.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/display/types.h"

namespace engine::display::jpeg {

// Quality 0..100, the colours only (alpha is no part of a JPEG); nullopt when libjpeg fails.
std::optional<std::string> encode(const PixelView& pixels, int quality);

// A colour (three-component) JPEG's pixels at full alpha; nullopt for bytes that are none,
// or for any other kind of JPEG (grey, CMYK), which SDL_image decodes its own way.
std::optional<PixelBuffer> decode(const std::string& bytes);

// The same pixels written where `rows` says once the size is known: the first row of a
// width x height picture and the words from one row to the next (a pitch), or null to stop.
// False when nothing was decoded (what was written then means nothing).
bool decode(const std::string& bytes, const std::function<uint32_t*(int width, int height, int& pitch)>& rows);

}  // namespace engine::display::jpeg
