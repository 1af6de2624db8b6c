// Short tones for the audio tests: a 250 ms effect and a 1 s music track, as MP3 (the
// game's format) and WAV. Pure sine waves, so the bytes are the same on every run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#ifdef ASSETGEN_HAVE_LAME
#include <lame/lame.h>
#endif

#include "family.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

std::vector<short> tone(double seconds, double hz) {
  std::vector<short> pcm(size_t(seconds * kRate));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = short(8000 * std::sin(2 * M_PI * hz * double(i) / kRate));
  return pcm;
}

void writeWav(const fs::path& file, const std::vector<short>& pcm) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = uint32_t(pcm.size() * 2);
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
  out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

#ifdef ASSETGEN_HAVE_LAME
void writeMp3(const fs::path& file, std::vector<short> pcm) {
  lame_t lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_set_bWriteVbrTag(lame, 0);
  if (lame_init_params(lame) < 0) throw std::runtime_error("lame init failed");
  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 * 2);
  int n = lame_encode_buffer(lame, pcm.data(), nullptr, int(pcm.size()), out.data(), int(out.size()));
  int m = lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
  lame_close(lame);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), n + m);
}
#endif

}  // namespace

static assetgen::Family testSounds("test_sounds", [](const assetgen::Context& ctx) {
  fs::path dir = ctx.out / "testdata" / "sounds";
  fs::create_directories(dir);
  writeWav(dir / "effect.wav", tone(0.25, 660));
  writeWav(dir / "music.wav", tone(1.0, 220));
#ifdef ASSETGEN_HAVE_LAME
  writeMp3(dir / "effect.mp3", tone(0.25, 660));
  writeMp3(dir / "music.mp3", tone(1.0, 220));
#endif
});
