#pragma once
// Writing synthesised sounds: 16-bit mono PCM at one rate, as WAV or MP3.
#include <filesystem>
#include <vector>

namespace assetgen::sound {

inline constexpr int kRate = 44100;

void writeWav(const std::filesystem::path& file, const std::vector<short>& pcm);
// MP3 through libmp3lame; without the encoder the file holds WAV data, which SDL_mixer
// still detects by its content.
void writeMp3(const std::filesystem::path& file, const std::vector<short>& pcm);

}  // namespace assetgen::sound
