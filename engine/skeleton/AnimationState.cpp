// Track timing, event and completion delivery, and posing from timelines.
#include "engine/skeleton/AnimationState.h"

#include <cmath>
#include <vector>

#include "engine/core/Console.h"

namespace eng {

namespace {

// The same tolerance as the timelines': a sum of steps that lands a hair short of a key reaches it.
constexpr double kTimeEps = 1e-9;
// Shorter animations count as having no length: looping them would never get anywhere.
constexpr double kMinLoop = 1e-4;

bool reached(double t, double at) {
  return t >= at - kTimeEps;
}

struct Notice {
  bool complete = false;
  const std::string* event = nullptr;
};

// The events an entry passes going from `from` to `to` within one pass; all from 0 when `fresh`.
void passEvents(const Animation& a, double from, double to, bool fresh, std::vector<Notice>& out) {
  for (const EventKey& e : a.events)
    if ((fresh || !reached(from, e.time)) && reached(to, e.time)) out.push_back({false, &e.name});
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, Console& console)
    : data_(std::move(data)), console_(console) {}

AnimationState::~AnimationState() {
  *alive_ = false;
}

bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  const Animation* a = data_->findAnimation(name);
  if (!a) {
    console_.fault("skeleton: no animation \"" + name + "\"");
    return false;
  }
  auto e = std::make_shared<TrackEntry>();
  e->track = track;
  e->animation = a;
  e->loop = loop;
  tracks_[track] = std::move(e);
  return true;
}

void AnimationState::clearTrack(int track) {
  tracks_.erase(track);
}
void AnimationState::clearTracks() {
  tracks_.clear();
}

const TrackEntry* AnimationState::current(int track) const {
  const auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.get();
}

void AnimationState::update(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // The entries present now; one set meanwhile waits for the next update.
  std::vector<std::shared_ptr<TrackEntry>> entries;
  for (const auto& [track, e] : tracks_) entries.push_back(e);
  // A callback may destroy this state; what the loop still reads is held here.
  const auto alive = alive_;
  const auto data = data_;

  for (const auto& e : entries) {
    const auto now = tracks_.find(e->track);
    if (now == tracks_.end() || now->second != e) continue;  // replaced or cleared by an earlier callback
    const Animation& a = *e->animation;
    const bool fresh = !e->started;
    e->started = true;
    const double from = e->time;
    e->time += seconds;
    std::vector<Notice> notices;
    if (e->loop && a.duration >= kMinLoop) {
      bool passFresh = fresh;
      double passFrom = from;
      int loops = 0;
      while (reached(e->time, a.duration) && loops < kMaxLoopsPerUpdate) {
        passEvents(a, passFrom, a.duration, passFresh, notices);
        notices.push_back({true, nullptr});
        e->time = std::max(0.0, e->time - a.duration);
        passFrom = 0;
        passFresh = true;
        ++loops;
      }
      if (loops == kMaxLoopsPerUpdate) e->time = std::fmod(e->time, a.duration);
      passEvents(a, passFrom, e->time, passFresh, notices);
    } else {
      passEvents(a, from, e->time, fresh, notices);
      if (!e->completed && reached(e->time, a.duration)) {
        e->completed = true;
        notices.push_back({true, nullptr});
      }
    }

    // A callback may replace or clear this entry (the rest of its notices are then dropped), or destroy
    // the whole state.
    for (const Notice& n : notices) {
      const auto it = tracks_.find(e->track);
      if (it == tracks_.end() || it->second != e) break;
      if (n.complete) {
        if (auto fn = onComplete_) fn(e->track, a.name);
      } else if (auto fn = onEvent_) {
        fn(e->track, a.name, *n.event);
      }
      if (!*alive) return;
    }
  }
}

void AnimationState::apply(Skeleton& skeleton) const {
  skeleton.setToSetupPose();
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (const auto& [track, e] : tracks_) {
    const Animation& a = *e->animation;
    const double t = e->loop ? e->time : std::min(e->time, a.duration);
    for (const BoneTimeline& tl : a.bones) {
      Bone& b = bones[static_cast<size_t>(tl.bone)];
      const auto value = valueAt(tl.keys, t);
      if (!value) continue;
      const auto& v = *value;
      switch (tl.kind) {
        case BoneTimeline::Kind::Rotate:
          b.rotation = b.data->rotation + v[0];
          break;
        case BoneTimeline::Kind::Translate:
          b.x = b.data->x + v[0];
          b.y = b.data->y + v[1];
          break;
        case BoneTimeline::Kind::Scale:
          b.scaleX = b.data->scaleX * v[0];
          b.scaleY = b.data->scaleY * v[1];
          break;
      }
    }
    for (const ColorTimeline& tl : a.colors) {
      if (const auto v = valueAt(tl.keys, t))
        slots[static_cast<size_t>(tl.slot)].color = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
    }
    for (const AttachmentTimeline& tl : a.attachments)
      if (const std::string* name = attachmentAt(tl.keys, t))
        slots[static_cast<size_t>(tl.slot)].attachment = *name;
  }
}

}  // namespace eng
