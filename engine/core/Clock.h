// Time: the engine's millisecond clock and wall-clock seconds. The desktop loop feeds real time;
// tests advance a virtual clock by exact amounts.
#pragma once
#include <cstdint>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the engine started; constant through one frame.
  virtual double nowMs() const = 0;
  // Whole seconds of the wall clock (for seeds and day counts).
  virtual int64_t wallSeconds() const = 0;
};

class VirtualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  int64_t wallSeconds() const override { return wall_ + static_cast<int64_t>(now_ / 1000.0); }
  void setNow(double ms) { now_ = ms; }
  void advance(double ms) { now_ += ms; }
  void setWallSeconds(int64_t s) { wall_ = s; }

 private:
  double now_ = 0;
  int64_t wall_ = 1798761600;  // 2027-01-01, a fixed day so runs repeat
};

// Real wall clock; the frame time it reports is set by the loop at the start of each frame.
class SystemClock : public Clock {
 public:
  SystemClock();
  double nowMs() const override { return frameMs_; }
  int64_t wallSeconds() const override;
  // Real milliseconds since construction, for the loop to stamp each frame.
  double realMs() const;
  void setFrameTime(double ms) { frameMs_ = ms; }

 private:
  uint64_t start_;
  double frameMs_ = 0;
};

}  // namespace eng
