// The character's skeleton, its frame clock and its play count, and the sounds its animations mark.
#include "game/Classes/Animal.h"

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

SkeletonRecord loadSkeleton(Game& g, const std::string& atlasFile, const std::string& skeletonFile, float x,
                            float y, float scale, const std::string& animation, const std::string& folder,
                            SkeletonOptions options) {
  const eng::Files& files = g.engine.files();
  const std::string dir = folder + "/";
  const std::string atlasPath = files.path(dir + atlasFile, eng::Dir::Resource);
  const std::string skeletonPath = files.path(dir + skeletonFile, eng::Dir::Resource);
  if (atlasPath.empty() || skeletonPath.empty()) return {};
  const auto atlas = eng::Atlas::load(g.console(), atlasPath, [&files, dir](const std::string& page) {
    return files.path(dir + page, eng::Dir::Resource);
  });
  if (!atlas) return {};
  const auto data = eng::SkeletonData::load(g.console(), skeletonPath, *atlas, scale);
  if (!data) return {};
  SkeletonRecord r;
  r.skeleton = std::make_shared<eng::Skeleton>(data);
  r.skeleton->group()->x = x;
  r.skeleton->group()->y = y;
  r.skeleton->group()->name = skeletonFile;
  r.state = std::make_shared<eng::AnimationState>(data, g.console());
  r.state->setCompleteListener([fn = std::move(options.onComplete)](int track, const std::string& name) {
    if (fn) fn(track, name);
  });
  r.state->setEventListener(
      [fn = std::move(options.onEvent)](int, const std::string& name, const std::string& event) {
        if (fn) fn(name, event);
      });
  r.state->setAnimation(Animal::kTrack, animation, false);
  return r;
}

Animal::Animal(Game& g, std::string animation)
    : game_(g), animation_(std::move(animation)), current_(animation_), life_(g.engine) {}

std::shared_ptr<Animal> Animal::construct(Game& g, const std::string& animation) {
  return std::make_shared<Animal>(g, animation);
}

std::weak_ptr<Animal> Animal::weakSelf() {
  return std::static_pointer_cast<Animal>(shared_from_this());
}

void Animal::prepareAnimation() {
  // A second preparation replaces the skeleton instead of stacking another one.
  if (record_.skeleton) record_.skeleton->group()->removeSelf();
  const auto weak = weakSelf();
  SkeletonOptions options;
  options.onComplete = [weak](int track, const std::string&) {
    if (auto self = weak.lock(); self && track == kTrack) self->onComplete();
  };
  options.onEvent = [weak](const std::string& animation, const std::string& event) {
    if (auto self = weak.lock()) self->onEvent(animation, event);
  };
  record_ =
      loadSkeleton(game_, kAtlas, kSkeleton, 0, 0, animationScale, animation_, kFolder, std::move(options));
  clockMs_ = 0;
  previous_ = 0;
  if (!record_) {
    game_.console().fault("Animal: the character \"" + animation_ + "\" could not be loaded from " + kFolder);
    return;
  }
  const auto& group = record_.skeleton->group();
  group->isVisible = true;
  group->yScale = -1;
  insert(group);
  record_.state->apply(*record_.skeleton);
  record_.skeleton->updateWorldTransform();
}

void Animal::setAnimation(const std::string& name, int count) {
  playsWanted_ = count;
  current_ = name;
  if (!record_) return;
  record_.state->clearTrack(kTrack);
  record_.state->setAnimation(kTrack, name, false);
}

void Animal::playAnimation() {
  // A character whose view has gone stays still for good.
  if (active_ || isRemoved()) return;
  active_ = true;
  // The clock stops with the character's removal, or when the character goes (its scope ends then,
  // touching nothing of an engine already gone).
  life_.endWith(self());
  frameListener_ = life_.onFrame([this](const eng::FrameEvent&) { onFrame(); });
}

void Animal::stopAnimation() {
  active_ = false;
  life_.removeListener(frameListener_);
  frameListener_ = 0;
}

void Animal::clean() {
  stopAnimation();
  record_ = {};
}

float Animal::getAbsWidth() const {
  return contentBounds().width();
}

float Animal::getAbsHeight() const {
  return contentBounds().height();
}

void Animal::onFrame() {
  if (isRemoved()) {
    stopAnimation();
    return;
  }
  // Held here: a listener of "onAnimationEnded" may clean the character from inside the step.
  const SkeletonRecord r = record_;
  if (!r || !r.state->current(kTrack)) {
    // Nothing to play (a character that could not load, an unknown animation): the plays count as done,
    // so whoever waits for the end is not left waiting.
    playsDone_ = playsWanted_;
    onComplete();
    return;
  }
  const double t = clockMs_ / 1000.0;
  const double step = t - previous_;
  previous_ = t;
  clockMs_ += kFrameStepMs;
  r.state->update(step);
  if (record_.state != r.state) return;
  r.state->apply(*r.skeleton);
  r.skeleton->updateWorldTransform();
}

void Animal::onComplete() {
  if (playsDone_ >= playsWanted_) {
    stopAnimation();
    playsDone_ = 0;
    // Counted first: a listener may set the next animation at once.
    ++playsDone_;
    dispatchEvent("onAnimationEnded");
    return;
  }
  if (record_) record_.state->setAnimation(kTrack, current_, false);
  ++playsDone_;
}

void Animal::onEvent(const std::string& animation, const std::string& event) {
  if (!active_ || event.rfind("snd_", 0) != 0 || !game_.sound_controls) return;
  game_.sound_controls->prepare_effect(
      {{kSoundEffect, std::string(kFolder) + "/audio/" + animation + ".mp3"}});
  game_.sound_controls->play_effect(kSoundEffect);
}

}  // namespace game
