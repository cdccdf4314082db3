// Value transitions: properties of an object moved from their values to targets over a time with an
// easing, after a delay. A transition without properties is a wait. Transitions can be cancelled one by
// one, by tag, by object or all at once; cancelled objects keep their current values. A transition whose
// object has been removed ends silently.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/display/Object.h"

namespace eng {

struct TransitionSpec {
  std::optional<float> x, y, xScale, yScale, alpha, rotation, width, height, wipeProgress;
  std::optional<std::array<float, 8>> cornerOffsets;
  double timeMs = 500;
  double delayMs = 0;
  Easing easing = Easing::Linear;
  std::string tag;
  // Runs when the motion starts, after the delay.
  std::function<void()> onStart;
  std::function<void()> onComplete;
  // The values given are where the motion starts; it ends at the object's current values.
  bool from = false;

  TransitionSpec& withScale(float s) {
    xScale = s;
    yScale = s;
    return *this;
  }
};

using TransitionHandle = uint64_t;

class Transitions {
 public:
  Transitions() = default;
  TransitionHandle to(const ObjectPtr& target, TransitionSpec spec, double nowMs);
  TransitionHandle from(const ObjectPtr& target, TransitionSpec spec, double nowMs) {
    spec.from = true;
    return to(target, std::move(spec), nowMs);
  }
  // A wait: onComplete after delay + time.
  TransitionHandle wait(double delayMs, std::function<void()> onComplete, double nowMs, std::string tag = {});

  void cancel(TransitionHandle h);
  void cancelTag(const std::string& tag);
  void cancelObject(const DisplayObject* target);
  void cancelAll();
  void pauseTag(const std::string& tag, double nowMs);
  void resumeTag(const std::string& tag, double nowMs);
  void pause(TransitionHandle h, double nowMs);
  void resume(TransitionHandle h, double nowMs);

  void step(double nowMs);
  size_t activeCount() const;
  bool isActive(TransitionHandle h) const;

 private:
  struct Item;
  void apply(Item& it, double k);
  void capture(Item& it);
  std::vector<std::shared_ptr<Item>> items_;
  TransitionHandle next_ = 1;
};

}  // namespace eng
