// The game's time on the desktop loop: real time less the spans the window spent suspended, so that on
// coming back a timer or a transition goes on from where it stood instead of jumping to its end.
#pragma once

namespace eng {

class HeldTime {
 public:
  void suspend(double realMs) {
    if (suspended_) return;
    suspended_ = true;
    since_ = realMs;
  }
  void resume(double realMs) {
    if (!suspended_) return;
    suspended_ = false;
    if (realMs > since_) held_ += realMs - since_;
  }
  bool suspended() const { return suspended_; }
  // Stands still while suspended.
  double gameMs(double realMs) const { return (suspended_ ? since_ : realMs) - held_; }

 private:
  bool suspended_ = false;
  double since_ = 0;
  double held_ = 0;
};

}  // namespace eng
