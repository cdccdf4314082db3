// Director: scene changes with fixed effects.
#include "game/Classes/Util/Director.h"

#include "game/Game.h"

namespace game {

// Carries the animated moves and the plain jump: it packs effect, time and parameters into the
// scene options and returns `gotoScene`'s own answer. The animated moves share `kTimeMs` and
// differ only in their effect, while `jumpToScene` passes no effect and 0 ms. `showOverlay` fills
// its options itself.
bool DirectorService::change(const std::string& scene, eng::SceneEffect effect, double ms,
                             eng::Value params) {
  g_.native().setFullScreenSystemUi();
  eng::SceneOptions o;
  o.effect = effect;
  o.timeMs = ms;
  o.params = std::move(params);
  return g_.engine.scenes().gotoScene(scene, std::move(o));
}

bool DirectorService::animateFadeTo(const std::string& s, eng::Value p) {
  return change(s, eng::SceneEffect::CrossFade, kTimeMs, std::move(p));
}
bool DirectorService::animateTopTo(const std::string& s, eng::Value p) {
  return change(s, eng::SceneEffect::SlideUp, kTimeMs, std::move(p));
}
bool DirectorService::animateBottomTo(const std::string& s, eng::Value p) {
  return change(s, eng::SceneEffect::SlideDown, kTimeMs, std::move(p));
}
bool DirectorService::animateLeftTo(const std::string& s, eng::Value p) {
  return change(s, eng::SceneEffect::SlideLeft, kTimeMs, std::move(p));
}
bool DirectorService::animateRightTo(const std::string& s, eng::Value p) {
  return change(s, eng::SceneEffect::SlideRight, kTimeMs, std::move(p));
}
bool DirectorService::jumpToScene(const std::string& s, eng::Value p) {
  return change(s, eng::SceneEffect::None, 0, std::move(p));
}
// Kept apart from `change` because it ends in the scene manager's `showOverlay` instead of
// `gotoScene`. The cross-fade has 0 ms, so no gradual fade is seen.
bool DirectorService::showOverlay(const std::string& s, eng::Value p) {
  g_.native().setFullScreenSystemUi();
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::CrossFade;
  o.timeMs = 0;
  o.params = std::move(p);
  return g_.engine.scenes().showOverlay(s, std::move(o));
}

}  // namespace game
