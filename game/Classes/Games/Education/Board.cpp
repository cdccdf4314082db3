// The quiz's board: tiles, their drag and their comings and goings.
#include "game/Classes/Games/Education/Board.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Education/Education.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
void play(Game& g, const char* effect) {
  if (g.sound_controls) g.sound_controls->play_effect(effect);
}
}  // namespace

std::shared_ptr<BoardNode> BoardNode::construct(Game& g, const AnimalEntry& entry, const LoadedSheet& cards) {
  auto node = std::make_shared<BoardNode>(g, entry);
  auto& d = g.engine.display();
  const float k = static_cast<float>(g.globalScale);
  node->card_ = cards.newImage(d, node.get(), "answer-node");
  if (node->card_) node->card_->setScale(kCardScale * k);
  node->picture_ = d.makeImage(node.get(), animalPicture(entry.name));
  if (node->picture_) node->picture_->setScale(kPictureScale * k);

  node->drag_ = std::make_unique<Drag>(g.engine);
  Drag& drag = *node->drag_;
  drag.options.centreOnFinger = true;
  // The node owns the drag and the drag owns these callbacks, so they hold a raw pointer; a shared
  // one would form a cycle and keep the tile alive.
  BoardNode* self = node.get();
  drag.onBegin = [self](const DragEvent&) {
    // Ends a slide in or a spring home still under way, which would otherwise pull the tile
    // against the finger.
    self->g_.engine.transitions().cancelObject(self);
    // Taken while still fading in, it is shown whole in the finger.
    self->alpha = 1;
  };
  drag.onMove = [self](const DragEvent&) {
    if (auto* board = dynamic_cast<Board*>(self->parent())) {
      const auto& tiles = board->tiles();
      // The event carries the tile's place in the board counted from 1, the form that elementOf()
      // turns back into a tile. A tile whose parent is not a Board reports nothing.
      const auto it =
          std::find_if(tiles.begin(), tiles.end(), [self](const auto& t) { return t.get() == self; });
      if (it != tiles.end())
        board->dispatchEvent(Board::kMoved,
                             eng::Value::object({{"element", double(it - tiles.begin() + 1)}}));
    }
    return true;
  };
  drag.onEnd = [self](const DragEvent& e) {
    // A removed tile has no home to return to; any other end reported here springs it back with
    // the sound.
    if (e.reason == DragEnd::Removed) return;
    self->springHome();
    play(self->g_, "wrong");
  };
  drag.attach(node);
  return node;
}

float BoardNode::getWidth() const {
  return card_ ? card_->width() * kCardScale * static_cast<float>(g_.globalScale) : 0;
}

float BoardNode::getHeight() const {
  return card_ ? card_->height() * kCardScale * static_cast<float>(g_.globalScale) : 0;
}

// Afterwards inPlay() is false, which also keeps the quiz from matching the same tile twice.
void BoardNode::takeOutOfPlay() {
  if (drag_) drag_->detach();
}

void BoardNode::letGo() {
  if (!isHeld()) return;
  drag_->release();
  springHome();
}

void BoardNode::springHome() {
  eng::TransitionSpec home;
  home.x = ox;
  home.y = oy;
  home.timeMs = kHomeMs;
  home.easing = eng::Easing::OutBack;
  g_.engine.to(self(), home);
}

std::shared_ptr<Board> Board::construct(Game& g, int rows, int columns,
                                        const std::vector<AnimalEntry>& animals) {
  auto board = std::make_shared<Board>(g);
  board->rows_ = std::max(0, rows);
  board->columns_ = std::max(0, columns);
  // Both factors were raised to at least 0 above, so the cast cannot wrap a negative number into a
  // huge count.
  const size_t count = std::min(animals.size(), static_cast<size_t>(board->rows_ * board->columns_));
  const LoadedSheet cards = loadSheet(g.engine.display(), sheets::Education());
  for (size_t i = 0; i < count; ++i) {
    auto tile = BoardNode::construct(g, animals[i], cards);
    board->insert(tile);
    // With 3 columns, tile 4 (the fifth) lands in row 1, column 1.
    const int row = static_cast<int>(i) / std::max(1, board->columns_);
    const int column = static_cast<int>(i) % std::max(1, board->columns_);
    const float w = tile->getWidth(), h = tile->getHeight();
    // A tile is placed by its centre, hence the half width: tiles 160 wide stand at 80, 245, 410.
    tile->ox = tile->x = static_cast<float>(column) * (w + kGap) + w / 2;
    tile->oy = tile->y = static_cast<float>(row) * (h + kGap) + h / 2;
    board->tiles_.push_back(tile);
  }
  return board;
}

// With a delay of 500 the third tile starts after 650 ms.
void Board::show(double delayMs) {
  play(g_, "puzzle-come");
  for (size_t i = 0; i < tiles_.size(); ++i)
    slideIn(g_, tiles_[i], tiles_[i]->oy, kRise, kMoveMs, kStagger * static_cast<double>(i + 1) + delayMs);
}

// Slides from each tile's present y and not from its home, because a matched tile lies on the
// question's target by now.
void Board::hide() {
  play(g_, "puzzle-go");
  for (size_t i = 0; i < tiles_.size(); ++i)
    slideOut(g_, tiles_[i], tiles_[i]->y, kRise, kMoveMs, kStagger * static_cast<double>(i + 1));
}

void Board::letGoAll() {
  for (const auto& tile : tiles_) tile->letGo();
}

std::shared_ptr<BoardNode> Board::elementOf(const eng::Event& e) const {
  // A missing number reads as 0 and gives null. The negated test also turns away NaN, which a
  // plain n < 1 would let through.
  const double n = e["element"].asNumber(0);
  if (!(n >= 1) || n > static_cast<double>(tiles_.size())) return nullptr;
  return tiles_[static_cast<size_t>(n) - 1];
}

}  // namespace game
