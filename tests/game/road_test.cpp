// The game played headless from start-up through its own scene list, by touches and the back key alone:
// the landing screen with its music, play to the menu, every slide turned by swipes and page dots, each
// of the 45 animals to its own puzzle, and the back key from a puzzle to the menu, the landing and out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "game/Classes/Slider.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-menu.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/comp_puzzle.h"
#include "support/GameFixture.h"

namespace game::test {
namespace {

constexpr const char* kLanding = "Scenes.scene-landing";
constexpr const char* kMenu = "Scenes.scene-menu";
constexpr const char* kPuzzle = "Scenes.scene-puzzle";

// Each slide's animals, as a child sees them on it.
struct SlideCase {
  int slide;
  std::vector<std::string> animals;
};
const std::vector<SlideCase> kSlides = {
    {1, {"Bat", "Bear", "Snake", "Monkey", "Skunk", "Frog"}},
    {2, {"Deer", "Nightingale", "Iguana", "Tiger", "Chimpanzee"}},
    {3, {"Caterpillar", "Crocodile", "Leopard", "Squirrel", "Ant"}},
    {4, {"Owl", "Quail", "Scorpion", "Beetle", "Spider"}},
    {5, {"Panda", "Koala", "Crow", "Woodpecker", "Gorilla"}},
    {6, {"Hippopotamus", "Stork", "Cheetah", "Grasshopper", "Vulture"}},
    {7, {"Giraffe", "Elephant", "Kangaroo", "Rhinoceros", "Zebra"}},
    {8, {"Raccoon", "Bee", "Wolf", "Peacock", "Hedgehog"}},
    {9, {"Fox", "Butterfly", "Buffalo", "Yak"}},
};

bool related(const eng::DisplayObject* a, const eng::DisplayObject* b) {
  for (const eng::DisplayObject* p = a; p; p = p->parent())
    if (p == b) return true;
  for (const eng::DisplayObject* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}

struct Point {
  float x = 0, y = 0;
};

// A started game and the hands that play it.
struct Road {
  explicit Road(unsigned seed) {
    registerScenes(*f.g);
    f.start();
    e().random().seed(seed);
  }
  eng::Engine& e() { return *f.engine; }
  eng::SceneManager& sm() { return e().scenes(); }
  std::string current() { return sm().currentName(); }
  float W() { return e().screen().contentWidth(); }
  float H() { return e().screen().contentHeight(); }
  SceneMenu* menu() { return dynamic_cast<SceneMenu*>(sm().scene(kMenu)); }

  // Runs frames until `scene` shows with no change under way; false after `maxMs`.
  bool reach(const std::string& scene, double maxMs = 5000) {
    for (double t = 0; t < maxMs; t += 50) {
      if (current() == scene && !sm().isChanging()) return true;
      f.advance(50);
    }
    return current() == scene && !sm().isChanging();
  }

  // The first object with touch listeners under the point: what a finger there reaches first.
  eng::ObjectPtr firstListener(float x, float y) {
    for (const auto& obj : e().stage().hitTest(x, y))
      if (!obj->isRemoved() && obj->hasTouchListeners()) return obj;
    return nullptr;
  }
  // A point on `obj`, as near its middle as can be, where no other listener lies in front of it.
  std::optional<Point> pointOn(const eng::DisplayObject& obj) {
    const auto b = obj.contentBounds();
    const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    std::optional<Point> best;
    float bestD = 0;
    constexpr int kSteps = 12;
    for (int i = 1; i < kSteps; ++i)
      for (int j = 1; j < kSteps; ++j) {
        const Point p{b.xMin + (b.xMax - b.xMin) * static_cast<float>(i) / kSteps,
                      b.yMin + (b.yMax - b.yMin) * static_cast<float>(j) / kSteps};
        if (p.x < 0 || p.y < 0 || p.x > W() || p.y > H()) continue;
        const auto first = firstListener(p.x, p.y);
        if (!first || !related(first.get(), &obj)) continue;
        const float d = std::hypot(p.x - cx, p.y - cy);
        if (!best || d < bestD) best = p, bestD = d;
      }
    return best;
  }
  // Touches `obj` and lifts the finger where it went down.
  bool tapOn(const eng::DisplayObject& obj) {
    const auto p = pointOn(obj);
    if (!p) return false;
    e().touch(eng::TouchPhase::Began, p->x, p->y);
    f.advance(50);
    e().touch(eng::TouchPhase::Ended, p->x, p->y);
    return true;
  }
  // A finger drawn `dx` across the menu's current slide, from a point where only the pager or an animal
  // (which lets touches through) answers.
  bool swipe(float dx) {
    SceneMenu* m = menu();
    const float x0 = dx < 0 ? W() * 0.75f : W() * 0.25f;
    for (float y = H() * 0.35f; y < H() * 0.75f; y += 8) {
      const auto first = firstListener(x0, y);
      if (!first || !related(first.get(), m->pager()->strip().get()) || first == m->showerIcon()) continue;
      e().touch(eng::TouchPhase::Began, x0, y);
      constexpr int kMoves = 6;
      for (int i = 1; i <= kMoves; ++i) {
        f.advance(16);
        e().touch(eng::TouchPhase::Moved, x0 + dx * static_cast<float>(i) / kMoves, y);
      }
      e().touch(eng::TouchPhase::Ended, x0 + dx, y);
      return true;
    }
    return false;
  }
  bool back() { return f.back(); }
  int plays(const std::string& fileEnd) {
    int n = 0;
    for (const auto& c : f.audioLog->calls("play"))
      if (c.file.size() >= fileEnd.size() &&
          c.file.compare(c.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0)
        ++n;
    return n;
  }

  GameFixture f;
};

class Road45 : public ::testing::TestWithParam<SlideCase> {};

// One game per slide: it opens on the landing screen with its music, play leads to the menu, the pager
// is turned to the slide (by its dots, then by swipes: odd slides straight by their dot, even ones by a
// swipe from a neighbour, right or left), each animal opens its own puzzle and the back key brings the
// menu back on the same slide; then the back key walks to the landing screen and out of the game.
TEST_P(Road45, EveryAnimalOfTheSlideOpensItsPuzzleAndTheBackKeyWalksHome) {
  const SlideCase& c = GetParam();
  Road r(20270101u + static_cast<unsigned>(c.slide));
  ASSERT_TRUE(r.reach(kLanding, 1000));
  r.f.advance(100);
  EXPECT_EQ(r.plays("Landing.mp3"), 1);
  auto* landing = dynamic_cast<SceneLanding*>(r.sm().scene(kLanding));
  ASSERT_TRUE(landing && landing->playPicture());
  ASSERT_TRUE(r.tapOn(*landing->playPicture())) << "nothing of the play button can be touched";
  ASSERT_TRUE(r.reach(kMenu));
  EXPECT_GE(r.plays("Jungle.mp3"), 1);
  SceneMenu* m = r.menu();
  ASSERT_TRUE(m && m->pager());
  ASSERT_EQ(m->pager()->dots().size(), 9u);

  auto onSlide = [&](int s) {
    const auto& dots = r.menu()->pager()->dots();
    for (size_t k = 0; k < dots.size(); ++k)
      EXPECT_EQ(dots[k].current->isVisible, static_cast<int>(k) + 1 == s) << "dot " << k + 1;
    return r.menu()->pager()->currentIndex() == s;
  };
  auto tapDot = [&](int s) {
    ASSERT_TRUE(r.tapOn(*r.menu()->pager()->dots()[static_cast<size_t>(s - 1)].group)) << "dot " << s;
    r.f.advance(600);
    ASSERT_TRUE(onSlide(s)) << "the dot of slide " << s << " left the pager on "
                            << r.menu()->pager()->currentIndex();
  };
  auto swipeTo = [&](int s) {
    const int from = r.menu()->pager()->currentIndex();
    ASSERT_EQ(std::abs(from - s), 1);
    ASSERT_TRUE(r.swipe(s > from ? -120.f : 120.f)) << "no free row to swipe on slide " << from;
    r.f.advance(600);
    ASSERT_TRUE(onSlide(s)) << "a swipe from slide " << from << " left the pager on "
                            << r.menu()->pager()->currentIndex();
  };
  if (c.slide % 2 == 1) {
    // Away first when the menu opened on it, so the dot really turns the page.
    if (m->pager()->currentIndex() == c.slide) tapDot(c.slide == 9 ? 1 : 9);
    tapDot(c.slide);
  } else {
    tapDot(c.slide - 1);
    swipeTo(c.slide);  // forward, a swipe to the left
    swipeTo(c.slide + 1);
    swipeTo(c.slide);  // and back, a swipe to the right
  }
  if (HasFatalFailure()) return;
  r.f.advance(2000);  // the animals' pop-in
  EXPECT_EQ(m->slides()[static_cast<size_t>(c.slide - 1)]->images.size(), c.animals.size());

  for (const std::string& name : c.animals) {
    SCOPED_TRACE(name);
    m = r.menu();
    ASSERT_EQ(m->pager()->currentIndex(), c.slide);
    const MenuAnimal* a = m->animal(name);
    ASSERT_TRUE(a && a->picture) << "not on the menu";
    EXPECT_EQ(a->index, c.slide);
    ASSERT_TRUE(r.tapOn(*a->picture)) << "covered everywhere by something that takes touches";
    ASSERT_TRUE(r.reach(kPuzzle));
    auto* puzzle = dynamic_cast<ScenePuzzle*>(r.sm().scene(kPuzzle));
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(puzzle->animal(), name);
    ASSERT_TRUE(puzzle->board());
    EXPECT_NE(puzzle->board()->solutionPicture().find(comp_puzzle::folderOf(name)), std::string::npos)
        << puzzle->board()->solutionPicture();
    EXPECT_FALSE(r.e().console().contains("has no puzzle"));
    r.f.advance(300);
    EXPECT_TRUE(r.back());
    ASSERT_TRUE(r.reach(kMenu));
    EXPECT_TRUE(onSlide(c.slide)) << "the menu came back on " << r.menu()->pager()->currentIndex();
    r.f.advance(2000);
  }

  EXPECT_TRUE(r.back());
  ASSERT_TRUE(r.reach(kLanding));
  EXPECT_EQ(r.plays("Landing.mp3"), 2) << "the landing music starts again after the menu's";
  EXPECT_FALSE(r.e().exitRequested());
  r.f.advance(600);
  r.back();
  EXPECT_TRUE(r.e().exitRequested());
}

INSTANTIATE_TEST_SUITE_P(Slides, Road45, ::testing::ValuesIn(kSlides),
                         [](const auto& info) { return "Slide" + std::to_string(info.param.slide); });

}  // namespace
}  // namespace game::test
