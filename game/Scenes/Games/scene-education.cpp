// The education quiz's scene: the game, its back button, the end screen and the ways out.
#include "game/Scenes/Games/scene-education.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/Education/Education.h"
#include "game/Classes/Games/Education/QuestionCommon.h"
#include "game/Classes/Games/PauseDialog.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/Overlay.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"

namespace game {

namespace {
// Builds the quiz for one visit and carries it from play to a way out. The game's end event brings
// up the completed dialog and, beside it, a card for the next mode; presses on the dialogs, the
// card, the back button and the back key all end in one routine that picks the next scene. A
// shared flag lets only the first of them through. Leaving the screen stops the game, its
// transitions and its touch blockers, and destroying the scene then drops the objects.
constexpr const char* kMenuScene = "Scenes.scene-menu";
constexpr const char* kAdvertDetour = "transition-helper-ADS";
constexpr const char* kDetour = "transition-helper";
}  // namespace

// Index 2 gives the sound card and 3 the true-or-false picture; 1 and any value outside the known
// ones fall to the shadow card, so a picture name always comes back.
std::string nextModePicture(int storedIndex) {
  switch (storedIndex) {
    case 2:
      return "next-sound";
    case 3:
      return "next-tf";
    default:
      return "next-shadow";
  }
}

void SceneEducation::create(const eng::Value&) {
  auto& d = g_.engine.display();
  auto* view = this->view().get();
  leaving_ = false;
  game_ = Education::construct(g_);
  view->insert(game_);
  // An end event without a score counts as 0. The listener belongs to the visit, as do the guarded
  // taps below.
  visit().listen(game_, Education::kGameEnd, [this](const eng::Event& e) {
    gameEnded(e["score"].asInt(0));
    return true;
  });
  back_ = d.makeImage(view, "Assets/Images/interface/btn-Back.png", kBackSize, kBackHeight);
  if (back_) {
    // Anchored at its top-left corner, so the inset is the gap between that corner and the visible
    // screen's own origin.
    back_->anchorX = back_->anchorY = 0;
    back_->x = g_.engine.screen().originX() + kBackInset;
    back_->y = g_.engine.screen().originY() + kBackInset;
    onTap(*back_, visit().guard([this] { leave(Route::BackButton); }));
  }
  if (g_.ads) g_.ads->loadInterstitial();
}

void SceneEducation::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  if (g_.backbutton) {
    // The stack is cleared before this scene's entry goes on, so the single pop in leave takes off
    // exactly that entry.
    g_.backbutton->reset();
    g_.backbutton->push(visit().guard([this] { leave(Route::BackKey); }));
  }
}

void SceneEducation::exit() {
  pause_.reset();
  g_.engine.transitions().cancelAll();
  // No touch blocker of the game outlives the scene.
  Overlay::clean(g_);
  if (game_) game_->clean();
}

void SceneEducation::destroy() {
  if (game_) game_->removeSelf();
  game_.reset();
  gameOver_.reset();
  next_.reset();
  back_.reset();
}

// The dialog doubles as the mark that the game is over: a second end event finds it set and adds
// neither a dialog nor a card.
void SceneEducation::gameEnded(int score) {
  if (gameOver_) return;
  gameOver_ = CompletedDialog::construct(g_, score);
  view()->insert(gameOver_);
  gameOver_->show();
  visit().listen(gameOver_, GameDialog::kEvent, [this](const eng::Event& e) {
    const std::string section = e["section"].asText("");
    if (section == "Replay") leave(Route::Replay);
    if (section == "Home") leave(Route::Home);
    return true;
  });
  // Read once and kept, because Replay later steps back from this index, whatever is stored by
  // then.
  storedAtEnd_ = eduModeIndex(g_);
  showNextModeButton(storedAtEnd_);
}

void SceneEducation::showNextModeButton(int storedIndex) {
  auto& e = g_.engine;
  const auto& s = e.screen();
  const float W = s.actualWidth();
  // Three quarters across; where that would cut the card off, it stands smaller between the dialog's panel
  // and the screen's edge.
  float left = s.originX() + 0.75f * W, k = 1;
  const float right = s.originX() + W - kNextMargin;
  if (left + kNextWidth > right) {
    // With the origin at 0 and W = 480, left is 360 and right 476; 360 + 149 passes 476. A panel
    // ending at x = 380 moves left to 384, and k becomes 92 / 149, about 0.62.
    if (gameOver_ && gameOver_->panelBackground())
      left = std::max(left, gameOver_->panelBackground()->contentBounds().xMax + kNextMargin);
    // The lower bound keeps the size positive even when the panel reaches the screen's edge and no
    // room is left.
    k = std::clamp((right - left) / kNextWidth, 0.1f, 1.f);
  }
  next_ = e.display().makeImage(view().get(),
                                "Assets/Images/Games/Education/" + nextModePicture(storedIndex) + ".png",
                                kNextWidth * k, kNextHeight * k);
  if (!next_) return;
  // Anchored at the middle of its left side, the card starts exactly at left, whatever its scale.
  next_->anchorX = 0;
  next_->anchorY = 0.5f;
  next_->x = left;
  // Fully transparent, it takes no touch until it starts to rise.
  slideIn(g_, next_, s.originY() + s.actualHeight() / 2, kNextDrop, kNextRiseMs, kNextDelayMs);
  onTap(*next_, visit().guard([this] { leave(Route::NextMode); }));
}

// Does nothing while a pause dialog is up, before the game exists or once a way out is taken. The
// game is stopped before the dialog appears and goes on only through Resume.
void SceneEducation::pause() {
  if (pause_ || !game_ || leaving_) return;
  game_->pause();
  pause_ = PauseDialog::construct(g_);
  view()->insert(pause_);
  pause_->show();
  visit().listen(pause_, GameDialog::kEvent, [this](const eng::Event& e) {
    const std::string section = e["section"].asText("");
    // Takes the back button's route, so without an advert the menu fades in instead of coming by
    // the Home transition.
    if (section == "Home") leave(Route::BackButton);
    if (section == "Replay") {
      // The same mode again: the index stored now is the one being played.
      leave(Route::NextMode);
    }
    if (section == "Resume") {
      // The pointer is emptied too, since a set one would make the next pause return at once.
      if (pause_) pause_->removeSelf();
      pause_.reset();
      if (game_) game_->resume();
    }
    return true;
  });
}

// The flag is set before anything else happens, so a second press during the change neither pops
// the back stack again nor starts another change.
void SceneEducation::leave(Route route) {
  if (leaving_) return;
  leaving_ = true;
  auto& director = *g_.Director;
  // The back key's own entry goes with its press; a button's way out takes it off the stack.
  if (route != Route::BackKey && g_.backbutton) g_.backbutton->pop();
  // The route is tested first, so the back key never leads to an advert.
  const bool advert =
      route != Route::BackKey && g_.ads && g_.ads->hasInterstitial() && g_.ads->canShowInterstitial();
  switch (route) {
    case Route::BackKey:
      director.animateFadeTo(kMenuScene);
      return;
    case Route::BackButton:
    case Route::Home:
      if (advert)
        director.animateFadeTo(kAdvertDetour, eng::Value::object({{"next_scene", kMenuScene}}));
      else if (route == Route::Home)
        director.animateTopTo(kMenuScene);
      else
        director.animateFadeTo(kMenuScene);
      return;
    case Route::Replay:
      // Stepping the stored index back makes the reopened scene play the finished mode again; the
      // fall-through then shares the next-mode route.
      saveEduModeIndex(g_, previousEduModeIndex(storedAtEnd_));
      [[fallthrough]];
    case Route::NextMode:
      // Both detours get the same parameter, this scene's own name, so the way back here does not
      // depend on the advert.
      director.animateFadeTo(advert ? kAdvertDetour : kDetour, eng::Value::object({{"next_scene", kName}}));
      return;
  }
}

// The factory holds the game by reference and makes a new scene object at each call, so the game
// must outlive the registration.
void registerEducationScenes(Game& g) {
  g.engine.scenes().registerScene(SceneEducation::kName,
                                  [&g] { return std::make_unique<SceneEducation>(g); });
}

}  // namespace game
