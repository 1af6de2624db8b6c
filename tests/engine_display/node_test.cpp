// The display tree: order, reparenting, bounds through anchors/scale/rotation, hit tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/display/mask.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"

using namespace engine::display;

namespace {
// Builds small trees of rectangles and checks them from outside: child order read as a string of
// joined names, parent links and lifetimes, bounds in content coordinates, and which object a
// point hits. Expected numbers follow from boxes centred on their position unless an anchor is
// set. The hit test keeps one root throughout, so each part must restore the flags it changed
// before the next part adds objects.
std::string names(const Group& g) {
  std::string s;
  for (auto& c : g.children()) s += c->name;
  return s;
}
std::shared_ptr<Rect> named(const char* n, double w = 10, double h = 10) {
  auto r = Rect::create(w, h);
  r->name = n;
  return r;
}
// A failed ASSERT leaves only this helper, so invalid bounds skip the four comparisons but the
// calling test goes on.
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
  ASSERT_TRUE(b.valid);
  EXPECT_NEAR(b.xMin, x0, 1e-9);
  EXPECT_NEAR(b.yMin, y0, 1e-9);
  EXPECT_NEAR(b.xMax, x1, 1e-9);
  EXPECT_NEAR(b.yMax, y1, 1e-9);
}
}  // namespace

TEST(DisplayTree, InsertOrderFrontBackRemoveAndReparent) {
  auto g = Group::create();
  auto a = named("a"), b = named("b"), c = named("c");
  g->insert(a);
  g->insert(b);
  // Index 0 is the back and the end of the list is the front, so names() reads from back to front.
  g->insert(0, c);
  EXPECT_EQ(names(*g), "cab");
  g->insert(99, named("d"));  // past the end appends
  EXPECT_EQ(names(*g), "cabd");
  c->toFront();
  EXPECT_EQ(names(*g), "abdc");
  b->toBack();
  EXPECT_EQ(names(*g), "badc");
  EXPECT_EQ(g->numChildren(), 4u);
  EXPECT_EQ(g->indexOf(*g->child(2)), 2);
  EXPECT_EQ(g->indexOf(*named("stranger")), -1);

  // Reparenting moves the object, keeping its own position.
  auto other = Group::create();
  a->x = 7;
  // No removeSelf() is needed first: insert takes the object out of its old group, so it never has
  // two parents.
  other->insert(a);
  EXPECT_EQ(names(*g), "bdc");
  EXPECT_EQ(a->parent(), other.get());
  EXPECT_EQ(a->x, 7);

  NodeHandle h = c;
  c.reset();
  EXPECT_FALSE(h.expired());  // the group still owns it
  // The temporary from lock() keeps the object alive during its own removal and is gone by the
  // next line, where the handle has expired.
  EXPECT_TRUE(h.lock()->removeSelf());
  EXPECT_TRUE(h.expired());  // freed once removed
  EXPECT_EQ(names(*g), "bd");
  EXPECT_FALSE(b->removeSelf() && b->removeSelf());  // a second removal finds no parent
}

TEST(DisplayTree, GroupCannotEnterItsOwnSubtreeAndChildrenOutliveParent) {
  auto outer = Group::create(), inner = Group::create();
  outer->insert(inner);
  inner->insert(outer);  // would make a cycle: refused
  EXPECT_EQ(inner->numChildren(), 0u);
  EXPECT_EQ(outer->parent(), nullptr);

  auto kid = named("k");
  inner->insert(kid);
  // Leaving outer first makes the test's pointer the last owner of inner, so the reset below
  // destroys the group while the kid is still in it.
  inner->removeSelf();
  inner.reset();
  outer.reset();
  EXPECT_EQ(kid->parent(), nullptr);  // parent gone: the child holds no dangling link
  EXPECT_FALSE(kid->removeSelf());
}

// Each case places a 20 x 10 box at (100, 50). The anchor picks the point of the box that sits
// there, and scale and rotation act about it. Mirrored with anchor 0, the box runs from 0 to -20,
// giving x 80 to 100. Turned 90 degrees about its corner, (20, 10) goes to (-10, 20), giving x 90
// to 100 and y 50 to 70.
TEST(DisplayTree, ContentBoundsThroughAnchorsScaleRotationAndParents) {
  struct Case {
    const char* what;
    double ax, ay, xs, ys, rot;
    double x0, y0, x1, y1;
  } cases[] = {
      {"centred", 0.5, 0.5, 1, 1, 0, 90, 45, 110, 55},
      {"top-left anchor", 0, 0, 1, 1, 0, 100, 50, 120, 60},
      {"bottom-right anchor", 1, 1, 1, 1, 0, 80, 40, 100, 50},
      {"scaled", 0.5, 0.5, 2, 3, 0, 80, 35, 120, 65},
      {"mirrored", 0, 0.5, -1, 1, 0, 80, 45, 100, 55},
      {"quarter turn", 0.5, 0.5, 1, 1, 90, 95, 40, 105, 60},
      {"quarter turn about corner", 0, 0, 1, 1, 90, 90, 50, 100, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = Rect::create(20, 10);
    r->x = 100;
    r->y = 50;
    r->anchorX = c.ax;
    r->anchorY = c.ay;
    r->xScale = c.xs;
    r->yScale = c.ys;
    r->rotation = c.rot;
    expectBounds(r->contentBounds(), c.x0, c.y0, c.x1, c.y1);
  }

  // Parents move, scale and turn their children; local <-> content round trips.
  auto g = Group::create();
  g->x = 10;
  g->y = 20;
  g->xScale = g->yScale = 2;
  auto r = Rect::create(20, 10);
  r->x = 5;
  g->insert(r);
  // The child spans -5 to 15 inside the group; doubled and moved by 10 that is 0 to 40.
  // Vertically, -5 to 5 becomes 10 to 30.
  expectBounds(r->contentBounds(), 0, 10, 40, 30);
  Point p = r->localToContent({3, 4});
  EXPECT_NEAR(p.x, 10 + 2 * (5 + 3), 1e-9);
  Point back = r->contentToLocal(p);
  EXPECT_NEAR(back.x, 3, 1e-9);
  EXPECT_NEAR(back.y, 4, 1e-9);
}

TEST(DisplayTree, GroupBoundsLeaveOutHiddenChildrenAndContainersClip) {
  auto g = Group::create();
  g->x = 100;
  auto body = named("body", 20, 20);
  auto burst = named("burst", 200, 200);
  burst->isVisible = false;
  auto faint = named("faint", 10, 10);
  faint->x = 30;
  faint->alpha = 0;  // invisible by alpha still counts: it is drawn, just transparent
  g->insert(body);
  g->insert(burst);
  g->insert(faint);
  // The body gives 90 to 110 and the faint one 125 to 135, hence the width of 45. Had the hidden
  // burst counted, x would run from 0 to 200.
  expectBounds(g->contentBounds(), 90, -10, 135, 10);
  EXPECT_NEAR(g->width(), 45, 1e-9);

  auto box = Container::create(40, 40);
  box->insert(named("wide", 100, 10));
  // The bounds are the overlap of box and content: x is cut from 50 to 20 each way, while y keeps
  // the child's 5, not the container's 20.
  expectBounds(box->contentBounds(), -20, -5, 20, 5);

  auto empty = Group::create();
  EXPECT_TRUE(empty->contentBounds().empty());
}

TEST(HitTest, VisibilityAlphaClippingAndOrder) {
  auto root = Group::create();
  auto back = named("back", 100, 100);
  auto front = named("front", 20, 20);
  root->insert(back);
  root->insert(front);

  struct Case {
    const char* what;
    bool visible;
    double alpha;
    bool hitTestable;
    bool hit;
  } cases[] = {
      {"plain", true, 1, false, true},
      {"faint but there", true, 0.01, false, true},
      {"alpha zero", true, 0, false, false},
      {"hidden", false, 1, false, false},
      {"hidden but hit-testable", false, 1, true, true},
      {"alpha zero but hit-testable", true, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    front->isVisible = c.visible;
    front->alpha = c.alpha;
    front->isHitTestable = c.hitTestable;
    EXPECT_EQ(front->hitTest(5, 5), c.hit);
    EXPECT_FALSE(front->hitTest(15, 0));  // outside its box
    // Both boxes cover (5, 5), so whenever the front one refuses the touch, the one behind must
    // receive it.
    auto top = topmostAt(root, 5, 5);
    EXPECT_EQ(top, c.hit ? NodePtr(front) : NodePtr(back));
  }
  // The last case left the front at alpha zero and hit-testable, which would spoil the parent
  // checks below.
  front->isVisible = true;
  front->alpha = 1;
  front->isHitTestable = false;

  // A hidden or transparent parent hides its children from touches too.
  root->isVisible = false;
  EXPECT_FALSE(front->hitTest(0, 0));
  EXPECT_EQ(topmostAt(root, 0, 0), nullptr);
  root->isHitTestable = true;  // a hidden hit-testable group passes touches on
  EXPECT_TRUE(front->hitTest(0, 0));
  root->isHitTestable = false;
  root->isVisible = true;
  root->alpha = 0;
  EXPECT_FALSE(back->hitTest(0, 0));
  // Back to opaque, or everything inserted under the root from here on would miss too.
  root->alpha = 1;

  // Containers and masks clip hits; rotation and circles follow the drawn shape.
  auto box = Container::create(10, 10);
  box->x = 300;
  auto wide = named("wide", 100, 10);
  box->insert(wide);
  root->insert(box);
  // The container covers x 295 to 305 and the child 250 to 350, so 340 lies on the child but is
  // clipped away.
  EXPECT_TRUE(wide->hitTest(302, 0));
  EXPECT_FALSE(wide->hitTest(340, 0));
  EXPECT_TRUE(box->hitTest(302, 0));

  auto masked = named("masked", 100, 100);
  masked->x = 500;
  masked->mask = Mask::rect(20, 20);
  // The mask is centred 30 to the right of the object and covers x 520 to 540; the object's own
  // centre at 500 is therefore no hit.
  masked->maskX = 30;
  root->insert(masked);
  EXPECT_TRUE(masked->hitTest(530, 5));
  EXPECT_FALSE(masked->hitTest(500, 0));

  auto turned = named("turned", 40, 4);
  turned->x = 700;
  // Turned, the bar covers x 698 to 702 and y -20 to 20; (715, 0) would hit only if the rotation
  // were ignored.
  turned->rotation = 90;
  root->insert(turned);
  EXPECT_TRUE(turned->hitTest(700, 15));
  EXPECT_FALSE(turned->hitTest(715, 0));

  auto dot = Circle::create(10);
  dot->x = 900;
  root->insert(dot);
  EXPECT_TRUE(dot->hitTest(907, 0));
  // The offset (8, 8) has a squared length of 128, more than the squared radius of 100.
  EXPECT_FALSE(dot->hitTest(908, 8));  // inside the box, outside the circle
}
