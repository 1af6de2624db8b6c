/*
 * Holds the weapon rows, the ids common to all fighters and each fighter's own three ids as
 * compile-time tables. At load, weapon_data.cpp turns each row into a record, then builds one list
 * per fighter from the common ids followed by the own ones. Ids tie the tables together: an id
 * minus one is used directly as an index into the records. Row order is therefore part of the
 * data, and a new weapon belongs at the end, with the array size raised to match.
 */
#pragma once
// The weapon catalogue's rows as plain constexpr data, shared by weapon_data and the
// stand-in picture generator. Position n (from 1) is weapon id n. No game headers here.
#include <array>
#include <string_view>

namespace weapon_data::rows {

// The rows are filled by position, so the field order here must match the order of values in the
// table. Neighbouring fields of one type, such as the three names, could be swapped without a
// compile error.
struct WeaponRow {
  // Must equal the row's position counted from 1. Lookups go by position and don't compare this
  // field, so a misplaced row would be served under another weapon's id.
  int id;
  std::string_view NAME;
  // Short form of NAME: upper case and at most ten characters in every row here, as "BOWLING B."
  // for "Bowling Ball".
  std::string_view EQUIP_DISPLAY_NAME;
  // Empty becomes an unset optional in the record. Every row of category -1 has it empty, but so
  // do Vase (3) and Rocket Launcher (11), which have a category.
  std::string_view FILE_NAME;  // empty: none
  // Selects damage and price from the category tables. A value without an entry there, such as -1,
  // yields 0 for both, so a weapon that a fighter carries needs 1 to 6.
  int CATEGORY;                // 1..6, or -1: neither sold nor drawn
  // Split into a list at load; the rows here name at most one kind each.
  std::string_view EFFECT;     // splash kinds separated by blanks; empty: none
  // In these rows it is true exactly for the thrown weapons that have an EFFECT; swung ones with
  // an effect, such as Katana, keep false.
  bool UNBOUNCE;
  // A swing's damage is divided by this count. Light Saber: twice 170 over 5 gives 68. Only values
  // above 0 reach the record.
  int HIT_COUNT;               // 0: thrown, not swung
  // Negative angles are valid, so the load tests for non-zero rather than above zero: Stiletto
  // keeps its -30.
  int FIX_ROTATION;            // 0: spins in flight
};

// Ids 16 onward are stand-ins. The ones no fighter carries are retired (-1, no picture);
// the carried ones mix throws and swings across the categories. Swing counts are chosen so
// that ceil(damage / count) * 2 and ceil(damage / count * 2) agree.
inline constexpr std::array<WeaponRow, 66> WEAPONS{{
    {1, "Bottle", "BOTTLE", "weapon_Liquor", 1, "smallGlass", true, 0, 0},
    {2, "Bat", "BAT", "weapon_Bat", 2, "", false, 3, 0},
    {3, "Vase", "VASE", "", 6, "", false, 0, 0},
    {4, "Bowling Ball", "BOWLING B.", "weapon_BowlingBall", 5, "", false, 0, 0},
    {5, "Molotov", "MOLOTOV", "weapon_Molotov", 6, "explode", true, 0, 0},
    {6, "Grenade", "GRENADE", "weapon_grenade", 3, "explode", true, 0, 0},
    {7, "Missile", "MISSILE", "weapon_Missile", 6, "explode", true, 0, 0},
    {8, "Nuke", "NUKE", "weapon_Nuclear", 6, "explode", true, 0, 0},
    {9, "D-RVT Shoes", "SHOES", "", -1, "", false, 0, 0},
    {10, "D-RVT Glasses", "GLASSES", "", -1, "", false, 0, 0},
    {11, "Rocket Launcher", "R.LAUNCHER", "", 6, "explode", true, 0, 0},
    {12, "Mascara", "MASCARA", "weapon_Mascara", 4, "", false, 0, 0},
    {13, "Water Balloons", "W.BALLOONS", "weapon_Baloon", 5, "", false, 0, 0},
    {14, "Camera", "CAMERA", "weapon_Camera", 6, "", false, 0, 0},
    {15, "Sling Shot", "S.SHOT", "", -1, "", false, 0, 0},
    {16, "Golf Club", "GOLF CLUB", "weapon_GolfClub", 3, "", false, 2, 0},
    {17, "Rubber Duck", "DUCK", "", -1, "", false, 0, 0},
    {18, "Trophy", "TROPHY", "weapon_Trophy", 5, "", false, 0, 0},
    {19, "Cricket Bat", "CRICKET B.", "weapon_CricketBat", 4, "", false, 3, 0},
    {20, "Snow Globe", "SNOW GLOBE", "", -1, "", false, 0, 0},
    {21, "Microphone", "MIC", "weapon_Microphone", 2, "", false, 0, 0},
    {22, "Lava Lamp", "LAVA LAMP", "", -1, "", false, 0, 0},
    {23, "Stapler", "STAPLER", "", -1, "", false, 0, 0},
    {24, "Gold Chain", "GOLD CHAIN", "weapon_GoldChain", 4, "", false, 3, 0},
    {25, "Sledgehammer", "SLEDGE", "weapon_Sledgehammer", 6, "sledgeHammer", false, 2, 0},
    {26, "Garden Gnome", "GNOME", "", -1, "", false, 0, 0},
    {27, "Teddy Bear", "TEDDY BEAR", "weapon_TeddyBear", 2, "", false, 0, 0},
    {28, "Hairdryer", "HAIRDRYER", "", -1, "", false, 0, 0},
    {29, "Toaster", "TOASTER", "", -1, "", false, 0, 0},
    {30, "Disco Ball", "DISCO BALL", "", -1, "", false, 0, 0},
    {31, "Stiletto", "STILETTO", "weapon_Stiletto", 3, "", false, 0, -30},
    {32, "Pixel Block", "PIXEL BL.", "weapon_PixelBlock", 4, "", false, 0, 0},
    {33, "TNT Crate", "TNT", "weapon_TNT", 6, "explode", true, 0, 0},
    {34, "Fish", "FISH", "", -1, "", false, 0, 0},
    {35, "Boulder", "BOULDER", "weapon_Boulder", 5, "", false, 0, 0},
    {36, "Umbrella", "UMBRELLA", "weapon_Umbrella", 3, "", false, 2, 0},
    {37, "Light Saber", "SABER", "weapon_LightSaber", 6, "lightsaber", false, 5, 0},
    {38, "Gumball", "GUMBALL", "", -1, "", false, 0, 0},
    {39, "Bling Phone", "PHONE", "weapon_BlingPhone", 4, "", false, 0, 0},
    {40, "Pogo Stick", "POGO", "", -1, "", false, 0, 0},
    {41, "Kazoo", "KAZOO", "", -1, "", false, 0, 0},
    {42, "Yo-Yo", "YO-YO", "", -1, "", false, 0, 0},
    {43, "Ice Pick", "ICE PICK", "weapon_IcePick", 4, "", false, 0, -90},
    {44, "Laser Gun", "LASER GUN", "weapon_LaserGun", 5, "explode", true, 0, 0},
    {45, "Samovar", "SAMOVAR", "weapon_Samovar", 5, "wetsplash", true, 0, 0},
    {46, "Flower Pot", "FLOWER POT", "weapon_FlowerPot", 5, "bigGlass", true, 0, 0},
    {47, "Perfume", "PERFUME", "weapon_Perfume", 4, "potion", true, 0, 0},
    {48, "Quill Pen", "QUILL PEN", "weapon_QuillPen", 3, "", false, 0, -90},
    {49, "Katana", "KATANA", "weapon_Katana", 6, "sword", false, 3, 0},
    {50, "Bubble Pipe", "PIPE", "", -1, "", false, 0, 0},
    {51, "Fire Extinguisher", "FIRE EXT.", "weapon_FireExtinguisher", 5, "fireex", true, 0, 0},
    {52, "Guitar", "GUITAR", "weapon_Guitar", 4, "", false, 3, 0},
    {53, "Cactus", "CACTUS", "", -1, "", false, 0, 0},
    {54, "Spatula", "SPATULA", "", -1, "", false, 0, 0},
    {55, "Plunger", "PLUNGER", "", -1, "", false, 0, 0},
    {56, "Maraca", "MARACA", "", -1, "", false, 0, 0},
    {57, "Boombox", "BOOMBOX", "", -1, "", false, 0, 0},
    {58, "Chainsaw", "CHAINSAW", "weapon_Chainsaw", 6, "sword", false, 3, 0},
    {59, "Fish Bowl", "FISH BOWL", "weapon_FishBowl", 4, "wetsplash", true, 0, 0},
    {60, "Snowball", "SNOWBALL", "weapon_Snowball", 2, "wetsplash", true, 0, 0},
    {61, "Coin Block", "COIN BLOCK", "weapon_CoinBlock", 3, "", false, 0, 0},
    {62, "Custard Pie", "PIE", "weapon_Pie", 1, "wetsplash", true, 0, 0},
    {63, "Lipstick", "LIPSTICK", "weapon_Lipstick", 2, "", false, 0, -45},
    {64, "Handbag", "HANDBAG", "weapon_Handbag", 5, "", false, 3, 0},
    {65, "Money Bag", "MONEY BAG", "weapon_MoneyBag", 5, "", false, 0, 0},
    {66, "Diamond", "DIAMOND", "weapon_Diamond", 6, "bigGlass", true, 0, 0},
}};

// These fill slots 1 to 3 of every list, in this order, so weapon 6 sits in slot 3. The count must
// stay three, because the code that picks out a fighter's own weapons skips exactly three entries.
inline constexpr std::array<int, 3> COMMON_WEAPONS{{1, 2, 6}};

// One entry per fighter. A second entry with the same id would append to the existing list and
// push it past six slots.
struct OwnWeapons {
  std::string_view id;
  // Each must be an id from the table above, 1 to 66. Fighters may share ids: 59, 47 and 46 serve
  // three of them through the same records.
  std::array<int, 3> slots;  // slots 4, 5, 6
};

// In the order the lists are filled at load.
inline constexpr std::array<OwnWeapons, 21> CHAR_OWN_WEAPONS{{
    {"SIENNA MARLOWE", {12, 47, 31}},  {"DESMOND RIVERTON", {59, 4, 46}}, {"ZORBO", {59, 35, 8}},
    {"OLLIE PEMBERTON", {62, 36, 19}}, {"TEDDY QUILL", {27, 4, 48}},      {"JEX-O", {39, 37, 44}},
    {"VOLKARD", {43, 45, 7}},          {"GRANT HOLLIS", {16, 58, 18}},    {"OTIS KAYE", {52, 51, 7}},
    {"GIGGLE CLIP CHAMP", {59, 37, 7}}, {"FELIX BARROW", {25, 58, 49}},   {"TONY ZID HEADLINE", {60, 21, 5}},
    {"CAL BLOCKTON", {61, 32, 33}},    {"JUDE SKYHOPPER", {62, 13, 14}},  {"ZID CREWLINE", {59, 58, 8}},
    {"BRICK TALLOWAY", {59, 47, 46}},  {"REX MORADO", {59, 47, 46}},      {"TAMSIN", {59, 47, 46}},
    {"BIG ROLO", {24, 65, 66}},        {"MADDOXA", {62, 63, 64}},         {"SANTA", {60, 58, 31}},
}};

}  // namespace weapon_data::rows
