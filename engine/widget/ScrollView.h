// A vertical scrolling list window: a content group moved by dragging, clipped (drawing and touches) to
// the window, pulled elastically past its ends and springing back, with a little momentum after a fling.
#pragma once
#include <deque>
#include <memory>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

namespace eng {

class Engine;

struct ScrollViewOptions {
  float width = 0, height = 0;
};

// Placed by its top-left corner (anchor 0, 0). No background and no scroll bar of its own: the owner draws
// what it wants around it and reads contentOffset() to place a bar.
//
// Content coordinates start at the window's top-left corner. The content offset is 0 at rest at the top,
// negative when scrolled down (as far as window height − scroll height) and positive while pulled past the
// top; past the bottom it goes below that end.
//
// A touch that begins on the window and that nothing inside it takes scrolls the list. A row that takes its
// touches passes a moving touch on with handOverTouch: the row hears "cancelled" for it (and never its end,
// nor a tap), the view takes the focus, and the list follows the finger from that point on.
class ScrollView : public Container {
 public:
  // The view hooks its motion into the engine's frame; the engine must outlive the hook's work (the view
  // drops the hook when removed, and the hook does nothing once the view is gone).
  static std::shared_ptr<ScrollView> make(Engine& engine, Group* parent, const ScrollViewOptions& options);
  ScrollView(Engine& engine, float w, float h);

  // Insert the rows here.
  const std::shared_ptr<Group>& content() const { return content_; }
  // The height of what scrolls; the list moves only as far as it reaches below the window.
  void setScrollHeight(float h);
  float scrollHeight() const { return scrollHeight_; }
  float contentOffset() const { return offset_; }
  bool isDragging() const { return phase_ == Phase::Dragging; }
  // True while the list still moves by itself (momentum or spring-back).
  bool isMoving() const { return phase_ == Phase::Released; }

  void handOverTouch(const TouchEvent& e);
  // Shows the list at `offset` at once (kept within its ends), stopping any motion; a drag under way
  // is left as it is.
  void scrollTo(float offset);

  // One step of momentum and spring-back at the frame time; the engine calls it each frame.
  void update(double nowMs);
  // A size or offset set since the last step that the content does not follow yet.
  bool needsLayout() const;

  // How far the list follows the finger past an end: half the finger's travel.
  static constexpr float kElasticity = 0.5f;

 private:
  enum class Phase { Idle, Dragging, Released };
  bool onTouch(const TouchEvent& e);
  void beginDrag(float y, double nowMs);
  void dragTo(float y, double nowMs);
  void release(double nowMs);
  float minOffset() const;
  // The finger's travel that shows a given offset, and back.
  float rawOf(float offset) const;
  float offsetOf(float raw) const;
  void layout();

  Engine& engine_;
  std::shared_ptr<Rect> hitArea_;
  std::shared_ptr<Group> content_;
  float scrollHeight_ = 0;
  float offset_ = 0;
  Phase phase_ = Phase::Idle;
  float dragStartY_ = 0, dragStartRaw_ = 0;
  float velocity_ = 0;  // units per second, while released
  double lastMs_ = -1;
  std::deque<std::pair<double, float>> samples_;  // recent (time, offset) of the drag
};

}  // namespace eng
