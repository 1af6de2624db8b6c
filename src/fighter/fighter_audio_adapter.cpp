/*
 * Turns the fighter's named sound requests into calls on the shared audio service. Names pass
 * through idOf, which yields a numeric id or 0, and the play calls drop a 0, while file paths and
 * channel numbers go straight through. Without an audio service the requests do nothing.
 */
#include "fighter/fighter_audio_adapter.h"

#include <map>

#include "engine/core/log.h"
#include "fighter/fighter_sounds.h"

namespace fighter {

namespace {
engine::TaggedLog kLog("player");
}

int FighterAudioAdapter::idOf(const std::string& name) const {
  static const std::map<std::string, int> ids = {
      {sounds::SFX_PUNCH, FW_Audio::SFX_PUNCH},     {sounds::SFX_KICK, FW_Audio::SFX_KICK},
      {sounds::SFX_Block, FW_Audio::SFX_Block},     {sounds::SFX_Dizzy, FW_Audio::SFX_Dizzy},
      {sounds::SFX_PowerUp, FW_Audio::SFX_PowerUp}, {sounds::SFX_Hit_Ground, FW_Audio::SFX_Hit_Ground},
      {sounds::SFX_Swing_Weapon, FW_Audio::SFX_Swing_Weapon},
  };
  // The random names draw a new id on each call, so they are tested ahead of the fixed map. idOf
  // needs a non-null audio_ here, which playSFX and playSFX_Repeating check first.
  if (name == sounds::SFX_Get_Hit_Random) return audio_->SFX_Get_Hit_Random(false);
  if (name == sounds::SFX_Get_Hit_Random_She) return audio_->SFX_Get_Hit_Random(true);
  if (name == sounds::SFX_Get_Body_Hit_Random) return audio_->SFX_Get_Body_Hit_Random();
  auto it = ids.find(name);
  if (it == ids.end()) {
    kLog("no sound named", name);
    return 0;
  }
  return it->second;
}

void FighterAudioAdapter::playSFX(const std::string& id) {
  if (!audio_) return;
  if (const int n = idOf(id)) audio_->playSFX(n);
}

void FighterAudioAdapter::loadPlaySFX(const std::string& path) {
  if (audio_) audio_->loadPlaySFX(path);
}

int FighterAudioAdapter::playSFX_Repeating(const std::string& id) {
  if (!audio_) return 0;
  const int n = idOf(id);
  // 0 means no channel, whether the name is unknown or the service gives none.
  return n ? audio_->playSFX_Repeating(n).value_or(0) : 0;
}

void FighterAudioAdapter::pauseChannel(int channel) {
  if (audio_) audio_->pauseChannel(channel);
}
void FighterAudioAdapter::resumeChannel(int channel) {
  if (audio_) audio_->resumeChannel(channel);
}
void FighterAudioAdapter::stopChannel(int channel) {
  if (audio_) audio_->stopChannel(channel);
}

}  // namespace fighter
