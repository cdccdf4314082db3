// Offscreen canvases.
#include "engine/display/Snapshot.h"

namespace eng {

// Fixes the picture's size and keeps a separate canvas group, removed when the snapshot is marked
// removed.
Snapshot::Snapshot(float w, float h) : DisplayObject(Kind::Snapshot), canvas_(std::make_shared<Group>()) {
  width_ = w;
  height_ = h;
}

void Snapshot::markRemoved() {
  DisplayObject::markRemoved();
  canvas_->removeSelf();
}

}  // namespace eng
