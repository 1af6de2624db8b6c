/*
 * Poses skeletons built from the arm fixture and checks the pictures they produce. A test changes
 * bones, attachments, the skin or the mirror, calls updateWorldTransform, and only then reads
 * pictures, because that call is what places and replaces them. Bones use y up and pictures use y
 * down, so heights change sign between the two. Several skeletons may share one loaded
 * SkeletonData, while pose, setup values and pictures belong to each skeleton.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "fixture.h"

using namespace engine::skeleton;
using skeletontest::loadArm;

namespace {

// The lock ends with this function, so the reference lives only as long as the skeleton keeps the
// picture; an updateWorldTransform that replaces it leaves the reference dangling. A missing name
// is recorded as a failure and the checks go on against an empty picture.
const Picture& picture(const Skeleton& sk, const std::string& name) {
  static const Picture none;
  auto ref = sk.findPicture(name).lock();
  EXPECT_TRUE(ref) << "no picture " << name;
  return ref ? *ref : none;
}

// Keeps the order of pictures(), which the tests compare along with the names.
std::vector<std::string> pictureNames(const Skeleton& sk) {
  std::vector<std::string> out;
  for (const auto& p : sk.pictures()) out.push_back(p->name);
  return out;
}

}  // namespace

TEST(SkeletonPose, WorldTransformThroughBoneChainAtLoadScale) {
  // hip (0,100) -> arm (+50, turned 90) -> hand (+40 along the arm, scale x 2) -> fist 10 ahead.
  struct Case {
    float scale;
    float fistX, fistY, fistW, fistH;
  };
  // The hand's x scale of 2 stretches the fist's offset from 10 to 20, so it sits 100 + 40 + 20 =
  // 160 up, which is y = -160 for a picture. At load scale 0.5 the lengths halve: 50 + 20 + 10 =
  // 80. The stretch itself stays 2.
  for (const Case& c : {Case{1, 50, -160, 20, 10}, Case{0.5f, 25, -80, 10, 5}}) {
    SCOPED_TRACE(c.scale);
    Skeleton sk(loadArm(c.scale));
    sk.setToSetupPose();
    sk.updateWorldTransform();
    const Bone& hand = *sk.findBone("hand");
    EXPECT_NEAR(hand.worldX, 50 * c.scale, 1e-4);
    EXPECT_NEAR(hand.worldY, 140 * c.scale, 1e-4);
    EXPECT_FLOAT_EQ(hand.x, 40 * c.scale);
    EXPECT_FLOAT_EQ(hand.scaleX, 2);  // scales are not load-scaled

    const Picture& fist = picture(sk, "fist");
    EXPECT_NEAR(fist.x, c.fistX, 1e-4);
    EXPECT_NEAR(fist.y, c.fistY, 1e-4);
    EXPECT_FLOAT_EQ(fist.width, c.fistW);
    EXPECT_FLOAT_EQ(fist.height, c.fistH);
    // The arm's 90 degrees is a turn with y up; with y down the same direction reads -90.
    EXPECT_NEAR(fist.rotation(), -90, 1e-4);  // pointing up on screen
    EXPECT_NEAR(fist.scaleX(), 2, 1e-5);
    EXPECT_NEAR(fist.scaleY(), 1, 1e-5);
    // 20 x 10 stretched to 40 x 10 and stood upright.
    EXPECT_NEAR(fist.bounds.width(), 10 * c.scale, 1e-4);
    EXPECT_NEAR(fist.bounds.height(), 40 * c.scale, 1e-4);
    // With y down, yMin is the top edge: half of the 40 height above the centre, so -160 - 20 =
    // -180 at scale 1.
    EXPECT_NEAR(fist.bounds.yMin, c.fistY - 20 * c.scale, 1e-4);

    const Picture& body = picture(sk, "plain_body");
    EXPECT_NEAR(body.y, -100 * c.scale, 1e-4);
    // The body is centred on the hip at 0, 100. Its left edge is 40 out, and its bottom edge lies
    // 60 below the centre: -100 + 60 = -40.
    EXPECT_NEAR(body.bounds.xMin, -40 * c.scale, 1e-4);
    EXPECT_NEAR(body.bounds.yMax, -40 * c.scale, 1e-4);
  }
}

TEST(SkeletonPose, MirroringFlipsPicturesButNotBones) {
  Skeleton plain(loadArm()), mirrored(loadArm());
  mirrored.setFlipX(true);
  EXPECT_TRUE(mirrored.getFlipX());
  for (Skeleton* sk : {&plain, &mirrored}) {
    sk->setAttachment("l_weapon", "sword");
    sk->findBone("hip")->x = 7;  // an off-centre root shows the mirror axis is the origin
    sk->updateWorldTransform();
  }
  // The mirror is applied when pictures are placed; the local pose that animation and game code
  // write keeps its unmirrored values.
  EXPECT_FLOAT_EQ(mirrored.findBone("hip")->x, 7);
  EXPECT_FLOAT_EQ(mirrored.findBone("arm")->rotation, 90);
  for (const char* name : {"fist", "sword", "plain_body"}) {
    SCOPED_TRACE(name);
    const Picture& a = picture(plain, name);
    const Picture& b = picture(mirrored, name);
    EXPECT_NEAR(b.x, -a.x, 1e-4);
    EXPECT_NEAR(b.y, a.y, 1e-4);
    // Reflecting a turned and scaled picture in x equals turning it the other way and negating its
    // x scale, so both signs change while y and the y scale hold.
    EXPECT_NEAR(b.rotation(), -a.rotation(), 1e-3);
    EXPECT_NEAR(b.scaleX(), -a.scaleX(), 1e-5);
    EXPECT_NEAR(b.scaleY(), a.scaleY(), 1e-5);
    // Mirroring swaps left and right edges. The body, 80 wide around x = 7, spans -33 to 47;
    // mirrored it spans -47 to 33, so the new xMin is the old xMax negated.
    EXPECT_NEAR(b.bounds.xMin, -a.bounds.xMax, 1e-4);
    EXPECT_NEAR(b.bounds.yMin, a.bounds.yMin, 1e-4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b.corners[i].x, -a.corners[i].x, 1e-4);
  }
  EXPECT_NEAR(picture(plain, "plain_body").x, 7, 1e-4);
}

TEST(SkeletonPictures, ReplacedOnChangeAndGoneWhenEmptied) {
  Skeleton sk(loadArm());
  sk.updateWorldTransform();
  EXPECT_EQ(pictureNames(sk), (std::vector<std::string>{"plain_body", "fist"}));

  // PictureRef does not keep the picture alive, so expired() shows when the skeleton lets go of
  // it.
  PictureRef fist = sk.findPicture("fist");
  EXPECT_TRUE(sk.setAttachment("fist", "fist"));  // same attachment: same picture
  sk.updateWorldTransform();
  EXPECT_FALSE(fist.expired());

  EXPECT_TRUE(sk.setAttachment("fist", "open"));
  EXPECT_FALSE(fist.expired()) << "pictures change at the next world transform";
  sk.updateWorldTransform();
  EXPECT_TRUE(fist.expired());
  EXPECT_FLOAT_EQ(picture(sk, "open").width, 24);

  EXPECT_TRUE(sk.setAttachment("l_weapon", "sword"));
  PictureRef open = sk.findPicture("open");
  // The result tells whether the slot now shows something, not whether the call took effect:
  // emptying a slot works and returns false, as does an unknown slot name below.
  EXPECT_FALSE(sk.setAttachment("fist", ""));
  sk.updateWorldTransform();
  EXPECT_TRUE(open.expired());
  EXPECT_EQ(pictureNames(sk), (std::vector<std::string>{"plain_body", "sword"}));
  EXPECT_TRUE(sk.findPicture("open").expired());

  EXPECT_FALSE(sk.setAttachment("no such slot", "sword"));
  sk.setToSetupPose();
  sk.updateWorldTransform();
  EXPECT_EQ(pictureNames(sk), (std::vector<std::string>{"plain_body", "fist"}));
}

TEST(SkeletonSkins, SwitchingAndLookupOrder) {
  Skeleton sk(loadArm());
  // Updates first, since a new skin or attachment reaches the picture list only then.
  auto shown = [&] {
    sk.updateWorldTransform();
    return pictureNames(sk);
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"plain_body", "fist"}));

  ASSERT_TRUE(sk.setSkin("Red"));
  EXPECT_EQ(sk.skin()->name, "Red");
  EXPECT_EQ(shown(), (std::vector<std::string>{"red_body", "fist"})) << "fist falls back to the default skin";

  ASSERT_TRUE(sk.setSkin("Blue"));
  EXPECT_EQ(shown(), (std::vector<std::string>{"blue_body", "blue_fist"}));

  // Attachment lookup: the current skin first, then the default skin, else nothing.
  struct Case {
    const char* key;
    bool shown;
    const char* picture;
  };
  // The rows run in order on one slot. "cape" follows a shown hat and must leave two pictures, so
  // a key that is found nowhere clears the slot and does not keep the old attachment.
  for (const Case& c : {Case{"sword", true, "sword"}, Case{"hat", true, "blue_hat"}, Case{"cape", false, nullptr},
                        Case{"", false, nullptr}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(sk.setAttachment("l_weapon", c.key), c.shown);
    auto names = shown();
    if (c.picture)
      EXPECT_EQ(names.back(), c.picture);
    else
      EXPECT_EQ(names.size(), 2u);
  }

  // A shown key the new skin and the default skin both lack leaves its slot empty.
  sk.setAttachment("l_weapon", "hat");
  ASSERT_TRUE(sk.setSkin("Red"));
  EXPECT_EQ(shown(), (std::vector<std::string>{"red_body", "fist"}));

  // An unknown skin is refused and the current one stays, whereas an empty name is valid and means
  // no skin, which leaves the default skin's attachments.
  EXPECT_FALSE(sk.setSkin("Green"));
  EXPECT_EQ(sk.skin()->name, "Red");
  ASSERT_TRUE(sk.setSkin(""));
  EXPECT_EQ(sk.skin(), nullptr);
  EXPECT_EQ(shown(), (std::vector<std::string>{"plain_body", "fist"}));
}

TEST(SkeletonSkins, SetupPoseTakesTheSkinsAttachments) {
  Skeleton sk(loadArm());
  sk.setAttachment("body", "");
  sk.setAttachment("fist", "");
  ASSERT_TRUE(sk.setSkin("Blue"));  // from no skin: empty slots take the skin's setup attachment
  sk.updateWorldTransform();
  EXPECT_EQ(pictureNames(sk), (std::vector<std::string>{"blue_body", "blue_fist"}));
  // The reset looks the setup attachments up through the current skin, so Blue's pictures stay and
  // the default ones do not return.
  sk.setSlotsToSetupPose();
  sk.updateWorldTransform();
  EXPECT_EQ(pictureNames(sk), (std::vector<std::string>{"blue_body", "blue_fist"}));
}

TEST(SkeletonPose, SkeletonsSharingDataKeepTheirOwnSetupPose) {
  auto data = loadArm();
  Skeleton big(data), normal(data);
  // Setup values are a copy held by each skeleton's bone. The reset below carries 2.7 into scaleX
  // for this skeleton alone; the shared data and its sibling keep 2.
  big.findBone("hand")->setupScaleX = 2.7f;
  for (Skeleton* sk : {&big, &normal}) {
    sk->setBonesToSetupPose();
    sk->updateWorldTransform();
  }
  EXPECT_FLOAT_EQ(big.findBone("hand")->scaleX, 2.7f);
  EXPECT_FLOAT_EQ(normal.findBone("hand")->scaleX, 2);
  EXPECT_FLOAT_EQ(data->bones[3].scaleX, 2);
  EXPECT_NEAR(picture(big, "fist").scaleX(), 2.7f, 1e-5);
  EXPECT_NEAR(picture(normal, "fist").scaleX(), 2, 1e-5);
}

// Bones whose pose did not move keep their transforms between updates; whatever moved (a
// bone, its parent, the mirror, an attachment) is placed exactly as a fresh skeleton places it.
TEST(SkeletonPose, AnUpdateAfterChangesPlacesWhatAFreshSkeletonPlaces) {
  // Compares with exact equality on purpose: a transform kept from an earlier update must be the
  // very value a full computation gives, so a tolerance could hide one that went slightly stale.
  auto same = [](const Skeleton& a, const Skeleton& b) {
    ASSERT_EQ(pictureNames(a), pictureNames(b));
    for (const auto& p : a.pictures()) {
      const Picture& q = picture(b, p->name);
      EXPECT_EQ(p->x, q.x) << p->name;
      EXPECT_EQ(p->y, q.y) << p->name;
      EXPECT_EQ(p->rotation(), q.rotation()) << p->name;
      EXPECT_EQ(p->scaleX(), q.scaleX()) << p->name;
      EXPECT_EQ(p->scaleY(), q.scaleY()) << p->name;
      EXPECT_EQ(p->bounds.xMin, q.bounds.xMin) << p->name;
      EXPECT_EQ(p->bounds.yMax, q.bounds.yMax) << p->name;
    }
    for (size_t i = 0; i < a.bones().size(); ++i) {
      EXPECT_EQ(a.bones()[i].worldX, b.bones()[i].worldX) << a.bones()[i].name();
      EXPECT_EQ(a.bones()[i].a, b.bones()[i].a) << a.bones()[i].name();
    }
  };
  struct Change {
    const char* what;
    void (*apply)(Skeleton&);
  };
  // The changes add up in this order on one skeleton. They include an update where nothing moved,
  // and a turned parent whose children must follow though their own fields did not change.
  const Change changes[] = {
      {"nothing", [](Skeleton&) {}},
      {"a parent turned", [](Skeleton& s) { s.findBone("arm")->rotation += 30; }},
      {"a leaf moved", [](Skeleton& s) { s.findBone("hand")->x += 5; }},
      {"the root moved", [](Skeleton& s) { s.findBone("root")->y -= 7; }},
      {"mirrored", [](Skeleton& s) { s.setFlipX(!s.getFlipX()); }},
      {"another attachment", [](Skeleton& s) { s.setSkin("Blue"); }},
      {"a slot emptied", [](Skeleton& s) { s.setAttachment("fist", ""); }},
  };
  Skeleton kept(loadArm(1));
  kept.setToSetupPose();
  kept.updateWorldTransform();
  std::vector<const Change*> done;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(kept);
    kept.updateWorldTransform();
    done.push_back(&c);
    // The comparison skeleton replays all changes so far from the setup pose and updates once,
    // while kept has updated after each. Anything kept wrongly leaves the two apart.
    Skeleton fresh(loadArm(1));
    fresh.setToSetupPose();
    for (const Change* d : done) d->apply(fresh);
    fresh.updateWorldTransform();
    same(kept, fresh);
  }
}
