// The flag menu planted after a solved puzzle: its red flag opens the animal's photos and facts, its
// white flag, carrying the next animal's picture, leads to that animal's intro and puzzle.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/common/comp_easingx.h"
#include "game/comp_facts.h"

namespace game {

class Game;

class InGameMenu : public eng::Group {
 public:
  static constexpr float kIconSide = 70;
  static constexpr double kWhiteFlagFadeMs = 800;

  InGameMenu(Game& g, std::string animal, std::string next)
      : game_(g), animal_(std::move(animal)), next_(std::move(next)) {}

  std::shared_ptr<eng::Image> base, pole, redFlag, blueFlag, whiteFlag, icon;
  std::shared_ptr<eng::Group> whiteGroup;
  // At the top level of the display, not in this group; it goes when the menu goes.
  FactsPtr facts;

  const std::string& animal() const { return animal_; }
  const std::string& nextAnimal() const { return next_; }

 protected:
  void markRemoved() override;

 private:
  friend struct InGameMenuBuilder;
  void whiteFlagTapped();

  Game& game_;
  std::string animal_, next_;
  bool leaving_ = false;
};

using InGameMenuPtr = std::shared_ptr<InGameMenu>;

namespace comp_ingame_menu {
// Builds the menu for the animal just solved and the next one, plays "flagdrop" and starts the entry;
// the owner inserts and places it.
InGameMenuPtr construct(Game& g, const std::string& animal, const std::string& next);
// The next animal's icon: its longer side 70, its proportions kept.
void fitIcon(eng::DisplayObject& icon);
}  // namespace comp_ingame_menu

}  // namespace game
