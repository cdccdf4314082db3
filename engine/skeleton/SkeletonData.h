// What a skeleton file holds: bones, slots in draw order, region attachments over an atlas, and
// animations of timelines and keyed events. Read from the JSON format described in FORMAT.md.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/skeleton/Atlas.h"

namespace eng {

// Skeleton coordinates are y up with angles counter-clockwise, as drawing tools use them. The skeleton's
// display group shows them unconverted, so its owner flips the group (y scale −1) to stand it upright.
struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone listed earlier
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color;
};

struct RegionAttachment {
  std::string name;
  // The picture: a rectangle of a page.
  std::string file;
  int pageWidth = 0, pageHeight = 0;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  // Placement on the slot's bone: the picture's centre, turn and scale, and its size in skeleton units.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

// How a key's values move on to the next key's.
struct Curve {
  enum class Type { Linear, Stepped, Bezier };
  Type type = Type::Linear;
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // control points of a cubic from (0, 0) to (1, 1)
  // The share of the change reached at fraction p (0..1) of the time between the two keys.
  double at(double p) const;
};

struct Key {
  double time = 0;
  std::array<float, 4> value{};  // rotate: angle; translate, scale: x, y; colour: r, g, b, a
  Curve curve;
};

struct BoneTimeline {
  enum class Kind { Rotate, Translate, Scale };
  Kind kind = Kind::Rotate;
  int bone = 0;
  std::vector<Key> keys;  // by time
};

struct ColorTimeline {
  int slot = 0;
  std::vector<Key> keys;
};

struct AttachmentKey {
  double time = 0;
  std::string name;  // empty: nothing shown
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct EventKey {
  double time = 0;
  std::string name;
};

struct Animation {
  std::string name;
  double duration = 0;  // seconds: the last key or event, or a longer "duration" given in the file
  std::vector<BoneTimeline> bones;
  std::vector<ColorTimeline> colors;
  std::vector<AttachmentTimeline> attachments;
  std::vector<EventKey> events;  // by time
};

// Value of a timeline at a time (seconds): nothing before the first key (the setup pose holds), the last
// key's after it.
std::optional<std::array<float, 4>> valueAt(const std::vector<Key>& keys, double time);
const std::string* attachmentAt(const std::vector<AttachmentKey>& keys, double time);

class SkeletonData {
 public:
  // Reads a skeleton file over an atlas, multiplying lengths (positions, sizes, moves) by `scale`. Nothing,
  // with a console line, for a file that cannot be read or whose bones or slots do not hold together; a
  // bad attachment, timeline or key gets a console line and is left out.
  static std::shared_ptr<const SkeletonData> load(Console& console, const std::string& path,
                                                  const Atlas& atlas, float scale = 1);
  static std::shared_ptr<const SkeletonData> parse(Console& console, const std::string& text,
                                                   const Atlas& atlas, float scale = 1,
                                                   const std::string& what = "skeleton");

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  const RegionAttachment* findAttachment(int slot, const std::string& name) const;

  const std::vector<Animation>& animations() const { return animations_; }
  std::vector<std::string> animationNames() const;
  const Animation* findAnimation(const std::string& name) const;
  // Seconds; nothing for an unknown name.
  std::optional<double> duration(const std::string& name) const;

 private:
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<std::map<std::string, RegionAttachment>> attachments_;  // per slot, by name
  std::vector<Animation> animations_;
};

}  // namespace eng
