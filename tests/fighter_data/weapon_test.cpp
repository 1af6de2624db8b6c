/*
 * Checks the weapon catalogue from its category tables up to the fighters' weapon slots. A
 * record's category gives its damage and price, and a swung weapon's hit count then splits that
 * damage into swings. Lookups by id and by fighter slot are compared by address, so they must hand
 * out the stored catalogue records. Tests that draw at random build their own generators from
 * fixed seeds, so they give the same result on each run and don't depend on one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"

namespace wd = weapon_data;

TEST(Weapons, CategoriesDamageAndPrice) {
  // The whole map is compared, so an added, dropped or changed category fails here before the
  // per-record checks below rely on the table.
  EXPECT_EQ(wd::CATEGORY_DAMAGE(), (std::map<int, int>{{1, 45}, {2, 90}, {3, 70}, {4, 120}, {5, 140}, {6, 170}}));
  EXPECT_EQ(wd::CATEGORY_PRICE(),
            (std::map<int, int>{{1, 10000}, {2, 20000}, {3, 25000}, {4, 30000}, {5, 40000}, {6, 50000}}));
  // Every record's damage and price come from its category; retired ones have neither.
  for (const auto& w : wd::WEAPONS()) {
    SCOPED_TRACE(w.NAME);
    if (w.CATEGORY == -1) {
      EXPECT_EQ(wd::categoryDamage(w), 0);
      EXPECT_EQ(wd::categoryPrice(w), 0);
    } else {
      // The range is asserted, not just expected, because at() below would throw on a category
      // that has no entry.
      ASSERT_GE(w.CATEGORY, 1);
      ASSERT_LE(w.CATEGORY, 6);
      EXPECT_EQ(wd::categoryDamage(w), wd::CATEGORY_DAMAGE().at(w.CATEGORY));
      EXPECT_EQ(wd::categoryPrice(w), wd::CATEGORY_PRICE().at(w.CATEGORY));
    }
  }
}

TEST(Weapons, GivenRecords) {
  struct Row {
    int id;
    const char* name;
    const char* label;
    // An empty optional means the record has no file at all, which differs from an empty name.
    // Vase and Rocket Launcher have none but still hold category 6, so a missing file doesn't by
    // itself make a weapon retired.
    std::optional<std::string> file;
    int category;
    std::vector<std::string> effect;
    bool unbounce;
    // Set only for swung weapons. Of these rows that is the Bat, with 3; thrown and retired ones
    // leave it empty.
    std::optional<int> hits;
  };
  const Row rows[] = {
      {1, "Bottle", "BOTTLE", "weapon_Liquor", 1, {"smallGlass"}, true, {}},
      {2, "Bat", "BAT", "weapon_Bat", 2, {}, false, 3},
      {3, "Vase", "VASE", {}, 6, {}, false, {}},
      {4, "Bowling Ball", "BOWLING B.", "weapon_BowlingBall", 5, {}, false, {}},
      {5, "Molotov", "MOLOTOV", "weapon_Molotov", 6, {"explode"}, true, {}},
      {6, "Grenade", "GRENADE", "weapon_grenade", 3, {"explode"}, true, {}},
      {7, "Missile", "MISSILE", "weapon_Missile", 6, {"explode"}, true, {}},
      {8, "Nuke", "NUKE", "weapon_Nuclear", 6, {"explode"}, true, {}},
      {9, "D-RVT Shoes", "SHOES", {}, -1, {}, false, {}},
      {10, "D-RVT Glasses", "GLASSES", {}, -1, {}, false, {}},
      {11, "Rocket Launcher", "R.LAUNCHER", {}, 6, {"explode"}, true, {}},
      {12, "Mascara", "MASCARA", "weapon_Mascara", 4, {}, false, {}},
      {13, "Water Balloons", "W.BALLOONS", "weapon_Baloon", 5, {}, false, {}},
      {14, "Camera", "CAMERA", "weapon_Camera", 6, {}, false, {}},
      {15, "Sling Shot", "S.SHOT", {}, -1, {}, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto* w = wd::weaponById(r.id);
    // Stops the test on a null pointer, since the lines below dereference it.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FRAME_INDEX, r.id);
    EXPECT_EQ(w->NAME, r.name);
    EXPECT_EQ(w->EQUIP_DISPLAY_NAME, r.label);
    EXPECT_EQ(w->FILE_NAME, r.file);
    EXPECT_EQ(w->CATEGORY, r.category);
    EXPECT_EQ(w->EFFECT, r.effect);
    EXPECT_EQ(w->UNBOUNCE, r.unbounce);
    EXPECT_EQ(w->HIT_COUNT, r.hits);
    EXPECT_FALSE(w->FIX_ROTATION);
  }
}

TEST(Weapons, EveryRecordKeepsTheCatalogueForm) {
  // Held by reference so that &w below is the address of the catalogue's own record; a copy would
  // make the weaponById comparison fail.
  const auto& all = wd::WEAPONS();
  ASSERT_GE(all.size(), 66u);
  // The presence of a hit count decides which set applies. "explode" is in both, while "sword" on
  // a thrown weapon or "potion" on a swung one fails.
  const std::set<std::string> thrownKinds = {"explode", "bigGlass", "smallGlass", "fireex", "wetsplash", "potion"};
  const std::set<std::string> swungKinds = {"explode", "sledgeHammer", "lightsaber", "sword"};
  std::set<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& w = all[i];
    SCOPED_TRACE(w.NAME);
    // Ids run from 1 without gaps in catalogue order, so the record at position 0 has id 1.
    // Inserting a record in the middle would shift the ids that the fighter lists refer to.
    EXPECT_EQ(w.FRAME_INDEX, int(i + 1));
    EXPECT_EQ(wd::weaponById(w.FRAME_INDEX), &w);
    // insert() reports false for a name already seen, which catches duplicates.
    EXPECT_TRUE(names.insert(w.NAME).second);
    EXPECT_FALSE(w.EQUIP_DISPLAY_NAME.empty());
    // Ten characters is the limit, and "BOWLING B." and "R.LAUNCHER" use all of it.
    EXPECT_LE(w.EQUIP_DISPLAY_NAME.size(), 10u);
    // The cast is needed because islower is undefined for a negative char. Digits, spaces and dots
    // pass.
    for (char c : w.EQUIP_DISPLAY_NAME) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
    for (const auto& kind : w.EFFECT) EXPECT_TRUE((w.HIT_COUNT ? swungKinds : thrownKinds).count(kind)) << kind;
    if (w.HIT_COUNT) {
      EXPECT_GT(*w.HIT_COUNT, 0);
      EXPECT_FALSE(w.UNBOUNCE || w.FIX_ROTATION);  // those are for thrown weapons
      // The two readings of the swing formula agree on every swung weapon.
      const int c = wd::categoryDamage(w), h = *w.HIT_COUNT;
      // Rounding before or after doubling can differ: 100 damage over 3 hits would give 68 here
      // and 67 on the next line. A new swung weapon must therefore have numbers for which both
      // agree.
      EXPECT_EQ(wd::swingDamage(w), int(std::ceil(double(c) / h)) * 2);
      EXPECT_EQ(wd::swingDamage(w), int(std::ceil(c * 2.0 / h)));
    } else {
      EXPECT_EQ(wd::swingDamage(w), 0);
    }
  }
  // The ids just outside both ends of the catalogue give null.
  EXPECT_FALSE(wd::weaponById(0));
  EXPECT_FALSE(wd::weaponById(int(all.size()) + 1));
  EXPECT_EQ(wd::swingDamage(*wd::weaponById(2)), 60);  // the Bat: ceil(90 / 3 * 2), three swings
}

TEST(Weapons, CharacterListsShareTheCatalogueRecords) {
  // Each fighter's own three weapons, in slot order; they fill slots 4 to 6.
  const std::map<std::string, std::vector<int>> own = {
      {"SIENNA MARLOWE", {12, 47, 31}},  {"DESMOND RIVERTON", {59, 4, 46}}, {"ZORBO", {59, 35, 8}},
      {"OLLIE PEMBERTON", {62, 36, 19}}, {"TEDDY QUILL", {27, 4, 48}},      {"JEX-O", {39, 37, 44}},
      {"VOLKARD", {43, 45, 7}},          {"GRANT HOLLIS", {16, 58, 18}},    {"OTIS KAYE", {52, 51, 7}},
      {"GIGGLE CLIP CHAMP", {59, 37, 7}}, {"FELIX BARROW", {25, 58, 49}},   {"TONY ZID HEADLINE", {60, 21, 5}},
      {"CAL BLOCKTON", {61, 32, 33}},    {"JUDE SKYHOPPER", {62, 13, 14}},  {"ZID CREWLINE", {59, 58, 8}},
      {"BRICK TALLOWAY", {59, 47, 46}},  {"REX MORADO", {59, 47, 46}},      {"TAMSIN", {59, 47, 46}},
      {"BIG ROLO", {24, 65, 66}},        {"MADDOXA", {62, 63, 64}},         {"SANTA", {60, 58, 31}},
  };
  // Together with the loop over these names, equal sizes mean that no other fighter has a list.
  EXPECT_EQ(wd::CHAR_WEAPON_LIST().size(), own.size());
  std::set<int> listed;
  for (const auto& [id, ids] : own) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(character_data::isFighterId(id));
    const auto list = wd::getWeaponsForChar(id);
    ASSERT_EQ(list.size(), 6u);
    // The shared weapons come first in each list. For SIENNA MARLOWE this gives 1, 2, 6, 12, 47,
    // 31, so slot 4 is weapon 12.
    const std::vector<int> expected = {1, 2, 6, ids[0], ids[1], ids[2]};
    for (int slot = 1; slot <= 6; ++slot) {
      const auto* w = wd::getWeaponForChar(id, slot);
      ASSERT_TRUE(w);
      // Slots count from 1 and the list from 0.
      EXPECT_EQ(w, list[size_t(slot - 1)]);
      EXPECT_EQ(w, wd::weaponById(expected[size_t(slot - 1)]));  // the record itself, not a copy
      EXPECT_EQ(w->indexWeapon, w->FRAME_INDEX);
      // A weapon without a file can't be put in a fighter's list, which rules out ids such as 3
      // and 11.
      EXPECT_TRUE(w->FILE_NAME && !w->FILE_NAME->empty());
      EXPECT_GE(w->CATEGORY, 1);
      listed.insert(w->FRAME_INDEX);
    }
    // Returns just the fighter's own three, without the shared ones.
    EXPECT_EQ(wd::GetSpecificWeapons(id), ids);
    EXPECT_FALSE(wd::getWeaponForChar(id, 0));
    EXPECT_FALSE(wd::getWeaponForChar(id, 7));
  }
  EXPECT_EQ(wd::getWeaponForChar("ZORBO", 3), wd::getWeaponForChar("SANTA", 3));
  EXPECT_EQ(wd::getWeaponForChar("ZORBO", 3)->NAME, "Grenade");
  for (const auto& w : wd::WEAPONS()) {
    // The flag is either true or unset; a stored false would fail too.
    EXPECT_EQ(w.isGlobal, (w.FRAME_INDEX == 1 || w.FRAME_INDEX == 2 || w.FRAME_INDEX == 6) ? std::optional(true)
                                                                                            : std::nullopt)
        << w.NAME;
    if (!listed.count(w.FRAME_INDEX)) {
      // indexWeapon is filled in only for weapons that some fighter carries, so it stays empty
      // here.
      EXPECT_FALSE(w.indexWeapon) << w.NAME;
    }
  }
  // The light saber's own splash is reachable: some fighter carries it.
  bool saber = false;
  for (int id : listed) saber |= wd::weaponById(id)->NAME == "Light Saber";
  EXPECT_TRUE(saber);
  EXPECT_EQ(wd::COMMON_WEAPONS(), (std::vector<int>{1, 2, 6}));
}

TEST(Weapons, UnknownCharactersHaveNoWeapons) {
  engine::Random random(5);
  // The last id contains a listed name but must still find nothing: a partial match isn't enough.
  for (const char* id : {"ZOV I DIVEVID", "VORNEY", "", "../SANTA"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(wd::getWeaponsForChar(id).empty());
    EXPECT_FALSE(wd::getWeaponForChar(id, 1));
    EXPECT_TRUE(wd::GetSpecificWeapons(id).empty());
    // Asking for three weapons gives none. The request isn't topped up from the shared weapons
    // when the fighter has no list.
    EXPECT_TRUE(wd::RandomAddWeapons(3, "own", random, id).empty());
  }
}

TEST(Weapons, RandomDraws) {
  engine::Random random(11);
  EXPECT_TRUE(wd::RandomAddWeapons(0, "common", random).empty());
  std::map<int, int> counts;
  for (int round = 0; round < 100; ++round) {
    // Five draws from three shared weapons must repeat some, so the result keeps duplicates and
    // its full length.
    const auto ids = wd::RandomAddWeapons(5, "common", random);
    ASSERT_EQ(ids.size(), 5u);
    for (int id : ids) ++counts[id];
  }
  // Has to come before the loop below, because counts[id] would add a zero entry for a weapon that
  // was never drawn.
  EXPECT_EQ(counts.size(), 3u);
  for (int id : {1, 2, 6}) EXPECT_GT(counts[id], 100) << id;  // 500 draws, about 167 each

  std::set<int> own;
  for (int round = 0; round < 50; ++round)
    for (int id : wd::RandomAddWeapons(2, "own", random, "SIENNA MARLOWE")) own.insert(id);
  // A hundred draws reach all three of her own weapons and none of the shared ones. The set sorts
  // them, so slot order doesn't matter.
  EXPECT_EQ(own, (std::set<int>{12, 31, 47}));

  // The same seed gives the same draws.
  engine::Random a(99), b(99);
  EXPECT_EQ(wd::RandomAddWeapons(8, "common", a), wd::RandomAddWeapons(8, "common", b));
}

TEST(Weapons, PicturePaths) {
  // The id goes in as a plain number without padding. Only the shop name has an underscore before
  // it, and the button's flag adds "On" ahead of the number.
  EXPECT_EQ(wd::shopPicturePath(7), "Images/WeaponsShop/ItemWeapon_7.png");
  EXPECT_EQ(wd::dropPicturePath(66), "Images/Weapons/UI_DropWeapon66.png");
  EXPECT_EQ(wd::buttonPicturePath(2, false), "Images/Weapons/UI_ButtonWeapon2.png");
  EXPECT_EQ(wd::buttonPicturePath(2, true), "Images/Weapons/UI_ButtonWeaponOn2.png");
}
