// Stand-in sounds of the audio service: every effect and path sound a short synthesised
// MP3 (a chirp whose pitch and length come from the file name, so each one sounds its own),
// the music tracks a few seconds of a four-note phrase that ends where it began, so a looped
// or chained track does not click. Pure functions of the name: the same bytes every run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>


#include "family.h"
#include "sound_files.h"

namespace fs = std::filesystem;

namespace {

using assetgen::sound::kRate;
constexpr double kPi = 3.14159265358979323846;

const char* const kEffects[] = {
    "sfx/buttonClick", "sound_effects/Swoosh_4", "sound_effects/Swoosh_2", "sound_effects/Block_1",
    "sound_effects/Dizzy", "sound_effects/PowerUp", "sound_effects/LightSaber", "sound_effects/Grenade",
    "sound_effects/Grunt_1", "sound_effects/Grunt_2", "sound_effects/Hit_Ground", "sound_effects/Body_Hit_1",
    "sound_effects/Body_Hit_2", "sound_effects/Body_Hit_3", "sound_effects/Body_Hit_4",
    "sound_effects/Swing_Weapon", "sound_effects/Buy_Stuff", "sound_effects/Bottle_Smash",
    "sound_effects/FemaleGrunt_1", "sound_effects/FemaleGrunt_2", "sound_effects/FemaleGrunt_3",
    "sound_effects/FemaleGrunt_4", "sound_effects/Grunt_3", "sound_effects/Grunt_4", "sound_effects/Grunt_5",
    "sound_effects/Grunt_6", "sound_effects/partyCheering1", "sound_effects/partyCheering2",
    // played from a path
    "special_move/Special_JexO", "special_move/Special_OtisKaye", "special_move/Special_TonyZid Headline",
    "special_move/Special_Crewline", "special_move/Special_Desmond", "special_move/Special_teddy",
    "special_move/Special_sienna", "special_move/Special_giggle", "special_move/Special_calblockton",
    "special_move/Special_Volkard", "special_move/Special_Jude", "special_move/Special_ZORBO",
    "special_move/Special_Felix", "special_move/Special_OlliePemberton", "special_move/Special_GrantHollis",
    "special_move/Special_Tamsin", "special_move/Special_RM", "special_move/Special_Rolo",
    "special_move/Special_Maddoxa", "sound_effects/special_appear", "sound_effects/OtisKAYE_puff",
    "sound_effects/Shimmer", "sound_effects/Break_Stones", "sound_effects/Whoosh_Slam",
    "sound_effects/Cheering", "sound_effects/Fight_btn", "sound_effects/Got_Cash",
    "sound_effects/ClimbReverb", "sound_effects/Game_Over_Points", "sound_effects/Power_Swoosh",
    "sound_effects/Jump_Flip", "sound_effects/Start", "sound_effects/Begin", "sound_effects/Fight",
    "sound_effects/Tie", "sound_effects/Win", "sound_effects/Lose", "sound_effects/BlackHoleWarp",
    "sound_effects/DingdongPicker", "sound_effects/MeteorWoosh", "sound_effects/Crewline_littlepop",
    "sound_effects/Crewline_BigBoom", "sound_effects/SmackCam", "sound_effects/Metal_Big_Impact",
    "sound_effects/Throw_Envelope", "sound_effects/Envelope_Hit", "sound_effects/PixelDrops_Appear",
    "sound_effects/PixelDrops_Hit", "sound_effects/Boulder_Attack", "sound_effects/Psycho_laugh",
    "sound_effects/Maverick", "sound_effects/Gift_Box", "sound_effects/Gift_Box_Hit",
};

// Music, including the two settings-screen samples (also played as iOS streams).
const char* const kMusic[] = {
    "music/Volkard_Sample", "music/TinwireLads_Sample", "music/Volkard_SkyTitan", "music/Volkard_EmberStride",
    "music/TinwireLads_Grimlet", "music/TinwireLads_Subfloor_Rattle", "music/TinwireLads_Sparks_And_Cinders",
    "music/TinwireLads_Lamplight", "music/TinwireLads_Glimmerquay", "music/TinwireLads_OverZidRidge",
    "music/TinwireLads_Keystone", "music/TinwireLads_Hollowpine",
};

uint32_t hashOf(const std::string& s) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and compilers
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A chirp sweeping from f0 to f1 with a quick attack and a smooth decay.
std::vector<short> chirp(const std::string& name) {
  uint32_t h = hashOf(name);
  double seconds = 0.15 + double(h % 40) / 100.0;  // 0.15 .. 0.54 s
  double f0 = 220 + double((h >> 8) % 600);
  double f1 = f0 * (((h >> 20) & 1) ? 1.8 : 0.5);
  size_t n = size_t(seconds * kRate);
  std::vector<short> pcm(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / double(n);
    double f = f0 + (f1 - f0) * t;
    phase += 2 * kPi * f / kRate;
    double env = std::min(1.0, double(i) / 200.0) * (1 - t) * (1 - t);
    pcm[i] = short(9000 * env * std::sin(phase));
  }
  return pcm;
}

// Four notes of one second each, every note a whole number of cycles long, so the phrase
// starts and ends at phase 0 and loops without a step.
std::vector<short> phrase(const std::string& name) {
  uint32_t h = hashOf(name);
  static constexpr int scale[] = {220, 247, 262, 294, 330, 349, 392, 440};
  std::vector<short> pcm;
  pcm.reserve(4 * kRate);
  for (int note = 0; note < 4; ++note) {
    int f = scale[(h >> (note * 3)) % 8];
    for (int i = 0; i < kRate; ++i) {
      double s = std::sin(2 * kPi * f * double(i) / kRate) + 0.3 * std::sin(4 * kPi * f * double(i) / kRate);
      pcm.push_back(short(6000 * s));
    }
  }
  return pcm;
}

using assetgen::sound::writeMp3;

void write(const fs::path& root, const std::string& name, const std::vector<short>& pcm) {
  fs::path file = root / "audio" / (name + ".mp3");
  fs::create_directories(file.parent_path());
  writeMp3(file, pcm);
}

}  // namespace

static assetgen::Family sounds("sounds", [](const assetgen::Context& ctx) {
  for (const char* name : kEffects) write(ctx.out, name, chirp(name));
  for (const char* name : kMusic) write(ctx.out, name, phrase(name));
});
