// Every picture the roster and the weapon catalogue name is among the generated resources.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "image_sheets/sprite_sheet_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
namespace cd = character_data;

namespace {
// The path is taken from the resource folder. A folder of that name does not count, and the trace
// names the path that was not found.
void expectFile(const std::string& relative) {
  EXPECT_TRUE(fs::is_regular_file(testsupport::resources() / relative)) << relative;
}
}  // namespace

TEST(Pictures, EveryCharacterPictureExists) {
  engine::Random random(1);
  for (const auto& [id, index] : cd::CHARACTER_ASSETS_INDEX()) {
    SCOPED_TRACE(id);
    for (const char* size : {"", "big"}) {
      const auto avatar = cd::GetAvatar(id, size, random);
      // The result is optional, so it has to be there before it is read; the same holds in the
      // atlas test below.
      ASSERT_TRUE(avatar);
      // A face on an atlas has no file of its own. Its sheet and frame are looked up in the last
      // test instead.
      if (avatar->source == cd::Picture::Source::File) expectFile(avatar->path);
    }
    expectFile(*cd::posePath(id));
    expectFile(*cd::bioPhotoPath(id));
    expectFile(*cd::sharePicturePath(id));
  }
  // Name pictures are asked for the selectable fighters and, separately, for the team, which is
  // not in that list. Other ids with pictures, such as VORNEY, have none.
  for (const auto& id : cd::CHARACTER_SELECT_LIST()) expectFile(cd::GetCharName(id)->path);
  expectFile(cd::GetCharName("ZOV I DIVEVID")->path);
}

TEST(Pictures, EveryWeaponPictureExists) {
  for (const auto& w : weapon_data::WEAPONS()) {
    expectFile(weapon_data::shopPicturePath(w.FRAME_INDEX));
    expectFile(weapon_data::dropPicturePath(w.FRAME_INDEX));
    // The weapon button has two pictures, one for each value of the flag, and both must exist.
    expectFile(weapon_data::buttonPicturePath(w.FRAME_INDEX, false));
    expectFile(weapon_data::buttonPicturePath(w.FRAME_INDEX, true));
  }
  // The pictures the fighters hold lie in each fighter's own folder, so a weapon shared by several
  // is needed once in each.
  for (const auto& [id, list] : weapon_data::CHAR_WEAPON_LIST())
    for (const auto* w : list) expectFile("spine-data/Characters/" + id + "/" + *w->FILE_NAME + ".png");
}

TEST(Pictures, EveryAvatarFrameIsOnItsSheet) {
  image_sheets::AtlasModules modules(testsupport::resources());
  engine::Random random(2);
  for (const auto& [id, index] : cd::CHARACTER_ASSETS_INDEX()) {
    for (const char* size : {"", "big"}) {
      const auto avatar = cd::GetAvatar(id, size, random);
      ASSERT_TRUE(avatar) << id;
      // Pictures with their own file were checked in the first test.
      if (avatar->source != cd::Picture::Source::AtlasFrame) continue;
      // The avatar names its sheet by module, and the frame is then looked up by name in it, so a
      // wrong sheet and a wrong frame fail with different messages.
      const auto sheet = modules.require(avatar->sheet);
      ASSERT_TRUE(sheet) << avatar->sheet;
      EXPECT_TRUE(sheet->getFrameIndex(avatar->frame)) << id << ": " << avatar->sheet << "/" << avatar->frame;
    }
  }
}
