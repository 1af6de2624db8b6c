#pragma once
// Picture files made byte by byte, for readers that must judge a picture by its header
// alone: a PNG or a JPEG naming any size, with as few pixels behind it as wanted.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

// A PNG's signature and IHDR chunk (its CRC right) naming width x height, then `padding`
// bytes of an IDAT chunk (not a valid picture's data) and IEND.
std::string pngHeader(uint32_t width, uint32_t height, size_t padding = 0);

// A JPEG's start, an APP1 segment of `appBytes` bytes before the frame header, and a
// baseline frame header naming width x height, then the end marker.
std::string jpegHeader(uint16_t width, uint16_t height, size_t appBytes = 16);

}  // namespace testsupport
