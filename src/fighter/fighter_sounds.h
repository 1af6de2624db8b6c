#pragma once
// Sounds the fighter asks for: preloaded effects by name (playSFX, mapped to the audio
// service's ids by the adapter; the "Random" ones are drawn there) and files by path
// (loadPlaySFX).
#include <string>

#include "FW_Modules/FW_Audio.h"

namespace fighter::sounds {

inline const std::string SFX_PUNCH = "SFX_PUNCH";
inline const std::string SFX_KICK = "SFX_KICK";
inline const std::string SFX_Swing_Weapon = "SFX_Swing_Weapon";
inline const std::string SFX_Block = "SFX_Block";
inline const std::string SFX_Dizzy = "SFX_Dizzy";
inline const std::string SFX_Hit_Ground = "SFX_Hit_Ground";
inline const std::string SFX_Get_Hit_Random = "SFX_Get_Hit_Random";
inline const std::string SFX_Get_Hit_Random_She = "SFX_Get_Hit_Random_She";
inline const std::string SFX_Get_Body_Hit_Random = "SFX_Get_Body_Hit_Random";
inline const std::string SFX_PowerUp = "SFX_PowerUp";
inline const std::string LOAD_POWER_SWOOSH = FW_Audio::LOAD_POWER_SWOOSH;
inline const std::string LOAD_FLIP = FW_Audio::LOAD_FLIP;
inline const std::string PSYCHO_LAUGH = FW_Audio::PSYCHO_LAUGH;
inline const std::string BOULDER_ATTACK = FW_Audio::BOULDER_ATTACK;
inline const std::string LOAD_MAVERICK = FW_Audio::LOAD_MAVERICK;
inline const std::string LOAD_SMACK_CAM = FW_Audio::LOAD_SMACK_CAM;
inline const std::string LOAD_OtisKaye_Puff = FW_Audio::LOAD_OtisKaye_Puff;
inline const std::string LOAD_ARCADE_PICKER = FW_Audio::LOAD_ARCADE_PICKER;
inline const std::string LOAD_BLACKHOLE = FW_Audio::LOAD_BLACKHOLE;

}  // namespace fighter::sounds
