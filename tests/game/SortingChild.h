// A child's hands on the sorting game: wait for the next tile, drag it onto its habitat by a finger's
// uneven way, now and then after trying the wrong one or letting go on neither.
#pragma once
#include <gtest/gtest.h>

#include "game/Scenes/Games/scene-sorting.h"
#include "support/GameFixture.h"

namespace game::test {

class SortingChild {
 public:
  explicit SortingChild(GameFixture& f) : f_(f) {}

  SceneSorting* scene() {
    return dynamic_cast<SceneSorting*>(f_.engine->scenes().scene(SceneSorting::kName));
  }
  Sorting& set() { return *scene()->set(); }
  bool waitForTile() {
    for (int i = 0; i < 900; ++i) {
      if (scene()->set() && set().tile() && set().tile()->isArmed()) return true;
      f_.advance(f_.engine->frameMs());
    }
    return false;
  }
  // A finger's way from the tile to a point: a few uneven steps, with a pause now and then.
  void drag(float x, float y) {
    auto& e = *f_.engine;
    const auto [x0, y0] = centreOf(*set().tile()->background);
    const float gx = x0 + float(e.random().intIn(-20, 20)), gy = y0 + float(e.random().intIn(-20, 20));
    e.touch(eng::TouchPhase::Began, gx, gy);
    const int steps = e.random().intIn(4, 9);
    for (int i = 1; i <= steps; ++i) {
      f_.advance(e.frameMs() * e.random().intIn(1, 3));
      const float k = float(i) / float(steps);
      e.touch(eng::TouchPhase::Moved, gx + (x - gx) * k, gy + (y - gy) * k);
    }
    e.touch(eng::TouchPhase::Ended, x, y);
  }
  const ImagePanel& habitat() {
    return set().left()->name == set().tile()->name ? *set().left() : *set().right();
  }
  const ImagePanel& wrong() {
    return set().left()->name == set().tile()->name ? *set().right() : *set().left();
  }
  // One tile onto its habitat, sometimes after trying the other one or letting go half way.
  void sortOne(int turn) {
    if (turn % 5 == 2) {
      const auto [x, y] = centreOf(*wrong().picture);
      drag(x, y);
      f_.advance(700);
    } else if (turn % 7 == 3) {
      drag(centreOf(*set().tile()->background).first - 90, f_.engine->screen().contentHeight() - 60);
      f_.advance(400);
    }
    const auto b = habitat().picture->contentBounds();
    drag(b.xMin + b.width() * 0.4f, b.yMin + b.height() * 0.6f);
  }
  // Sorts what is left of the set; answers when its last tile was dropped.
  double finishSet(int& turn) {
    Sorting* s = &set();
    while (s->index() <= s->items().size() && waitForTile()) sortOne(turn++);
    return f_.engine->nowMs();
  }

 private:
  GameFixture& f_;
};

}  // namespace game::test
