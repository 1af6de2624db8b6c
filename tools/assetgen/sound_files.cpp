/*
 * Turns 16-bit mono samples into a sound file. The WAV writer puts a 44-byte header before the raw
 * samples. The MP3 writer encodes the whole sound in memory and opens the file only after both
 * encoder steps have succeeded, so a failed encode throws without touching the file; built without
 * LAME, it passes the samples to the WAV writer.
 */
#include "sound_files.h"

#include <fstream>
#include <stdexcept>
#include <string>
#ifdef ASSETGEN_HAVE_LAME
#include <lame/lame.h>
#endif

namespace assetgen::sound {

void writeWav(const std::filesystem::path& file, const std::vector<short>& pcm) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = uint32_t(pcm.size() * 2);
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 11025 samples make 22050
  // data bytes and a RIFF size of 22086.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
  out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

void writeMp3(const std::filesystem::path& file, const std::vector<short>& pcm) {
#ifdef ASSETGEN_HAVE_LAME
  lame_t lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_set_bWriteVbrTag(lame, 0);
  if (lame_init_params(lame) < 0) throw std::runtime_error("lame init failed");
  // LAME's worst case is 1.25 bytes a sample plus 7200; the second 7200 is room for the flush.
  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 * 2);
  std::vector<short> in = pcm;
  int n = lame_encode_buffer(lame, in.data(), nullptr, int(in.size()), out.data(), int(out.size()));
  int m = lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
  lame_close(lame);
  if (n < 0 || m < 0) throw std::runtime_error("lame could not encode " + file.string());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), n + m);
#else
  // Without the encoder the file still plays: SDL_mixer detects a WAV by its content.
  writeWav(file, pcm);
#endif
}

}  // namespace assetgen::sound
