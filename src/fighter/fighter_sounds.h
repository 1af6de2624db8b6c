#pragma once
// Sound names the fighter asks the sound service for: effect ids (played with playSFX)
// and file keys (played with loadPlaySFX). The sound service maps each to its file.
#include <string>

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
inline const std::string LOAD_POWER_SWOOSH = "LOAD_POWER_SWOOSH";
inline const std::string LOAD_FLIP = "LOAD_FLIP";
inline const std::string PSYCHO_LAUGH = "PSYCHO_LAUGH";
inline const std::string BOULDER_ATTACK = "BOULDER_ATTACK";
inline const std::string LOAD_MAVERICK = "LOAD_MAVERICK";
inline const std::string LOAD_SMACK_CAM = "LOAD_SMACK_CAM";
inline const std::string LOAD_OtisKaye_Puff = "LOAD_OtisKaye_Puff";
inline const std::string LOAD_ARCADE_PICKER = "LOAD_ARCADE_PICKER";
inline const std::string LOAD_BLACKHOLE = "LOAD_BLACKHOLE";

}  // namespace fighter::sounds
