// Picks the character's animation, parks it below the screen and runs its rise, performance and drop.
#include "game/Classes/AnimalAnimation.h"

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game {

// Draws one entry from a named list, parks a character for it below the screen, and later runs its
// appearance as a chain of callbacks. construct comes first, since it loads the skeleton the
// performance plays. startPuzzleAnimation then moves the character up, and the end of that move
// starts the plays through animateAnimal. The base class's "onAnimationEnded" sets off the drop,
// whose end dispatches "onAnimationSeqFinished". The callbacks hold weak references, so they do
// not themselves keep the character alive.
const std::vector<AnimalAnimation::Entry>& AnimalAnimation::list(const std::string& name) {
  static const std::vector<Entry> puzzle = {
      {"clapping", 1}, {"dancing", 1},  {"hooray", 1},    {"jumping 1", 2}, {"jumping 2", 2},
      {"singing", 1},  {"smilling", 2}, {"thank you", 1}, {"yes1", 2},      {"yes 2", 2}};
  static const std::vector<Entry> waiting = {{"hello", 1}, {"hmm", 1}};
  static const std::vector<Entry> none;
  if (name == "puzzle") return puzzle;
  if (name == "waiting") return waiting;
  return none;
}

std::shared_ptr<AnimalAnimation> AnimalAnimation::construct(Game& g, eng::Group& parent,
                                                            const std::string& listName) {
  const std::vector<Entry>* entries = &list(listName);
  if (entries->empty()) {
    g.console().fault("AnimalAnimation: no list \"" + listName + "\"; the \"waiting\" one is used");
    entries = &list("waiting");
  }
  // The draw counts from 1 and the index takes one off: with the ten puzzle entries, a draw of 10
  // reads element 9.
  const int pick = g.engine.random().intIn(1, static_cast<int>(entries->size()));
  auto animal = std::make_shared<AnimalAnimation>(g, (*entries)[static_cast<size_t>(pick - 1)]);
  parent.insert(animal);
  // Preparation calls shared_from_this, so it has to wait until make_shared owns the object and
  // cannot move into the constructor.
  animal->prepareAnimation();
  animal->x = kX;
  animal->y = g.engine.screen().actualHeight() + kParkDepth;
  return animal;
}

void AnimalAnimation::animateAnimal() {
  // The name and play count are set before the frame clock starts, so the first frame already
  // steps the chosen animation.
  setAnimation(entry_.animation, entry_.plays);
  playAnimation();
}

void AnimalAnimation::startPuzzleAnimation() {
  const float H = game_.engine.screen().actualHeight();
  const std::weak_ptr<AnimalAnimation> weak = std::static_pointer_cast<AnimalAnimation>(shared_from_this());
  eng::TransitionSpec rise;
  rise.y = H;
  rise.timeMs = kRiseMs;
  rise.easing = eng::Easing::OutBack;
  rise.onComplete = [weak, H] {
    const auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    // A listener left by an earlier start is dropped first; with two registered, one performance
    // would launch two drops.
    if (self->endListener_) self->removeListener(*self->endListener_);
    self->endListener_ = self->addEventListener("onAnimationEnded", [weak, H](const eng::Event&) {
      const auto me = weak.lock();
      if (!me) return false;
      if (me->endListener_) me->removeListener(*me->endListener_);
      me->endListener_.reset();
      eng::TransitionSpec drop;
      drop.y = H + kParkDepth;
      // The pause is the drop's own delay, so the sequence finishes 1000 + 500 = 1500 ms after the
      // performance ends.
      drop.delayMs = kPauseMs;
      drop.timeMs = kDropMs;
      drop.easing = eng::Easing::InBack;
      drop.onComplete = [weak] {
        if (const auto last = weak.lock(); last && !last->isRemoved())
          last->dispatchEvent("onAnimationSeqFinished");
      };
      me->game_.engine.to(me, std::move(drop));
      return false;
    });
    self->animateAnimal();
  };
  game_.engine.to(shared_from_this(), std::move(rise));
}

}  // namespace game
