/*
 * Feeds skeleton JSON to readSkeletonJson and readSkeletonFile and checks either the data that
 * comes out or the error text. The arm fixture and the documentation example show what a good
 * document turns into. The two larger tables start from minimal(), edit the parsed tree, dump it
 * back to text and load that, so a row's outcome comes from its own edit. Pictures are made
 * through a callback, which lets the tests see which attachments asked for one and that none did
 * when the load failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/skeleton/skeleton_json.h"
#include "fixture.h"

using namespace engine::skeleton;
using nlohmann::json;

namespace {

// Carries the attachment's name, so a picture reached later through the base class can be traced
// back to the attachment it was made for.
struct Source : PictureSource {
  std::string name;
};

// The sections refer to each other by name: head to root, the slot to head, the animation to a
// bone, a slot and an event. A table row can therefore break one link and leave the rest valid.
// Each call parses a new tree, so callers may edit theirs freely.
json minimal() {
  return json::parse(R"({
    "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 10}],
    "slots": [{"name": "face", "bone": "head", "attachment": "face"}],
    "skins": {"default": {"face": {"face": {"width": 10, "height": 10}}}},
    "events": {"hit": {}},
    "animations": {"Nod": {
      "bones": {"head": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 5}]}},
      "slots": {"face": {"attachment": [{"time": 0.2, "name": "face"}]}},
      "events": [{"time": 0.1, "name": "hit"}]
    }}
  })");
}

}  // namespace

TEST(SkeletonLoader, ReadsTheFixture) {
  std::vector<std::string> made;
  // The maker runs during the load, once per region attachment, so the order and number of its
  // calls end up in made.
  auto data = skeletontest::loadArm(0.5f, [&](const RegionAttachment& a) {
    made.push_back(a.name);
    auto s = std::make_shared<Source>();
    s->name = a.name;
    return s;
  });
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name, "arm");
  EXPECT_EQ(data->bones.size(), 4u);
  // Bones are found by index into data->bones, and a parent is such an index too: hand is 3 and
  // hangs from bone 2.
  EXPECT_EQ(data->findBone("hand"), 3);
  EXPECT_EQ(data->bones[3].parent, 2);
  EXPECT_FLOAT_EQ(data->bones[2].length, 20);
  ASSERT_EQ(data->skins.size(), 3u);
  EXPECT_EQ(data->skins[0].name, "default");
  EXPECT_NE(data->findSkin("Blue"), nullptr);
  // One picture per region attachment of every skin.
  EXPECT_EQ(made.size(), 8u);
  // The lookup goes by slot and key, and the key need not be the attachment's own name: Blue files
  // blue_fist under the key "fist".
  const RegionAttachment* blueFist = data->findSkin("Blue")->find(data->findSlot("fist"), "fist");
  ASSERT_NE(blueFist, nullptr);
  EXPECT_EQ(blueFist->name, "blue_fist");
  // A cast to a reference throws std::bad_cast on a wrong type, so a picture from anywhere but the
  // maker above fails the test here.
  EXPECT_EQ(dynamic_cast<const Source&>(*blueFist->picture).name, "blue_fist");
  EXPECT_FLOAT_EQ(blueFist->x, 5);

  const Animation* move = data->findAnimation("Move");
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->duration, 1);
  // Returns a reference, so the not-found path needs an object that outlives the call, hence the
  // static. Its lists are empty, and the ASSERT_EQ on size in the callers then stops the test
  // before [1] is read.
  auto timelines = [&](const char* bone) -> const BoneTimelines& {
    for (const auto& tl : move->bones)
      if (tl.bone == data->findBone(bone)) return tl;
    static const BoneTimelines none;
    ADD_FAILURE() << "no timelines for " << bone;
    return none;
  };
  ASSERT_EQ(timelines("hip").translate.size(), 2u);
  // At load scale 0.5, 5 here stands for 10 in the file.
  EXPECT_FLOAT_EQ(timelines("hip").translate[1].x, 5) << "translations are load-scaled";
  ASSERT_EQ(timelines("hand").scale.size(), 2u);
  EXPECT_FLOAT_EQ(timelines("hand").scale[1].y, 3) << "scales are not";
  const Animation* swing = data->findAnimation("Swing");
  ASSERT_EQ(swing->events.size(), 2u);
  EXPECT_EQ(swing->events[0].intValue, 3) << "an event key takes the event's values unless it sets its own";
  EXPECT_EQ(swing->events[0].stringValue, "yolk");
  EXPECT_EQ(swing->events[1].intValue, 2);
  EXPECT_EQ(swing->events[1].stringValue, "hit");
  EXPECT_EQ(data->findAnimation("Nope"), nullptr);
}

TEST(SkeletonLoader, MalformedFilesAreRejectedWithTheFaultNamed) {
  // The untouched document has to load first; otherwise the rows below could be rejected for a
  // fault they all share.
  ASSERT_TRUE(readSkeletonJson(minimal().dump(), 1)) << readSkeletonJson(minimal().dump(), 1).error;
  // The edit in spoil works on the parsed tree in place, and message is only a part of the
  // expected error, so the wording around it may change.
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // Some rows sit on a boundary. Width 0 counts as not positive. Moving the second rotate key to
  // -1 reports the negative time, while moving the first to 1, past the second at 0.5, reports the
  // order. For "int", 1.5 is not whole, and 1e12 is whole but past the 32-bit limit of about
  // 2.1e9; both give the same message.
  const Case cases[] = {
      {"no bones", [](json& j) { j.erase("bones"); }, "has no \"bones\""},
      {"bones not a list", [](json& j) { j["bones"] = 3; }, "\"bones\": must be an array"},
      {"unknown parent", [](json& j) { j["bones"][1]["parent"] = "neck"; }, "bone \"head\": parent \"neck\""},
      {"second root", [](json& j) { j["bones"][1].erase("parent"); }, "only the first bone"},
      {"twice", [](json& j) { j["bones"][1]["name"] = "root"; }, "bone \"root\": defined twice"},
      {"text for number", [](json& j) { j["bones"][1]["x"] = "ten"; }, "\"x\" must be a number"},
      {"slot bone", [](json& j) { j["slots"][0]["bone"] = "neck"; }, "slot \"face\": bone \"neck\" not found"},
      {"setup attachment", [](json& j) { j["slots"][0]["attachment"] = "mask"; }, "no skin has its attachment \"mask\""},
      {"skin slot", [](json& j) { j["skins"]["default"]["hand"] = json::object(); }, "slot \"hand\": slot not found"},
      {"mesh", [](json& j) { j["skins"]["default"]["face"]["face"]["type"] = "mesh"; }, "unsupported attachment type \"mesh\""},
      {"upright as text", [](json& j) { j["skins"]["default"]["face"]["face"]["upright"] = "yes"; },
       "\"upright\" must be true or false"},
      {"no size", [](json& j) { j["skins"]["default"]["face"]["face"]["width"] = 0; }, "positive width"},
      {"anim bone", [](json& j) { j["animations"]["Nod"]["bones"]["neck"] = json::object(); }, "bone \"neck\": bone not found"},
      {"timeline kind", [](json& j) { j["animations"]["Nod"]["bones"]["head"]["shear"] = json::array(); }, "bone \"head\" shear: unknown bone timeline"},
      {"key order", [](json& j) { j["animations"]["Nod"]["bones"]["head"]["rotate"][1]["time"] = -1; }, "negative key time"},
      {"out of order", [](json& j) { j["animations"]["Nod"]["bones"]["head"]["rotate"][0]["time"] = 1; }, "not in time order"},
      {"curve", [](json& j) { j["animations"]["Nod"]["bones"]["head"]["rotate"][0]["curve"] = "bouncy"; }, "unknown curve \"bouncy\""},
      {"curve x", [](json& j) { j["animations"]["Nod"]["bones"]["head"]["rotate"][0]["curve"] = {1.5, 0, 1, 1}; }, "[0, 1]"},
      {"anim attachment", [](json& j) { j["animations"]["Nod"]["slots"]["face"]["attachment"][0]["name"] = "mask"; }, "attachment \"mask\""},
      {"event", [](json& j) { j["animations"]["Nod"]["events"][0]["name"] = "kick"; }, "event \"kick\" is not defined"},
      {"event int", [](json& j) { j["events"]["hit"]["int"] = 1.5; }, "\"int\" must be a whole number"},
      {"int range", [](json& j) { j["events"]["hit"]["int"] = 1e12; }, "must be a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json j = minimal();
    c.spoil(j);
    // Several rows break an animation or an event while the skins stay valid, so a count of 0
    // means pictures are made only after the whole document has been checked.
    int made = 0;
    auto load = readSkeletonJson(j.dump(), 1, [&](const RegionAttachment&) {
      ++made;
      return nullptr;
    }, "Fixture.json");
    EXPECT_FALSE(load);
    EXPECT_EQ(load.data, nullptr);
    // The last argument of the call names the source, and the error must carry it so that a reader
    // knows which file to mend.
    EXPECT_NE(load.error.find("Fixture.json: "), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
    EXPECT_EQ(made, 0) << "no pictures for a rejected file";
  }
}

// Animations too short to play or with keys closer than a millisecond are left out with a
// line; the file and its other animations load. Keys at one time (a jump) stay.
TEST(SkeletonLoader, AnimationsTooShortToPlayAreLeftOut) {
  // The edit builds "Bad" from nothing: operator[] on a json object creates each missing level
  // along the path. Here kept tells whether "Bad" survives; the load itself succeeds in all the
  // rows.
  struct Case {
    const char* what;
    std::function<void(json&)> add;  // adds animation "Bad" to the minimal file
    bool kept;
  };
  // The gap decides. Keys at 0.3 and 0.3005 are 0.5 ms apart and drop the animation, 0.25 and
  // 0.251 are 1 ms apart and keep it, and 0.2 twice has no gap and is a jump. A lone key at 1e-30
  // gives a length above zero but too short to play, while one at 0 is a still pose. The nested
  // braces make an array of key objects.
  const Case cases[] = {
      {"a loop of 1e-30 s", [](json& j) { j["animations"]["Bad"]["bones"]["head"]["rotate"] = {{{"time", 1e-30}}}; }, false},
      {"an event at 1e-30 s", [](json& j) { j["animations"]["Bad"]["events"] = {{{"time", 1e-30}, {"name", "hit"}}}; }, false},
      {"keys half a millisecond apart",
       [](json& j) { j["animations"]["Bad"]["bones"]["head"]["translate"] = {{{"time", 0.3}}, {{"time", 0.3005}}}; }, false},
      {"attachment keys 1e-6 s apart",
       [](json& j) { j["animations"]["Bad"]["slots"]["face"]["attachment"] = {{{"time", 0}}, {{"time", 1e-6}}}; }, false},
      {"two keys at one time", [](json& j) { j["animations"]["Bad"]["bones"]["head"]["rotate"] = {{{"time", 0.2}}, {{"time", 0.2}}}; }, true},
      {"a pose at time 0", [](json& j) { j["animations"]["Bad"]["bones"]["head"]["rotate"] = {{{"time", 0}, {"angle", 9}}}; }, true},
      {"keys a millisecond apart", [](json& j) { j["animations"]["Bad"]["bones"]["head"]["rotate"] = {{{"time", 0.25}}, {{"time", 0.251}}}; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json j = minimal();
    c.add(j);
    auto load = readSkeletonJson(j.dump(), 1, {}, "Fixture.json");
    ASSERT_TRUE(load) << load.error;
    EXPECT_NE(load.data->findAnimation("Nod"), nullptr);
    EXPECT_EQ(load.data->findAnimation("Bad") != nullptr, c.kept);
  }
  // A number past a float's range rejects the file, rather than drawing at infinity.
  json j = minimal();
  // A double holds 1e39, so the JSON parses; a float ends near 3.4e38, so the value fails only
  // when it is narrowed.
  j["bones"][1]["x"] = 1e39;
  auto load = readSkeletonJson(j.dump(), 1, {}, "Fixture.json");
  EXPECT_FALSE(load);
  EXPECT_NE(load.error.find("\"x\" is too large"), std::string::npos) << load.error;
}

TEST(SkeletonLoader, UnreadableInputIsRejected) {
  struct Case {
    // Owns its text, because one row is built from the temporary string that dump() returns.
    std::string text;
    float scale;
    const char* message;
  };
  // The rows fail at successive stages: text that is cut off or empty does not parse, a list
  // parses but has the wrong top level, and a good document still needs a scale above 0.
  for (const Case& c : {Case{"{\"bones\": [", 1, "not valid JSON"}, Case{"[1, 2]", 1, "must be an object"},
                        Case{"", 1, "not valid JSON"}, Case{minimal().dump(), 0, "scale must be positive"}}) {
    auto load = readSkeletonJson(c.text, c.scale, {}, "x.json");
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
  }
  auto missing = readSkeletonFile(skeletontest::fixture("no such file.json"), 1);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("no such file.json: cannot be opened"), std::string::npos) << missing.error;
}

TEST(SkeletonLoader, TheFormatPagesExampleLoads) {
  // The example on the format page is what the generator copies from: it must stay valid.
  auto page = testsupport::sourceRoot() / "docs" / "skeleton-format.md";
  std::ifstream in(page);
  ASSERT_TRUE(in) << page;
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  // Takes the first json block of the page. The opening fence is 8 characters with its newline, so
  // the JSON begins at start + 8, and the search for the closing fence must begin there too or it
  // would find the opening one again.
  const auto start = text.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  const auto end = text.find("```", start + 8);
  auto load = readSkeletonJson(text.substr(start + 8, end - start - 8), 0.35f, {}, "example");
  ASSERT_TRUE(load) << load.error;
  EXPECT_EQ(load.data->name, "STICK");
  // Bone positions are load-scaled: -11.36 in the document times 0.35 gives -3.976.
  EXPECT_NEAR(load.data->bones[load.data->findBone("root_body")].x, -3.976f, 1e-4);
  EXPECT_NE(load.data->findAnimation("Punch-Light"), nullptr);
  EXPECT_EQ(load.data->findSkin("Blue")->find(load.data->findSlot("head"), "head")->name, "stick_blue_1");
}
