/*
 * Checks the order in which the scene manager creates, shows, hides and destroys scenes, and what
 * their views look like at each step. The fixture registers three recording scenes that write
 * every phase into one shared journal, and the tests compare that journal with the expected lines.
 * A callback on the journal lets a test call the manager, or look at the layer, from inside a
 * running phase.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"

using namespace engine::scene;

namespace {

// Records every phase as "name:phase" and can run a step inside a chosen phase.
struct Journal {
  std::vector<std::string> lines;
  std::function<void(const std::string& line)> onLine;
  // The line is stored before the callback runs, so whatever the callback sets off is recorded
  // after the phase that caused it.
  void add(const std::string& s) {
    lines.push_back(s);
    if (onLine) onLine(s);
  }
};

// Holds only a reference to the journal and writes to it even while being destroyed, so the
// journal must outlive every scene.
class Recording : public Scene {
 public:
  Recording(std::string name, Journal& j) : name_(std::move(name)), j_(j) {}
  void create(const SceneEvent& e) override { j_.add(name_ + ":create" + paramText(e)); }
  void show(const SceneEvent& e) override {
    j_.add(name_ + (e.phase == ScenePhase::Will ? ":show will" : ":show did") + paramText(e));
  }
  void hide(const SceneEvent& e) override { j_.add(name_ + (e.phase == ScenePhase::Will ? ":hide will" : ":hide did")); }
  void destroy(const SceneEvent&) override { j_.add(name_ + ":destroy"); }

 private:
  static std::string paramText(const SceneEvent& e) {
    // Only a std::string is shown, so a test must pass std::string("x"): a bare literal would be
    // held as const char* and leave no trace in the line.
    if (e.params && e.params->type() == typeid(std::string)) return "(" + std::any_cast<std::string>(*e.params) + ")";
    return "";
  }
  std::string name_;
  Journal& j_;
};

// Members are destroyed in reverse order, so the manager goes first and its scenes can still write
// their last lines to the journal. The factories capture this, so a fixture must stay where it was
// built.
struct Fixture {
  Journal journal;
  std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>();
  Fixture() {
    for (const char* n : {"start", "scene_menu", "scene_game"})
      scenes->registerScene(n, [this, n] { return std::make_unique<Recording>(n, journal); });
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Scenes, PhasesInOrder) {
  struct Case {
    const char* what;
    std::function<void(SceneManager&)> steps;
    Lines expected;
  };
  // A switch interleaves two scenes: the new one is created first, then old hide will, new show
  // will, old hide did, new show did. Params reach the new scene's create and both of its show
  // phases.
  const Case cases[] = {
      {"first scene", [](SceneManager& s) { s.gotoScene("start"); },
       {"start:create", "start:show will", "start:show did"}},
      {"switch with params",
       [](SceneManager& s) {
         s.gotoScene("scene_menu");
         s.gotoScene("scene_game", std::string("fightParams"));
       },
       {"scene_menu:create", "scene_menu:show will", "scene_menu:show did", "scene_game:create(fightParams)",
        "scene_menu:hide will", "scene_game:show will(fightParams)", "scene_menu:hide did",
        "scene_game:show did(fightParams)"}},
      {"back to a hidden scene: no second create",
       [](SceneManager& s) {
         s.gotoScene("scene_menu");
         s.gotoScene("scene_game");
         s.gotoScene("scene_menu");
       },
       {"scene_menu:create", "scene_menu:show will", "scene_menu:show did", "scene_game:create",
        "scene_menu:hide will", "scene_game:show will", "scene_menu:hide did", "scene_game:show did",
        "scene_game:hide will", "scene_menu:show will", "scene_game:hide did", "scene_menu:show did"}},
      {"removed scene is created anew",
       [](SceneManager& s) {
         s.gotoScene("scene_menu");
         s.gotoScene("scene_game");
         // The hidden scene is destroyed at once, so the next goto has to run create again, before
         // scene_game starts to hide.
         s.removeScene("scene_menu");
         s.gotoScene("scene_menu");
       },
       {"scene_menu:create", "scene_menu:show will", "scene_menu:show did", "scene_game:create",
        "scene_menu:hide will", "scene_game:show will", "scene_menu:hide did", "scene_game:show did",
        "scene_menu:destroy", "scene_menu:create", "scene_game:hide will", "scene_menu:show will",
        "scene_game:hide did", "scene_menu:show did"}},
      {"goto the current scene, remove current or unknown: nothing",
       [](SceneManager& s) {
         s.gotoScene("start");
         s.gotoScene("start");
         s.removeScene("start");
         // scene_game is registered but was never created, so there is nothing to destroy.
         s.removeScene("scene_game");
         EXPECT_FALSE(s.gotoScene("nowhere"));
       },
       {"start:create", "start:show will", "start:show did"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    c.steps(*f.scenes);
    EXPECT_EQ(f.journal.lines, c.expected);
  }
}

TEST(Scenes, NamesAndRequestsMadeInsidePhases) {
  Fixture f;
  auto& s = *f.scenes;
  std::vector<std::string> seen;
  f.journal.onLine = [&](const std::string& line) {
    // The start scene goes on at its show will; the menu removes the previous scene at
    // its create, as the game's scenes do.
    if (line == "start:show will") s.gotoScene("scene_menu");
    if (line == "scene_menu:create") {
      seen.push_back("previous=" + s.getSceneName("previous") + " current=" + s.getSceneName("current"));
      // This removal waits as well. The start scene is still on screen here, so it goes through
      // both hide phases and is destroyed only after scene_menu:show did.
      s.removeScene(s.getSceneName("previous"));
    }
  };
  s.gotoScene("start");
  EXPECT_EQ(f.journal.lines,
            (Lines{"start:create", "start:show will", "start:show did", "scene_menu:create", "start:hide will",
                   "scene_menu:show will", "start:hide did", "scene_menu:show did", "start:destroy"}));
  // During create the switch has not happened yet, so both names give the scene being left.
  EXPECT_EQ(seen, (Lines{"previous=start current=start"}));
  EXPECT_EQ(s.currentName(), "scene_menu");
  // The name of the previous scene is remembered even though that scene has been destroyed.
  EXPECT_EQ(s.previousName(), "start");
  EXPECT_FALSE(s.isCreated("start"));
  EXPECT_EQ(s.getSceneName("overlay"), "");
}

TEST(Scenes, DestructionHidesThenDestroysInCreationOrder) {
  Fixture f;
  f.scenes->gotoScene("scene_game");
  f.scenes->gotoScene("scene_menu");
  // Dropping the lines so far leaves only what the manager's destruction writes.
  f.journal.lines.clear();
  f.scenes.reset();
  // Only scene_menu, the current scene, gets hide phases, since scene_game was hidden by the
  // switch. Destruction then follows creation order, not the reverse.
  EXPECT_EQ(f.journal.lines,
            (Lines{"scene_menu:hide will", "scene_menu:hide did", "scene_game:destroy", "scene_menu:destroy"}));
}

TEST(Scenes, ViewsFollowThePhases) {
  Fixture f;
  auto layer = engine::display::Group::create();
  f.scenes->setViewParent(layer);
  std::vector<std::string> seen;
  f.journal.onLine = [&](const std::string& line) {
    std::string state;
    // Lists each view in the layer by its scene's name, with + for visible and - for hidden.
    for (const auto& c : layer->children()) state += c->name + (c->isVisible ? "+" : "-") + " ";
    seen.push_back(line + ": " + state);
  };
  f.scenes->gotoScene("scene_menu");
  f.scenes->gotoScene("scene_game");
  f.scenes->removeScene("scene_menu");
  // A view is in the layer but hidden during create, and visible from show will on. The old view
  // is still visible in its own hide did and hidden by the new scene's show did, so both are
  // visible in between. It leaves the layer only after destroy has run.
  EXPECT_EQ(seen, (Lines{"scene_menu:create: scene_menu- ", "scene_menu:show will: scene_menu+ ",
                         "scene_menu:show did: scene_menu+ ", "scene_game:create: scene_menu+ scene_game- ",
                         "scene_menu:hide will: scene_menu+ scene_game- ",
                         "scene_game:show will: scene_menu+ scene_game+ ",
                         "scene_menu:hide did: scene_menu+ scene_game+ ", "scene_game:show did: scene_menu- scene_game+ ",
                         "scene_menu:destroy: scene_menu- scene_game+ "}));
  EXPECT_EQ(layer->numChildren(), 1u);
  // Destroying the manager here, while layer and seen still exist, matters: its last phases call
  // onLine, which uses both, and they would be gone before the fixture at the end of the test.
  f.scenes.reset();
  EXPECT_EQ(layer->numChildren(), 0u);
}
