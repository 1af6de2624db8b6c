/*
 * Checks atlas frame tables, their twins and their images, and gathers the findings as lines of
 * text instead of stopping at the first one. validateAtlases walks the catalogue: it checks the
 * single table and its image, then, where the atlas has a twin, does the same for that and
 * measures it against the single table. A table that cannot be read ends the work for its atlas,
 * since the later steps need it. Within one table the checks share a list of names as long as the
 * frames, so names[i] belongs to frames[i].
 */
#include "image_sheets/atlas_validator.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "engine/system/files.h"

namespace image_sheets {

namespace {

// Collects the lines for one module. add streams its parts one after another, so numbers and
// strings can be mixed, and puts the module's name in front. take moves the list out, so it has to
// be the last call.
class Problems {
 public:
  explicit Problems(std::string module) : module_(std::move(module)) {}
  template <class... A>
  void add(const A&... parts) {
    std::ostringstream s;
    s << module_ << ": ";
    (s << ... << parts);
    list_.push_back(s.str());
  }
  std::vector<std::string> take() { return std::move(list_); }

 private:
  std::string module_;
  std::vector<std::string> list_;
};

// Counts from 1 as the stored index does, so i = 0 reads "position 1". A frame without a name
// shows as "?" and can still be reported.
std::string label(const std::vector<std::string>& names, size_t i) {
  std::string n = i < names.size() && !names[i].empty() ? names[i] : "?";
  return "position " + std::to_string(i + 1) + " (" + n + ")";
}

// Both names must stand in the same group; membership in two different groups does not count.
bool inGroup(const AtlasInfo& a, const std::string& n1, const std::string& n2) {
  for (const auto& g : a.shared)
    if (std::find(g.begin(), g.end(), n1) != g.end() && std::find(g.begin(), g.end(), n2) != g.end()) return true;
  return false;
}

void checkPositions(const FrameTable& t, Problems& p) {
  const int n = static_cast<int>(t.frames.size());
  std::map<int, std::vector<std::string>> byPos;
  std::map<std::string, int> seen;
  for (const IndexEntry& e : t.frameIndex) {
    // Testing for exactly 2 reports a repeated name once, even when it stands there three times or
    // more.
    if (++seen[e.name] == 2) p.add("name ", e.name, " stands in the index twice");
    // A position out of range stays out of byPos, so the place left unfilled shows up as a gap as
    // well. With 3 frames and positions 1, 2 and 4 there is one line for the 4 and one for the gap
    // at 3.
    if (e.position < 1 || e.position > n)
      p.add("name ", e.name, " points at position ", e.position, ", outside 1..", n);
    else
      byPos[e.position].push_back(e.name);
  }
  for (int pos = 1; pos <= n; ++pos) {
    auto it = byPos.find(pos);
    if (it == byPos.end())
      p.add("gap: position ", pos, " has no name");
    else if (it->second.size() > 1)
      p.add("position ", pos, " holds two names: ", it->second[0], " and ", it->second[1]);
  }
}

void checkOrderAndNames(const std::vector<std::string>& names, const AtlasInfo& a, Problems& p) {
  // Pairs with an empty name are passed over: a gap is already reported by checkPositions and has
  // no order to test.
  for (size_t i = 1; i < names.size(); ++i)
    if (!names[i - 1].empty() && !names[i].empty() && !byteLess(names[i - 1], names[i]))
      p.add(label(names, i), " is out of byte order after ", names[i - 1]);
  if (names.size() != a.names.size()) p.add("holds ", names.size(), " frames, expected ", a.names.size());
  // Only the length both lists share is compared. A name missing near the start shifts those
  // behind it, so one slip can give a line for many later positions.
  for (size_t i = 0; i < std::min(names.size(), a.names.size()); ++i)
    if (names[i] != a.names[i]) p.add(label(names, i), " should be ", a.names[i]);
}

void checkRects(const FrameTable& t, const std::vector<std::string>& names, const AtlasInfo& a, bool twin,
                Problems& p) {
  const int sp = spacing(a.kind, twin);
  // The bounds are those the table itself states; checkTable compares that size with the catalogue
  // separately.
  const int W = t.sheetContentWidth, H = t.sheetContentHeight;
  for (size_t i = 0; i < t.frames.size(); ++i) {
    const SheetFrame& f = t.frames[i];
    if (f.width <= 0 || f.height <= 0) {
      p.add(label(names, i), " is empty");
      continue;
    }
    // The right and lower ends are exclusive. With W = 100 and sp = 2, a frame at x = 90 passes
    // with width 8 (ends at 98), is too close to the edge with width 9 and leaves the image with
    // width 11.
    if (f.x + f.width > W || f.y + f.height > H)
      p.add(label(names, i), " reaches outside the ", W, " x ", H, " image");
    else if (f.x < sp || f.y < sp || f.x + f.width > W - sp || f.y + f.height > H - sp)
      p.add(label(names, i), " lies closer than ", sp, " px to the image's edge");
  }
  for (size_t i = 0; i < t.frames.size(); ++i) {
    for (size_t j = i + 1; j < t.frames.size(); ++j) {
      const SheetFrame& f = t.frames[i];
      const SheetFrame& g = t.frames[j];
      // Identical rectangles are legal only for names listed as one picture, and then the trim
      // fields must agree too. Either way the pair skips the tests below, which would call it an
      // overlap.
      if (f.sameRect(g)) {
        if (!inGroup(a, names[i], names[j]))
          p.add(label(names, i), " and ", label(names, j), " share a rectangle but are not one picture");
        else if (f.trim != g.trim)
          p.add(label(names, i), " and ", label(names, j), " are one picture but differ in their trim fields");
        continue;
      }
      // A gap along one axis is enough, and touching edges count as apart when gap is 0. For f.x =
      // 0, f.width = 10 and g.x = 11 in the same row, apart(0) holds but apart(2) fails because 12
      // > 11, so the pair is too close rather than overlapping.
      auto apart = [&](int gap) {
        return f.x + f.width + gap <= g.x || g.x + g.width + gap <= f.x || f.y + f.height + gap <= g.y ||
               g.y + g.height + gap <= f.y;
      };
      if (!apart(0))
        p.add(label(names, i), " overlaps ", label(names, j));
      else if (!apart(sp))
        p.add(label(names, i), " and ", label(names, j), " are closer than ", sp, " px");
    }
  }
  // Every listed group must really be one picture.
  for (const auto& g : a.shared) {
    // The first member found in the table is the yardstick for the others. The comparison covers
    // rectangle and trim fields, so it catches members stored as separate rectangles, which the
    // pair loop accepts if they are well spaced.
    const SheetFrame* first = nullptr;
    for (const std::string& n : g) {
      auto it = std::find(names.begin(), names.end(), n);
      if (it == names.end()) continue;
      const SheetFrame& f = t.frames[static_cast<size_t>(it - names.begin())];
      if (!first)
        first = &f;
      else if (!(f == *first))
        p.add(g.front(), " and ", n, " should be one picture");
    }
  }
}

void checkTrim(const FrameTable& t, const std::vector<std::string>& names, const AtlasInfo& a, bool twin, Problems& p) {
  const Size lim = overrunLimit(a.kind, twin);
  for (size_t i = 0; i < t.frames.size(); ++i) {
    const SheetFrame& f = t.frames[i];
    // All expects trim fields everywhere, Some expects them except on the listed names, and any
    // other mode expects none.
    bool wantTrim = a.trim == TrimMode::All ||
                    (a.trim == TrimMode::Some &&
                     std::find(a.untrimmedNames.begin(), a.untrimmedNames.end(), names[i]) == a.untrimmedNames.end());
    if (wantTrim && !f.trim) p.add(label(names, i), " lacks trim fields");
    if (!wantTrim && f.trim) p.add(label(names, i), " carries trim fields it should not");
    if (!f.trim) continue;
    const TrimFields& tr = *f.trim;
    // Overrun is how far the kept rectangle ends beyond the untrimmed picture: sourceX 3, width 20
    // and sourceWidth 22 give 1 px. A rectangle ending inside gives a negative number, which
    // passes a limit of 0 and is printed as 0.
    int right = tr.sourceX + f.width - tr.sourceWidth;
    int bottom = tr.sourceY + f.height - tr.sourceHeight;
    if (right > lim.width || bottom > lim.height)
      p.add(label(names, i), " reaches ", std::max(right, 0), " px right and ", std::max(bottom, 0),
            " px below its untrimmed picture (at most ", lim.width, " and ", lim.height, ")");
  }
}

void checkSizesAndRows(const FrameTable& t, const std::vector<std::string>& names, const AtlasInfo& a, bool twin,
                       Problems& p) {
  // Single tables are held to a size per name prefix, and a name matching several prefixes must
  // meet each of them. A twin table has at most one size, which then applies to all its frames.
  if (!twin) {
    for (const UniformSize& u : a.uniformSizes)
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i].rfind(u.prefix, 0) == 0 &&
            (t.frames[i].drawnWidth() != u.size.width || t.frames[i].drawnHeight() != u.size.height))
          p.add(label(names, i), " has the untrimmed size ", t.frames[i].drawnWidth(), " x ", t.frames[i].drawnHeight(),
                ", expected ", u.size.width, " x ", u.size.height);
  } else if (a.twinUntrimmed) {
    for (size_t i = 0; i < names.size(); ++i)
      if (t.frames[i].drawnWidth() != a.twinUntrimmed->width || t.frames[i].drawnHeight() != a.twinUntrimmed->height)
        p.add(label(names, i), " has the untrimmed size ", t.frames[i].drawnWidth(), " x ", t.frames[i].drawnHeight(),
              ", expected ", a.twinUntrimmed->width, " x ", a.twinUntrimmed->height);
  }
  for (const FixedRow& r : twin ? a.fixedTwinRows : a.fixedRows) {
    auto it = std::find(names.begin(), names.end(), r.name);
    if (it == names.end()) continue;  // reported with the names
    const SheetFrame& f = t.frames[static_cast<size_t>(it - names.begin())];
    // The whole frame must match, so a row without sourceX also demands a frame without trim
    // fields. A row that sets sourceX must set the other three source values, as they are read
    // without a test.
    SheetFrame want{r.x, r.y, r.width, r.height, std::nullopt};
    if (r.sourceX) want.trim = TrimFields{*r.sourceX, *r.sourceY, *r.sourceWidth, *r.sourceHeight};
    if (!(f == want)) p.add(r.name, " differs from its listed row");
  }
  if (a.kind == AtlasKind::Crewline) {
    // Place, size and trim offsets must be multiples of g; the untrimmed size is not tested. In a
    // single table x = 15 leaves 1 after division by 7 and is reported, once per frame however
    // many values are off.
    const int g = twin ? 20 : 7;
    for (size_t i = 0; i < t.frames.size(); ++i) {
      const SheetFrame& f = t.frames[i];
      int sx = f.trim ? f.trim->sourceX : 0, sy = f.trim ? f.trim->sourceY : 0;
      for (int v : {f.x, f.y, f.width, f.height, sx, sy})
        if (v % g != 0) {
          p.add(label(names, i), " is off the ", g, " px grid");
          break;
        }
    }
  }
}

}  // namespace

int singleFromTwin(int twinSize, Scale k) {
  // Nearest whole number of twin / k: a half goes up for k = 2 and to the even neighbour
  // otherwise.
  long long q = static_cast<long long>(twinSize) * k.den;
  // Whole-number arithmetic keeps ties exact. With k = 2/1 a twin size of 5 gives base 2, rest 1,
  // a tie that goes up to 3. With k = 20/7, 30 gives 210 / 20 = 10 rest 10 and stays at the even
  // 10, while 50 gives 17 rest 10 and becomes 18. Sizes are expected to be 0 or more, since a
  // negative rest would miss these branches.
  long long base = q / k.num, rest = q % k.num;
  if (rest * 2 > k.num) return static_cast<int>(base + 1);
  if (rest * 2 == k.num) {
    if (k.num == 2 * k.den) return static_cast<int>(base + 1);
    return static_cast<int>(base % 2 == 0 ? base : base + 1);
  }
  return static_cast<int>(base);
}

std::vector<std::string> checkTable(const FrameTable& table, const AtlasInfo& atlas, bool twin) {
  Problems p(twin ? twinModule(atlas.module) : atlas.module);
  Size want = twin ? twinContentSize(atlas) : atlas.content;
  if (table.sheetContentWidth != want.width || table.sheetContentHeight != want.height)
    p.add("content size ", table.sheetContentWidth, " x ", table.sheetContentHeight, ", expected ", want.width, " x ",
          want.height);
  checkPositions(table, p);
  // Where two entries claim one position, the first non-empty name is kept, so the later checks
  // run even on a table that checkPositions complained about.
  auto names = table.namesByPosition();
  checkOrderAndNames(names, atlas, p);
  checkRects(table, names, atlas, twin, p);
  checkTrim(table, names, atlas, twin, p);
  checkSizesAndRows(table, names, atlas, twin, p);
  return p.take();
}

std::vector<std::string> checkTwin(const FrameTable& single, const FrameTable& twin, const AtlasInfo& atlas) {
  Problems p(twinModule(atlas.module));
  const Scale k = twinScale(atlas.kind);
  // Cross-multiplying tests the ratio without rounding: at k = 2/1, 7 matches only 14. The wide
  // type keeps the products from overflowing int.
  auto scaled = [&](int v, int got) { return static_cast<long long>(v) * k.num == static_cast<long long>(got) * k.den; };
  if (!scaled(single.sheetContentWidth, twin.sheetContentWidth) ||
      !scaled(single.sheetContentHeight, twin.sheetContentHeight))
    p.add("content size ", twin.sheetContentWidth, " x ", twin.sheetContentHeight, " is not exactly ", k.num, "/", k.den,
          " times ", single.sheetContentWidth, " x ", single.sheetContentHeight);
  auto sn = single.namesByPosition(), tn = twin.namesByPosition();
  if (sn != tn) p.add("names or positions differ from the single-resolution table");
  // Frames are paired by position even if the names differ, and surplus frames in the longer table
  // are not compared.
  const size_t n = std::min(single.frames.size(), twin.frames.size());
  for (size_t i = 0; i < n; ++i) {
    const SheetFrame& s = single.frames[i];
    const SheetFrame& t = twin.frames[i];
    if (!scaled(s.x, t.x) || !scaled(s.y, t.y) || !scaled(s.width, t.width) || !scaled(s.height, t.height))
      p.add(label(tn, i), " rectangle ", t.x, ",", t.y, " ", t.width, " x ", t.height, " is not exactly ", k.num, "/",
            k.den, " times ", s.x, ",", s.y, " ", s.width, " x ", s.height);
    // Past this point both frames have trim fields or neither has, which the reads of s.trim and
    // t.trim below rely on.
    if (s.trim.has_value() != t.trim.has_value()) {
      p.add(label(tn, i), " trim fields present in one table only");
      continue;
    }
    if (!s.trim) continue;
    if (!scaled(s.trim->sourceX, t.trim->sourceX) || !scaled(s.trim->sourceY, t.trim->sourceY))
      p.add(label(tn, i), " trim offset is not exactly ", k.num, "/", k.den, " times the single one");
    // Unlike the rectangle and offsets, the untrimmed size need not scale exactly. At k = 2/1 a
    // twin width of 15 fits a single width of 8.
    if (singleFromTwin(t.trim->sourceWidth, k) != s.trim->sourceWidth ||
        singleFromTwin(t.trim->sourceHeight, k) != s.trim->sourceHeight)
      p.add(label(tn, i), " untrimmed size ", t.trim->sourceWidth, " x ", t.trim->sourceHeight, " does not round to ",
            s.trim->sourceWidth, " x ", s.trim->sourceHeight);
  }
  return p.take();
}

std::optional<Size> pngSize(const std::filesystem::path& file) {
  auto bytes = readResourceFile(file);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The first 24 bytes hold all that is needed: signature, chunk length, chunk type, width and
  // height. The size test comes first so the reads below stay in range; the picture data is not
  // decoded.
  if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, reinterpret_cast<const char*>(sig), 8) != 0 ||
      bytes->compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto be = [&](size_t at) {
    uint32_t v = 0;
    // The bytes are stored highest first, so 0, 0, 1, 0 becomes 256. The cast stops bytes from
    // 0x80 up being widened as negative numbers.
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>((*bytes)[at + i]);
    return static_cast<int>(v);
  };
  return Size{be(16), be(20)};
}

std::vector<std::string> validateAtlases(const std::filesystem::path& root) {
  std::vector<std::string> all;
  AtlasModules modules(root);
  auto append = [&](std::vector<std::string> more) { all.insert(all.end(), more.begin(), more.end()); };
  // Takes the module's name apart from the image path so that twin images are reported under the
  // twin module.
  auto checkImage = [&](const std::string& module, const std::string& image, Size want) {
    auto got = pngSize(root / image);
    if (!got)
      all.push_back(module + ": image " + image + " missing or not a PNG");
    else if (!(*got == want))
      all.push_back(module + ": image " + image + " is " + std::to_string(got->width) + " x " +
                    std::to_string(got->height) + ", expected " + std::to_string(want.width) + " x " +
                    std::to_string(want.height));
  };
  for (const AtlasInfo& a : atlasCatalogue()) {
    std::string err;
    auto single = modules.readTable(a.module, &err);
    if (!single) {
      all.push_back(a.module + ": " + err);
      // The image and the twin are skipped as well, because checkTwin needs this table.
      continue;
    }
    append(checkTable(*single, a, false));
    checkImage(a.module, a.image, a.content);
    if (!a.hasTwin) {
      // An atlas catalogued without a twin must not have the image either, so a leftover file is a
      // problem in itself.
      if (engine::Files::exists(root / twinImage(a.image)))
        all.push_back(a.module + ": has a twin image but should have none");
      continue;
    }
    const std::string tm = twinModule(a.module);
    auto twin = modules.readTable(tm, &err);
    if (!twin) {
      all.push_back(tm + ": " + err);
      continue;
    }
    // The twin is first judged by its own rules and then against the single table, so one wrong
    // frame may be listed by both.
    append(checkTable(*twin, a, true));
    append(checkTwin(*single, *twin, a));
    checkImage(tm, twinImage(a.image), twinContentSize(a));
  }
  return all;
}

}  // namespace image_sheets
