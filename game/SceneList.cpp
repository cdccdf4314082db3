// The game's scenes by name.
#include "game/SceneList.h"

#include "game/Game.h"
#include "game/Scenes/Games/scene-education.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/Scenes/Games/scene-sorting.h"
#include "game/Scenes/Games/scene-washing.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-menu.h"
#include "game/Scenes/scene-parents.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/common/scene-info.h"
#include "game/transition-helper.h"

namespace game {

// Fills the engine's scene manager with the game's scenes, each under a name with a factory that
// builds it, and opens one by name without a transition. Registration has to run first, since
// openSceneByName refuses names the manager does not know. The factories here hold the game by
// reference, so it must outlive them.
void registerScenes(Game& g) {
  auto& sm = g.engine.scenes();
  sm.registerScene("transition-helper", [&g] { return std::make_unique<TransitionHelper>(g); });
  sm.registerScene("transition-helper-ADS", [&g] { return std::make_unique<TransitionHelperAds>(g); });
  registerLandingScenes(g);
  registerMemoryScenes(g);
  registerMenuScenes(g);
  registerKitScenes(g);
  registerParentsScenes(g);
  registerPuzzleScenes(g);
  registerWashingScenes(g);
  registerEducationScenes(g);
  registerSortingScenes(g);
}

// An unknown name leaves the current scene alone: it logs a fault and returns false, and `params`
// goes unused.
bool openSceneByName(Game& g, const std::string& name, eng::Value params) {
  auto& sm = g.engine.scenes();
  if (!sm.isRegistered(name)) {
    g.engine.console().fault("no scene is named \"" + name + "\"");
    return false;
  }
  eng::SceneOptions first;
  first.effect = eng::SceneEffect::None;
  first.timeMs = 0;
  first.params = std::move(params);
  sm.gotoScene(name, first);
  return true;
}

}  // namespace game
