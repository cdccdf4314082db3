// One drag behaviour for everything a child moves with a finger (puzzle pieces, the editor's pieces, the
// mini-games' tools, tiles and accessories), and drop targets to test where a dragged object lies.
//
//   auto drag = std::make_unique<Drag>(g.engine);
//   drag->options.clamp = [] { return eng::Bounds{0, 0, 480, 320}; };  // limits of x, y (parent units)
//   drag->options.throttleMs = 500;                       // onMoved at most once per half second
//   drag->onBegin = [](const DragEvent&) { lift(); };
//   drag->onMove = [](const DragEvent& e) { return !snapped(e); };  // false: the move is not claimed
//   drag->onEnd = [](const DragEvent& e) { if (e.reason != DragEnd::Removed) dropOrGoHome(); };
//   drag->attach(piece);
//
// A touch that begins on the object (and that `canBegin` lets through) starts a drag: the object comes to
// the front, takes the touch focus, and keeps the grab offset (where the finger took it) so it does not
// jump under the finger; moves put it at the finger plus that offset (or its centre on the finger),
// within the clamp. A release ends the drag and gives the focus back; a touch the system cancels ends it
// the same way; the object removed mid-drag gives the focus back and ends it too (reason Removed, so the
// owner can stop what it started, a loop sound say). One touch at a time: other fingers are ignored.
// The Drag must not outlive the engine; destroying it (or `detach`) stops it listening, silently.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/display/Object.h"
#include "engine/runtime/Engine.h"

namespace game {

enum class DragStart {
  Drag,         // take the touch and drag
  PassThrough,  // not claimed: the touch goes on to what lies below
  Swallow,      // claimed, but nothing moves
};

enum class DragEnd { Released, Cancelled, Removed };

struct DragEvent {
  eng::TouchEvent touch;  // the phase that caused it (for Removed: the last one seen)
  float x = 0, y = 0;     // the object's position, in its parent's units
  DragEnd reason = DragEnd::Released;
};

struct DragOptions {
  // Limits of the object's position in its parent's units, asked at each move; none: anywhere.
  std::function<std::optional<eng::Bounds>()> clamp;
  // Put the object's position on the finger instead of keeping the grab offset.
  bool centreOnFinger = false;
  // Added to the position the finger gives (a tool held up and left of the finger).
  float offsetX = 0, offsetY = 0;
  bool toFront = true;
  // onMoved reports at most one move per window of this many ms (0: every move). A window's end reports
  // nothing by itself, so an object held still sends nothing.
  double throttleMs = 0;
  // Touch phases that belong to no drag of this object are claimed (swallowed) or passed on.
  bool claimStray = true;
};

class Drag {
 public:
  explicit Drag(eng::Engine& engine) : engine_(engine) {}
  ~Drag() { detach(); }
  Drag(const Drag&) = delete;
  Drag& operator=(const Drag&) = delete;

  DragOptions options;
  std::function<DragStart(const eng::TouchEvent&)> canBegin;
  std::function<void(const DragEvent&)> onBegin;
  // After the object has moved; answers whether the move is claimed (true when not set).
  std::function<bool(const DragEvent&)> onMove;
  // Throttled reports of moves, after onMove.
  std::function<void(const DragEvent&)> onMoved;
  std::function<void(const DragEvent&)> onEnd;

  // Starts listening to touches on the object (one object per Drag; attaching again moves it).
  void attach(const eng::ObjectPtr& object);
  // Stops listening for good; a drag under way ends without onEnd and gives the focus back.
  void detach();
  // Ends the drag under way without onEnd and gives the focus back (a piece that snapped into place);
  // the rest of the touch is ignored.
  void release();
  bool isAttached() const { return listener_ != 0; }
  bool isDragging() const { return dragging_; }
  // Where the drag began: the object's position and the finger's, in the parent's units.
  float startX() const { return startX_; }
  float startY() const { return startY_; }

 private:
  bool onTouch(const eng::TouchEvent& e);
  void finish(const eng::TouchEvent& e, DragEnd reason);
  void giveBackFocus();
  DragEvent eventFor(const eng::TouchEvent& e, DragEnd reason = DragEnd::Released) const;

  eng::Engine& engine_;
  eng::WeakObject object_;
  const eng::DisplayObject* attached_ = nullptr;  // the same, only to recognise its deliveries
  eng::ListenerId listener_ = 0, removal_ = 0;
  bool dragging_ = false;
  int touchId_ = 0;
  eng::TouchEvent last_;
  // The parent's scale from content units at the grab, and the grab itself.
  float toLocalX_ = 1, toLocalY_ = 1;
  eng::Affine parentInverse_;
  bool parentTurned_ = false;
  float startX_ = 0, startY_ = 0, grabX_ = 0, grabY_ = 0;
  double windowEnd_ = -1;
};

// Places a dragged object may be dropped on, tested by their boxes on the screen.
class DropTargets {
 public:
  enum class Test {
    Overlap,  // the boxes overlap (edges touching count)
    Distance  // the centres lie strictly closer than `maxDistance`
  };
  explicit DropTargets(Test test = Test::Overlap, float maxDistance = 0) : test_(test), max_(maxDistance) {}

  void add(const eng::ObjectPtr& target) { targets_.push_back(target); }
  void clear() { targets_.clear(); }
  size_t size() const { return targets_.size(); }
  // The target the object is dropped on: for Overlap the first in order it overlaps, for Distance the
  // nearest within reach; null when none (removed targets never count).
  eng::ObjectPtr targetOf(const eng::DisplayObject& dragged) const;

 private:
  Test test_;
  float max_;
  std::vector<eng::WeakObject> targets_;
};

}  // namespace game
