// The puzzle scene and its reward chain.
#include "game/Scenes/scene-puzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Animal.h"
#include "game/Classes/AnimalAnimation.h"
#include "game/Classes/Util/Director.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_fx.h"
#include "game/common/comp_sound-control.h"
#include "game/comp_facts.h"
#include "game/comp_ingame_menu.h"
#include "game/scene-scene-loader.h"

namespace game {

namespace {
constexpr const char* kMenuScene = "Scenes.scene-menu";
}  // namespace

std::string puzzleAnimalFrom(const Game& g, const eng::Value& params, const std::string& fallback,
                             const char* who) {
  const std::string name = params["selected_object"].asText("");
  if (name.empty()) return fallback;
  if (g.isAnimal(name)) return name;
  g.console().fault(std::string(who) + ": '" + name + "' has no puzzle; showing " + fallback);
  return fallback;
}

std::string nextAnimalAfter(const Game& g, const std::string& animal) {
  return g.nextAnimal(animal);
}

ScenePuzzle::ScenePuzzle(Game& g) : g_(g) {}

ScenePuzzle::~ScenePuzzle() {
  // Normally exit has done this; a scene torn down without one (the game shutting down) must not leave
  // listeners behind either.
  stopPrefetch();
  dropSoundListeners();
  g_.audio().dispose(cry_);
}

void ScenePuzzle::create(const eng::Value& params) {
  auto& e = g_.engine;
  auto& d = e.display();
  const auto& screen = e.screen();
  const float W = screen.actualWidth(), H = screen.actualHeight();
  auto* view = this->view().get();

  // 1, 2
  cache_ = comp_cache::construct(g_);
  animal_ = puzzleAnimalFrom(g_, params, "Bear", "Scenes.scene-puzzle");
  photos_.clear();
  for (auto& url : comp_facts::photoUrls(g_, animal_)) photos_.push_back(std::move(url));
  cacheListener_ = visit().listen(cache_, "onLoaded", [this](const eng::Event&) {
    prefetchAnimalPhotos();
    return false;
  });
  prefetchAnimalPhotos();

  // 3
  g_.selected_theme = g_.getAnimalTheme(animal_);
  if (auto bg = d.makeImage(view, "Assets/Images/background-" + g_.selected_theme + ".jpg", W + 50, H + 30)) {
    bg->x = screen.centerX();
    bg->y = screen.centerY();
  }

  // 4, 5
  board_ = comp_puzzle::construct(g_, g_.selected_theme, animal_, view);
  const PuzzleBounds b = board_->getBounds();
  const BoardPlacement place = placeBoard(g_.aspect, W, H, board_->height(), b);
  board_->setScale(place.scale);
  board_->x = place.x;
  board_->y = place.y;

  // 6
  character_ = AnimalAnimation::construct(g_, *view, "puzzle");

  // 7: every listener of the visit stops with it, before the exit.
  auto& life = visit();
  life.listen(board_, comp_puzzle::kComplete,
              [this](const eng::Event&) { return onPuzzleComplete(), false; });
  life.listen(board_, comp_puzzle::kShakeComplete,
              [this](const eng::Event&) { return onShakeComplete(), false; });
  life.listen(board_, comp_puzzle::kError, [this](const eng::Event&) { return onBoardError(), false; });
  life.listen(this->view(), "onFXEnded", [this](const eng::Event&) { return onFXEnded(), false; });

  // 8: the back key holds only the game, so an entry left on the stack by an earlier visit stays harmless:
  // once the visit is over it answers "not leaving" and still leads to the menu, touching nothing here.
  if (g_.backbutton) {
    Game& g = g_;
    auto alreadyLeaving = life.guard([this] { return std::exchange(leaving_, true); });
    g_.backbutton->push([&g, alreadyLeaving] {
      if (!alreadyLeaving()) g.Director->animateFadeTo(kMenuScene);
    });
  }

  // 9
  back_ = d.makeImage(view, "Assets/Images/interface/btn-Back.png", kBackSize, kBackSize);
  if (back_) {
    back_->anchorX = back_->anchorY = 0;
    back_->x = 10;
    back_->y = 10;
    // Claims every touch, even once the visit is over.
    back_->addTouchListener(life.guardOr(true, [this](const eng::TouchEvent& t) { return onBackTouch(t); }));
  }

  // 10, 11
  g_.native().setFullScreenSystemUi();
  g_.ads->hidePanel();
  board_->y -= kBoardLift;
}

void ScenePuzzle::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  g_.ads->showAds();
  g_.ads->loadInterstitial();
  g_.ads->hidePanel();
}

void ScenePuzzle::exit() {
  comp_fx::clean(g_);
  g_.engine.transitions().cancelAll();
  stopPrefetch();
  dropSoundListeners();
  if (nameAndCry_) nameAndCry_->cancel();
  // A performance cut short stays silent: its sound events would otherwise sound over the next screen.
  if (character_) character_->stopAnimation();
  // The cry may still be playing on its channel; the mixer keeps the data until it ends.
  g_.audio().dispose(cry_);
  cryLoaded_ = false;
}

// Photos.

void ScenePuzzle::prefetchAnimalPhotos() {
  while (cache_ && !photos_.empty()) {
    const std::string url = photos_.front();
    photos_.pop_front();
    // A download has started: the next photo waits for its "onLoaded". A failed one ends the fetching,
    // since "onError" is not heard.
    if (!cache_->get_file(url)) return;
  }
}

void ScenePuzzle::stopPrefetch() {
  photos_.clear();
  if (cache_) {
    cache_->removeListener(cacheListener_);
    // A removed cache hears nothing more of the downloads it asked for.
    cache_->removeSelf();
  }
  cacheListener_ = 0;
}

// The board's events.

void ScenePuzzle::onBoardError() {
  g_.console().fault("Scenes.scene-puzzle: the puzzle of " + animal_ + " cannot be played; back to the menu");
  leaveToMenu(false);
}

void ScenePuzzle::onPuzzleComplete() {
  comp_fx::show_smily(g_, view());
}

void ScenePuzzle::onShakeComplete() {
  if (firstShakeSeen_) return;
  firstShakeSeen_ = true;
  if (!character_) return;
  visit().listen(character_, "onAnimationSeqFinished", [this](const eng::Event&) {
    showInGameMenu();
    return false;
  });
  character_->startPuzzleAnimation();
}

void ScenePuzzle::onFXEnded() {
  comp_fx::clean(g_);
  showNameVehicle();
}

// The name vehicle.

void ScenePuzzle::showNameVehicle() {
  if (vehicle_) return;
  auto& e = g_.engine;
  auto& d = e.display();
  const float W = e.screen().actualWidth(), H = e.screen().actualHeight();
  vehicle_ = d.makeGroup(view().get());
  auto& rnd = e.random();
  const std::string picture =
      g_.selected_theme == "aquatic"
          ? "Assets/Images/animated/cars/subs/sub" + std::to_string(rnd.intIn(1, 2)) + ".png"
          : "Assets/Images/animated/cars/car_0" + std::to_string(rnd.intIn(1, 6)) + ".png";
  if (auto car = d.makeImage(vehicle_.get(), picture, 107, 88)) {
    car->anchorX = car->anchorY = 0;
  }
  const auto localized = g_.localization ? g_.localization->get(eng::toLower(animal_)) : std::nullopt;
  if (!localized) g_.console().fault("Scenes.scene-puzzle: no " + g_.language + " name for " + animal_);
  // The animal's own name is its English name, which every child can at least be read.
  label_ = d.makeText(vehicle_.get(), localized.value_or(animal_), 110, 32, "RobotoCondensed-Regular", 30);
  label_->anchorX = label_->anchorY = 0;
  label_->setTextColor(1, 0.2549f, 0);
  // The band keeps its place on the car and grows about its middle when a script's letters need more than
  // its 35 units; the letters sit in its middle whatever the height of their font's lines.
  const float inkH = label_->inkBottom() - label_->inkTop();
  const float bandH = std::max(kBandHeight, inkH + 2 * kBandInkMargin);
  const float middle = kBandTop + kBandHeight / 2;
  if (inkH > 0) label_->y = middle - (label_->inkTop() + label_->inkBottom()) / 2;
  const float bandW = label_->width() + 20;
  band_ = d.makeRect(vehicle_.get(), 100, middle - bandH / 2, bandW, bandH);
  band_->anchorX = band_->anchorY = 0;
  band_->setFillColor(1, 1, 1);
  label_->toFront();
  if (auto tail = d.makeImage(vehicle_.get(), "Assets/Images/animated/cars/tail.png", 13, bandH)) {
    tail->anchorX = tail->anchorY = 0;
    tail->x = 100 + bandW;
    tail->y = middle - bandH / 2;
  }

  const float wg = vehicle_->width(), hg = vehicle_->height();
  vehicle_->x = W + wg / 2;
  vehicle_->y = H - hg + 10;
  visit().onTouch(vehicle_, [this](const eng::TouchEvent& t) {
    if (t.phase == eng::TouchPhase::Ended) sayAnimalName();
    return false;
  });
  if (g_.sound_controls) g_.sound_controls->play_effect("vehicle-coming" + std::to_string(rnd.intIn(1, 8)));
  TweenParams drive;
  drive.x = (W - wg) / 2 - 37;
  drive.time = kDriveMs;
  drive.transition = "outCubic";
  drive.onComplete = [this](const eng::ObjectPtr&) { vehicleArrived(); };
  g_.tweens->to(visit(), vehicle_, drive);
}

void ScenePuzzle::vehicleArrived() {
  sayNameThenSound();
  board_->shakeSolutionLite();
  const auto& picture = board_->shakePicture();
  if (!picture) return;
  visit().onTouch(picture, [this](const eng::TouchEvent& t) {
    if (t.phase != eng::TouchPhase::Ended) return false;
    playAnimalSound();
    board_->shakeSolution();
    return false;
  });
}

// Speech and sound.

std::string ScenePuzzle::speechFile() const {
  return "Assets/Sound/Speech/" + g_.language + "/" + eng::toLower(animal_) + ".mp3";
}

std::string ScenePuzzle::cryFile() const {
  return "Assets/Sound/Sounds/" + eng::toLower(animal_) + ".mp3";
}

bool ScenePuzzle::hasCry() const {
  return g_.sounds.count(animal_) > 0;
}

void ScenePuzzle::listenForSoundEnd(std::function<void()> done) {
  if (!g_.sound_controls) {
    done();
    return;
  }
  auto id = std::make_shared<eng::ListenerId>(0);
  *id = g_.sound_controls->addEventListener("onSoundComplete",
                                            visit().guard([this, id, done](const eng::Event&) {
                                              g_.sound_controls->removeEventListener(*id);
                                              std::erase(soundListeners_, *id);
                                              done();
                                              return false;
                                            }));
  soundListeners_.push_back(*id);
}

void ScenePuzzle::dropSoundListeners() {
  if (g_.sound_controls)
    for (const auto id : soundListeners_) g_.sound_controls->removeEventListener(id);
  soundListeners_.clear();
}

void ScenePuzzle::sayAnimalName() {
  if (!board_ || board_->isPronPlaying || !g_.sound_controls) return;
  board_->isPronPlaying = true;
  g_.sound_controls->prepare_effect({{"object_name", speechFile()}});
  // Heard before the play: with sounds off the service reports the end at once, inside play_effect.
  std::weak_ptr<PuzzleBoard> board = board_;
  listenForSoundEnd([board] {
    if (auto b = board.lock()) b->isPronPlaying = false;
  });
  g_.sound_controls->play_effect("object_name");
}

void ScenePuzzle::sayNameThenSound() {
  if (!board_ || board_->isAudioPlaying || board_->isShaking || !g_.sound_controls) return;
  if (!hasCry()) {
    sayAnimalName();
    return;
  }
  board_->isAudioPlaying = true;
  g_.sound_controls->prepare_effect({{"object_sound", cryFile()}, {"object_name", speechFile()}});
  // The pair's own end clears the flag: the next "onSoundComplete" (the vehicle's sound ending) would come
  // while the cry still plays, and a tap on the picture would start a second cry over it.
  std::weak_ptr<PuzzleBoard> board = board_;
  nameAndCry_ = g_.sound_controls->play_effectseq({"object_name", "object_sound"}, [board] {
    if (auto b = board.lock()) b->isAudioPlaying = false;
  });
}

void ScenePuzzle::playAnimalSound() {
  if (!board_ || !g_.sound_controls || !g_.sound_controls->has_sound_enabled()) return;
  if (board_->isAudioPlaying || board_->isShaking || !hasCry()) return;
  if (!cryLoaded_) {
    cryLoaded_ = true;
    const std::string path = g_.engine.files().path(cryFile(), eng::Dir::Resource);
    if (path.empty())
      g_.console().fault("Scenes.scene-puzzle: no sound file " + cryFile());
    else
      cry_ = g_.audio().loadSound(path);
  }
  board_->isAudioPlaying = true;
  std::weak_ptr<PuzzleBoard> board = board_;
  eng::PlayOptions o;
  o.onComplete = [board](int, bool) {
    if (auto b = board.lock()) b->isAudioPlaying = false;
  };
  // An empty sound or no free channel: nothing plays, so nothing would ever clear the flag.
  if (g_.audio().play(cry_, std::move(o)) == 0) board_->isAudioPlaying = false;
}

// The flag menu.

void ScenePuzzle::showInGameMenu() {
  if (menu_) return;
  const auto& screen = g_.engine.screen();
  menu_ = comp_ingame_menu::construct(g_, animal_, nextAnimalAfter(g_, animal_));
  if (!menu_) return;
  view()->insert(menu_);
  menu_->scale(0.9f, 0.9f);
  menu_->x = screen.actualWidth() - 90;
  menu_->y = screen.actualHeight() - 150;
}

// Leaving.

bool ScenePuzzle::onBackTouch(const eng::TouchEvent& t) {
  auto& input = g_.engine.input();
  switch (t.phase) {
    case eng::TouchPhase::Began:
      backBegan_ = true;
      backStartX_ = t.x;
      // The end decides, wherever the finger is by then.
      if (back_) input.setFocus(back_);
      break;
    case eng::TouchPhase::Moved:
      break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
      if (input.focus() == back_) input.clearFocus();
      if (t.phase == eng::TouchPhase::Ended && backBegan_ && std::fabs(t.x - backStartX_) < kBackThreshold)
        leaveToMenu(true);
      backBegan_ = false;
      break;
  }
  return true;
}

void ScenePuzzle::leaveToMenu(bool byButton) {
  if (leaving_) return;
  leaving_ = true;
  g_.engine.transitions().cancelAll();
  if (byButton && g_.sound_controls) g_.sound_controls->play_effect("Button");
  if (g_.backbutton) g_.backbutton->pop();
  if (byButton && g_.ads->hasInterstitial() && g_.ads->canShowInterstitial())
    g_.Director->animateFadeTo("transition-helper-ADS", eng::Value::object({{"next_scene", kMenuScene}}));
  else
    g_.Director->animateFadeTo(kMenuScene);
}

void registerPuzzleScenes(Game& g) {
  auto& sm = g.engine.scenes();
  sm.registerScene("Scenes.scene-puzzle", [&g] { return std::make_unique<ScenePuzzle>(g); });
  sm.registerScene("scene-scene-loader", [&g] { return std::make_unique<SceneSceneLoader>(g); });
}

}  // namespace game
