// The jungle background.
#include "game/Classes/Background.h"

#include "game/Game.h"

namespace game::Background {

// Builds the background as a group that is returned even when its picture cannot be made, leaving
// the caller an empty group.
std::shared_ptr<eng::Group> construct(Game& g, eng::Group* parent) {
  auto& d = g.engine.display();
  auto group = d.makeGroup(parent);
  if (auto img = d.makeImage(group.get(), "Assets/Images/background-jungle.jpg", 1024, 576)) {
    img->anchorX = 0;
    img->anchorY = 0;
  }
  return group;
}

}  // namespace game::Background
