// A posed skeleton: bones with their current local values and world transforms, slots with their current
// attachment and colour, and the display group that shows the pose as pictures of atlas regions.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // the current local pose
  Affine world;                                              // to skeleton coordinates
  float worldX() const { return world.tx; }
  float worldY() const { return world.ty; }
};

struct Slot {
  const SlotData* data = nullptr;
  std::string attachment;  // empty: nothing shown
  Color color;
};

class Skeleton {
 public:
  // The group goes into `parent` when one is given; the owner places, names and flips it. Dropping the
  // skeleton leaves the group where it is, showing the last pose.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data, Group* parent = nullptr);

  const std::shared_ptr<Group>& group() const { return group_; }
  const SkeletonData& data() const { return *data_; }

  void setToSetupPose();
  // Computes every bone's world transform from the local poses and redraws the group.
  void updateWorldTransform();

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Bone* findBone(const std::string& name);
  Slot* findSlot(const std::string& name);
  // The picture showing a slot's attachment (hidden when it has none).
  std::shared_ptr<Image> imageOf(const std::string& slotName) const;

 private:
  void draw();
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::shared_ptr<Group> group_;
  std::vector<std::shared_ptr<Image>> images_;  // one per slot, in draw order
};

}  // namespace eng
