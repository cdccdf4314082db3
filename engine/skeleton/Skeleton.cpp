// Bone world transforms and the pictures that show each slot's attachment.
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace eng {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, Group* parent) : data_(std::move(data)) {
  group_ = std::make_shared<Group>();
  for (const auto& b : data_->bones()) {
    Bone bone;
    bone.data = &b;
    bones_.push_back(bone);
  }
  for (const auto& s : data_->slots()) {
    Slot slot;
    slot.data = &s;
    slots_.push_back(slot);
    auto image = std::make_shared<Image>(TextureSource{}, 0, 0);
    image->isVisible = false;
    group_->insert(image);
    images_.push_back(std::move(image));
  }
  if (parent) parent->insert(group_);
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::setToSetupPose() {
  for (auto& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
  for (auto& s : slots_) {
    s.attachment = s.data->attachment;
    s.color = s.data->color;
  }
}

void Skeleton::updateWorldTransform() {
  // Parents come before their children in the list, so one pass does.
  for (auto& b : bones_) {
    const Affine local = Affine::make(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
    b.world = b.data->parent < 0 ? local : bones_[static_cast<size_t>(b.data->parent)].world * local;
  }
  draw();
}

void Skeleton::draw() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    Image& image = *images_[i];
    const RegionAttachment* att =
        slot.attachment.empty() ? nullptr : data_->findAttachment(static_cast<int>(i), slot.attachment);
    if (!att) {
      image.isVisible = false;
      continue;
    }
    image.isVisible = true;
    image.source.file = att->file;
    image.source.fileW = att->pageWidth;
    image.source.fileH = att->pageHeight;
    image.source.srcX = static_cast<float>(att->srcX);
    image.source.srcY = static_cast<float>(att->srcY);
    image.source.srcW = static_cast<float>(att->srcW);
    image.source.srcH = static_cast<float>(att->srcH);
    image.setSize(att->width, att->height);
    image.fill = {slot.color.r, slot.color.g, slot.color.b, 1};
    image.alpha = slot.color.a;
    // Pictures are stored top row first, skeleton space is y up: each picture is flipped once here so it
    // reads upright when the owner flips the whole group.
    const Affine m = bones_[static_cast<size_t>(slot.data->bone)].world *
                     Affine::make(att->x, att->y, att->rotation, att->scaleX, att->scaleY) *
                     Affine::make(0, 0, 0, 1, -1);
    // The display tree has no shear: a picture under a bone scaled unevenly and turned keeps its turn and
    // the area of its scale.
    const float sx = std::hypot(m.a, m.b);
    image.x = m.tx;
    image.y = m.ty;
    image.xScale = sx;
    image.yScale = sx > 0 ? (m.a * m.d - m.b * m.c) / sx : 0;
    image.rotation = sx > 0 ? std::atan2(m.b, m.a) * 180.0f / std::numbers::pi_v<float> : 0;
  }
}

Bone* Skeleton::findBone(const std::string& name) {
  const int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
  const int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

std::shared_ptr<Image> Skeleton::imageOf(const std::string& slotName) const {
  const int i = data_->findSlot(slotName);
  return i < 0 ? nullptr : images_[static_cast<size_t>(i)];
}

}  // namespace eng
