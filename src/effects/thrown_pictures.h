#pragma once
// The pictures of the thrown objects and the falling safe and gift box: their files and
// sizes in points, shared by the game and the stand-in generator. Plain data over the
// standard library only. Where the game fixes no size, the size is chosen here once, with
// its reason; the game gives a missing picture its size here, so a broken install still
// flies and strikes like a whole one.
#include <array>
#include <string_view>

namespace effects::thrown_pictures {

struct PictureFile {
  std::string_view owner;  // the character folder under "spine-data/Characters/"
  std::string_view file;   // inside that folder
  int width, height;
};

// Special-move and unique-move projectiles.
// A fireball about as high as a head, long with its tail: 150 x 100.
inline constexpr PictureFile kFireball{"DESMOND RIVERTON", "Fireball/chara15_17.png", 150, 100};
// A top hat seen from the side, brim wider than the crown: 200 x 140 (140 x 98 thrown).
inline constexpr PictureFile kHat{"VOLKARD", "chara38_18b.png", 200, 140};
// An egg standing up, turned on its side in flight: 100 x 130.
inline constexpr PictureFile kEgg{"CAL BLOCKTON", "chara40_9.png", 100, 130};
// A letter standing on its short side, turned flat in flight: 120 x 180.
inline constexpr PictureFile kEnvelope{"MADDOXA", "char47_17.png", 120, 180};
// A pixel block, square: 120 x 120 (84 x 84 at full size).
inline constexpr PictureFile kPixelBox{"CAL BLOCKTON", "weapon_PixelBox.png", 120, 120};
// A boxing glove on a spring, fist leading: 220 x 140.
inline constexpr PictureFile kGlove{"BIG ROLO", "chara46_19.png", 220, 140};

// The safe: body, the bills of its burst, door.
inline constexpr PictureFile kSafeBody{"BIG ROLO", "chara46-16.png", 413, 484};
inline constexpr PictureFile kSafeBill{"BIG ROLO", "weapon_Money.png", 93, 81};
inline constexpr PictureFile kSafeDoor{"BIG ROLO", "chara46-17.png", 256, 414};

// The gift box: the box, and the four pictures of its burst (a bow, a star, a bell, a sock).
inline constexpr PictureFile kGiftBox{"SANTA", "character53_19.png", 413, 484};
inline constexpr std::array<PictureFile, 4> kGiftPieces{{
    {"SANTA", "santa53_23.png", 77, 77},
    {"SANTA", "santa53_star.png", 87, 83},
    {"SANTA", "santa53_25.png", 87, 83},
    {"SANTA", "santa53_26.png", 87, 83},
}};
// The light behind the gift box (an interface picture, drawn by the interface family).
inline constexpr std::string_view kGiftLight = "Images/Game/small_rotato.png";
inline constexpr int kGiftLightWidth = 182, kGiftLightHeight = 169;

// The sled's frames when its atlas cannot be read: the untrimmed size of its frames.
inline constexpr int kSledFrameWidth = 199, kSledFrameHeight = 108;
// A held weapon's picture when its file is missing: the stand-in's size.
inline constexpr int kHeldWeaponSize = 120;

inline constexpr std::string_view kCharacters = "spine-data/Characters/";

}  // namespace effects::thrown_pictures
