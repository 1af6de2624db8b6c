/*
 * Keeps the display tree consistent and answers where an object sits, what a point hits and which
 * objects advance in a frame. Positions are worked out on demand by climbing the parent pointers,
 * so a changed property counts at once. The leaf hit test climbs the same chain, checking
 * visibility, alpha and clipping on the way. Each node also counts the marked objects in its
 * subtree; insert, remove and mark changes pass the difference up to the root, and the frame walk
 * uses the counts to skip subtrees without marks.
 */
#include "engine/display/node.h"

#include <algorithm>

#include "engine/display/mask.h"

namespace engine::display {

Node::~Node() = default;

bool Node::removeSelf() {
  if (!parent_) return false;
  return parent_->remove(*this);
}

void Node::toFront() {
  if (!parent_) return;
  auto& kids = parent_->children_;
  auto it = std::find_if(kids.begin(), kids.end(), [this](const NodePtr& c) { return c.get() == this; });
  if (it == kids.end()) return;
  // The other siblings keep their order: B brought to the front of A, B, C, D gives A, C, D, B.
  std::rotate(it, it + 1, kids.end());
  if (updaters_ > 0) parent_->markedOrderChanged();
}

void Node::toBack() {
  if (!parent_) return;
  auto& kids = parent_->children_;
  auto it = std::find_if(kids.begin(), kids.end(), [this](const NodePtr& c) { return c.get() == this; });
  if (it == kids.end()) return;
  std::rotate(kids.begin(), it, it + 1);
  if (updaters_ > 0) parent_->markedOrderChanged();
}

// Every change to which objects are marked, or to their order, passes through here (a
// subtree joins or leaves with its count, a mark changes by one) or through a move
// among siblings (markedOrderChanged): so a list not made out of date is exact.
void Node::addUpdaters(int n) {
  if (n == 0) return;
  for (Node* p = this; p; p = p->parent_) {
    p->updaters_ += n;
    p->markedStale_ = true;
  }
}

void Node::markedOrderChanged() {
  for (Node* p = this; p; p = p->parent_) p->markedStale_ = true;
}

void Node::mayWantFrameUpdate(bool may) {
  // A repeated call with the same value must not count the object twice.
  if (may == mayUpdate_) return;
  mayUpdate_ = may;
  addUpdaters(may ? 1 : -1);
}

bool Node::isInside(const Node& root) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == &root) return true;
  return false;
}

Transform Node::localTransform() const {
  Transform t = Transform::translate(x, y);
  // The rightmost factor acts first, so a point is scaled, then turned, then moved; in another
  // order the position itself would be scaled or turned.
  if (rotation != 0) t = t * Transform::rotate(rotation);
  if (xScale != 1 || yScale != 1) t = t * Transform::scale(xScale, yScale);
  return t;
}

Transform Node::contentTransform() const {
  Transform t = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Bounds Node::anchoredBox() const {
  Bounds b;
  // With width 100, anchorX 0.5 spans -50 to 50 and anchorX 0 spans 0 to 100.
  b.add({-anchorX * width_, -anchorY * height_});
  b.add({(1 - anchorX) * width_, (1 - anchorY) * height_});
  return b;
}

Bounds Node::localBounds() const { return anchoredBox(); }

// All four corners are needed: on a square turned by 45 degrees, two opposite corners can land on
// one vertical line and give a box of no width.
static Bounds transformBox(const Transform& t, const Bounds& b) {
  Bounds out;
  if (b.empty()) return out;
  out.add(t.apply({b.xMin, b.yMin}));
  out.add(t.apply({b.xMax, b.yMin}));
  out.add(t.apply({b.xMin, b.yMax}));
  out.add(t.apply({b.xMax, b.yMax}));
  return out;
}

Bounds Node::contentBounds() const { return transformBox(contentTransform(), localBounds()); }

Bounds Node::parentBounds() const { return transformBox(localTransform(), localBounds()); }

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->isVisible) return false;
  return true;
}

bool Node::containsLocal(Point p) const { return localBounds().contains(p); }

std::optional<Bounds> Node::maskWindow() const {
  if (!mask) return std::nullopt;
  // Scaled about its own origin before it is moved: a window from -50 to 50 with maskScaleX 2 and
  // maskX 10 becomes -90 to 110.
  Transform t = Transform::translate(maskX, maskY) * Transform::scale(maskScaleX, maskScaleY);
  return transformBox(t, mask->window());
}

static Bounds maskBox(const Node& n) { return n.maskWindow().value_or(Bounds{}); }

bool Node::reachableAt(double cx, double cy) const {
  for (const Node* n = this; n; n = n->parent_) {
    // Hidden or fully transparent blocks touches, unless that object is hit-testable
    // (a hidden hit-testable group still passes touches to its children).
    if ((!n->isVisible || n->alpha <= 0) && !n->isHitTestable) return false;
    // The point is mapped into a node's own coordinates only where something clips, which spares
    // plain ancestors the inverse.
    if (n->mask || (n != this && dynamic_cast<const Container*>(n))) {
      Point local = n->contentTransform().inverse().apply({cx, cy});
      if (n->mask && !maskBox(*n).contains(local)) return false;
      if (n != this) {
        if (auto* c = dynamic_cast<const Container*>(n); c && !c->clipBox().contains(local)) return false;
      }
    }
  }
  return true;
}

bool Node::hitTest(double cx, double cy) const {
  if (!reachableAt(cx, cy)) return false;
  return containsLocal(contentTransform().inverse().apply({cx, cy}));
}

// ---- Group ----

std::shared_ptr<Group> Group::create() { return std::shared_ptr<Group>(new Group()); }

// Children held elsewhere outlive the group, and their raw parent pointer would otherwise dangle.
Group::~Group() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const NodePtr& child) { insert(children_.size(), child); }

void Group::insert(size_t index, const NodePtr& child) {
  if (!child || child.get() == this) return;
  // A group cannot go inside its own subtree.
  if (child->isGroup() && isInside(*child)) return;
  NodePtr keep = child;  // removing from the old parent must not free it
  if (child->parent_) child->parent_->remove(*child);
  // Clamped after the removal, which may have shortened this very list: with A, B, C, insert(3, A)
  // finds two children left and places A at 2.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
  addUpdaters(keep->updaters_);
}

bool Group::remove(const Node& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == &child; });
  if (it == children_.end()) return false;
  NodePtr keep = *it;  // freed (if last holder) only after the vector is consistent
  children_.erase(it);
  keep->parent_ = nullptr;
  // The child keeps its own count, so inserting it again adds the same number to its new
  // ancestors.
  addUpdaters(-keep->updaters_);
  return true;
}

void Group::removeAll() {
  std::vector<NodePtr> old;
  // Emptying the list first means that no child is released while still listed; old holds them
  // until the counts are settled.
  old.swap(children_);
  int gone = 0;
  for (auto& c : old) {
    c->parent_ = nullptr;
    gone += c->updaters_;
  }
  addUpdaters(-gone);
}

int Group::indexOf(const Node& child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return static_cast<int>(i);
  return -1;
}

Bounds Group::localBounds() const {
  Bounds b;
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    b.merge(transformBox(c->localTransform(), c->localBounds()));
  }
  if (mask) b = b.intersect(maskBox(*this));
  return b;
}

bool Group::hitTest(double cx, double cy) const {
  // This group's own visibility and mask are not tested here, because the default leaf test climbs
  // through it.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if ((*it)->hitTest(cx, cy)) return true;
  return false;
}

// ---- Container ----

std::shared_ptr<Container> Container::create(double w, double h) {
  auto c = std::shared_ptr<Container>(new Container());
  c->width_ = w;
  c->height_ = h;
  return c;
}

Bounds Container::localBounds() const { return Group::localBounds().intersect(clipBox()); }

// ---- frame updates ----

const std::vector<Node*>& Group::markedInOrder() {
  if (!markedStale_) return marked_;
  marked_.clear();
  if (mayUpdate_) marked_.push_back(this);
  for (const auto& c : children_) {
    // Such a subtree may stay stale: a mark set in it later flags every list up to the root again.
    if (c->updaters_ == 0) continue;
    if (c->isGroup()) {
      const auto& below = static_cast<Group&>(*c).markedInOrder();
      marked_.insert(marked_.end(), below.begin(), below.end());
    } else {
      marked_.push_back(c.get());  // a leaf counting a mark is marked itself
    }
  }
  markedStale_ = false;
  return marked_;
}

// In tree order, as the walk of every object gave them.
void collectFrameUpdates(const std::shared_ptr<Group>& root, std::vector<NodePtr>& out) {
  if (!root) return;
  if (root->wantsFrameUpdate()) out.push_back(root);
  if (root->frameUpdatersBelow() == 0) return;
  // The root was already asked above, marked or not, so it is left out here to avoid advancing it
  // twice.
  for (Node* n : root->markedInOrder())
    if (n != root.get() && n->wantsFrameUpdate()) out.push_back(n->shared_from_this());
}

void updateFrames(const std::shared_ptr<Group>& root, int64_t nowMs) {
  if (!root) return;
  // The list's storage is kept from call to call; a call from inside an update makes its own.
  static thread_local std::vector<NodePtr> spare;
  std::vector<NodePtr> due;
  due.swap(spare);
  collectFrameUpdates(root, due);
  // The list shares ownership, so an object removed by an earlier callback is still valid here and
  // is merely skipped.
  for (auto& n : due)
    if (n->isInside(*root)) n->frameUpdate(nowMs);
  // Drops the references before the storage is kept, or removed objects would stay alive until the
  // next call.
  due.clear();
  spare.swap(due);
}

// ---- picking ----

NodePtr topmostAt(const NodePtr& root, double cx, double cy) {
  if (!root) return nullptr;
  if (root->isGroup()) {
    auto* g = static_cast<Group*>(root.get());
    auto kids = g->children();  // a copy: stable even if a caller mutates afterwards
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto hit = topmostAt(*it, cx, cy)) return hit;
    return nullptr;
  }
  // Only non-group objects are returned; a group passes on what its children answer.
  return root->hitTest(cx, cy) ? root : nullptr;
}

}  // namespace engine::display
