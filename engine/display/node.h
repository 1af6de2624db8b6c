#pragma once
// The display tree. Every object is a Node owned by std::shared_ptr; a Group owns its
// children. Anything that must reach an object across frames (timers, transitions,
// listeners) keeps a NodeHandle (weak), which simply expires once the object is freed.
//
// Coordinates: content points (960 x 640 landscape), y downwards, rotation in degrees
// clockwise. A leaf's box spans [-anchorX * width, (1 - anchorX) * width] around its
// position (likewise in y). Groups have no box of their own: children sit relative to the
// group's origin (the phone engine's default), and a group's anchor is not used.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/types.h"

namespace engine::display {

class Node;
class Group;
class Mask;
class Painter;

using NodePtr = std::shared_ptr<Node>;
using NodeHandle = std::weak_ptr<Node>;

class Node : public std::enable_shared_from_this<Node> {
 public:
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Properties: read and written directly, the next draw uses them.
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;  // negative mirrors
  double rotation = 0;            // degrees, clockwise
  double alpha = 1;               // 0..1, multiplied down the tree
  bool isVisible = true;
  // Hit even while hidden or at alpha 0 (the phone engine's flag of that name).
  bool isHitTestable = false;
  // A screen that is coming in or leaving: a touch that lands on it (or on anything in it)
  // is taken and goes no further, neither to its controls nor to what lies beneath.
  bool holdsTouches = false;
  // The back, close or resume control of its screen: Escape and the Back key press the
  // frontmost one shown, as a touch on it would.
  bool isBackControl = false;
  double anchorX = 0.5, anchorY = 0.5;
  Color fill;                     // fill of shapes, tint of pictures and text
  BlendMode blendMode = BlendMode::Normal;
  std::string name;               // for logs and debugging only

  // A mask clips this object and its children to the mask's window, placed at
  // (maskX, maskY) in this object's own coordinates and scaled by maskScaleX/Y.
  std::shared_ptr<const Mask> mask;
  double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;
  // The mask's window in own coordinates (empty when the mask hides everything); nullopt
  // without a mask.
  std::optional<Bounds> maskWindow() const;

  // Size of the drawn box in local units (before xScale/yScale). A group reports the size
  // of its content bounds and ignores setWidth/setHeight.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }
  void setSize(double w, double h) { setWidth(w); setHeight(h); }

  void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
  void scale(double sx, double sy) { xScale *= sx; yScale *= sy; }
  void translate(double dx, double dy) { x += dx; y += dy; }

  // Tree.
  Group* parent() const { return parent_; }
  // Detaches from the parent; the object is freed once nothing else holds it.
  // False when it had no parent.
  bool removeSelf();
  void toFront();  // drawn last among its siblings
  void toBack();   // drawn first among its siblings
  NodeHandle handle() { return weak_from_this(); }
  // True when this object is root or hangs below it.
  bool isInside(const Node& root) const;

  // Geometry.
  Transform localTransform() const;    // own coordinates -> parent's
  Transform contentTransform() const;  // own coordinates -> content (stage) coordinates
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }
  // In own coordinates: a leaf's box; for a group the union of its visible children's
  // bounds (hidden children are left out, so a hidden burst does not widen a body).
  virtual Bounds localBounds() const;
  // In content coordinates, the axis-aligned box around localBounds as drawn.
  Bounds contentBounds() const;
  // In the parent's coordinates, the axis-aligned box around localBounds as placed there.
  Bounds parentBounds() const;
  // Own visibility and every ancestor's.
  bool isVisibleInTree() const;

  // True when the content point falls on this object as drawn. Not hit: hidden objects
  // (self or an ancestor), objects of alpha 0 (alpha 0.01 is hit), points clipped away by
  // an ancestor container or mask. isHitTestable on an object (or an ancestor) overrides
  // its own hiddenness and alpha. A group is hit where one of its children is.
  virtual bool hitTest(double contentX, double contentY) const;

  // Per-frame work (sprites); the stage calls it for objects that want it. A class that
  // overrides wantsFrameUpdate marks its objects with mayWantFrameUpdate(true) whenever
  // wantsFrameUpdate could be true: the stage asks only marked objects (and its root).
  virtual bool wantsFrameUpdate() const { return false; }
  virtual void frameUpdate(int64_t nowMs) {}
  // Marked objects in this subtree, this one included.
  int frameUpdatersBelow() const { return updaters_; }

  // Drawing: world maps own coordinates to output pixels; alpha is the inherited one times
  // this object's. Custom drawable objects (skeletons) override paint and localBounds.
  virtual void paint(Painter& painter, const Transform& world, double alpha) const {}
  virtual bool isGroup() const { return false; }

 protected:
  Node() = default;
  // The box of a leaf of width_ x height_ around the anchor.
  Bounds anchoredBox() const;
  // The leaf's own shape test, in own coordinates (default: its localBounds).
  virtual bool containsLocal(Point p) const;
  // Ancestors' visibility, alpha and clipping (the shared part of hit tests).
  bool reachableAt(double contentX, double contentY) const;
  void mayWantFrameUpdate(bool may);

  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  Group* parent_ = nullptr;  // the parent owns this object, so it outlives the pointer
  bool mayUpdate_ = false;
  // A group's list of marked objects below it is out of date (see Group::markedInOrder).
  bool markedStale_ = true;
  int updaters_ = 0;  // marked objects in the subtree: keeps the frame walk out of still screens
  void addUpdaters(int n);  // to this object and every ancestor
  void markedOrderChanged();  // this object's and every ancestor's lists are out of date
};

// A plain grouping of children, drawn in order (last on top).
class Group : public Node {
 public:
  static std::shared_ptr<Group> create();
  ~Group() override;

  // Appends on top; a child that had another parent moves here (keeping its x, y).
  void insert(const NodePtr& child);
  // At a position (0 = bottom); positions past the end append.
  void insert(size_t index, const NodePtr& child);
  // False when child is not one of ours.
  bool remove(const Node& child);
  void removeAll();
  size_t numChildren() const { return children_.size(); }
  NodePtr child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<NodePtr>& children() const { return children_; }
  int indexOf(const Node& child) const;

  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  void setWidth(double) override {}
  void setHeight(double) override {}
  Bounds localBounds() const override;
  bool hitTest(double contentX, double contentY) const override;
  bool isGroup() const override { return true; }

  // The marked objects of this subtree (this group included) in tree order. Kept between
  // frames and made again, entering only subtrees with marks, after an object with marks
  // below it joins, leaves or moves, or a mark is set or cleared. The pointers are good
  // until the next such change.
  const std::vector<Node*>& markedInOrder();

 protected:
  Group() = default;

 private:
  friend class Node;
  std::vector<NodePtr> children_;
  std::vector<Node*> marked_;  // valid while !markedStale_
};

// A group that clips its children to its own box (width x height around its anchor). A
// turned container clips to the upright box around it (clipping is by screen rectangles).
class Container : public Group {
 public:
  static std::shared_ptr<Container> create(double w, double h);

  double width() const override { return width_; }
  double height() const override { return height_; }
  void setWidth(double w) override { width_ = w; }
  void setHeight(double h) override { height_ = h; }
  Bounds localBounds() const override;
  // The clip window in own coordinates.
  Bounds clipBox() const { return anchoredBox(); }

 protected:
  Container() = default;
};

// Advances every object under root that wants frame updates (playing sprites) to nowMs;
// Stage::update does this for the stage's root. Callbacks may remove objects: only those
// still under root advance. Objects added by the callbacks wait for the next call.
void updateFrames(const std::shared_ptr<Group>& root, int64_t nowMs);
// What updateFrames advances, in its order (appended to out): root if it wants an update,
// then each marked object below it that wants one, in tree order.
void collectFrameUpdates(const std::shared_ptr<Group>& root, std::vector<NodePtr>& out);

// The topmost object under a content point, searching root's subtree front to back:
// a leaf (or a custom object) that hitTest accepts; nullptr when none.
NodePtr topmostAt(const NodePtr& root, double contentX, double contentY);

}  // namespace engine::display
