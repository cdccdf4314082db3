// The memory game's level: the deal, the boxes and their lids, judging pairs and trading places.
#include "game/Classes/Games/Memory/Memory.h"

#include <algorithm>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Classes/Util/Overlay.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Deals a shuffled grid of animal pairs and runs the play on it. A touch ending on a box opens it
// and fills the first or second open place; once both are filled the pair is judged. A mismatch
// closes both after a wait, while a match retires them, counts two cards and may announce the end.
// On a trading level the matched boxes also leave their slots, and boxes still in play change
// places. Slot list, slot positions and each box's own index must agree throughout.
const std::array<MemoryLevel, kMemoryLevels>& memoryLevels() {
  // The fields are columns, rows, swap and cardsToFinish: {4, 2, false, 6} deals 8 cards and ends
  // at 6 matched, so the deal hides one pair.
  static const std::array<MemoryLevel, kMemoryLevels> rows{{
      {3, 2, false, std::nullopt},
      {4, 2, false, 6},
      {4, 2, false, std::nullopt},
      {4, 3, false, 10},
      {4, 3, true, std::nullopt},
  }};
  return rows;
}

// Boxes.

void MemoryBox::stopLid() {
  // Up to three transitions may be running on the lid; left alive, they would pull against the
  // ones about to start.
  if (lid) g_.engine.transitions().cancelObject(lid.get());
}

namespace {
eng::TransitionSpec lidMotion(double ms, eng::Easing easing) {
  eng::TransitionSpec t;
  t.timeMs = ms;
  t.easing = easing;
  return t;
}
}  // namespace

// The lid slides to the right, shrinks and tilts, bends at its corners and fades away.
void MemoryBox::open() {
  if (!lid) return;
  stopLid();
  auto& e = g_.engine;
  auto away = lidMotion(kLidMs, eng::Easing::OutExpo);
  away.x = 100;
  away.y = 15;
  away.xScale = 0.4f;
  away.yScale = 0.8f;
  away.rotation = -10;
  e.to(lid, away);
  auto bend = lidMotion(kLidMs, eng::Easing::OutExpo);
  bend.cornerOffsets = std::array<float, 8>{-10, -10, -10, 10, -10, -10, -10, 10};
  e.to(lid, bend);
  // InExpo changes little at first, so the lid stays visible for most of its slide and vanishes
  // near the end.
  auto fade = lidMotion(kLidMs, eng::Easing::InExpo);
  fade.alpha = 0;
  e.to(lid, fade);
  // Before tilt and bend the lid ends at 100 + 126 * 0.4, about 150, which is past this box's 126
  // and the gap of 10; in front, it slides over its neighbour instead of under it.
  toFront();
}

void MemoryBox::close() {
  if (!lid) return;
  stopLid();
  auto& e = g_.engine;
  auto back = lidMotion(kLidMs, eng::Easing::OutExpo);
  back.x = 0;
  back.y = 0;
  back.withScale(1);
  back.rotation = 0;
  e.to(lid, back);
  auto flat = lidMotion(kLidMs, eng::Easing::OutExpo);
  flat.cornerOffsets = std::array<float, 8>{};
  e.to(lid, flat);
  // The lid is opaque after 250 ms, well before its 750 ms slide home ends, so the return is seen.
  auto show = lidMotion(250, eng::Easing::Linear);
  show.alpha = 1;
  e.to(lid, show);
}

std::shared_ptr<MemoryBox> Memory::constructBox(Game& g, const std::shared_ptr<eng::Image>& image) {
  auto& d = g.engine.display();
  auto box = std::make_shared<MemoryBox>(g);
  auto topLeft = [](const std::shared_ptr<eng::Image>& img) {
    if (img) img->anchorX = img->anchorY = 0;
  };
  // Bottom, picture and lid are added in this order so that each covers the one before.
  box->bottom =
      d.makeImage(box.get(), "Assets/Images/interface/box-bottom.png", MemoryBox::kWidth, MemoryBox::kHeight);
  topLeft(box->bottom);
  if (image) {
    box->insert(image);
    image->x = MemoryBox::kWidth / 2;
    image->y = MemoryBox::kHeight / 2;
    box->picture = image;
  }
  box->lid =
      d.makeImage(box.get(), "Assets/Images/interface/box-top.png", MemoryBox::kWidth, MemoryBox::kHeight);
  topLeft(box->lid);
  return box;
}

// The level.

std::shared_ptr<Memory> Memory::construct(Game& g, int columns, int rows, bool swap,
                                          std::optional<int> cardsToFinish) {
  auto m = std::make_shared<Memory>(g);
  // At least one column is needed because the deal divides by the column count.
  m->columns_ = std::max(1, columns);
  m->rows_ = std::max(1, rows);
  m->swap_ = swap;
  m->cardsToFinish_ = cardsToFinish;
  m->grid_ = g.engine.display().makeGroup(m.get());
  m->deal();
  return m;
}

// With 8 cards dealt, a limit of 6 gives 6; no limit, or one of 8 or more, gives 8.
int Memory::target() const {
  const int all = static_cast<int>(dealt_.size());
  return cardsToFinish_ && *cardsToFinish_ < all ? *cardsToFinish_ : all;
}

void Memory::deal() {
  auto& d = g_.engine.display();
  std::vector<AnimalEntry> entries = g_.getAnimals({"Grassland", "Jungle"});
  g_.shuffle(entries);
  std::vector<AnimalEntry> copy = table_copy(entries);
  g_.shuffle(copy);
  // An animal of both theme lists is one animal: no two pairs show it.
  std::vector<std::string> animals;
  std::set<std::string> seen;
  for (const AnimalEntry& a : copy)
    if (seen.insert(a.name).second) animals.push_back(a.name);
  const size_t pairs = static_cast<size_t>(columns_ * rows_ / 2);
  if (animals.size() < pairs)
    g_.engine.console().fault("Memory: " + std::to_string(animals.size()) + " animals for " +
                              std::to_string(pairs) + " pairs");
  animals = table_crop(animals, pairs);
  std::vector<std::string> cards = animals;
  cards.insert(cards.end(), animals.begin(), animals.end());
  g_.shuffle(cards);

  // The boxes belong to the level, so their listeners hold it weakly to avoid a cycle.
  // `shared_from_this` needs an owning pointer, which is why the deal runs from `construct` and
  // not from the constructor.
  const std::weak_ptr<Memory> self = std::static_pointer_cast<Memory>(shared_from_this());
  for (size_t k = 0; k < cards.size(); ++k) {
    const std::string& name = cards[k];
    auto picture = d.makeImage(nullptr, "Assets/Images/Puzzles/Puzzles/" + name + "/" + name + ".png");
    if (picture) picture->setScale(0.35f);
    auto box = constructBox(g_, picture);
    grid_->insert(box);
    // In four columns k = 5 gives column 1, row 1 and, counted from 1, slot 6.
    const int column = static_cast<int>(k) % columns_, row = static_cast<int>(k) / columns_;
    box->x = (box->width() + kGap) * static_cast<float>(column);
    box->y = (box->height() + kGap) * static_cast<float>(row);
    positions_.emplace_back(box->x, box->y);
    box->cIndex = static_cast<int>(k) + 1;
    box->data = name;
    const std::weak_ptr<MemoryBox> weakBox = box;
    box->touch = box->addTouchListener([self, weakBox](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Ended) {
        auto m = self.lock();
        auto b = weakBox.lock();
        if (m && b) m->onBoxTouched(b);
      }
      return true;
    });
    boxes_.push_back(box);
    dealt_.push_back(box);
  }

  // One pair left out of play.
  if (cardsToFinish_ && *cardsToFinish_ < static_cast<int>(dealt_.size()) && !dealt_.empty()) {
    // A random card names the animal, and both its cards are hidden. Only one pair goes whatever
    // the limit, which fits the table's 6 of 8 and 10 of 12.
    const std::string hidden =
        dealt_[static_cast<size_t>(g_.engine.random().intTo(static_cast<int>(dealt_.size())) - 1)]->data;
    for (const auto& box : dealt_)
      if (box->data == hidden) box->isVisible = false;
  }
}

std::pair<float, float> Memory::centreOf(const MemoryBox& box) const {
  return {box.x + box.width() / 2 + grid_->x, box.y + box.height() / 2 + grid_->y};
}

void Memory::blockFor(double ms, std::function<void()> then) {
  Overlay::overlayAndWait(g_, ms, std::move(then), false, self());
}

void Memory::onBoxTouched(const std::shared_ptr<MemoryBox>& box) {
  // Refusing a box that is already open keeps it from being paired with itself.
  if (box == first_ || box == second_ || isRemoved()) return;
  box->open();
  if (g_.sound_controls) g_.sound_controls->play_effect("coverbox-open");
  if (!first_) {
    first_ = box;
    return;
  }
  second_ = box;
  judge();
}

void Memory::judge() {
  if (!first_ || !second_) return;
  if (first_->data != second_->data) {
    const std::weak_ptr<Memory> self = std::static_pointer_cast<Memory>(shared_from_this());
    // Both boxes stay recorded as open during the wait, so a touch on either is still refused
    // until they have been told to close.
    blockFor(kMismatchMs, [self] {
      auto m = self.lock();
      if (!m) return;
      if (m->second_) m->second_->close();
      if (m->first_) m->first_->close();
      m->first_.reset();
      m->second_.reset();
    });
    return;
  }
  matchFound();
}

void Memory::matchFound() {
  // The open places are emptied before the event goes out, so its handlers find no pair open; the
  // locals keep both boxes alive meanwhile.
  const std::shared_ptr<MemoryBox> a = std::move(first_), b = std::move(second_);
  first_.reset();
  second_.reset();
  for (const auto& box : {a, b}) {
    const auto [x, y] = centreOf(*box);
    insert(CartoonFX::emitSmallStarsFromPoint(g_, x, y));
  }
  speak(a->data);
  for (const auto& box : {a, b}) {
    // With the open places empty again, a matched box would otherwise count as a fresh first
    // choice when touched.
    box->removeListener(box->touch);
    box->touch = 0;
  }
  matched_ += 2;
  if (matched_ == columns_ * rows_ || (cardsToFinish_ && matched_ == *cardsToFinish_))
    dispatchEvent(kFinished);
  // A handler of the finish event may have removed the level, and then no wait or trade should
  // start.
  if (isRemoved()) return;
  if (!swap_) {
    blockFor(kMatchMs, nullptr);
    return;
  }
  for (const auto& box : {a, b}) {
    // The emptied slot makes later trades pass over this box, while `dealt_` still holds it.
    if (box->cIndex >= 1 && static_cast<size_t>(box->cIndex) <= boxes_.size())
      boxes_[static_cast<size_t>(box->cIndex - 1)] = nullptr;
    eng::TransitionSpec fade;
    fade.alpha = 0;
    fade.timeMs = 500;
    // The fade ends at 1000 + 500 = 1500 ms, just before the trade at 1600 ms, so the pair is gone
    // when other boxes move.
    fade.delayMs = 1000;
    g_.engine.to(box, fade);
  }
  const std::weak_ptr<Memory> self = std::static_pointer_cast<Memory>(shared_from_this());
  blockFor(kTradeMs, [self] {
    if (auto m = self.lock()) m->swapTwoPairs();
  });
}

void Memory::speak(const std::string& animal) {
  if (!g_.sound_controls) return;
  // Prepared on each match, because the one effect name "item_name" has to stand for the animal
  // just found.
  g_.sound_controls->prepare_effect(
      {{"item_name", "Assets/Sound/Speech/" + g_.language + "/" + eng::toLower(animal) + ".mp3"}});
  g_.sound_controls->play_effect("item_name");
}

void Memory::swapTwoPairs() {
  std::vector<size_t> left;
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]) left.push_back(i);
  g_.shuffle(left);
  // Of 12 cards, 10, 8, 6 and 4 remain after the first four matches and a trade follows each;
  // after the fifth only 2 remain and nothing moves.
  if (left.size() < 4) return;
  for (size_t p = 0; p < 4; p += 2) {
    const size_t i = left[p], j = left[p + 1];
    // The four shuffled slots are distinct, so the two exchanges never touch the same box.
    std::swap(boxes_[i], boxes_[j]);
    for (const size_t slot : {i, j}) {
      const auto& box = boxes_[slot];
      // The index must follow the box to its new slot, because a later match uses it to find the
      // slot to empty.
      box->cIndex = static_cast<int>(slot) + 1;
      eng::TransitionSpec move;
      move.x = positions_[slot].first;
      move.y = positions_[slot].second;
      move.timeMs = 800;
      move.delayMs = 100;
      move.easing = eng::Easing::OutExpo;
      g_.engine.to(box, move);
    }
  }
}

}  // namespace game
