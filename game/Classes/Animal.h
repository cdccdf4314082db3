// The cartoon character: its skeleton loaded from "Assets/Character", one named animation played a given
// number of times on a frame clock of its own, and the animation's sound at the moments the animation marks.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Group.h"
#include "engine/runtime/Scope.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace game {

class Game;

struct SkeletonRecord {
  std::shared_ptr<eng::Skeleton> skeleton;
  std::shared_ptr<eng::AnimationState> state;
  explicit operator bool() const { return skeleton && state; }
};

struct SkeletonOptions {
  // Each time the animation on a track reaches its end.
  std::function<void(int track, const std::string& animation)> onComplete;
  // Each keyed event the playing animation passes.
  std::function<void(const std::string& animation, const std::string& event)> onEvent;
};

// Reads the atlas and the skeleton from `folder` (a resource folder), lengths times `scale`, makes the
// skeleton with its group at (x, y) named after the skeleton file, and sets `animation` on track 1, not
// looping. An empty record, with a console line, when a file cannot be used.
SkeletonRecord loadSkeleton(Game& g, const std::string& atlasFile, const std::string& skeletonFile, float x,
                            float y, float scale, const std::string& animation, const std::string& folder,
                            SkeletonOptions options);

class Animal : public eng::Group {
 public:
  static constexpr const char* kFolder = "Assets/Character";
  static constexpr const char* kAtlas = "PIMKOL.atlas";
  static constexpr const char* kSkeleton = "PIMKOL.json";
  static constexpr const char* kSoundEffect = "character_sound";
  // Lengths of the skeleton files are halved at load.
  static constexpr float animationScale = 0.5f;
  static constexpr int kTrack = 1;
  // The clock moves this much each frame, whatever the real time between frames.
  static constexpr int kFrameStepMs = 20;

  Animal(Game& g, std::string animation);
  // Nothing is loaded yet.
  static std::shared_ptr<Animal> construct(Game& g, const std::string& animation);

  // Loads the skeleton and shows the first pose of the construction's animation, still; resets the clock.
  void prepareAnimation();
  void setAnimation(const std::string& name, int count);
  void playAnimation();
  void stopAnimation();
  bool isAnimationActive() const { return active_ && !life_.ended(); }
  void clean();
  float getAbsWidth() const;
  float getAbsHeight() const;

  const std::string& animationName() const { return animation_; }
  const SkeletonRecord& record() const { return record_; }

 protected:
  Game& game_;

 private:
  void onFrame();
  void onComplete();
  void onEvent(const std::string& animation, const std::string& event);
  std::weak_ptr<Animal> weakSelf();

  std::string animation_;  // given at construction
  std::string current_;    // the one playing: the construction's until setAnimation names another
  SkeletonRecord record_;
  bool active_ = false;
  int playsWanted_ = 1;
  int playsDone_ = 1;
  int clockMs_ = 0;
  double previous_ = 0;
  eng::Scope life_;
  eng::ListenerId frameListener_ = 0;
};

}  // namespace game
