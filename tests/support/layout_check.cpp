/*
 * Walks a display tree in draw order and writes one line for each layout rule it finds broken. A
 * single Walker does the work for checkLayout: walk reports what a node shows by itself (cut, off
 * the screen, too small) and records texts, pictures, panels and covers, then finish compares
 * those records with each other, so it has to run after the walk. The draw order numbers that walk
 * hands out decide what lies over what. Boxes are upright and in content points; turned quads go
 * with them, so a text and a picture that meet only in their upright boxes are not reported.
 */
#include "support/layout_check.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <typeinfo>

#include "FW_Button.h"
#include "FW_FlexibleButton.h"
#include "engine/display/text.h"

namespace testsupport {

namespace d = engine::display;

namespace {

// The demangled name is allocated with malloc, hence std::free as the deleter. If demangling fails
// the raw type name is used. Only the part after the last "::" is kept, so a::b::C reads C, which
// is the form describe compares against.
std::string kindOf(const d::Node& n) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(n).name(), nullptr, nullptr, &status),
                                              std::free);
  std::string s = status == 0 && name ? name.get() : typeid(n).name();
  if (auto p = s.rfind("::"); p != std::string::npos) s = s.substr(p + 2);
  return s;
}

std::string shortText(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? ' ' : c;
  // 37 characters and three dots make 40 again, so a shortened text is never longer than the
  // longest one left whole.
  if (out.size() > 40) out = out.substr(0, 37) + "...";
  return out;
}

std::string box(const d::Bounds& b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.1f, %.1f .. %.1f, %.1f]", b.xMin, b.yMin, b.xMax, b.yMax);
  return buf;
}

// What a reader of the report recognises the node by.
std::string describe(const d::Node& n) {
  if (auto* t = dynamic_cast<const d::Text*>(&n)) return "text \"" + shortText(t->text()) + "\"";
  if (auto* b = dynamic_cast<const FW_Button*>(&n)) return "button " + (b->id.empty() ? std::string() : b->id + " ") +
                                                          "\"" + (b->normalImage() ? b->normalImage()->name : "") + "\"";
  if (kindOf(n) == "Image") return "picture \"" + n.name + "\"";
  return kindOf(n) + (n.name.empty() ? "" : " \"" + n.name + "\"");
}

// A trailing '*' compares only what stands before it: "modal_*" takes "modal_background.png", and
// a lone "*" takes every name. A name shorter than the prefix does not match. Callers rule out
// empty names first.
bool nameMatches(const std::string& name, const std::vector<std::string>& patterns) {
  for (const auto& p : patterns) {
    if (!p.empty() && p.back() == '*') {
      if (name.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0) return true;
    } else if (name == p) {
      return true;
    }
  }
  return false;
}

bool listed(const d::Node* n, const std::vector<const d::Node*>& nodes) {
  return std::find(nodes.begin(), nodes.end(), n) != nodes.end();
}

// All four corners are needed, because after a turn any of them can be the outermost. The result
// is the upright box around the turned one and can be larger than what is drawn: 10 x 10 turned by
// 45 degrees becomes about 14.1 x 14.1.
d::Bounds transformed(const d::Bounds& b, const d::Transform& t) {
  d::Bounds out;
  for (d::Point p : {d::Point{b.xMin, b.yMin}, d::Point{b.xMax, b.yMin}, d::Point{b.xMax, b.yMax},
                     d::Point{b.xMin, b.yMax}})
    out.add(t.apply(p));
  return out;
}

// The tolerance widens outer on each side: at 0.5, an inner edge at -0.4 still passes against an
// outer edge at 0. Only the edges are compared; the valid flags are not looked at, so callers
// check those where it matters.
bool inside(const d::Bounds& inner, const d::Bounds& outer, double tol) {
  return inner.xMin >= outer.xMin - tol && inner.xMax <= outer.xMax + tol && inner.yMin >= outer.yMin - tol &&
         inner.yMax <= outer.yMax + tol;
}

// "by 7.5 left, 3.0 right": how far inner sticks out of outer on each side.
std::string overhang(const d::Bounds& inner, const d::Bounds& outer, double tol) {
  std::string out;
  auto side = [&](double by, const char* where) {
    // The same limit as in inside, so a box that fails there gets at least one side named here.
    if (by <= tol) return;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%.1f %s", out.empty() ? "by " : ", ", by, where);
    out += buf;
  };
  side(outer.xMin - inner.xMin, "left");
  side(inner.xMax - outer.xMax, "right");
  side(outer.yMin - inner.yMin, "top");
  side(inner.yMax - outer.yMax, "bottom");
  return out;
}

// A panel, or the face of a button. For a button the node is the button itself while the bounds
// are those of its normal image or frame, so a larger touch area gives its text no extra room.
struct Frame {
  const d::Node* node;
  d::Bounds bounds;
  size_t order;  // draw order of the frame itself
};

// A box as drawn, turned with its object: its four corners in content points.
using Quad = std::array<d::Point, 4>;

// The corners run round the box in order, which lets quadsOverlap take neighbouring entries as
// edges.
Quad quadOf(const d::Bounds& b, const d::Transform& t) {
  return {t.apply({b.xMin, b.yMin}), t.apply({b.xMax, b.yMin}), t.apply({b.xMax, b.yMax}), t.apply({b.xMin, b.yMax})};
}

// Whether two drawn boxes share more than `tol` points across every separating direction
// (their edges' normals): a thin turned stroke beside a word does not touch it, whatever
// the upright boxes around them say.
bool quadsOverlap(const Quad& a, const Quad& b, double tol) {
  // Opposite edges of a turned box are parallel, so two edges from each quad give every direction
  // that could part them. A single direction with a gap is enough to answer no.
  for (const Quad* q : {&a, &b})
    for (size_t i = 0; i < 2; ++i) {
      const d::Point e{(*q)[i + 1].x - (*q)[i].x, (*q)[i + 1].y - (*q)[i].y};
      const double len = std::hypot(e.x, e.y);
      // A box without width or height has an edge of no length, which has no normal and would
      // divide by zero.
      if (len < 1e-9) continue;
      const d::Point n{-e.y / len, e.x / len};
      auto span = [&](const Quad& r) {
        double lo = 1e300, hi = -1e300;
        for (const auto& p : r) {
          const double v = p.x * n.x + p.y * n.y;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        return std::make_pair(lo, hi);
      };
      const auto [alo, ahi] = span(a);
      const auto [blo, bhi] = span(b);
      // Spans 0..10 and 9.7..20 share 0.3, which a tolerance of 0.5 counts as apart. A real gap
      // makes the difference negative and ends here too.
      if (std::min(ahi, bhi) - std::max(alo, blo) <= tol) return false;
    }
  return true;
}

struct TextItem {
  const d::Node* node;
  std::vector<d::Bounds> boxes;  // content points, each line (one box for a picture)
  d::Bounds all;
  // The nearest button above the text, or empty when it is in none.
  std::optional<Frame> button;
  size_t order;
  std::vector<Quad> quads;  // each line as drawn (turned with the text)
};

// A drawn leaf that is no text: it hides whatever text it is drawn over.
struct Picture {
  const d::Node* node;
  d::Bounds bounds;  // as shown, after clipping
  size_t order;
  Quad quad;  // as drawn, before clipping
};

// A node counts as below itself, so a rule may mark either a text or a group above it.
bool below(const d::Node& n, const d::Node& ancestor) {
  for (const d::Node* p = &n; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// The size a text's letters are drawn at, in content points.
double drawnSize(const d::Text& t) {
  // The determinant is the factor by which the area grows, so its root is the mean scale of both
  // directions: font size 20 at half scale has determinant 0.25, root 0.5, and is drawn at 10
  // points. The absolute value keeps a mirrored text from giving a negative root.
  const d::Transform m = t.contentTransform();
  return t.options().fontSize * std::sqrt(std::abs(m.determinant()));
}

// Meant for one walk from the root and then one finish. The records are added in draw order and
// share one numbering, so their order values can be compared across the lists.
class Walker {
 public:
  Walker(const LayoutRules& r, LayoutReport& report) : rules_(r), report_(report) {}

  // Alpha, clip and button are handed down as they stand at the parent, and each node changes its
  // own copy, so siblings do not affect each other. A parent takes its number before its children,
  // and a later sibling takes a higher one.
  void walk(const d::Node& n, double alpha, const std::optional<d::Bounds>& clip, const std::optional<Frame>& button,
            const d::Node* clipOwner) {
    if (!n.isVisible || listed(&n, rules_.ignore)) return;
    const double a = alpha * n.alpha;
    if (a < 0.02) {  // touch areas and faded-out objects show nothing, but a shield still takes touches
      // At exactly 0 the whole subtree is dropped; at 0.01 it is still searched for shields.
      if (a > 0) faint(n, clip);
      return;
    }
    const size_t order = order_++;
    std::optional<d::Bounds> myClip = clip;
    const d::Node* myClipOwner = clipOwner;
    auto narrow = [&](const d::Bounds& local) {
      // The clip is turned into content points before it meets the inherited one, so nested clips
      // can only get smaller.
      d::Bounds c = transformed(local, n.contentTransform());
      myClip = myClip ? myClip->intersect(c) : c;
      // Clips with nothing in common become a valid box of no size. Everything below then counts
      // as clipped away, instead of meeting an invalid clip.
      if (!myClip->valid) myClip = d::Bounds{0, 0, 0, 0, true};
      myClipOwner = &n;
    };
    if (auto* c = dynamic_cast<const d::Container*>(&n)) narrow(c->clipBox());
    if (auto w = n.maskWindow()) narrow(*w);

    // Recorded before the children are walked, so a panel that is a group has a lower order than
    // the texts in it and finish can find it as their home.
    if (listed(&n, rules_.panels) || (!n.name.empty() && nameMatches(n.name, rules_.panelNames)))
      panels_.push_back({&n, n.contentBounds(), order});

    // A button inside another replaces it for the nodes below.
    std::optional<Frame> myButton = button;
    if (auto* b = dynamic_cast<const FW_Button*>(&n); b && b->normalImage())
      myButton = Frame{&n, b->normalImage()->contentBounds(), order};
    if (auto* f = dynamic_cast<const FW_FlexibleButton*>(&n); f && f->normalFrame())
      myButton = Frame{&n, f->normalFrame()->contentBounds(), order};

    const bool writing = listed(&n, rules_.writing) || (!n.name.empty() && nameMatches(n.name, rules_.writingNames));
    // A group marked as writing is not entered: its whole box stands for it, and its children are
    // neither recorded nor checked.
    if (n.isGroup() && !writing) {
      for (const auto& child : static_cast<const d::Group&>(n).children())
        walk(*child, a, myClip, myButton, myClipOwner);
      return;
    }

    // A drawn leaf, or a picture marked as writing (taken whole).
    std::vector<d::Bounds> boxes;
    const auto* text = dynamic_cast<const d::Text*>(&n);
    if (text) {
      const d::Transform t = n.contentTransform();
      for (const auto& line : text->lineInkBoxes()) boxes.push_back(transformed(line, t));
    } else {
      d::Bounds b = n.contentBounds();
      // Leaves of no size draw nothing and end at the check below. Their order number is already
      // spent, which does no harm, since only the sequence matters.
      if (b.valid && b.width() > 0 && b.height() > 0) boxes.push_back(b);
    }
    if (boxes.empty()) return;
    d::Bounds all;
    for (const auto& b : boxes) all.merge(b);

    if (myClip) {
      const d::Bounds shown = all.intersect(*myClip);
      if (!shown.valid || shown.width() <= rules_.tolerance || shown.height() <= rules_.tolerance) return;  // clipped away
      // Only texts and writing are reported as cut; a picture simply goes on with the part that
      // shows. The message needs the full box, so it is built before all is narrowed.
      if ((text || writing) && !inside(all, *myClip, rules_.tolerance))
        problem(describe(n) + " " + box(all) + " is cut " + overhang(all, *myClip, rules_.tolerance) +
                " by the clip of " + describe(*myClipOwner) + " " + box(*myClip) + " (" + nodePath(n) + ")");
      all = shown;
      for (auto& b : boxes) b = b.intersect(*myClip);
      // Dropping a line that is clipped away leaves fewer boxes than quads, as the quads are later
      // made from every line. meeting looks for that difference in count.
      std::erase_if(boxes, [](const d::Bounds& b) { return !b.valid; });
    }
    // Asked before the check against contentArea, which an oversized cover would fail.
    if (!text && !writing && cover(n, all, order)) return;  // an overlay may lie over anything
    if (!inside(all, rules_.contentArea, rules_.tolerance))
      problem(describe(n) + " " + box(all) + " is drawn off the " + std::to_string(int(rules_.contentArea.width())) +
              " x " + std::to_string(int(rules_.contentArea.height())) + " visible area " +
              overhang(all, rules_.contentArea, rules_.tolerance) + " (" + nodePath(n) + ")");
    if (text) {
      ownBox(*text);
      const double size = drawnSize(*text);
      const bool growing =
          std::any_of(rules_.growing.begin(), rules_.growing.end(), [&](const d::Node* g) { return below(n, *g); });
      // The 0.05 fits the one decimal that is printed: with a minimum of 11, a size of 10.96 would
      // print as 11.0 and passes, while 10.9 is reported.
      if (!growing && size < rules_.minTextSize - 0.05) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " is drawn at %.1f points, under the readable %.1f", size, rules_.minTextSize);
        problem(describe(n) + " " + box(all) + buf + " (" + nodePath(n) + ")");
      }
    }
    if (text || writing) {
      std::vector<Quad> quads;
      if (text)
        for (const auto& line : text->lineInkBoxes()) quads.push_back(quadOf(line, n.contentTransform()));
      else
        quads.push_back(quadOf(n.localBounds(), n.contentTransform()));
      texts_.push_back({&n, boxes, all, myButton, order, std::move(quads)});
    } else if (!listed(&n, rules_.panels) && !(!n.name.empty() && nameMatches(n.name, rules_.panelNames))) {
      // Marked panels are kept out, so they are never reported as hiding a text or as a wrong
      // backing.
      pictures_.push_back({&n, all, order, quadOf(n.localBounds(), n.contentTransform())});
    }
  }

  // A nearly transparent subtree: only a touch shield in it matters.
  void faint(const d::Node& n, const std::optional<d::Bounds>& clip) {
    if (!n.isVisible || listed(&n, rules_.ignore)) return;
    if (n.isGroup()) {
      for (const auto& child : static_cast<const d::Group&>(n).children()) faint(*child, clip);
      return;
    }
    d::Bounds b = n.contentBounds();
    if (clip) b = b.intersect(*clip);
    // Passes the next free number without taking it, so a shield shares its order with the next
    // node that walk numbers.
    if (b.valid) cover(n, b, order_);
  }

  // A leaf spanning the 960 x 640 content area is a cover or shield: it must span the whole
  // visible screen. Answers whether it is one.
  bool cover(const d::Node& n, const d::Bounds& b, size_t order) {
    // The leaf must hold the fixed content box to within 1 point: one from 0.5 to 959.5 across is
    // a cover, one starting at 2 is an ordinary leaf.
    if (!inside(kContent, b, 1)) return false;
    // Noted even if the check below fails, so a cover that falls short still counts as lying over
    // what came before.
    covers_.push_back(order);
    if (!inside(rules_.contentArea, b, rules_.tolerance))
      problem("cover " + describe(n) + " " + box(b) + " leaves the visible screen " + box(rules_.contentArea) +
              " uncovered " + overhang(rules_.contentArea, b, rules_.tolerance) + " (" + nodePath(n) + ")");
    return true;
  }

  // A wrapped text whose word is wider than its box sticks out of it.
  void ownBox(const d::Text& t) {
    // Without a wrap width there is no box of its own to leave.
    if (t.options().width <= 0) return;
    const d::Bounds own = t.localBounds();
    d::Bounds ink;
    for (const auto& line : t.lineInkBoxes()) ink.merge(line);
    if (!ink.valid || (ink.xMin >= own.xMin - rules_.tolerance && ink.xMax <= own.xMax + rules_.tolerance)) return;
    // Only left and right are judged here. Taking the top and bottom from the text's own box keeps
    // overhang from naming those sides.
    const d::Bounds across{ink.xMin, own.yMin, ink.xMax, own.yMax, true};
    problem(describe(t) + " " + box(transformed(ink, t.contentTransform())) + " is cut by its own box " +
            box(transformed(own, t.contentTransform())) + " " + overhang(across, own, rules_.tolerance) + " (" +
            nodePath(t) + ")");
  }

  void finish() {
    const double tol = rules_.tolerance;
    // A drop shadow (the same text earlier in the same group) stands and falls with its text.
    std::erase_if(texts_, [this](const TextItem& t) {
      const auto* tt = dynamic_cast<const d::Text*>(t.node);
      if (!tt) return false;
      for (const auto& o : texts_) {
        const auto* ot = dynamic_cast<const d::Text*>(o.node);
        if (ot && o.order > t.order && o.node->parent() == t.node->parent() && ot->text() == tt->text()) return true;
      }
      return false;
    });
    for (const auto& t : texts_) {
      // A text in a button is held to the button's face alone; the panels are not asked.
      if (t.button) {
        if (!inside(t.all, t.button->bounds, tol))
          problem(describe(*t.node) + " " + box(t.all) + " leaves its " + describe(*t.button->node) + " " +
                  box(t.button->bounds) + " " + overhang(t.all, t.button->bounds, tol) + " (" + nodePath(*t.node) + ")");
        continue;
      }
      const d::Point c{(t.all.xMin + t.all.xMax) / 2, (t.all.yMin + t.all.yMax) / 2};
      const Frame* home = nullptr;
      auto covered = [&](const Frame& p) {  // a screen drawn over the panel since
        return std::any_of(covers_.begin(), covers_.end(), [&](size_t o) { return o > p.order && o < t.order; });
      };
      // The smaller area wins among nested panels: 200 x 100 beats the 600 x 400 around it. When
      // no panel qualifies, home stays null and the text has no panel to leave.
      for (const auto& p : panels_)
        if (p.order < t.order && p.bounds.contains(c) && !covered(p) &&
            (!home || p.bounds.width() * p.bounds.height() < home->bounds.width() * home->bounds.height()))
          home = &p;
      if (!home) continue;
      d::Bounds room = home->bounds;
      const double in = rules_.panelInset;
      // Every edge moves in: 100..500 with an inset of 20 leaves 120..480. If the inset is more
      // than half the panel the edges cross, and no text can fit between them.
      room = {room.xMin + in, room.yMin + in, room.xMax - in, room.yMax - in, room.width() > 2 * in && room.height() > 2 * in};
      if (!inside(t.all, room, tol))
        problem(describe(*t.node) + " " + box(t.all) + " leaves its panel " + describe(*home->node) + " " +
                box(home->bounds) + (in > 0 ? " (" + std::to_string(int(in)) + " in from its edge)" : std::string()) +
                " " + overhang(t.all, room, tol) + " (" + nodePath(*t.node) + ")");
    }
    // texts_ is in draw order, so each pair is seen once with the earlier text first, as overlap
    // expects.
    for (size_t i = 0; i < texts_.size(); ++i)
      for (size_t j = i + 1; j < texts_.size(); ++j) overlap(texts_[i], texts_[j]);
    for (const auto& t : texts_)
      if (dynamic_cast<const d::Text*>(t.node))
        for (const auto& p : pictures_) {
          // Draw order splits the work: hides looks at pictures after the text, standsOn at those
          // before it.
          hides(p, t);
          if (rules_.onlyMarkedBackings) standsOn(t, p);
        }
  }

 private:
  void overlap(const TextItem& a, const TextItem& b) {
    const double tol = rules_.tolerance;
    // Comparing line by line lets a text sit beside another's short last line. shared grows to the
    // box around all the meeting places, so the printed size can be larger than any single one.
    d::Bounds shared;
    for (const auto& x : a.boxes)
      for (const auto& y : b.boxes) {
        d::Bounds s = x.intersect(y);
        if (s.valid && s.width() > tol && s.height() > tol) shared.merge(s);
      }
    if (!shared.valid) return;
    // A panel drawn between the two covers the earlier one where they meet.
    for (const auto& p : panels_)
      if (p.order > a.order && p.order < b.order && inside(shared, p.bounds, 0)) return;
    // No position is compared, because a cover spans the whole content area.
    for (size_t c : covers_)  // a screen over the one below it
      if (c > a.order && c < b.order) return;
    char size[48];
    std::snprintf(size, sizeof size, "%.1f x %.1f", shared.width(), shared.height());
    problem(describe(*a.node) + " " + box(a.all) + " and " + describe(*b.node) + " " + box(b.all) + " overlap by " +
            size + " at " + box(shared) + " (" + nodePath(*a.node) + " and " + nodePath(*b.node) + ")");
  }

  // Where a picture and a text's ink meet as drawn (turned boxes), unless the picture is part
  // of the text's button or a panel or cover drawn between the two lies over the place anyway.
  std::optional<d::Bounds> meeting(const Picture& p, const TextItem& t) const {
    if (t.button && below(*p.node, *t.button->node)) return std::nullopt;
    const double tol = rules_.tolerance;
    d::Bounds shared;
    for (size_t i = 0; i < t.boxes.size(); ++i) {
      // Both tests are needed: the bounds are clipped but upright, the quad is turned but not
      // clipped. Box i and quad i belong to the same line only while the counts agree; otherwise
      // the upright boxes decide alone.
      d::Bounds s = t.boxes[i].intersect(p.bounds);
      const bool drawnOver = t.boxes.size() != t.quads.size() || quadsOverlap(t.quads[i], p.quad, tol);
      if (s.valid && s.width() > tol && s.height() > tol && drawnOver) shared.merge(s);
    }
    if (!shared.valid) return std::nullopt;
    // Sorted so that the same tests serve a picture before the text and one after it.
    const size_t lo = std::min(p.order, t.order), hi = std::max(p.order, t.order);
    if (t.button && t.button->order > lo && t.button->order < hi && inside(shared, t.button->bounds, 0))
      return std::nullopt;  // the text's button face lies over the picture
    for (const auto& pl : panels_)
      if (pl.order > lo && pl.order < hi && inside(shared, pl.bounds, 0)) return std::nullopt;
    // The upper end is included because a faint shield has the number of the node drawn right
    // after it, and so still lies between the two.
    for (size_t c : covers_)
      if (c > lo && c <= hi) return std::nullopt;
    return shared;
  }

  static std::string by(const d::Bounds& shared) {
    char size[48];
    std::snprintf(size, sizeof size, "%.1f x %.1f", shared.width(), shared.height());
    return std::string(" by ") + size + " at " + box(shared);
  }

  // A picture drawn after a text, over its ink.
  void hides(const Picture& p, const TextItem& t) {
    if (p.order < t.order) return;
    const auto shared = meeting(p, t);
    if (!shared) return;
    problem(describe(*p.node) + " " + box(p.bounds) + " is drawn over " + describe(*t.node) + " " + box(t.all) +
            by(*shared) + " (" + nodePath(*p.node) + " over " + nodePath(*t.node) + ")");
  }

  // A text drawn over a picture nobody marked as what it is written on.
  void standsOn(const TextItem& t, const Picture& p) {
    if (p.order > t.order) return;
    // Either side of a pair may be a group above the node. A pair with a null on either side
    // permits nothing.
    for (const auto& [texts, backing] : rules_.backings)
      if (texts && below(*t.node, *texts) && backing && below(*p.node, *backing)) return;
    const auto shared = meeting(p, t);
    if (!shared) return;
    problem(describe(*t.node) + " " + box(t.all) + " is drawn over " + describe(*p.node) + " " + box(p.bounds) +
            ", which is not what it is written on," + by(*shared) + " (" + nodePath(*t.node) + " over " +
            nodePath(*p.node) + ")");
  }

  void problem(std::string s) { report_.problems.push_back(std::move(s)); }

  // Tells what a cover is, whatever the window shape; how far it must reach is judged by
  // rules_.contentArea.
  static constexpr d::Bounds kContent{0, 0, 960, 640, true};

  // Held by reference, so the rules and the report must outlive the walker.
  const LayoutRules& rules_;
  LayoutReport& report_;
  size_t order_ = 0;
  std::vector<Frame> panels_;
  std::vector<TextItem> texts_;
  std::vector<Picture> pictures_;
  std::vector<size_t> covers_;  // draw order of each cover
};

}  // namespace

std::string LayoutReport::text() const {
  std::ostringstream out;
  for (const auto& p : problems) out << p << '\n';
  return out.str();
}

std::string nodePath(const d::Node& node) {
  std::vector<std::string> parts;
  for (const d::Node* n = &node; n; n = n->parent()) {
    // A text goes by its kind even if it has a name. The top node always reads "root".
    std::string part = n->name.empty() || dynamic_cast<const d::Text*>(n) ? kindOf(*n) : n->name;
    if (const d::Group* p = n->parent()) part = std::to_string(p->indexOf(*n)) + ":" + part;
    else part = "root";
    parts.push_back(part);
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

LayoutReport checkLayout(const d::Node& root, const LayoutRules& rules) {
  LayoutReport report;
  Walker w(rules, report);
  // The null clip owner is never read: narrow sets owner and clip together, and the owner is used
  // only where there is a clip.
  w.walk(root, 1, std::nullopt, std::nullopt, nullptr);
  w.finish();
  return report;
}

d::Bounds visibleArea(const d::ScreenMetrics& m) {
  return {m.screenLeftX, m.screenTopY, m.screenRightX, m.screenBottomY, true};
}

bool drawnOver(const d::Node& node, const d::Bounds& b, double tolerance) {
  // The node's box is taken without any clipping, and b is already in content points, so it gets a
  // default transform.
  return quadsOverlap(quadOf(node.localBounds(), node.contentTransform()), quadOf(b, d::Transform{}), tolerance);
}

::testing::AssertionResult layoutFits(const d::Node& root, const LayoutRules& rules) {
  auto report = checkLayout(root, rules);
  if (report.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "layout problems:\n" << report.text();
}

}  // namespace testsupport
