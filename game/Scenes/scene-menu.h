// The puzzle menu, hub of the game: nine illustrated slides of the 45 animals in the pager, the floating
// icons of the mini-games, the home button, and the character who greets a player who stays idle.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Timers.h"
#include "engine/core/Console.h"
#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"
#include "game/Classes/Util/TapRecognizer.h"

namespace game {

class Game;
class Slider;
class AnimalAnimation;

// The stored positions that replace the plain ones for an aspect ratio: "le1.5" (1.5 or less),
// "1.5to1.9" (above 1.5, below 1.9) or "ge1.9" (1.9 or more).
std::string menuBand(double aspectRatio);

// One animal of a slide on the canvas four times the screen's size: top-left corner and size.
struct MenuPlace {
  std::string name;
  float x = 0, y = 0, w = 0, h = 0;
};
using MenuSlides = std::vector<std::vector<MenuPlace>>;

// The slides of a `menu_slides` record, back to front, with the band's positions in place. Nothing, with
// a console line, when the record is not the nine lists it should be; a bad entry is left out with a line.
MenuSlides menuSlidesFrom(eng::Console& console, const eng::Value& data, const std::string& band);
// The same from "Assets/Data/menu_slides.json" of the resource tree; when that file is missing or broken,
// a plain layout of the puzzle animals (with a console line), so the menu always has something to play.
MenuSlides loadMenuSlides(Game& g, double aspectRatio);
// The plain layout: the animals of `ganimals` in the slides' usual groups (six on the first, four on the
// last, five on each other), in two rows over the middle of each slide picture.
MenuSlides plainMenuSlides(Game& g, double aspectRatio);

// Where the washing game's shower sits on an animal: `x` 1 mirrors it onto the picture's right edge.
struct WashingAnchor {
  const char* name;
  int x;
  float dx, dy;
};
const std::vector<WashingAnchor>& washing_icon_anchors();

// What the menu remembers for the rest of the run.
struct MenuGlobals {
  std::optional<int> _G_SLIDE_INDEX;
  std::optional<int> BaloonsIconIndex;
  std::optional<float> BaloonsIconX;
  std::optional<int> BulbIconIndex;
  std::optional<float> BulbIconX;
};

// An animal's picture on a slide and what a tap on it needs.
struct MenuAnimal {
  std::shared_ptr<eng::Image> picture;
  std::string scene;                   // the animal's name
  int index = 0;                       // its slide, from 1
  std::shared_ptr<eng::Image> dialog;  // the shower icon, on the one animal that carries it
};

// One slide: a clipping frame of the screen's size anchored at its top-left corner, whose `content` holds
// the picture and, above it, the animals.
class MenuSlide : public eng::Container {
 public:
  MenuSlide(Game& g, float w, float h) : eng::Container(w, h), game_(g) {}
  std::shared_ptr<eng::Group> content, animals;
  std::shared_ptr<eng::Image> picture;
  std::vector<MenuAnimal> images;
  bool hasShown = false;
  // The animals pop in at their random turns; only the first call of a visit does anything.
  void show();

 private:
  Game& game_;
};

class SceneMenu : public eng::Scene {
 public:
  static constexpr int kSlides = 9;
  static constexpr float kAnimalThreshold = 20, kIconThreshold = 10, kHomeThreshold = 15;
  static constexpr float kHomeSize = 36.5f, kHomeHeight = 36.25f, kHomeMargin = 10;
  static constexpr double kPopStepMs = 100, kPopMs = 800;
  static constexpr double kFloatMs = 2000;
  static constexpr int kWaitMinS = 18, kWaitMaxS = 25;
  static constexpr const char* kMusic = "Assets/Sound/music/Jungle.mp3";
  static constexpr const char* kPuzzleScene = "Scenes.scene-puzzle";
  static constexpr const char* kLandingScene = "Scenes.scene-landing";
  static constexpr const char* kEvent = "puzzle-menu event";
  // After the menu has come, when the slides next to the current one are read.
  static constexpr double kNeighboursAfterMs = 100;

  SceneMenu(Game& g, std::shared_ptr<MenuGlobals> globals) : g_(g), globals_(std::move(globals)) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  MenuGlobals& globals() { return *globals_; }
  const std::vector<std::shared_ptr<MenuSlide>>& slides() const { return slides_; }
  const std::shared_ptr<Slider>& pager() const { return pager_; }
  const std::shared_ptr<eng::Image>& homeButton() const { return home_; }
  const std::shared_ptr<eng::Image>& balloonsIcon() const { return balloons_; }
  const std::shared_ptr<eng::Image>& bulbIcon() const { return bulb_; }
  const std::shared_ptr<eng::Image>& showerIcon() const { return shower_; }
  // The animal under the shower this visit, empty when there is none.
  const std::string& showerAnimal() const { return showerAnimal_; }
  const std::shared_ptr<AnimalAnimation>& character() const { return character_; }
  // Finds an animal of the slides by name.
  const MenuAnimal* animal(const std::string& name) const;

 private:
  void buildSlide(int n, const std::vector<MenuPlace>& places);
  void placeBalloons();
  void placeShower();
  void placeBulb();
  void addHome();
  void startCharacter();
  // Every choice of the menu: one per touch and one scene change at a time.
  bool claim(const eng::TouchEvent& e);
  void choose(const eng::TouchEvent& end, const std::string& scene, eng::Value params,
              const std::string& item, int slide);
  // A button heard through the game's tap rule; `action` gets the completing end.
  void button(eng::DisplayObject& obj, TapRule rule, std::function<void(const eng::TouchEvent&)> action);

  Game& g_;
  std::shared_ptr<MenuGlobals> globals_;
  std::vector<std::shared_ptr<MenuSlide>> slides_;
  std::shared_ptr<Slider> pager_;
  std::shared_ptr<eng::Image> home_, balloons_, bulb_, shower_;
  std::string showerAnimal_;
  std::shared_ptr<AnimalAnimation> character_;
  // The back-key stack as this visit found it: its exit gives back what the visit added.
  size_t backBase_ = 0;
  bool backPushed_ = false;
  // Brings in the current slide's neighbours a little after the menu has come.
  eng::TimerHandle neighboursLater_ = 0;
  // The end that made the last choice, so the other buttons it reaches let it be.
  struct Claimed {
    int id = -1;
    float x = 0, y = 0;
    double timeMs = -1;
  } claimed_;
};

// "Scenes.scene-menu", with its memory for the run, which it answers.
std::shared_ptr<MenuGlobals> registerMenuScenes(Game& g);

}  // namespace game
