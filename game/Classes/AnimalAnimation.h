// The character's appearance: one animation drawn at random from a named list, the character parked below
// the bottom edge, then the rise, the performance, a pause and the drop, and word to its owner.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Transitions.h"
#include "game/Classes/Animal.h"

namespace game {

class AnimalAnimation : public Animal {
 public:
  struct Entry {
    std::string animation;
    int plays = 1;
  };
  // "puzzle" and "waiting"; empty for any other name.
  static const std::vector<Entry>& list(const std::string& name);

  static constexpr float kX = 50;
  // How far below the bottom edge the character waits.
  static constexpr float kParkDepth = 170;
  static constexpr double kRiseMs = 750, kPauseMs = 1000, kDropMs = 500;

  AnimalAnimation(Game& g, Entry entry) : Animal(g, entry.animation), entry_(std::move(entry)) {}
  // Prepared and parked in `parent`. An unknown list name gets a console line and the "waiting" list.
  static std::shared_ptr<AnimalAnimation> construct(Game& g, eng::Group& parent, const std::string& listName);

  void animateAnimal();
  // Dispatches "onAnimationSeqFinished" at the end of the drop.
  void startPuzzleAnimation();

  const Entry& entry() const { return entry_; }

 private:
  Entry entry_;
  std::optional<eng::ListenerId> endListener_;
};

}  // namespace game
