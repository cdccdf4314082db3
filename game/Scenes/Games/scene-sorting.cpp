// The sorting game's scene: the deal of each set, the sets one after another, the first one's smiley and
// the ways out.
#include "game/Scenes/Games/scene-sorting.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Games/GameButtons.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/Overlay.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Deals sets of animals and runs them in an endless loop: a set is shown, its solved event hides
// it, and its hidden event removes it and starts the next. A counter of sets limits the smiley and
// the cheer to the first one of a visit. The ways out share one flag, so a second request does
// nothing. Leaving the screen cancels the transitions and clears the overlays.
constexpr const char* kMenuScene = "Scenes.scene-menu";
}  // namespace

// Draws a category, then one of its pairs, then the animals. With no categories or no pairs the
// deal comes back without items, so callers have to accept an empty one.
SortingDeal dealSortingSet(Game& g) {
  auto& random = g.engine.random();
  const auto& categories = sortingAnimals();
  SortingDeal deal;
  if (categories.empty()) return deal;
  // The draw counts from 1, so one is taken off to get an index; the check above keeps an empty
  // list from being drawn from.
  const SortingCategory& category = categories[static_cast<size_t>(random.intTo(int(categories.size())) - 1)];
  if (category.pairs.empty()) return deal;
  const auto& pair = category.pairs[static_cast<size_t>(random.intTo(int(category.pairs.size())) - 1)];
  deal.left = pair.first;
  deal.right = pair.second;
  // Draws 1 to 4 swap the sides, 5 to 10 keep them.
  if (random.intIn(1, 10) < 5) std::swap(deal.left, deal.right);
  for (const std::string& theme : {deal.left, deal.right}) {
    const auto* animals = sortingThemeAnimals(category.name, theme);
    // A theme without a list adds nothing, which leaves the deal with the other theme's animals
    // only.
    if (!animals) continue;
    // Shuffles a copy, so the shared table keeps its order; cropping after the shuffle makes the
    // choice of six random.
    std::vector<std::string> names = table_copy(*animals);
    g.shuffle(names);
    for (const std::string& name : table_crop(names, SceneSorting::kPerTheme))
      deal.items.push_back({name, theme});
  }
  // Until here all the left theme's animals come before the right's; this second shuffle mixes the
  // two.
  g.shuffle(deal.items);
  return deal;
}

void SceneSorting::create(const eng::Value&) {
  auto& e = g_.engine;
  auto& d = e.display();
  const auto& s = e.screen();
  auto* view = this->view().get();
  leaving_ = false;
  // Counting restarts with each visit, because the value 1 marks the set that is celebrated.
  sets_ = 0;

  if (auto bg = d.makeImage(view, "Assets/Images/Background.jpg", s.viewableWidth(), s.viewableHeight())) {
    bg->anchorX = bg->anchorY = 0;
    bg->x = s.originX();
    bg->y = s.originY();
  }
  // Made before the first set, since startSet raises it above the set it has just inserted.
  back_ = makeBackButton(g_, view, visit().guard([this] { leaveToMenu(); }));
  startSet();
  if (g_.ads) g_.ads->loadInterstitial();
}

void SceneSorting::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  backKeyToMenu(g_, visit(), leaving_);
}

void SceneSorting::exit() {
  g_.engine.transitions().cancelAll();
  Overlay::clean(g_);
}

// Every set is a new object, so both listeners are attached anew each time. The count goes up
// here, before the set can be solved, so solved sees 1 during the first set.
void SceneSorting::startSet() {
  SortingDeal deal = dealSortingSet(g_);
  set_ = Sorting::construct(g_, sortingThemeMap(), std::move(deal.items), deal.left, deal.right);
  view()->insert(set_);
  set_->show(kShowAfterMs);
  visit().listen(set_, Sorting::kSolved, [this](const eng::Event&) { return solved(), false; });
  visit().listen(set_, Sorting::kHidden, [this](const eng::Event&) { return hidden(), false; });
  ++sets_;
  // The new set was inserted last and would otherwise lie over the back button.
  if (back_) back_->toFront();
}

// Asks the set to hide after 1.5 s in every case; only the first set goes on to the smiley and the
// cheer. The next set waits for the hidden event, not for this one.
void SceneSorting::solved() {
  if (!set_) return;
  set_->hide(kHideAfterMs);
  if (sets_ != 1) return;
  smiley_ = GamesFx::show_smily_no_baloons(g_, view());
  if (g_.sound_controls) g_.sound_controls->play_effectseq({"cheer", "aplause"});
}

void SceneSorting::hidden() {
  // Its listeners go with it.
  if (set_) set_->removeSelf();
  // Dropped before the next deal, so set_ does not point at a removed set while the new one is
  // built.
  set_.reset();
  startSet();
}

void SceneSorting::leaveToMenu() {
  if (leaving_) return;
  leaving_ = true;
  // The menu pushes its own entry without emptying the stack: this scene's goes with it.
  if (g_.backbutton) g_.backbutton->pop();
  if (g_.ads && g_.ads->hasInterstitial() && g_.ads->canShowInterstitial())
    g_.Director->animateFadeTo("transition-helper-ADS", eng::Value::object({{"next_scene", kMenuScene}}));
  else
    g_.Director->animateFadeTo(kMenuScene);
}

// A repeated call takes away the earlier button first, so two never stand on top of each other.
void SceneSorting::show_next_button() {
  if (next_) next_->removeSelf();
  next_ = showNextButton(g_, view().get(), visit().guard([this] { again(); }));
}

// Shares the flag with leaveToMenu, so whichever comes first decides where the scene goes.
void SceneSorting::again() {
  if (leaving_) return;
  leaving_ = true;
  if (g_.backbutton) g_.backbutton->pop();
  reopenThroughDetour(g_, eng::Value::object({{"next_scene", kName}}));
}

void registerSortingScenes(Game& g) {
  g.engine.scenes().registerScene(SceneSorting::kName, [&g] { return std::make_unique<SceneSorting>(g); });
}

}  // namespace game
