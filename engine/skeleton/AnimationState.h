// Plays animations of a skeleton's data on numbered tracks, advanced by steps in seconds, and calls back
// from inside the step for every completed play and every keyed event passed.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/skeleton/Skeleton.h"

namespace eng {

struct TrackEntry {
  int track = 0;
  const Animation* animation = nullptr;
  bool loop = false;
  double time = 0;  // seconds into the current pass
  bool completed = false;
  bool started = false;  // false until its first update, which also passes the keys at time 0
};

// An animation set on a track replaces the one before at once (no blending: a mix time of 0). When
// several tracks play, apply() poses from the setup pose and each track in ascending order overwrites what
// its timelines touch.
//
// Timing, at exact times: an update by dt moves the entry from t to t + dt and passes the events in
// (t, t + dt], plus those at 0 in the entry's first update (even when dt is 0). A non-looping entry
// completes once, in the update that reaches its duration, after the events at its end; it then holds its
// last pose. A looping entry completes at the end of each pass and carries on into the next one (whose
// events at 0 pass again). An entry set during an update (from a callback) starts in the next update.
class AnimationState {
 public:
  AnimationState(std::shared_ptr<const SkeletonData> data, Console& console);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // False, with a console line, for an unknown name; the track keeps what it had.
  bool setAnimation(int track, const std::string& name, bool loop);
  void clearTrack(int track);
  void clearTracks();
  const TrackEntry* current(int track) const;

  void update(double seconds);
  void apply(Skeleton& skeleton) const;

  // Called from inside update(). They may set or clear tracks and even destroy this state.
  using CompleteFn = std::function<void(int track, const std::string& animation)>;
  using EventFn = std::function<void(int track, const std::string& animation, const std::string& event)>;
  void setCompleteListener(CompleteFn fn) { onComplete_ = std::move(fn); }
  void setEventListener(EventFn fn) { onEvent_ = std::move(fn); }

  // Passes of a looping entry reported in one update, at most; a longer step skips the rest.
  static constexpr int kMaxLoopsPerUpdate = 1000;

 private:
  std::shared_ptr<const SkeletonData> data_;
  Console& console_;
  std::map<int, std::shared_ptr<TrackEntry>> tracks_;
  CompleteFn onComplete_;
  EventFn onEvent_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
