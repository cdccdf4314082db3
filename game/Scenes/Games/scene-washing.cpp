// The washing game's scene and its routes.
#include "game/Scenes/Games/scene-washing.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/PauseDialog.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"

namespace game {

namespace {
// Runs the washing game for one animal and turns button presses into scene changes. The animal's
// name is settled at the start and kept, since Replay has to pass it on. The end dialog and the
// pause dialog send their choices through the same routing routine, while the back button and the
// back key have their own paths. A change counts as begun only when the director reports so, and
// from then on the buttons and dialogs are ignored.
constexpr const char* kMenu = "Scenes.scene-menu";
constexpr const char* kDetour = "transition-helper";
constexpr const char* kAdvertDetour = "transition-helper-ADS";
}  // namespace

void SceneWashing::create(const eng::Value& params) {
  auto* view = this->view().get();
  leaving_ = false;
  // A missing or empty name falls back to the default animal; the result of the lookup, not the
  // name asked for, is what Replay hands on.
  const std::string asked = params["animal"].asText("");
  animal_ = cleaning::washingAnimal(g_, asked.empty() ? cleaning::kDefaultAnimal : asked);

  game_ = cleaning::Cleaning::construct(g_, animal_);
  view->insert(game_);
  visit().listen(game_, cleaning::Cleaning::kGameEnd, [this](const eng::Event& e) {
    // An end event without a score gets the game's own constant, not 0.
    gameEnded(static_cast<int>(e["score"].asNumber(cleaning::Cleaning::kScore)));
    return false;
  });

  back_ = g_.engine.display().makeImage(view, kBack, 36.5f, 36.25f);
  if (back_) {
    back_->anchorX = back_->anchorY = 0;
    back_->x = 10;
    back_->y = 10;
    onTap(*back_, visit().guard([this] { backButtonPressed(); }));
  }
  if (g_.ads) g_.ads->loadInterstitial();
}

void SceneWashing::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  if (!g_.backbutton) return;
  // Emptied first, so this scene's entry is the only one on the stack.
  g_.backbutton->reset();
  // The back key never shows an advert.
  g_.backbutton->push(visit().guard([this] { leave(g_.Director->animateFadeTo(kMenu)); }));
}

void SceneWashing::exit() {
  pause_.reset();
  g_.engine.transitions().cancelAll();
  // The game is only cleaned here; destroy removes the object itself.
  if (game_) game_->clean();
}

void SceneWashing::destroy() {
  if (game_) game_->removeSelf();
  game_.reset();
  gameOver_.reset();
}

// The null test comes first, so without an advert service the answer is simply no.
bool SceneWashing::advertDue() const {
  return g_.ads && g_.ads->hasInterstitial() && g_.ads->canShowInterstitial();
}

// The argument is the director's answer, so the change has already been asked for when this runs.
// A refusal leaves the flag clear, and a later press can try again.
bool SceneWashing::leave(bool started) {
  if (started) leaving_ = true;
  return started;
}

// With an advert due, the detour opens as an overlay here, while Home in route fades to it.
void SceneWashing::backButtonPressed() {
  if (leaving_) return;
  if (advertDue())
    leave(g_.Director->showOverlay(kAdvertDetour, eng::Value::object({{"next_scene", kMenu}})));
  else
    leave(g_.Director->animateFadeTo(kMenu));
}

// Handles Replay and Home; any other section does nothing. The advert question is asked once,
// before the choice.
void SceneWashing::route(const std::string& section) {
  if (leaving_) return;
  const bool due = advertDue();
  if (section == "Replay") {
    // Carries the animal along, so create finds the same name in its parameters after the detour.
    eng::Value params = eng::Value::object({{"next_scene", kName}, {"animal", animal_}});
    leave(g_.Director->animateFadeTo(due ? kAdvertDetour : kDetour, std::move(params)));
  } else if (section == "Home") {
    if (due)
      leave(g_.Director->animateFadeTo(kAdvertDetour, eng::Value::object({{"next_scene", kMenu}})));
    else
      leave(g_.Director->animateTopTo(kMenu));
  }
}

void SceneWashing::gameEnded(int score) {
  // A second end event finds the dialog in place and is dropped.
  if (gameOver_) return;
  gameOver_ = CompletedDialog::construct(g_, score);
  view()->insert(gameOver_);
  gameOver_->show();
  visit().listen(gameOver_, GameDialog::kEvent, [this](const eng::Event& e) {
    route(e["section"].asText(""));
    return false;
  });
}

void SceneWashing::pause() {
  // A dialog that was removed but is still held does not count, so a new one can open.
  if (pause_ && !pause_->isRemoved()) return;
  pause_ = PauseDialog::construct(g_);
  view()->insert(pause_);
  pause_->show();
  visit().listen(pause_, GameDialog::kEvent, [this](const eng::Event& e) {
    const std::string section = e["section"].asText("");
    // Dealt with before route, which has no case for it; removing the dialog is all that happens.
    if (section == "Resume") {
      if (pause_) pause_->removeSelf();
      pause_.reset();
      return false;
    }
    route(section);
    return false;
  });
}

void registerWashingScenes(Game& g) {
  g.engine.scenes().registerScene(SceneWashing::kName, [&g] { return std::make_unique<SceneWashing>(g); });
}

}  // namespace game
