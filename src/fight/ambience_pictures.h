#pragma once
// The stage ambience's picture files ("AnimatedObject") with their sizes in points: the
// drifting leaves and newspaper and the can of the street stages, the ring's fans, and the
// pier's dock, wheel and carts. The stand-in generator draws exactly these.
#include <string>

namespace ambience_pictures {

struct Picture {
  const char* file;
  double w, h;
};

inline constexpr const char* kFolder = "Images/Game/GameBG/AnimatedObject/";
// Drawn at SPINE_SCALE: a newspaper sheet, two leaves, the can.
inline constexpr Picture kNewspaper{"Images/Game/GameBG/AnimatedObject/cameo1.png", 220, 170};
inline constexpr Picture kLeafA{"Images/Game/GameBG/AnimatedObject/cameo2.png", 120, 100};
inline constexpr Picture kLeafB{"Images/Game/GameBG/AnimatedObject/cameo3.png", 120, 100};
inline constexpr Picture kCan{"Images/Game/GameBG/AnimatedObject/Objects_CokeCan.png", 90, 160};
// The ring's fans: three kinds of art, seven looks each.
inline constexpr int kFanKinds = 3, kFanLooks = 7;
inline constexpr double kFanW = 85, kFanH = 197;
inline std::string fanFile(int kind, int look) {
  return std::string(kFolder) + "BoxingRingAudiences/fans_row" + std::to_string(kind) + "_" + std::to_string(look) +
         ".png";
}
// The pier.
inline constexpr Picture kDock{"Images/Game/GameBG/AnimatedObject/Pier/SantaMonicaDock.png", 657, 243};
inline constexpr Picture kWheel{"Images/Game/GameBG/AnimatedObject/Pier/SantaMonicaFerrisWheel.png", 290, 290};
inline constexpr double kCartW = 31, kCartH = 36;
inline std::string cartFile(int look) {  // look 1 or 2
  return std::string(kFolder) + "Pier/FerrisCart" + std::to_string(look) + ".png";
}

}  // namespace ambience_pictures
