// A set of the sorting game: its animals, the panels' layout and motions, the tiles and the drop test.
#include "game/Classes/Games/Sorting/Sorting.h"

#include <algorithm>

#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/Util/Overlay.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Holds the animal tables and runs one set from them. `construct` builds and hides the panels, and
// `show` brings them in and ends by calling `nextAnimal`, which grows a tile and arms it. A
// release goes to `onReleased`, which sends the tile home or passes it to `rightDrop` or
// `wrongDrop`. Only a right drop advances `index_`, and after a wait it calls `nextAnimal` again,
// until the items run out and "onSolved" is sent. `hide` is left to the owner. Delayed callbacks
// hold the set weakly and do nothing once it is gone.
const std::vector<SortingCategory>& sortingAnimals() {
  static const std::vector<SortingCategory> list{{
      "animals",
      {{"farm",
        {"Pig", "Cow", "Parrot", "Donkey", "Sheep", "Horse", "Mouse", "Cat", "Goat", "Duck", "Dog", "Chicken",
         "Camel", "Turkey", "Reindeer", "Rabbit", "Ostrich"}},
       {"aquatic",
        {"Crab", "Dolphin", "Goldfish", "Jellyfish", "Seahorse", "Lobster", "Octopus", "Snail", "Turtle",
         "Oyster", "Prawn", "Seal", "Squid", "Starfish", "Stingray", "Whale", "Penguin", "Shark", "Urchin"}}},
      {{"farm", "aquatic"}},
  }};
  return list;
}

const SortingThemeMap& sortingThemeMap() {
  static const SortingThemeMap map{{"farm", "animals"}, {"aquatic", "animals"}};
  return map;
}

// Names must match exactly, case included. The pointer leads into the static list, so it stays
// valid after the call.
const std::vector<std::string>* sortingThemeAnimals(const std::string& category, const std::string& theme) {
  for (const auto& c : sortingAnimals())
    if (c.name == category)
      for (const auto& t : c.themes)
        if (t.name == theme) return &t.animals;
  return nullptr;
}

float sortingPanelsFit(float visibleWidth, float panelWidth, float gap, float margin) {
  // Written as a negation so that a NaN width is caught along with zero and negative ones.
  if (!(panelWidth > 0)) return 1;
  // Half the screen less gap and margin, over the panel's width: 480 wide with a panel of 265
  // gives (240 - 14) / 265, about 0.85. The lower bound keeps the scale positive on tiny screens.
  return std::clamp((visibleWidth / 2 - gap - margin) / panelWidth, 0.1f, 1.f);
}

std::shared_ptr<Sorting> Sorting::construct(Game& g, const SortingThemeMap& themeMap,
                                            std::vector<AnimalEntry> items, const std::string& leftTheme,
                                            const std::string& rightTheme) {
  auto s = std::make_shared<Sorting>(g);
  s->themeMap_ = themeMap;
  s->items_ = std::move(items);
  s->left_ = ImagePanel::construct(g, themeMap, leftTheme, "l");
  s->right_ = ImagePanel::construct(g, themeMap, rightTheme, "r");
  s->insert(s->left_);
  s->insert(s->right_);
  // The left panel is tested first: a tile over both counts for it.
  s->targets_.add(s->left_);
  s->targets_.add(s->right_);
  // Needs both panels in place, since it measures their bounds.
  s->place();
  return s;
}

void Sorting::place() {
  const auto& screen = g_.engine.screen();
  const float W = screen.viewableWidth(), centre = screen.originX() + W / 2;
  const eng::Bounds l = left_->localBounds(), r = right_->localBounds();
  // On screens narrower than the layout needs, both panels shrink together so each outer column stays whole.
  const float widest = std::max(l.width(), r.width()) * ImagePanel::kPanelScale;
  // The wider panel decides, and both get the same scale.
  panelScale_ = ImagePanel::kPanelScale * sortingPanelsFit(W, widest, kGap, kMargin);
  left_->setScale(panelScale_);
  right_->setScale(panelScale_);
  // Puts the inner edges `kGap` from the centre whatever the panels' bounds. With a centre of 300,
  // an xMax of 330 and a scale of 0.8, x is 300 - 10 - 264 = 26.
  left_->x = centre - kGap - l.xMax * panelScale_;
  right_->x = centre + kGap - r.xMin * panelScale_;
  for (const auto& p : {left_, right_}) {
    // The shake in `ImagePanel::no` swings about this value, so it must follow any change of x.
    p->homeX = p->x;
    p->y = kTop - kHiddenRise;
    p->alpha = 0;
  }
}

void Sorting::movePanel(const std::shared_ptr<ImagePanel>& panel, bool in, double delayMs,
                        std::function<void()> then) {
  eng::TransitionSpec t;
  t.y = in ? kTop : kTop - kHiddenRise;
  t.alpha = in ? 1.f : 0.f;
  t.timeMs = kPanelMs;
  t.delayMs = delayMs;
  t.easing = in ? eng::Easing::OutBack : eng::Easing::InBack;
  Game* g = &g_;
  // Sounds on start rather than at the call, so the effect waits out the delay with the panel.
  t.onStart = [g, in] {
    if (g->sound_controls) g->sound_controls->play_effect(in ? "panel-in" : "panel-out");
  };
  t.onComplete = std::move(then);
  g_.engine.to(panel, t);
}

void Sorting::show(double delayMs) {
  const std::weak_ptr<Sorting> weak = std::static_pointer_cast<Sorting>(shared_from_this());
  movePanel(left_, true, delayMs, nullptr);
  // The right panel arrives last, 300 + 800 = 1100 ms after the delay, so the first tile hangs on
  // its completion.
  movePanel(right_, true, delayMs + kSecondPanelMs, [weak] {
    if (auto s = weak.lock()) s->nextAnimal();
  });
}

void Sorting::hide(double delayMs) {
  const std::weak_ptr<Sorting> weak = std::static_pointer_cast<Sorting>(shared_from_this());
  movePanel(left_, false, delayMs, nullptr);
  movePanel(right_, false, delayMs + kSecondPanelMs, [weak] {
    if (auto s = weak.lock(); s && !s->isRemoved()) s->dispatchEvent(kHidden);
  });
}

void Sorting::nextAnimal() {
  if (isRemoved()) return;
  tile_.reset();
  // `index_` counts from 1, so an empty list is solved at once. Ruling out 0 also keeps `index_ -
  // 1` from wrapping round.
  if (index_ < 1 || index_ > items_.size()) {
    dispatchEvent(kSolved);
    return;
  }
  const AnimalEntry& item = items_[index_ - 1];
  auto& e = g_.engine;
  const auto& screen = e.screen();
  auto tile = DragNode::construct(g_, themeMap_, item.name, item.theme);
  insert(tile);
  tile_ = tile;
  tile->x = screen.originX() + screen.viewableWidth() / 2;
  tile->y = screen.originY() + screen.viewableHeight() - DragNode::kHeight / 2 - kTileBottom;
  tile->alpha = 0.01f;
  tile->setScale(0.01f);

  eng::TransitionSpec fade;
  fade.alpha = 1;
  fade.timeMs = kTileFadeMs;
  e.to(tile, fade);
  if (g_.sound_controls) g_.sound_controls->play_effect("pop");

  const std::weak_ptr<Sorting> weak = std::static_pointer_cast<Sorting>(shared_from_this());
  const std::weak_ptr<DragNode> weakTile = tile;
  eng::TransitionSpec grow;
  grow.withScale(1);
  grow.timeMs = kTileGrowMs;
  grow.easing = eng::Easing::OutBack;
  // `init` records the tile's home and arms the drag, so it runs after x and y are set and only
  // once the tile is full size. A growing tile cannot be dragged.
  grow.onComplete = [weak, weakTile] {
    auto s = weak.lock();
    auto t = weakTile.lock();
    if (!s || !t || t->isRemoved()) return;
    t->init();
    // The tile keeps this listener, so a strong pointer to the tile in it would keep the tile
    // alive for good.
    t->addEventListener(DragNode::kReleased, [weak, weakTile](const eng::Event&) {
      auto set = weak.lock();
      auto released = weakTile.lock();
      if (set && released) set->onReleased(released);
      return false;
    });
  };
  e.to(tile, grow);
  const std::string name = item.name;
  e.waitOn(tile, kNameAfterMs, [weak, name] {
    if (auto s = weak.lock()) s->speak(name);
  });
}

void Sorting::onReleased(const std::shared_ptr<DragNode>& tile) {
  // A release counts only for the tile in play.
  if (isRemoved() || tile != tile_) return;
  const eng::ObjectPtr target = targets_.targetOf(*tile);
  if (!target) {
    tile->rollBack();
    return;
  }
  // The cast holds because `construct` adds nothing but image panels to `targets_`.
  auto panel = std::static_pointer_cast<ImagePanel>(target);
  // A tile's name is its habitat, not its animal, so "Pig" compares as "farm".
  if (panel->name == tile->name)
    rightDrop(tile, panel);
  else
    wrongDrop(tile, panel);
}

// `index_` and `tile_` stay as they are, so the same tile can be tried again.
void Sorting::wrongDrop(const std::shared_ptr<DragNode>& tile, const std::shared_ptr<ImagePanel>& panel) {
  panel->no();
  tile->rollBack();
  if (g_.sound_controls) g_.sound_controls->play_effect("no");
}

void Sorting::rightDrop(const std::shared_ptr<DragNode>& tile, const std::shared_ptr<ImagePanel>& panel) {
  tile->scaleDown();
  panel->blink(kBlinkAfterMs);
  panel->addObject(kIconAfterMs, tile->animal);
  // Advanced at once, while `tile_` keeps the sorted tile until `nextAnimal` runs. During the wait
  // `index()` is already one ahead of `tile()`.
  ++index_;
  const std::weak_ptr<Sorting> weak = std::static_pointer_cast<Sorting>(shared_from_this());
  // The 2000 ms outlast the tile's 500 ms shrink and the flash, which ends after 500 + 250 + 250 =
  // 1000 ms.
  Overlay::overlayAndWait(
      g_, kRightDropWaitMs,
      [weak] {
        if (auto s = weak.lock()) s->nextAnimal();
      },
      false, self());
}

void Sorting::speak(const std::string& animal) {
  if (!g_.sound_controls) return;
  // Binds the one effect name to this animal's recording before playing it. "Pig" is looked up as
  // "pig.mp3" in the folder of the current language.
  g_.sound_controls->prepare_effect(
      {{"item_name", "Assets/Sound/Speech/" + g_.language + "/" + eng::toLower(animal) + ".mp3"}});
  g_.sound_controls->play_effect("item_name");
}

}  // namespace game
