// Lengths of sound files from their headers, for the clock-driven output. WAV: data size
// over byte rate. MP3: the frame count of a Xing/Info header, else size over bit rate.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine::audio {
namespace {

// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// Walks the chunks after the 12-byte RIFF header. 88200 data bytes at 176400 bytes per second give
// 500 ms; the result is 0 if no byte rate was found before the data.
int64_t wavMs(const std::vector<unsigned char>& d) {
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= d.size()) {
    uint32_t size = le32(&d[pos + 4]);
    if (!std::memcmp(&d[pos], "fmt ", 4) && pos + 20 <= d.size()) byteRate = le32(&d[pos + 16]);
    if (!std::memcmp(&d[pos], "data", 4)) {
      uint64_t available = d.size() - (pos + 8);
      // A truncated file may announce more data than it holds, so only the bytes present count.
      uint64_t bytes = std::min<uint64_t>(size, available);
      return byteRate ? int64_t(bytes * 1000 / byteRate) : 0;
    }
    // Chunks are padded to an even length: one of size 5 moves on by 14 bytes with its header.
    pos += 8 + size + (size & 1);
  }
  return 0;
}

int64_t mp3Ms(const std::vector<unsigned char>& d) {
  size_t pos = 0;
  if (d.size() >= 10 && !std::memcmp(d.data(), "ID3", 3)) {
    // ID3 sizes use seven bits per byte, so 0, 0, 2, 1 means 257 and the search starts at 267, or
    // 277 with a footer.
    size_t tag = (size_t(d[6] & 0x7f) << 21) | (size_t(d[7] & 0x7f) << 14) | (size_t(d[8] & 0x7f) << 7) | (d[9] & 0x7f);
    pos = 10 + tag + ((d[5] & 0x10) ? 10 : 0);
  }
  for (; pos + 4 <= d.size(); ++pos) {
    if (d[pos] != 0xFF || (d[pos + 1] & 0xE0) != 0xE0) continue;
    int version = (d[pos + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = (d[pos + 1] >> 1) & 3;    // 1: layer III
    int bitrateIndex = d[pos + 2] >> 4;
    int rateIndex = (d[pos + 2] >> 2) & 3;
    // Sync bits also turn up by chance in other data; impossible or unsupported headers are
    // skipped and the scan goes on.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) continue;
    static const int kbpsV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kbpsV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    int kbps = version == 3 ? kbpsV1[bitrateIndex] : kbpsV2[bitrateIndex];
    int rate = rates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    bool mono = (d[pos + 3] >> 6) == 3;
    // The Xing/Info header follows the side information, whose size depends on version and channel
    // mode.
    size_t side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    size_t xing = pos + 4 + side;
    if (xing + 12 <= d.size() && (!std::memcmp(&d[xing], "Xing", 4) || !std::memcmp(&d[xing], "Info", 4)) &&
        (be32(&d[xing + 4]) & 1)) {
      uint64_t frames = be32(&d[xing + 8]);
      int samples = version == 3 ? 1152 : 576;
      // 1000 MPEG-1 frames at 44100 Hz give 26122 ms.
      return int64_t(frames * samples * 1000 / rate);
    }
    // Bits divided by kilobits per second are milliseconds: 160000 bytes at 128 give 10000.
    return int64_t(uint64_t(d.size() - pos) * 8 / kbps);
  }
  return 0;
}

}  // namespace

// Returns 0 when the length is unknown.
int64_t soundFileDurationMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() >= 12 && !std::memcmp(d.data(), "RIFF", 4) && !std::memcmp(&d[8], "WAVE", 4)) return wavMs(d);
  return mp3Ms(d);
}

}  // namespace engine::audio
