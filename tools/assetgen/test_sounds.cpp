// Short tones for the audio tests: a 250 ms effect and a 1 s music track, as MP3 (the
// game's format) and WAV. Pure sine waves, so the bytes are the same on every run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>


#include "family.h"
#include "sound_files.h"

namespace fs = std::filesystem;

namespace {

using assetgen::sound::kRate;

std::vector<short> tone(double seconds, double hz) {
  std::vector<short> pcm(size_t(seconds * kRate));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = short(8000 * std::sin(2 * M_PI * hz * double(i) / kRate));
  return pcm;
}

using assetgen::sound::writeMp3;
using assetgen::sound::writeWav;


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
