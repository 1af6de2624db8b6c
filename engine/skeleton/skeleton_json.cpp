/*
 * Turns skeleton JSON into a SkeletonData, or into an error message with no data. The file entry
 * point reads the bytes and hands them to the text entry point, which parses them and runs one
 * reader per section. The sections go in dependency order, because slots name bones, skins name
 * slots, and animations name all of these and events; each reader resolves names against what is
 * already stored. A Reject from any reader abandons the whole load, while a LeaveOut drops just
 * the animation being read. Pictures are requested last, once the data is complete.
 */
#include "engine/skeleton/skeleton_json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine::skeleton {

namespace {

const TaggedLog kLog("skeleton");

using nlohmann::json;

// Thrown inside this file only; readSkeletonJson turns it into SkeletonLoad::error.
struct Reject {
  std::string message;
};

// Callers build up the where part as they go deeper (source, bone, timeline, key), so the message
// alone locates the bad value.
[[noreturn]] void reject(const std::string& where, const std::string& what) {
  throw Reject{where + ": " + what};
}

// Thrown while one animation is read: that animation is left out, the rest of the file kept.
struct LeaveOut {
  std::string message;
};

// Shorter animations and key gaps than this are refused: a looping animation of 1e-30 s
// would make one update run through countless passes. A millisecond is far below one frame
// (33 ms) and far above what float key times can blur.
constexpr float kMinSeconds = 0.001f;

// Above 0 and below the minimum, with a 1% allowance: float times a millisecond apart can
// round to just under it.
bool tooShort(float seconds) { return seconds > 0 && seconds < kMinSeconds * 0.99f; }

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Null means the key is absent; a key holding JSON null still yields a pointer. The pointer refers
// into obj, so it must not outlive the parsed document.
const json* member(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Only an absent key gives the fallback; JSON null is refused here, whereas text() accepts it. The
// result is unscaled, so callers multiply lengths by the load scale themselves.
float number(const json& obj, const char* key, float fallback, const std::string& where) {
  const json* v = member(obj, key);
  if (!v) return fallback;
  if (!v->is_number()) reject(where, std::string("\"") + key + "\" must be a number");
  const float f = v->get<float>();
  // A value such as 1e39 is valid JSON but beyond float range, and would spread infinity through
  // the geometry.
  if (!std::isfinite(f)) reject(where, std::string("\"") + key + "\" is too large");
  return f;
}

int whole(const json& obj, const char* key, int fallback, const std::string& where) {
  const json* v = member(obj, key);
  if (!v) return fallback;
  // The test is on how the number is written: 2 passes, 2.0 is refused because it parses as
  // floating point.
  if (!v->is_number_integer()) reject(where, std::string("\"") + key + "\" must be a whole number");
  return v->get<int>();
}

bool flag(const json& obj, const char* key, bool fallback, const std::string& where) {
  const json* v = member(obj, key);
  if (!v) return fallback;
  if (!v->is_boolean()) reject(where, std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

// JSON null counts as absent, so an attachment key can say "name": null to empty its slot. An
// empty string is kept as it is and does not bring in the fallback.
std::string text(const json& obj, const char* key, const std::string& fallback,
                 const std::string& where) {
  const json* v = member(obj, key);
  if (!v || v->is_null()) return fallback;
  if (!v->is_string()) reject(where, std::string("\"") + key + "\" must be a string");
  return v->get<std::string>();
}

std::string requiredText(const json& obj, const char* key, const std::string& where) {
  const json* v = member(obj, key);
  if (!v || !v->is_string() || v->get<std::string>().empty())
    reject(where, std::string("needs a non-empty string \"") + key + "\"");
  return v->get<std::string>();
}

// Returns its own argument, so a check can sit inside an expression or a loop header and run
// before the value is iterated.
const json& requireObject(const json& v, const std::string& where) {
  if (!v.is_object()) reject(where, "must be an object");
  return v;
}

const json& requireArray(const json& v, const std::string& where) {
  if (!v.is_array()) reject(where, "must be an array");
  return v;
}

// A key without a curve keeps the default Curve, which is linear.
Curve readCurve(const json& key, const std::string& where) {
  Curve c;
  const json* v = member(key, "curve");
  if (!v) return c;
  if (v->is_string()) {
    auto s = v->get<std::string>();
    if (s == "linear") return c;
    if (s == "stepped") {
      c.kind = Curve::Kind::Stepped;
      return c;
    }
    reject(where, "unknown curve " + inQuotes(s));
  }
  if (!v->is_array() || v->size() != 4) reject(where, "a curve is \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
  for (const auto& n : *v)
    if (!n.is_number()) reject(where, "curve control points must be numbers");
  c.kind = Curve::Kind::Bezier;
  c.cx1 = (*v)[0].get<float>();
  c.cy1 = (*v)[1].get<float>();
  c.cx2 = (*v)[2].get<float>();
  c.cy2 = (*v)[3].get<float>();
  // Only the y values need this test, as an infinite x already fails the range check below.
  if (!std::isfinite(c.cy1) || !std::isfinite(c.cy2)) reject(where, "curve control points are too large");
  // Outside [0, 1] the curve would run backwards in time.
  if (c.cx1 < 0 || c.cx1 > 1 || c.cx2 < 0 || c.cx2 > 1) reject(where, "curve x control points must lie in [0, 1]");
  return c;
}

// Equal times are accepted. A missing time reads as 0, so it passes only while the previous time
// is still 0; after a key at 0.5 it is refused as out of order.
float readTime(const json& key, float previous, const std::string& where) {
  float t = number(key, "time", 0, where);
  if (t < 0) reject(where, "negative key time");
  if (t < previous) reject(where, "keys are not in time order");
  return t;
}

// A key of a bone or attachment timeline: at the previous key's time (a jump) or at least
// kMinSeconds after it.
float readKeyTime(const json& key, float previous, bool first, const std::string& where) {
  const float t = readTime(key, previous, where);
  // Keys at 0.5 and 0.5004 are too close, but 0.5 twice is a gap of 0 and passes as a jump. The
  // first key is exempt since previous is then just the starting 0, not a real key.
  if (!first && tooShort(t - previous))
    throw LeaveOut{where + ": keys closer than " + std::to_string(int(kMinSeconds * 1000)) + " ms"};
  return t;
}

// defaultValue is what an omitted component means: 0 where the value is added to the setup pose, 1
// where it multiplies it. The default is multiplied by lengthScale too, which changes nothing as
// long as a default other than 0 comes with a lengthScale of 1.
std::vector<VectorKey> readVectorKeys(const json& keys, const std::string& where, bool rotate,
                                      float defaultValue, float lengthScale) {
  std::vector<VectorKey> out;
  float last = 0;
  // The array check sits in the loop condition, so it runs before the first element is touched,
  // and an empty array gives an empty timeline.
  for (size_t i = 0; i < requireArray(keys, where).size(); ++i) {
    const std::string at = where + " key " + std::to_string(i);
    const json& k = requireObject(keys[i], at);
    VectorKey key;
    key.time = last = readKeyTime(k, last, i == 0, at);
    if (rotate) {
      key.x = number(k, "angle", defaultValue, at);
    } else {
      key.x = number(k, "x", defaultValue, at) * lengthScale;
      key.y = number(k, "y", defaultValue, at) * lengthScale;
    }
    key.curve = readCurve(k, at);
    out.push_back(key);
  }
  return out;
}

// A parent is looked up only among the bones already stored. That enforces parents before children
// and rules out cycles and a bone being its own parent, so later code can compute transforms in
// one forward pass.
void readBones(const json& root, float scale, SkeletonData& data, const std::string& src) {
  const json* bones = member(root, "bones");
  if (!bones) reject(src, "has no \"bones\"");
  requireArray(*bones, src + ": \"bones\"");
  // With this check and the parent rule below, loaded data has at least one bone, and bones[0] is
  // the single root.
  if (bones->empty()) reject(src, "\"bones\" is empty");
  for (size_t i = 0; i < bones->size(); ++i) {
    const std::string at = src + ": bone " + std::to_string(i);
    const json& b = requireObject((*bones)[i], at);
    BoneData bone;
    bone.name = requiredText(b, "name", at);
    const std::string bat = src + ": bone " + inQuotes(bone.name);
    if (data.findBone(bone.name) >= 0) reject(bat, "defined twice");
    std::string parent = text(b, "parent", "", bat);
    if (!parent.empty()) {
      bone.parent = data.findBone(parent);
      if (bone.parent < 0) reject(bat, "parent " + inQuotes(parent) + " is not defined before it");
    } else if (i != 0) {
      reject(bat, "only the first bone may have no parent");
    }
    // Only lengths take the load scale: at 0.35 an x of 100 becomes 35, while rotation and the
    // scale factors stay as written.
    bone.length = number(b, "length", 0, bat) * scale;
    bone.x = number(b, "x", 0, bat) * scale;
    bone.y = number(b, "y", 0, bat) * scale;
    bone.rotation = number(b, "rotation", 0, bat);
    bone.scaleX = number(b, "scaleX", 1, bat);
    bone.scaleY = number(b, "scaleY", 1, bat);
    data.bones.push_back(bone);
  }
}

void readSlots(const json& root, SkeletonData& data, const std::string& src) {
  const json* slots = member(root, "slots");
  if (!slots) return;
  requireArray(*slots, src + ": \"slots\"");
  for (size_t i = 0; i < slots->size(); ++i) {
    const std::string at = src + ": slot " + std::to_string(i);
    const json& s = requireObject((*slots)[i], at);
    SlotData slot;
    slot.name = requiredText(s, "name", at);
    const std::string sat = src + ": slot " + inQuotes(slot.name);
    if (data.findSlot(slot.name) >= 0) reject(sat, "defined twice");
    std::string bone = requiredText(s, "bone", sat);
    slot.bone = data.findBone(bone);
    if (slot.bone < 0) reject(sat, "bone " + inQuotes(bone) + " not found");
    // The key can't be checked yet because skins are read after slots; checkSetupAttachments does
    // it once they are in.
    slot.attachment = text(s, "attachment", "", sat);
    data.slots.push_back(slot);
  }
}

void readSkins(const json& root, float scale, SkeletonData& data,
               const std::string& src) {
  // The default skin is added before the section is looked at, so defaultSkin() has something to
  // return even for a file without skins.
  data.skins.push_back(Skin{"default", {}});
  const json* skins = member(root, "skins");
  if (!skins) return;
  requireObject(*skins, src + ": \"skins\"");
  for (auto it = skins->begin(); it != skins->end(); ++it) {
    const std::string at = src + ": skin " + inQuotes(it.key());
    if (it.key().empty()) reject(at, "a skin needs a name");
    if (it.key() != "default") data.skins.push_back(Skin{it.key(), {}});
    // Taken after the push_back above, which may move the vector's elements. The reference serves
    // this one pass only, because the next skin may move them again.
    Skin& skin = it.key() == "default" ? data.skins.front() : data.skins.back();
    for (auto slotIt = requireObject(it.value(), at).begin(); slotIt != it.value().end(); ++slotIt) {
      const std::string sat = at + " slot " + inQuotes(slotIt.key());
      int slot = data.findSlot(slotIt.key());
      if (slot < 0) reject(sat, "slot not found");
      const json& entries = requireObject(slotIt.value(), sat);
      for (auto a = entries.begin(); a != entries.end(); ++a) {
        const std::string aat = sat + " attachment " + inQuotes(a.key());
        const json& att = requireObject(a.value(), aat);
        std::string type = text(att, "type", "region", aat);
        if (type != "region") reject(aat, "unsupported attachment type " + inQuotes(type));
        RegionAttachment region;
        // Without a name of its own the attachment is named after its key. Setting one lets
        // several skins use different pictures under the same key.
        region.name = text(att, "name", a.key(), aat);
        region.x = number(att, "x", 0, aat) * scale;
        region.y = number(att, "y", 0, aat) * scale;
        region.rotation = number(att, "rotation", 0, aat);
        region.scaleX = number(att, "scaleX", 1, aat);
        region.scaleY = number(att, "scaleY", 1, aat);
        region.width = number(att, "width", 0, aat) * scale;
        region.height = number(att, "height", 0, aat) * scale;
        region.upright = flag(att, "upright", false, aat);
        // An omitted width or height was read as 0, so this check also makes both of them
        // required.
        if (region.width <= 0 || region.height <= 0) reject(aat, "needs a positive width and height");
        skin.attachments.emplace(std::make_pair(slot, a.key()), std::move(region));
      }
    }
  }
}

void readEvents(const json& root, SkeletonData& data, const std::string& src) {
  const json* events = member(root, "events");
  if (!events) return;
  requireObject(*events, src + ": \"events\"");
  for (auto it = events->begin(); it != events->end(); ++it) {
    const std::string at = src + ": event " + inQuotes(it.key());
    if (it.key().empty()) reject(at, "an event needs a name");
    EventData e;
    e.name = it.key();
    // These values are defaults for the event's keys in animations, which may override each of
    // them.
    e.intValue = whole(requireObject(it.value(), at), "int", 0, at);
    e.stringValue = text(it.value(), "string", "", at);
    data.events.push_back(e);
  }
}

// One skin holding the key is enough, so a key that passes may still be absent from another skin.
bool attachmentExists(const SkeletonData& data, int slot, const std::string& key) {
  for (const auto& skin : data.skins)
    if (skin.find(slot, key)) return true;
  return false;
}

// One animation; LeaveOut when its keys are too close or it is too short.
Animation readAnimation(const std::string& name, const json& a, float scale, const SkeletonData& data,
                        const std::string& at) {
  Animation anim;
  anim.name = name;
  auto extend = [&anim](float t) { anim.duration = std::max(anim.duration, t); };

  if (const json* bones = member(a, "bones")) {
    for (auto b = requireObject(*bones, at + " bones").begin(); b != bones->end(); ++b) {
      const std::string bat = at + " bone " + inQuotes(b.key());
      BoneTimelines tl;
      tl.bone = data.findBone(b.key());
      if (tl.bone < 0) reject(bat, "bone not found");
      const json& kinds = requireObject(b.value(), bat);
      for (auto k = kinds.begin(); k != kinds.end(); ++k) {
        const std::string kat = bat + " " + k.key();
        if (k.key() == "rotate")
          tl.rotate = readVectorKeys(k.value(), kat, true, 0, 1);
        else if (k.key() == "translate")
          tl.translate = readVectorKeys(k.value(), kat, false, 0, scale);
        else if (k.key() == "scale")
          tl.scale = readVectorKeys(k.value(), kat, false, 1, 1);
        else
          reject(kat, "unknown bone timeline");
      }
      // Keys are in time order, so the last one of each timeline is its latest. With rotate ending
      // at 0.5 and translate at 1.2, the duration becomes 1.2.
      for (const auto* keys : {&tl.rotate, &tl.translate, &tl.scale})
        if (!keys->empty()) extend(keys->back().time);
      anim.bones.push_back(std::move(tl));
    }
  }

  if (const json* slots = member(a, "slots")) {
    for (auto s = requireObject(*slots, at + " slots").begin(); s != slots->end(); ++s) {
      const std::string sat = at + " slot " + inQuotes(s.key());
      SlotTimelines tl;
      tl.slot = data.findSlot(s.key());
      if (tl.slot < 0) reject(sat, "slot not found");
      const json& kinds = requireObject(s.value(), sat);
      for (auto k = kinds.begin(); k != kinds.end(); ++k) {
        if (k.key() != "attachment") reject(sat + " " + k.key(), "unknown slot timeline");
        float last = 0;
        for (size_t i = 0; i < requireArray(k.value(), sat).size(); ++i) {
          const std::string kat = sat + " attachment key " + std::to_string(i);
          const json& key = requireObject(k.value()[i], kat);
          AttachmentKey ak;
          ak.time = last = readKeyTime(key, last, i == 0, kat);
          ak.attachment = text(key, "name", "", kat);
          // An empty name is a valid key, one that empties the slot, so only names that are set
          // are looked up.
          if (!ak.attachment.empty() && !attachmentExists(data, tl.slot, ak.attachment))
            reject(kat, "no skin has attachment " + inQuotes(ak.attachment) + " for this slot");
          tl.attachment.push_back(ak);
        }
      }
      if (!tl.attachment.empty()) extend(tl.attachment.back().time);
      anim.slots.push_back(std::move(tl));
    }
  }

  if (const json* events = member(a, "events")) {
    float last = 0;
    for (size_t i = 0; i < requireArray(*events, at + " events").size(); ++i) {
      const std::string eat = at + " event key " + std::to_string(i);
      const json& key = requireObject((*events)[i], eat);
      EventKey ek;
      // Events use readTime directly, so they must be in order but may lie as close together as
      // they like.
      ek.time = last = readTime(key, last, eat);
      std::string name = requiredText(key, "name", eat);
      const EventData* e = data.findEvent(name);
      if (!e) reject(eat, "event " + inQuotes(name) + " is not defined");
      // findEvent returns a pointer into data.events, so subtracting the start of the array gives
      // the index. It stays right because the events are complete before animations are read.
      ek.event = static_cast<int>(e - data.events.data());
      // The key's own value wins over the event's: with a default of 3, a key without "int"
      // carries 3 and one with 7 carries 7.
      ek.intValue = whole(key, "int", e->intValue, eat);
      ek.stringValue = text(key, "string", e->stringValue, eat);
      anim.events.push_back(ek);
      // An event later than every pose key lengthens the animation, so its time still falls within
      // the duration.
      extend(ek.time);
    }
  }
  // A duration of exactly 0 passes: an animation with no keys, or with all of them at time 0, is
  // kept.
  if (tooShort(anim.duration))
    throw LeaveOut{at + ": shorter than " + std::to_string(int(kMinSeconds * 1000)) + " ms"};
  return anim;
}

void readAnimations(const json& root, float scale, SkeletonData& data, const std::string& src) {
  const json* anims = member(root, "animations");
  if (!anims) return;
  requireObject(*anims, src + ": \"animations\"");
  for (auto it = anims->begin(); it != anims->end(); ++it) {
    const std::string at = src + ": animation " + inQuotes(it.key());
    if (it.key().empty()) reject(at, "an animation needs a name");
    try {
      // The animation is appended only after readAnimation returns, so one left out leaves nothing
      // half read behind. A Reject isn't caught here and ends the whole load.
      data.animations.push_back(readAnimation(it.key(), requireObject(it.value(), at), scale, data, at));
    } catch (const LeaveOut& l) {
      kLog("left out", l.message);
    }
  }
}

// Slot names are unique by now, so looking a slot up by name gives back its own index.
void checkSetupAttachments(const SkeletonData& data, const std::string& src) {
  for (const auto& slot : data.slots)
    if (!slot.attachment.empty() && !attachmentExists(data, data.findSlot(slot.name), slot.attachment))
      reject(src + ": slot " + inQuotes(slot.name), "no skin has its attachment " + inQuotes(slot.attachment));
}

}  // namespace

static SkeletonLoad readSkeletonJsonQuietly(std::string_view textIn, float scale, const PictureMaker& maker,
                                     std::string_view sourceName) {
  const std::string src(sourceName);
  SkeletonLoad out;
  // Written as a negation so that NaN is refused as well, which scale <= 0 would let through.
  if (!(scale > 0)) {
    out.error = src + ": the load scale must be positive";
    return out;
  }
  // The last argument turns parse exceptions off; broken text gives a discarded value instead,
  // tested next.
  json root = json::parse(textIn.begin(), textIn.end(), nullptr, false);
  if (root.is_discarded()) {
    out.error = src + ": not valid JSON";
    return out;
  }
  try {
    requireObject(root, src);
    auto data = std::make_shared<SkeletonData>();
    if (const json* sk = member(root, "skeleton")) data->name = text(requireObject(*sk, src + ": \"skeleton\""), "name", "", src);
    readBones(root, scale, *data, src);
    readSlots(root, *data, src);
    readSkins(root, scale, *data, src);
    checkSetupAttachments(*data, src);
    readEvents(root, *data, src);
    readAnimations(root, scale, *data, src);
    // Pictures are made only for a file that passed every check.
    if (maker)
      for (auto& skin : data->skins)
        for (auto& [key, region] : skin.attachments) region.picture = maker(region);
    // Set last, so a load that fails in any reader returns an error and null data. An exception of
    // another type, from the maker for instance, isn't caught below and reaches the caller.
    out.data = std::move(data);
  } catch (const Reject& r) {
    out.error = r.message;
  } catch (const json::exception& e) {
    // Values out of range for their type (an int beyond 32 bits, say).
    out.error = src + ": " + e.what();
  }
  return out;
}

// Logs a failure in one place, whichever step it came from, and still returns it to the caller.
SkeletonLoad readSkeletonJson(std::string_view text, float scale, const PictureMaker& maker,
                              std::string_view sourceName) {
  SkeletonLoad load = readSkeletonJsonQuietly(text, scale, maker, sourceName);
  if (!load) kLog("rejected", load.error);
  return load;
}

SkeletonLoad readSkeletonFile(const std::filesystem::path& path, float scale, const PictureMaker& maker) {
  std::ifstream in(path, std::ios::binary);
  // This failure never reaches readSkeletonJson, so it is logged here in the same form.
  if (!in) {
    SkeletonLoad load{nullptr, path.string() + ": cannot be opened"};
    kLog("rejected", load.error);
    return load;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // An empty file arrives as empty text and is reported as invalid JSON. The path serves as the
  // source name that starts each message.
  return readSkeletonJson(buf.str(), scale, maker, path.string());
}

}  // namespace engine::skeleton
