#include "engine/display/jpeg_file.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace engine::display::jpeg {

namespace {

// ARGB8888 words lie in memory as B G R A (little-endian) or A R G B (big-endian).
constexpr J_COLOR_SPACE kWordsIn = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
constexpr J_COLOR_SPACE kWordsOut = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg reports a fault by calling error_exit, which must not return: back to the caller's
// setjmp, with nothing to unwind in between (plain C state only).
struct Failure {
  jpeg_error_mgr mgr;
  std::jmp_buf at;
};

[[noreturn]] void failed(j_common_ptr c) { std::longjmp(reinterpret_cast<Failure*>(c->err)->at, 1); }
void quiet(j_common_ptr) {}

// Bytes appended to a string in blocks, as a destination manager.
struct Sink {
  jpeg_destination_mgr mgr;
  std::string* out;
  unsigned char block[16384];
};

void sinkStart(j_compress_ptr c) {
  auto* s = reinterpret_cast<Sink*>(c->dest);
  s->mgr.next_output_byte = s->block;
  s->mgr.free_in_buffer = sizeof s->block;
}

boolean sinkFull(j_compress_ptr c) {
  auto* s = reinterpret_cast<Sink*>(c->dest);
  s->out->append(reinterpret_cast<const char*>(s->block), sizeof s->block);
  s->mgr.next_output_byte = s->block;
  s->mgr.free_in_buffer = sizeof s->block;
  return TRUE;
}

void sinkEnd(j_compress_ptr c) {
  auto* s = reinterpret_cast<Sink*>(c->dest);
  s->out->append(reinterpret_cast<const char*>(s->block), sizeof s->block - s->mgr.free_in_buffer);
}

// The steps between setjmp and the end hold no C++ object: a fault jumps straight back.
bool encodeInto(jpeg_compress_struct& c, Failure& f, Sink& sink, const PixelView& px, int quality) {
  if (setjmp(f.at)) return false;
  c.dest = &sink.mgr;
  c.image_width = JDIMENSION(px.width);
  c.image_height = JDIMENSION(px.height);
  c.input_components = 4;
  c.in_color_space = kWordsIn;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(px.row(int(c.next_scanline))));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}

// The frame's rows come from `rows` once the header gives the size; the steps after setjmp
// hold no C++ object of their own.
bool decodeInto(jpeg_decompress_struct& d, Failure& f, const std::string& bytes,
                const std::function<uint32_t*(int, int, int&)>& rows) {
  if (setjmp(f.at)) return false;
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) return false;
  if (d.num_components != 3 || d.jpeg_color_space != JCS_YCbCr) return false;
  d.out_color_space = kWordsOut;
  d.quantize_colors = FALSE;
  jpeg_calc_output_dimensions(&d);
  if (d.output_width == 0 || d.output_height == 0 || d.output_components != 4) return false;
  int pitch = 0;
  uint32_t* first = rows(int(d.output_width), int(d.output_height), pitch);
  if (!first || pitch < int(d.output_width)) return false;
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(first + size_t(d.output_scanline) * size_t(pitch));
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  return true;
}

}  // namespace

std::optional<std::string> encode(const PixelView& px, int quality) {
  if (px.width <= 0 || px.height <= 0 || !px.argb || px.stride < px.width) return std::nullopt;
  std::string bytes;
  Failure f{};
  jpeg_compress_struct c{};
  c.err = jpeg_std_error(&f.mgr);
  f.mgr.error_exit = failed;
  f.mgr.output_message = quiet;
  Sink sink{};
  sink.out = &bytes;
  sink.mgr.init_destination = sinkStart;
  sink.mgr.empty_output_buffer = sinkFull;
  sink.mgr.term_destination = sinkEnd;
  jpeg_create_compress(&c);
  const bool ok = encodeInto(c, f, sink, px, quality);
  jpeg_destroy_compress(&c);
  if (!ok || bytes.empty()) return std::nullopt;
  return bytes;
}

bool decode(const std::string& bytes, const std::function<uint32_t*(int, int, int&)>& rows) {
  if (bytes.empty()) return false;
  Failure f{};
  jpeg_decompress_struct d{};
  d.err = jpeg_std_error(&f.mgr);
  f.mgr.error_exit = failed;
  f.mgr.output_message = quiet;
  jpeg_create_decompress(&d);
  const bool ok = decodeInto(d, f, bytes, rows);
  jpeg_destroy_decompress(&d);
  return ok;
}

std::optional<PixelBuffer> decode(const std::string& bytes) {
  PixelBuffer px;
  const bool ok = decode(bytes, [&](int w, int h, int& pitch) {
    px.width = w;
    px.height = h;
    px.argb.resize(size_t(w) * size_t(h));
    pitch = w;
    return px.argb.data();
  });
  if (!ok) return std::nullopt;
  return px;
}

}  // namespace engine::display::jpeg
