// Touch routing: one followed touch at a time, hit-tested front to back (a group after its hit
// children) until a listener answers true, or sent straight to the object holding the focus. A tap
// follows an end that lies close to where the touch began.
#pragma once
#include <memory>
#include <optional>

#include "engine/display/Group.h"

namespace eng {

class Input {
 public:
  explicit Input(Stage& stage) : stage_(stage) {}

  // Every later event of the current touch goes to this object wherever the finger is.
  void setFocus(const ObjectPtr& obj) { focus_ = obj; }
  void clearFocus() { focus_.reset(); }
  ObjectPtr focus() const;

  void touch(TouchPhase phase, float x, float y, double nowMs, int id = 0);
  // Ends a touch under way with "cancelled" (suspend, or a scroll view taking it over).
  void cancelActiveTouch(double nowMs);
  bool touchActive() const { return active_.has_value(); }
  // The touch under way ends without a tap (a scroll view took it over from what it began on).
  void suppressTap() {
    if (active_) active_->noTap = true;
  }

  // How far, in content units, an end may lie from the start and still count as a tap.
  static constexpr float kTapSlop = 10;
  static constexpr double kMultiTapMs = 300;

 private:
  void dispatch(const TouchEvent& e);
  Stage& stage_;
  std::weak_ptr<DisplayObject> focus_;
  struct Active {
    int id;
    float xStart, yStart;
    double startMs;
    bool noTap = false;
  };
  std::optional<Active> active_;
  double lastTapMs_ = -1e9;
  float lastTapX_ = 0, lastTapY_ = 0;
  int taps_ = 0;
};

}  // namespace eng
