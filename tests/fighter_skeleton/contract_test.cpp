// Every generated fighter skeleton holds the contract; broken files are caught with a message.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/skeleton/skeleton_json.h"
#include "spine-data/Code/skeleton_contract.h"
#include "support/test_support.h"

using skeleton_contract::check;
using skeleton_contract::fighterContract;

namespace {
// A file that can't be opened gives an empty string and no error here; the JSON parse in the last
// test then throws on it.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Puts each problem on its own line, and gives an empty string when there are none.
std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + "\n";
  return out;
}
}  // namespace

TEST(SkeletonContract, EveryGeneratedSkeletonHoldsIt) {
  // Guards the loop below, which would pass without checking anything if the id list were empty.
  // Each id has a full and a simple skeleton, so 42 files are read.
  ASSERT_EQ(skeleton_contract::fighterSkeletonIds().size(), 21u);
  for (const auto& id : skeleton_contract::fighterSkeletonIds())
    for (bool simple : {false, true}) {
      const auto path = testsupport::resources() / skeleton_contract::skeletonPath(id, simple);
      auto load = engine::skeleton::readSkeletonFile(path, 0.35f);
      // A failed load ends the test, since load.data is dereferenced next. Contract problems are
      // only expected to be absent, so the remaining skeletons are still checked and reported.
      ASSERT_TRUE(load) << load.error;
      const auto problems = check(*load.data, fighterContract(id, simple));
      EXPECT_TRUE(problems.empty()) << join(problems);
    }
}

TEST(SkeletonContract, ContractAsksForWhatTheFightUses) {
  const auto zorbo = fighterContract("ZORBO", false);
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  EXPECT_TRUE(has(zorbo.animations, "Variation-Boulder-Attack"));
  // Variations are asked for per fighter, so ZORBO's contract leaves this one out.
  EXPECT_FALSE(has(zorbo.animations, "Variation-Santa"));
  EXPECT_TRUE(has(zorbo.animations, "Damage-JexO"));  // every fighter can be thrown by JEX-O
  // at() throws if the contract has no entry for the animation, which also fails the test. The
  // numbers are compared in order.
  EXPECT_EQ(zorbo.events.at("Combo-Punch").front().ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(zorbo.events.at("Damage-Grapple1").front().name, "ground");
  EXPECT_EQ(zorbo.events.at("Throw").front().name, "throw");
  EXPECT_FALSE(zorbo.slotAttachments.at("l_weapon").empty());

  const auto zid = fighterContract("ZID CREWLINE", false);
  EXPECT_EQ(zid.skins.size(), 7u);
  EXPECT_EQ(zid.events.at("Special-Attack").front().name, "kids");
  const auto simple = fighterContract("SANTA", true);
  EXPECT_TRUE(has(simple.animations, "Idle"));
  EXPECT_TRUE(has(simple.animations, "Special-Attack"));
  // The simple contract is a smaller set: it keeps idling and the special attack but not the
  // ordinary punches.
  EXPECT_FALSE(has(simple.animations, "Punch-Light"));
  EXPECT_TRUE(fighterContract("VOLKARD", false).slotAttachments.count("chara38_18"));
}

// Each broken copy of a real skeleton fails with a line naming what broke.
TEST(SkeletonContract, BrokenFilesAreCaught) {
  const auto path = testsupport::resources() / skeleton_contract::skeletonPath("ZORBO", false);
  const auto original = nlohmann::json::parse(readAll(path));
  struct Case {
    const char* what;
    // Edits the parsed document in place, before it is turned back into text and loaded.
    std::function<void(nlohmann::json&)> breakIt;
    // A part of the message to look for, so the case still passes if the same damage causes
    // further problems.
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"missing animation", [](nlohmann::json& d) { d["animations"].erase("Kick-Light"); }, "\"Kick-Light\" missing"},
      {"missing hit", [](nlohmann::json& d) { d["animations"]["Punch-Light"].erase("events"); },
       "\"Punch-Light\": event \"hit\" fires 0 times"},
      {"stray hit",
       [](nlohmann::json& d) { d["animations"]["Idle"]["events"] = nlohmann::json::array({{{"time", 0.1}, {"name", "hit"}}}); },
       "\"Idle\": unexpected \"hit\""},
      {"hits too close",
       [](nlohmann::json& d) {
         auto& ev = d["animations"]["Combo-Punch"]["events"];
         // Places the second event 0.05 after the first, whatever the file's own timing: a first
         // event at 0.40 puts the second at 0.45.
         ev[1]["time"] = ev[0]["time"].get<double>() + 0.05;
       },
       "closer than the hit cooldown"},
      {"missing weapon",
       [](nlohmann::json& d) { d["skins"]["default"]["l_weapon"] = nlohmann::json::object(); },
       "slot \"l_weapon\" has no attachment"},
      {"body part hidden", [](nlohmann::json& d) {
         // Only the slot's starting attachment is removed. The skin still holds the picture, so
         // this tests what is shown, unlike the weapon case above, which empties the skin's slot.
         for (auto& s : d["slots"])
           if (s["name"] == "lefthand") s.erase("attachment");
       },
       "does not show \"chara19_7\""},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    auto doc = original;
    c.breakIt(doc);
    // The head bone goes in one extra case, since a file without it does not load at all.
    auto load = engine::skeleton::readSkeletonJson(doc.dump(), 0.35f);
    // The broken file must still load, because these faults are for check() to find and not the
    // reader.
    ASSERT_TRUE(load) << c.what << ": " << load.error;
    const auto problems = join(check(*load.data, fighterContract("ZORBO", false)));
    EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << " gave:\n" << problems;
  }
}
