// Which objects get their frame update, and in what order, under every change to the tree:
// the kept list of marked objects must find what a walk of every object finds, in tree order,
// whatever joined, left, moved, hid, showed or changed its update before.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/node.h"
#include "engine/display/shapes.h"

using namespace engine::display;

namespace {

using Names = std::vector<std::string>;

// Wants its update while on, as a playing sprite does; logs each update and may act in it.
class Probe final : public Node {
 public:
  static std::shared_ptr<Probe> create(std::string n, Names* log) {
    auto p = std::shared_ptr<Probe>(new Probe(log));
    p->name = std::move(n);
    return p;
  }
  bool wantsFrameUpdate() const override { return on_; }
  void frameUpdate(int64_t) override {
    log_->push_back(name);
    if (onUpdate) onUpdate();
  }
  void set(bool on) {
    on_ = on;
    mayWantFrameUpdate(on);
  }
  std::function<void()> onUpdate;

 private:
  explicit Probe(Names* log) : log_(log) {}
  Names* log_;
  bool on_ = false;
};

// A group that wants its own update too, as a scroll view does.
class ProbeGroup final : public Group {
 public:
  static std::shared_ptr<ProbeGroup> create(std::string n, Names* log) {
    auto g = std::shared_ptr<ProbeGroup>(new ProbeGroup(log));
    g->name = std::move(n);
    return g;
  }
  bool wantsFrameUpdate() const override { return on_; }
  void frameUpdate(int64_t) override { log_->push_back(name); }
  void set(bool on) {
    on_ = on;
    mayWantFrameUpdate(on);
  }

 private:
  explicit ProbeGroup(Names* log) : log_(log) {}
  Names* log_;
  bool on_ = false;
};

// What the stage found before groups kept anything: every object asked, in tree order.
void walkEvery(const NodePtr& n, Names& out) {
  if (n->wantsFrameUpdate()) out.push_back(n->name);
  if (n->isGroup())
    for (const auto& c : static_cast<const Group&>(*n).children()) walkEvery(c, out);
}

Names everyWalk(const std::shared_ptr<Group>& root) {
  Names out;
  walkEvery(root, out);
  return out;
}

Names kept(const std::shared_ptr<Group>& root) {
  std::vector<NodePtr> found;
  collectFrameUpdates(root, found);
  Names out;
  for (auto& n : found) out.push_back(n->name);
  return out;
}

std::shared_ptr<Group> group(const std::string& n) {
  auto g = Group::create();
  g->name = n;
  return g;
}

// A small fight-like tree: a hidden screen with a list that wants updates, a wide row, the
// fighters' layer with effects, a picture on the root. Every probe starts on except "idle".
struct World {
  Names log;
  std::shared_ptr<Group> root = group("root");
  std::shared_ptr<Group> hud = group("hud"), screen = group("screen"), rows = group("rows"), fighters = group("fighters"),
                         fx = group("fx"), spare = group("spare");
  std::shared_ptr<ProbeGroup> list = ProbeGroup::create("list", &log);
  std::shared_ptr<Probe> a = Probe::create("a", &log), b = Probe::create("b", &log), c = Probe::create("c", &log),
                         d = Probe::create("d", &log), e = Probe::create("e", &log), idle = Probe::create("idle", &log);

  World() {
    hud->isVisible = false;
    list->set(true);
    list->insert(a);
    screen->insert(list);
    hud->insert(screen);
    root->insert(hud);
    for (int i = 0; i < 6; ++i) {
      auto row = group("row" + std::to_string(i));
      row->insert(Rect::create(4, 4));
      if (i == 2) row->insert(b);
      if (i == 4) row->insert(idle);
      rows->insert(row);
    }
    root->insert(rows);
    for (int i = 0; i < 10; ++i) fighters->insert(Rect::create(4, 4));
    fx->insert(c);
    fighters->insert(4, fx);
    fighters->insert(d);
    root->insert(fighters);
    root->insert(e);
    for (auto& p : {a, b, c, d, e}) p->set(true);
  }
};

struct Change {
  const char* what;
  std::function<void(World&)> apply;
};

}  // namespace

// Each change is made after the lists were made (so a change that fails to put them out of
// date shows), then the kept list must be the walk's, and each frame after it too.
TEST(FrameUpdates, TheKeptListIsTheWalkOfEveryObjectAfterEachChange) {
  const std::vector<Change> changes = {
      {"nothing", [](World&) {}},
      {"a leaf starts", [](World& w) { w.idle->set(true); }},
      {"a leaf stops", [](World& w) { w.b->set(false); }},
      {"a leaf stops and starts again", [](World& w) { w.c->set(false), w.c->set(true); }},
      {"a group's own update cleared", [](World& w) { w.list->set(false); }},
      {"a group's own update cleared and set", [](World& w) { w.list->set(false), w.list->set(true); }},
      {"a marked leaf joins on top", [](World& w) {
         auto n = Probe::create("n", &w.log);
         n->set(true);
         w.fighters->insert(n);
       }},
      {"a marked leaf joins at the bottom", [](World& w) {
         auto n = Probe::create("n", &w.log);
         n->set(true);
         w.fighters->insert(0, n);
       }},
      {"a marked leaf joins between", [](World& w) {
         auto n = Probe::create("n", &w.log);
         n->set(true);
         w.fighters->insert(5, n);
       }},
      {"an unmarked leaf joins, then starts", [](World& w) {
         auto n = Probe::create("n", &w.log);
         w.fighters->insert(2, n);
         kept(w.root);
         n->set(true);
       }},
      {"a group built apart joins with its marks", [](World& w) {
         auto g = group("g");
         auto inner = group("inner");
         auto n = Probe::create("n", &w.log), m = Probe::create("m", &w.log);
         n->set(true);
         m->set(true);
         inner->insert(m);
         g->insert(n);
         g->insert(inner);
         w.rows->insert(3, g);
       }},
      {"a leaf leaves", [](World& w) { w.d->removeSelf(); }},
      {"a group with marks leaves", [](World& w) { w.fx->removeSelf(); }},
      {"a group leaves and its leaf changes apart, then it comes back", [](World& w) {
         w.fx->removeSelf();
         w.c->set(false);
         auto n = Probe::create("n", &w.log);
         n->set(true);
         w.fx->insert(0, n);
         w.fighters->insert(1, w.fx);
       }},
      {"everything leaves a group", [](World& w) { w.fighters->removeAll(); }},
      {"everything leaves the root", [](World& w) { w.root->removeAll(); }},
      {"a leaf moves to another group", [](World& w) { w.rows->child(0)->removeSelf(), w.hud->insert(0, w.e); }},
      {"a group with marks moves up the tree", [](World& w) { w.root->insert(0, w.fx); }},
      {"a group with marks moves down the tree", [](World& w) { w.fx->insert(w.hud); }},
      {"a group with marks moves within its parent", [](World& w) { w.fighters->insert(0, w.fx); }},
      {"a leaf to the front and another to the back", [](World& w) {
         auto x = Probe::create("x", &w.log), y = Probe::create("y", &w.log);
         x->set(true);
         y->set(true);
         w.fx->insert(x);
         w.fx->insert(y);
         kept(w.root);
         w.c->toFront();
         kept(w.root);
         y->toBack();
       }},
      {"a group with marks to the front", [](World& w) { w.fx->toFront(); }},
      {"a group with marks to the back", [](World& w) { w.fighters->toBack(); }},
      {"a group without marks to the front", [](World& w) { w.rows->child(5)->toFront(); }},
      {"a hidden screen shown", [](World& w) { w.hud->isVisible = true; }},
      {"a screen hidden with its ancestors", [](World& w) { w.fx->isVisible = false, w.fighters->isVisible = false; }},
      {"a moved leaf stopped in its new place", [](World& w) { w.screen->insert(w.b), w.b->set(false); }},
      {"a group cannot enter its own subtree", [](World& w) { w.fx->insert(w.fighters); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    World w;
    ASSERT_EQ(kept(w.root), everyWalk(w.root));
    change.apply(w);
    EXPECT_EQ(kept(w.root), everyWalk(w.root));
    EXPECT_EQ(kept(w.root), everyWalk(w.root)) << "asked twice without a change";
    for (auto* g : {w.fighters.get(), w.rows.get(), w.hud.get()}) {
      // The parts of the tree as roots of their own: what a layer's own update reaches.
      auto part = std::static_pointer_cast<Group>(g->shared_from_this());
      EXPECT_EQ(kept(part), everyWalk(part)) << g->name;
    }
    w.log.clear();
    updateFrames(w.root, 33);
    EXPECT_EQ(w.log, everyWalk(w.root)) << "the updates themselves, in order";
  }
}

// What a frame's updates do to the tree takes effect as it did with the walk: objects are
// found before any update runs; one that left the root before its turn is passed over; one
// that joined waits for the next frame; one that stopped after being found still runs.
TEST(FrameUpdates, ChangesMadeByTheUpdatesThemselves) {
  struct Case {
    const char* what;
    std::function<void(World&)> arrange;
    Names first, second;
  };
  const std::vector<Case> cases = {
      {"a leaf removes itself in its own update",
       [](World& w) { w.b->onUpdate = [&w] { w.b->removeSelf(); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "c", "d", "e"}},
      {"a group with marks leaves in its leaf's update",
       [](World& w) { w.c->onUpdate = [&w] { w.fx->removeSelf(); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "b", "d", "e"}},
      {"an update removes a later leaf",
       [](World& w) { w.a->onUpdate = [&w] { w.d->removeSelf(); }; },
       {"list", "a", "b", "c", "e"}, {"list", "a", "b", "c", "e"}},
      {"an update removes an earlier leaf",
       [](World& w) { w.e->onUpdate = [&w] { w.a->removeSelf(); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "b", "c", "d", "e"}},
      {"an update adds marked leaves before and after itself",
       [](World& w) {
         w.c->onUpdate = [&w] {
           if (w.fighters->numChildren() > 13) return;
           auto before = Probe::create("before", &w.log), after = Probe::create("after", &w.log);
           before->set(true);
           after->set(true);
           w.fighters->insert(0, before);
           w.fighters->insert(after);
         };
       },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "b", "before", "c", "d", "after", "e"}},
      {"an update stops a later leaf: found already, it still runs this frame",
       [](World& w) { w.a->onUpdate = [&w] { w.d->set(false); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "b", "c", "e"}},
      {"an update starts a later leaf: it waits for the next frame",
       [](World& w) { w.a->onUpdate = [&w] { w.idle->set(true); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "b", "idle", "c", "d", "e"}},
      {"an update moves an earlier leaf after itself: it runs once",
       [](World& w) { w.c->onUpdate = [&w] { w.root->insert(w.a); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "b", "c", "d", "e", "a"}},
      {"an update moves a later leaf before itself: it runs once, then in its new place",
       [](World& w) { w.b->onUpdate = [&w] { w.hud->insert(w.e); }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "e", "b", "c", "d"}},
      {"an update hides the screen of earlier ones: hidden objects still update",
       [](World& w) { w.d->onUpdate = [&w] { w.rows->isVisible = false; }; },
       {"list", "a", "b", "c", "d", "e"}, {"list", "a", "b", "c", "d", "e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    kept(w.root);
    c.arrange(w);
    updateFrames(w.root, 33);
    EXPECT_EQ(w.log, c.first);
    EXPECT_EQ(kept(w.root), everyWalk(w.root));
    w.log.clear();
    updateFrames(w.root, 66);
    EXPECT_EQ(w.log, c.second);
  }
}

// A long run of changes chosen by a fixed sequence over a pool of groups and probes, the
// lists asked now and then in between: after each step the kept list is the walk's.
TEST(FrameUpdates, AnyRunOfChangesKeepsTheListExact) {
  Names log;
  auto root = group("root");
  std::vector<std::shared_ptr<Group>> groups = {root};
  std::vector<std::shared_ptr<Probe>> probes;
  std::vector<std::shared_ptr<ProbeGroup>> wanting;
  for (int i = 0; i < 12; ++i) groups.push_back(group("g" + std::to_string(i)));
  for (int i = 0; i < 4; ++i) {
    wanting.push_back(ProbeGroup::create("w" + std::to_string(i), &log));
    groups.push_back(wanting.back());
  }
  for (int i = 0; i < 16; ++i) probes.push_back(Probe::create("p" + std::to_string(i), &log));
  uint64_t state = 0x2545F4914F6CDD1DULL;
  auto next = [&state](uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  auto anyNode = [&]() -> NodePtr {
    const uint64_t k = next(groups.size() + probes.size());
    return k < groups.size() ? NodePtr(groups[k]) : NodePtr(probes[k - groups.size()]);
  };
  for (int step = 0; step < 4000; ++step) {
    auto& into = *groups[next(groups.size())];
    switch (next(9)) {
      case 0: into.insert(anyNode()); break;
      case 1: into.insert(size_t(next(into.numChildren() + 1)), anyNode()); break;
      case 2: anyNode()->removeSelf(); break;
      case 3: anyNode()->toFront(); break;
      case 4: anyNode()->toBack(); break;
      case 5: probes[next(probes.size())]->set(next(2) == 0); break;
      case 6: wanting[next(wanting.size())]->set(next(2) == 0); break;
      case 7: if (next(20) == 0) into.removeAll(); break;
      case 8: anyNode()->isVisible = next(2) == 0; break;
    }
    if (next(3) == 0) continue;  // several changes between two looks, now and then
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(kept(root), everyWalk(root));
    auto& part = groups[next(groups.size())];
    ASSERT_EQ(kept(part), everyWalk(part)) << part->name;
  }
}
