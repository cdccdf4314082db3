// The skeleton JSON reader, the curves and the timeline lookups.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/io/Json.h"

namespace eng {

namespace {

// Times within this of a key count as on it, so steps that add up to a key's time in floating point
// (25 × 0.02 s for a key at 0.5 s) reach it.
constexpr double kTimeEps = 1e-9;

// Anything that is not a usable number becomes the fallback, without a console line. The 1e30
// limit sits well under the largest float, about 3.4e38, so the narrowing cast stays in range.
float num(const Value& v, float fallback) {
  if (!v.isNumber()) return fallback;
  const double d = v.asNumber();
  if (!std::isfinite(d) || std::fabs(d) > 1e30) return fallback;
  return static_cast<float>(d);
}

// The -1 for a character that is no hex digit lets parseColor refuse the whole text instead of
// reading a wrong shade.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "rrggbbaa" or "rrggbb".
std::optional<Color> parseColor(const std::string& s) {
  if (s.size() != 8 && s.size() != 6) return std::nullopt;
  // Alpha starts at 1 and is overwritten only when a fourth pair is present. "ff8000" gives 255,
  // 128 and 0 over 255, so about 1, 0.502 and 0, with alpha left at 1.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

// Carries what the parse helpers share, so each console line starts with the name of the source.
// It holds references to the console and atlas and so must not outlive the parse call that builds
// it.
struct Reader {
  Console& console;
  const Atlas& atlas;
  float scale;
  std::string what;

  void say(const std::string& line) const { console.fault(what + ": " + line); }

  Color colorOf(const Value& v, const std::string& where) const {
    // A null colour is allowed and passes silently; only one that is present but malformed gets a
    // console line.
    if (v.isNull()) return Color{};
    if (auto c = parseColor(v.asText(""))) return *c;
    say(where + ": a colour is written \"rrggbbaa\"; white used");
    return Color{};
  }

  // Reads the curve that leads from this key to the next one. An unusable curve costs only the
  // easing: the key itself is kept and moves on linearly.
  Curve curveOf(const Value& v, const std::string& where) const {
    Curve c;
    if (v.isNull() || v.asText("") == "linear") return c;
    if (v.asText("") == "stepped") {
      c.type = Curve::Type::Stepped;
      return c;
    }
    if (v.isArray() && v.size() == 4 && v.at(0).isNumber() && v.at(1).isNumber() && v.at(2).isNumber() &&
        v.at(3).isNumber()) {
      c.type = Curve::Type::Bezier;
      // Curve::at searches for x by halving, which needs x to rise steadily, and that holds only
      // with both control x in 0..1. The y values are not clamped, so a curve may overshoot its
      // end value or dip below its start.
      c.x1 = std::clamp(num(v.at(0), 0), 0.0f, 1.0f);
      c.y1 = num(v.at(1), 0);
      c.x2 = std::clamp(num(v.at(2), 1), 0.0f, 1.0f);
      c.y2 = num(v.at(3), 1);
      return c;
    }
    say(where + ": a curve is \"linear\", \"stepped\" or [x1, y1, x2, y2]; linear used");
    return c;
  }

  // The key's time, or nothing (and a line) when it has none that can be used.
  std::optional<double> timeOf(const Value& key, const std::string& where) const {
    // A null time is let through and becomes 0 below, so a first key can omit it. A time of
    // another type, such as text, drops the key.
    const Value& t = key["time"];
    if (!t.isNumber() && !t.isNull()) {
      say(where + ": a key's time must be a number; key left out");
      return std::nullopt;
    }
    const double d = t.asNumber(0);
    if (!std::isfinite(d) || d < 0 || d > 1e9) {
      say(where + ": a key's time must be 0 or more seconds; key left out");
      return std::nullopt;
    }
    return d;
  }

  // Builds a sorted key list for the rotate, translate, scale and colour timelines; `fill` writes
  // only the values, while time and curve are read here alike for them all. A bad key is skipped
  // and the rest are kept, so the result may be empty and the caller has to check.
  template <class Fill>
  std::vector<Key> keysOf(const Value& list, const std::string& where, Fill fill) const {
    std::vector<Key> keys;
    if (!list.isArray()) {
      say(where + ": a timeline is a list of keys; left out");
      return keys;
    }
    for (const Value& k : list.asArray()) {
      if (!k.isObject()) {
        say(where + ": a key is an object; left out");
        continue;
      }
      const auto t = timeOf(k, where);
      if (!t) continue;
      Key key;
      key.time = *t;
      fill(k, key);
      key.curve = curveOf(k["curve"], where);
      keys.push_back(key);
    }
    // The lookups search by halving and need the keys in time order. Stability keeps file order
    // among equal times, which makes a jump possible: with linear keys 0 at 0 s, 10 at 1 s and 20
    // at 1 s, valueAt gives 5 at 0.5 s and 20 at 1 s.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
  }
};

// Relies on the keys being sorted already, so that the last one is the latest.
double lastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0 : keys.back().time;
}

}  // namespace

double Curve::at(double p) const {
  // valueAt can pass a fraction slightly below 0, because a time just short of a key already
  // counts as on it.
  p = std::clamp(p, 0.0, 1.0);
  switch (type) {
    case Type::Linear:
      return p;
    case Type::Stepped:
      // Between two keys the share stays 0; the new value appears once valueAt picks the next key
      // as its starting one.
      return p >= 1 ? 1 : 0;
    case Type::Bezier:
      break;
  }
  // x(s) rises from 0 to 1 since both control x lie in 0..1; find the s where it meets p.
  auto bez = [](double s, double a, double b) {
    // The cubic's end points are 0 and 1, so the term for the start vanishes and the one for the
    // end is just s cubed.
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
  };
  // With control points (0.5, 0) and (1, 1) and p = 0.6875, x(0.5) = 0.1875 + 0.375 + 0.125 =
  // 0.6875. The search therefore closes in on s = 0.5, and y there is 0.375 + 0.125 = 0.5: half
  // the change after more than two thirds of the time.
  double lo = 0, hi = 1;
  // Forty halvings narrow s to about 1e-12, at a fixed cost and with no slope to divide by, as a
  // Newton step would need.
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (bez(mid, x1, x2) < p ? lo : hi) = mid;
  }
  return bez((lo + hi) / 2, y1, y2);
}

std::optional<std::array<float, 4>> valueAt(const std::vector<Key>& keys, double time) {
  // Finds the first key later than the time, so the key before it is the one in force. Among keys
  // sharing a time, that is the one listed last.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time + kTimeEps,
                                     [](double t, const Key& k) { return t < k.time; });
  if (next == keys.begin()) return std::nullopt;
  if (next == keys.end()) return keys.back().value;
  const Key& a = *(next - 1);
  const Key& b = *next;
  // The divisor is above 0 even with duplicate times: a is at or before the tolerant time and b is
  // strictly after it. The curve comes from a, the key being left.
  const double share = a.curve.at((time - a.time) / (b.time - a.time));
  std::array<float, 4> out;
  // Components a timeline does not use are 0 in both keys and stay 0. Angles are blended as plain
  // numbers, not the short way round: halfway from 350 to 10 is 180.
  for (size_t i = 0; i < 4; ++i) out[i] = static_cast<float>(a.value[i] + (b.value[i] - a.value[i]) * share);
  return out;
}

// Names cannot be blended, so each holds until the next key. Null means no key has been reached
// yet, which differs from a pointer to an empty name, a key that hides the slot. The pointer is
// into `keys` and lasts only as long as that vector stays unchanged.
const std::string* attachmentAt(const std::vector<AttachmentKey>& keys, double time) {
  const auto next = std::upper_bound(keys.begin(), keys.end(), time + kTimeEps,
                                     [](double t, const AttachmentKey& k) { return t < k.time; });
  return next == keys.begin() ? nullptr : &(next - 1)->name;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(Console& console, const std::string& path,
                                                       const Atlas& atlas, float scale) {
  // Binary mode hands the decoder the file's bytes without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    console.fault("skeleton: cannot read " + path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(console, text.str(), atlas, scale, path);
}

// The order of the sections matters, since names are turned into indices as they are read: slots
// look up bones, attachments look up slots, and animations look up both. Faults in bones or slots
// end the parse, because later indices would rest on them.
std::shared_ptr<const SkeletonData> SkeletonData::parse(Console& console, const std::string& text,
                                                        const Atlas& atlas, float scale,
                                                        const std::string& what) {
  // A scale that is infinite or not a number would spoil every length, so 1 takes its place.
  const Reader rd{console, atlas, std::isfinite(scale) ? scale : 1.0f, what};
  const auto doc = json::decode(console, text, what);
  if (!doc) return nullptr;  // the decoder printed why
  if (!doc->isObject() || !(*doc)["bones"].isArray() || (*doc)["bones"].size() == 0) {
    rd.say("a skeleton is an object with a list of bones");
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();

  for (const Value& b : (*doc)["bones"].asArray()) {
    BoneData bone;
    bone.name = b["name"].asText("");
    // Only the bones read so far are searched, which is enough to catch a duplicate at its second
    // use.
    if (bone.name.empty() || data->findBone(bone.name) >= 0) {
      rd.say("every bone needs a name of its own");
      return nullptr;
    }
    if (b.has("parent") && !b["parent"].isNull()) {
      // The bone is not in the list yet, so it cannot name itself or a later one. Each parent
      // index is thus below its child's, which rules out cycles and lets a single pass in list
      // order meet parents first.
      bone.parent = data->findBone(b["parent"].asText(""));
      if (bone.parent < 0) {
        rd.say("bone \"" + bone.name + "\": its parent must be a bone listed before it");
        return nullptr;
      }
    }
    // Only lengths take the load scale; the angle and the scale factors are independent of units.
    bone.x = num(b["x"], 0) * rd.scale;
    bone.y = num(b["y"], 0) * rd.scale;
    bone.rotation = num(b["rotation"], 0);
    bone.scaleX = num(b["scaleX"], 1);
    bone.scaleY = num(b["scaleY"], 1);
    data->bones_.push_back(std::move(bone));
  }

  const Value& slots = (*doc)["slots"];
  if (!slots.isNull() && !slots.isArray()) {
    rd.say("the slots are a list");
    return nullptr;
  }
  if (slots.isArray()) {
    for (const Value& s : slots.asArray()) {
      SlotData slot;
      slot.name = s["name"].asText("");
      if (slot.name.empty() || data->findSlot(slot.name) >= 0) {
        rd.say("every slot needs a name of its own");
        return nullptr;
      }
      slot.bone = data->findBone(s["bone"].asText(""));
      if (slot.bone < 0) {
        rd.say("slot \"" + slot.name + "\": no such bone");
        return nullptr;
      }
      // The attachments are read later, so the name is stored unchecked. findAttachment returns
      // null if it turns out to have no picture.
      slot.attachment = s["attachment"].asText("");
      slot.color = rd.colorOf(s["color"], "slot \"" + slot.name + "\"");
      data->slots_.push_back(std::move(slot));
    }
  }
  // Gives each slot a map, empty if need be, so that slot indices are valid here too. It has to
  // come after the last slot is added.
  data->attachments_.resize(data->slots_.size());

  const Value& atts = (*doc)["attachments"];
  if (atts.isObject()) {
    for (const auto& [slotName, list] : atts.asObject()) {
      const int slot = data->findSlot(slotName);
      if (slot < 0 || !list.isObject()) {
        rd.say("attachments of \"" + slotName + "\": no such slot, left out");
        continue;
      }
      for (const auto& [name, a] : list.asObject()) {
        // The region defaults to the attachment's own name; "region" is needed only when the two
        // differ.
        const std::string regionName = a["region"].asText(name);
        const AtlasRegion* region = atlas.findRegion(regionName);
        if (!region) {
          rd.say("attachment \"" + name + "\": no region \"" + regionName + "\" in the atlas, left out");
          continue;
        }
        const AtlasPage& page = atlas.pageOf(*region);
        // Page and region details are copied in, so the finished data does not refer back to the
        // atlas.
        RegionAttachment r;
        r.name = name;
        r.file = page.file;
        r.pageWidth = page.width;
        r.pageHeight = page.height;
        r.srcX = region->x;
        r.srcY = region->y;
        r.srcW = region->width;
        r.srcH = region->height;
        r.x = num(a["x"], 0) * rd.scale;
        r.y = num(a["y"], 0) * rd.scale;
        r.rotation = num(a["rotation"], 0);
        r.scaleX = num(a["scaleX"], 1);
        r.scaleY = num(a["scaleY"], 1);
        // Without a size of its own the picture takes the region's, and either is scaled: a region
        // 32 wide at scale 0.5 becomes 16 units. The source rectangle above stays in page pixels.
        r.width = num(a["width"], static_cast<float>(region->width)) * rd.scale;
        r.height = num(a["height"], static_cast<float>(region->height)) * rd.scale;
        data->attachments_[static_cast<size_t>(slot)][name] = std::move(r);
      }
    }
  } else if (!atts.isNull()) {
    rd.say("the attachments are an object by slot; left out");
  }

  const Value& anims = (*doc)["animations"];
  if (anims.isObject()) {
    for (const auto& [animName, a] : anims.asObject()) {
      Animation anim;
      anim.name = animName;
      const std::string where = "animation \"" + animName + "\"";
      // Grows to the latest time among the keys and events that are kept; entries left out do not
      // lengthen the animation.
      double end = 0;
      for (const auto& [boneName, tls] : a["bones"].asObject()) {
        const int bone = data->findBone(boneName);
        if (bone < 0 || !tls.isObject()) {
          rd.say(where + ": no bone \"" + boneName + "\", its timelines left out");
          continue;
        }
        for (const auto& [kind, list] : tls.asObject()) {
          const std::string at = where + ", bone \"" + boneName + "\" " + kind;
          BoneTimeline tl;
          tl.bone = bone;
          if (kind == "rotate") {
            tl.kind = BoneTimeline::Kind::Rotate;
            tl.keys =
                rd.keysOf(list, at, [](const Value& k, Key& key) { key.value[0] = num(k["angle"], 0); });
          } else if (kind == "translate") {
            tl.kind = BoneTimeline::Kind::Translate;
            tl.keys = rd.keysOf(list, at, [&](const Value& k, Key& key) {
              // Moves are lengths and take the same scale as the bone positions, or the motion
              // would not fit the skeleton's size.
              key.value[0] = num(k["x"], 0) * rd.scale;
              key.value[1] = num(k["y"], 0) * rd.scale;
            });
          } else if (kind == "scale") {
            tl.kind = BoneTimeline::Kind::Scale;
            tl.keys = rd.keysOf(list, at, [](const Value& k, Key& key) {
              // A missing factor reads as 1, which leaves that axis at full size; 0 would flatten
              // the bone.
              key.value[0] = num(k["x"], 1);
              key.value[1] = num(k["y"], 1);
            });
          } else {
            rd.say(at + ": unknown timeline, left out");
            continue;
          }
          // Timelines without a usable key are dropped, so those stored have at least one.
          if (tl.keys.empty()) continue;
          end = std::max(end, lastTime(tl.keys));
          anim.bones.push_back(std::move(tl));
        }
      }
      for (const auto& [slotName, tls] : a["slots"].asObject()) {
        const int slot = data->findSlot(slotName);
        if (slot < 0 || !tls.isObject()) {
          rd.say(where + ": no slot \"" + slotName + "\", its timelines left out");
          continue;
        }
        for (const auto& [kind, list] : tls.asObject()) {
          const std::string at = where + ", slot \"" + slotName + "\" " + kind;
          if (kind == "color") {
            ColorTimeline tl;
            tl.slot = slot;
            tl.keys = rd.keysOf(list, at, [&](const Value& k, Key& key) {
              const Color c = rd.colorOf(k["color"], at);
              key.value = {c.r, c.g, c.b, c.a};
            });
            if (tl.keys.empty()) continue;
            end = std::max(end, lastTime(tl.keys));
            anim.colors.push_back(std::move(tl));
          } else if (kind == "attachment") {
            AttachmentTimeline tl;
            tl.slot = slot;
            // These keys hold a name instead of numbers and a curve, so they are read here and not
            // through keysOf. A key without a name hides the attachment from its time on.
            for (const Value& k : list.asArray()) {
              const auto t = k.isObject() ? rd.timeOf(k, at) : std::nullopt;
              if (!t) continue;
              tl.keys.push_back({*t, k["name"].asText("")});
            }
            // attachmentAt needs time order; of two keys at the same time, the one listed later
            // wins.
            std::stable_sort(tl.keys.begin(), tl.keys.end(),
                             [](const AttachmentKey& x, const AttachmentKey& y) { return x.time < y.time; });
            if (tl.keys.empty()) continue;
            end = std::max(end, tl.keys.back().time);
            anim.attachments.push_back(std::move(tl));
          } else {
            rd.say(at + ": unknown timeline, left out");
          }
        }
      }
      for (const Value& e : a["events"].asArray()) {
        const auto t = e.isObject() ? rd.timeOf(e, where + " event") : std::nullopt;
        const std::string name = e["name"].asText("");
        if (!t || name.empty()) {
          rd.say(where + ": an event needs a time and a name; left out");
          continue;
        }
        anim.events.push_back({*t, name});
        end = std::max(end, *t);
      }
      // Events at the same time keep the order they have in the file.
      std::stable_sort(anim.events.begin(), anim.events.end(),
                       [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
      const double given = a["duration"].asNumber(0);
      // The file can only lengthen the animation, for example to hold the last pose. With a last
      // key at 1.5 s, a duration of 2 gives 2, while 1 is ignored and 1.5 stays.
      if (std::isfinite(given) && given > end && given <= 1e9) end = given;
      anim.duration = end;
      // An animation with no timelines or events is still kept, possibly with duration 0, so code
      // that divides by the duration must allow for that.
      data->animations_.push_back(std::move(anim));
    }
  } else if (!anims.isNull()) {
    rd.say("the animations are an object by name; left out");
  }
  return data;
}

// A linear search that parse also uses while the list is still growing. The -1 for an unknown name
// matches the parent value of a root bone, so callers must test it before indexing.
int SkeletonData::findBone(const std::string& name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
  // The range check lets the result of findSlot be passed straight in, -1 included.
  if (slot < 0 || static_cast<size_t>(slot) >= attachments_.size()) return nullptr;
  const auto& m = attachments_[static_cast<size_t>(slot)];
  const auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

std::vector<std::string> SkeletonData::animationNames() const {
  std::vector<std::string> out;
  for (const auto& a : animations_) out.push_back(a.name);
  return out;
}

// The pointer is into this object's own list, so the caller must keep the skeleton data alive
// while using it.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

std::optional<double> SkeletonData::duration(const std::string& name) const {
  const Animation* a = findAnimation(name);
  // An unknown name gives no value, which keeps it apart from a known animation lasting 0 seconds.
  if (!a) return std::nullopt;
  return a->duration;
}

}  // namespace eng
