// An offscreen canvas: its own group is drawn into a picture of a fixed size when asked, then the picture
// is shown like an image. Children may use source-in or additive blending against what is already there.
#pragma once
#include <memory>

#include "engine/display/Group.h"

namespace eng {

class Snapshot : public DisplayObject {
 public:
  Snapshot(float w, float h);
  // What the next redraw draws; its origin is the canvas centre.
  const std::shared_ptr<Group>& canvas() const { return canvas_; }
  // Draws the canvas group into the picture at the next render; `discard` clears the picture first,
  // otherwise the new drawing goes on top of what is there.
  void invalidate(bool discard = false) {
    ++pending_;
    discardPending_ = discardPending_ || discard;
  }
  uint64_t pendingRedraws() const { return pending_; }
  bool discardPending() const { return discardPending_; }
  // The renderer calls this once it has drawn the pending redraws.
  void redrawn() {
    pending_ = 0;
    discardPending_ = false;
  }
  Color clearColor{0, 0, 0, 0};

 protected:
  void markRemoved() override;

 private:
  std::shared_ptr<Group> canvas_;
  uint64_t pending_ = 0;
  bool discardPending_ = false;
};

}  // namespace eng
