/*
 * Puts together the bytes of a PNG or a JPEG in memory, with no image library. Both builders
 * append to one string, so the order of the appends is the order in the file. The PNG goes through
 * a chunk writer that adds the length and CRC; the JPEG's markers are written out by hand.
 */
#include "support/picture_bytes.h"

#include <algorithm>
#include <array>

namespace testsupport {

namespace {

uint32_t crc32(const std::string& bytes) {
  // Worked out once, on the first call: the remainder of each byte value, so that the loop below
  // needs one lookup a byte.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data) {
  be32(out, uint32_t(data.size()));
  // A chunk's CRC covers the four type letters and the data but not the length, so the two are
  // joined first.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  be32(out, crc32(typed));
}

}  // namespace

std::string pngHeader(uint32_t width, uint32_t height, size_t padding) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  be32(ihdr, width);
  be32(ihdr, height);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  chunk(out, "IHDR", ihdr);
  if (padding > 0) chunk(out, "IDAT", std::string(padding, '\0'));
  chunk(out, "IEND", "");
  return out;
}

std::string jpegHeader(uint16_t width, uint16_t height, size_t appBytes) {
  std::string out("\xff\xd8", 2);
  size_t left = appBytes;
  // Runs at least once, so appBytes 0 still gives an empty segment. 70000 gives two, of 65533 and
  // 4467 bytes. The stored length counts its own two bytes, hence n + 2.
  do {  // a segment holds at most 65533 bytes
    const size_t n = std::min<size_t>(left, 65533);
    out += "\xff\xe1";
    out += char(((n + 2) >> 8) & 0xff);
    out += char((n + 2) & 0xff);
    out += std::string(n, 'x');
    left -= n;
  } while (left > 0);
  // Baseline frame: length 17, 8 bits, height, width, three components.
  out += std::string("\xff\xc0\x00\x11\x08", 5);
  out += char(height >> 8), out += char(height & 0xff);
  out += char(width >> 8), out += char(width & 0xff);
  out += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  out += "\xff\xd9";
  return out;
}

}  // namespace testsupport
