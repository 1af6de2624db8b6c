#pragma once
// The audio service: the one object every module makes sound through. Short effects are
// preloaded and played by id, rarer ones are loaded from a path per play and released when
// they end, and the background music streams the platform's tracks in random order on
// channel 1 (channels 1 and 2 are kept for music). On iOS the music goes to the native
// add-in's player instead. Sound switches and volumes come from the live saved record.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Services.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/owner_scope.h"

class FW_Globals;
namespace engine {
class Random;
}

class FW_Audio : public HubAudio, public std::enable_shared_from_this<FW_Audio> {
 public:
  // Builds the service on the hub's record and flags; the caller stores it as hub.audio.
  // A null engine gives a service that plays nothing (every play answers 0).
  static std::shared_ptr<FW_Audio> init(FW_Globals& hub, std::shared_ptr<engine::audio::AudioEngine> engine);
  // The framework start's audio slot (StartServices::makeAudio) over an engine.
  static std::function<std::shared_ptr<HubAudio>(FW_Globals&)> maker(std::shared_ptr<engine::audio::AudioEngine> engine);
  FW_Audio(const FW_Audio&) = delete;
  FW_Audio& operator=(const FW_Audio&) = delete;

  // ---- sound ids (preloaded) ----
  static constexpr int SFX_BUTTON_CLICK = 1;
  static constexpr int SFX_PUNCH = 2;
  static constexpr int SFX_KICK = 3;
  static constexpr int SFX_Block = 4;
  static constexpr int SFX_Dizzy = 5;
  static constexpr int SFX_PowerUp = 6;
  static constexpr int SFX_LightSaber = 7;
  static constexpr int SFX_Grenade = 8;
  static constexpr int SFX_Get_Hit_1 = 9;
  static constexpr int SFX_Get_Hit_2 = 10;
  static constexpr int SFX_Hit_Ground = 11;
  static constexpr int SFX_Body_Hit_1 = 13;
  static constexpr int SFX_Body_Hit_2 = 14;
  static constexpr int SFX_Body_Hit_3 = 15;
  static constexpr int SFX_Body_Hit_4 = 16;
  static constexpr int SFX_Swing_Weapon = 17;
  static constexpr int SFX_BUY_WEAPON_CLICK = 18;
  static constexpr int SFX_Bottle_Smash = 19;
  static constexpr int SFX_Get_Hit_Female_1 = 20;
  static constexpr int SFX_Get_Hit_Female_2 = 21;
  static constexpr int SFX_Get_Hit_Female_3 = 22;
  static constexpr int SFX_Get_Hit_Female_4 = 23;
  static constexpr int SFX_Get_Hit_3 = 24;
  static constexpr int SFX_Get_Hit_4 = 25;
  static constexpr int SFX_Get_Hit_5 = 26;
  static constexpr int SFX_Get_Hit_6 = 27;
  static constexpr int SFX_Party_Cheering_1 = 28;
  static constexpr int SFX_Party_Cheering_2 = 29;
  static constexpr int SFX_Santa_Gift = 30;      // no file
  static constexpr int SFX_Santa_Gift_Hit = 31;  // no file

  // The file of each preloaded id, in id order.
  struct IdFile {
    int id;
    const char* file;
  };
  static const std::array<IdFile, 28>& soundFiles();

  // ---- sounds played from a path ----
  static constexpr const char* LOAD_Special_Jexo = "audio/special_move/Special_JexO.mp3";
  static constexpr const char* LOAD_Special_OtisKaye = "audio/special_move/Special_OtisKaye.mp3";
  static constexpr const char* LOAD_Special_Tony = "audio/special_move/Special_TonyZid Headline.mp3";
  static constexpr const char* LOAD_Special_Crewline = "audio/special_move/Special_Crewline.mp3";
  static constexpr const char* LOAD_Special_Dez = "audio/special_move/Special_Desmond.mp3";
  static constexpr const char* LOAD_Special_Teddy = "audio/special_move/Special_teddy.mp3";
  static constexpr const char* LOAD_Special_Sienna = "audio/special_move/Special_sienna.mp3";
  static constexpr const char* LOAD_Special_Giggle = "audio/special_move/Special_giggle.mp3";
  static constexpr const char* LOAD_Special_calblockton = "audio/special_move/Special_calblockton.mp3";
  static constexpr const char* LOAD_Special_volkard = "audio/special_move/Special_Volkard.mp3";
  static constexpr const char* LOAD_Special_jude = "audio/special_move/Special_Jude.mp3";
  static constexpr const char* LOAD_Special_zorbo = "audio/special_move/Special_ZORBO.mp3";
  static constexpr const char* LOAD_Special_felix = "audio/special_move/Special_Felix.mp3";
  static constexpr const char* LOAD_Special_olliepemberton = "audio/special_move/Special_OlliePemberton.mp3";
  static constexpr const char* LOAD_Special_granthollis = "audio/special_move/Special_GrantHollis.mp3";
  static constexpr const char* LOAD_Special_tamsin = "audio/special_move/Special_Tamsin.mp3";
  static constexpr const char* LOAD_Special_RM = "audio/special_move/Special_RM.mp3";
  static constexpr const char* LOAD_Special_Rolo = "audio/special_move/Special_Rolo.mp3";
  static constexpr const char* LOAD_Special_Maddoxa = "audio/special_move/Special_Maddoxa.mp3";

  static constexpr const char* LOAD_SpecialOn = "audio/sound_effects/special_appear.mp3";
  static constexpr const char* LOAD_OtisKaye_Puff = "audio/sound_effects/OtisKAYE_puff.mp3";
  static constexpr const char* LOAD_Shimmer = "audio/sound_effects/Shimmer.mp3";
  static constexpr const char* LOAD_Break_Stones = "audio/sound_effects/Break_Stones.mp3";
  static constexpr const char* LOAD_Whoosh_Slam = "audio/sound_effects/Whoosh_Slam.mp3";
  static constexpr const char* LOAD_CHEERING = "audio/sound_effects/Cheering.mp3";
  static constexpr const char* LOAD_FIGHT_BTN = "audio/sound_effects/Fight_btn.mp3";
  static constexpr const char* LOAD_CASH_SFX = "audio/sound_effects/Got_Cash.mp3";
  static constexpr const char* LOAD_REVERB_SFX = "audio/sound_effects/ClimbReverb.mp3";
  static constexpr const char* LOAD_VOLKARD = "audio/music/Volkard_Sample.mp3";
  static constexpr const char* LOAD_TWL = "audio/music/TinwireLads_Sample.mp3";
  static constexpr const char* LOAD_GAME_OVER_PTS = "audio/sound_effects/Game_Over_Points.mp3";
  static constexpr const char* LOAD_POWER_SWOOSH = "audio/sound_effects/Power_Swoosh.mp3";
  static constexpr const char* LOAD_FLIP = "audio/sound_effects/Jump_Flip.mp3";
  static constexpr const char* LOAD_START = "audio/sound_effects/Start.mp3";
  static constexpr const char* LOAD_BEGIN = "audio/sound_effects/Begin.mp3";
  static constexpr const char* LOAD_FIGHT = "audio/sound_effects/Fight.mp3";
  static constexpr const char* LOAD_TIE = "audio/sound_effects/Tie.mp3";
  static constexpr const char* LOAD_WIN = "audio/sound_effects/Win.mp3";
  static constexpr const char* LOAD_LOSE = "audio/sound_effects/Lose.mp3";
  static constexpr const char* LOAD_BLACKHOLE = "audio/sound_effects/BlackHoleWarp.mp3";
  static constexpr const char* LOAD_ARCADE_PICKER = "audio/sound_effects/DingdongPicker.mp3";
  static constexpr const char* LOAD_METEOR = "audio/sound_effects/MeteorWoosh.mp3";
  static constexpr const char* LOAD_CREWLINE_KID_SMALL_BOOM = "audio/sound_effects/Crewline_littlepop.mp3";
  static constexpr const char* LOAD_CREWLINE_KID_HEAVY_BOOM = "audio/sound_effects/Crewline_BigBoom.mp3";
  static constexpr const char* LOAD_SMACK_CAM = "audio/sound_effects/SmackCam.mp3";
  static constexpr const char* LOAD_BIG_METAL_IMPACT = "audio/sound_effects/Metal_Big_Impact.mp3";
  static constexpr const char* LOAD_THROW_ENVELOPE = "audio/sound_effects/Throw_Envelope.mp3";
  static constexpr const char* LOAD_ENVELOPE_HIT = "audio/sound_effects/Envelope_Hit.mp3";
  static constexpr const char* LOAD_PIXEL_DROP_APPEAR = "audio/sound_effects/PixelDrops_Appear.mp3";
  static constexpr const char* LOAD_PIXEL_DROP_HIT = "audio/sound_effects/PixelDrops_Hit.mp3";
  static constexpr const char* BOULDER_ATTACK = "audio/sound_effects/Boulder_Attack.mp3";
  static constexpr const char* PSYCHO_LAUGH = "audio/sound_effects/Psycho_laugh.mp3";
  static constexpr const char* LOAD_MAVERICK = "audio/sound_effects/Maverick.mp3";
  static constexpr const char* LOAD_GIFT_BOX = "audio/sound_effects/Gift_Box.mp3";
  static constexpr const char* LOAD_GIFT_BOX_HIT = "audio/sound_effects/Gift_Box_Hit.mp3";

  // Every path-played sound, for checks that the files exist.
  static std::vector<std::string> loadPaths();
  // The music streams of one platform, by track number.
  static std::map<int, std::string> musicTracks(bool isIOS, bool isGoogle);

  // ---- random pickers ----
  int SFX_Get_Hit_Random(std::optional<bool> isFemale = std::nullopt);
  int SFX_Get_Body_Hit_Random();
  int SFX_Get_Party_Cheering_Random();
  std::string LOAD_BEGIN_FIGHT_RANDOM();

  // ---- effects ----
  // The channel used (0 when none was free); nothing while effects are off.
  std::optional<int> playSFX(int id);
  std::optional<int> playSFX_Repeating(int id);
  // loops: 0 once, -1 until stopped. The engine's channel (0 when it could not play).
  std::optional<int> loadPlaySFX(const std::string& path, int loops = 0);
  // Makes the file's later plays start without reading or decoding it (a scene's load does it
  // for the effects its play will need); plays nothing. Nothing to do while effects are off.
  void prepareSFX(const std::string& path);
  // A channel of 0 or none is ignored: it never means every channel.
  void stopChannel(std::optional<int> channel);
  void pauseChannel(std::optional<int> channel);
  void resumeChannel(std::optional<int> channel);
  void changeSFXVolume(double level);
  // A run-time effect level over the saved SFX_VOL, never stored: a cinematic ducks the
  // effects with it and hands back what it found. Every effect sound, by id or by path,
  // plays at effectLevel(); nullopt follows the saved SFX_VOL again.
  void setEffectLevel(std::optional<double> level) { effectLevel_ = level; }
  std::optional<double> runtimeEffectLevel() const { return effectLevel_; }
  double effectLevel() const;

  // ---- music ----
  void playMusic() override { playMusic(std::nullopt); }
  void playMusic(std::optional<int> track);
  // 0 (the lifecycle's call) stops at once; otherwise fades over fadeMs.
  void stopBGMChannel(int64_t fadeMs = 0) override;
  void changeBGMVolume(double level) override;
  // Moves the music to a run-time level in the steps of changeBGMVolume without storing
  // BGM_VOL (a cinematic's duck); nullopt moves it back to the saved BGM_VOL.
  void duckMusic(std::optional<double> level);
  // The music level last applied (the saved BGM_VOL before any).
  double musicLevel() const;
  void playVolkard(std::optional<int> track = std::nullopt);
  void playTWL(std::optional<int> track = std::nullopt);
  int lastTrack() const { return lastTrack_; }

  // Releases every preloaded sound and stream.
  void clean();

  // Music channels.
  static constexpr int kMusicChannel = 1;
  static constexpr int kMusicChannel2 = 2;

 private:
  FW_Audio(FW_Globals& hub, std::shared_ptr<engine::audio::AudioEngine> engine);
  void load();
  engine::Random& random();
  engine::Timers* timers();
  bool musicChannelsPlaying() const;
  void stopMusicChannels();
  void setMusicVolume(double v);
  void applyBGM(double v);
  void rampMusic(double from, double to, bool storeAtEnd);
  void playPerformer(int first, int last, std::optional<int> track);
  std::optional<int> playEffect(int id, int loops);
  engine::audio::CompletionFn chainHandler();

  FW_Globals& hub_;
  std::shared_ptr<engine::audio::AudioEngine> engine_;
  std::map<int, engine::audio::SoundId> sounds_;
  std::map<int, engine::audio::SoundId> tracks_;
  int lastTrack_ = 0;
  bool stopping_ = false;
  double rampValue_ = 0;
  std::optional<double> appliedMusic_;
  std::optional<double> effectLevel_;
  // The fade and ramp timers (named slots) and the music's completion handlers.
  engine::OwnerScope scope_;
};
