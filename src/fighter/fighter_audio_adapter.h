#pragma once
// The fighter's sound requests on the game's audio service.
#include <memory>

#include "FW_Modules/FW_Audio.h"
#include "fighter/neighbours.h"

namespace fighter {

class FighterAudioAdapter final : public FighterAudio {
 public:
  explicit FighterAudioAdapter(std::shared_ptr<FW_Audio> audio) : audio_(std::move(audio)) {}
  void playSFX(const std::string& id) override;
  void loadPlaySFX(const std::string& path) override;
  int playSFX_Repeating(const std::string& id) override;
  void pauseChannel(int channel) override;
  void resumeChannel(int channel) override;
  void stopChannel(int channel) override;

  // The audio service's id of an effect name, drawing the random ones; 0 for an unknown name.
  int idOf(const std::string& name) const;

 private:
  std::shared_ptr<FW_Audio> audio_;
};

}  // namespace fighter
