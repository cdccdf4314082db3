// The washing game played headless from the menu as a child plays it: the shower beside an animal tapped
// on the real menu, each tool dragged over the animal with real touches, the dialog's Replay and Home;
// at two screen sizes with pictures of each phase, and then for each of the ten washing animals.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "WashingRoad.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Slider.h"

namespace game::test {
namespace {

using cleaning::Cleaning;
using cleaning::Dirt;

// A bare screen that, as every screen of the game does, purges the others when it shows.
class Elsewhere : public eng::Scene {
 public:
  explicit Elsewhere(eng::Engine& e) : e_(e) {}
  void enter(const eng::Value&) override { e_.scenes().removeOthers(); }

 private:
  eng::Engine& e_;
};

// The menu opened afresh until the shower sits beside `animal` (any animal when empty), then the shower
// tapped; true once the washing scene shows that animal.
bool tapShower(WashingRoad& r, const std::string& animal = "") {
  if (!r.e().scenes().isRegistered("elsewhere"))
    r.e().scenes().registerScene("elsewhere", [&r] { return std::make_unique<Elsewhere>(r.e()); });
  for (int visit = 0; visit < 80; ++visit) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    r.e().scenes().gotoScene("elsewhere", o);
    r.f.advance(20);
    r.e().scenes().gotoScene("Scenes.scene-menu", o);
    r.f.advance(100);
    SceneMenu* m = r.menu();
    if (!m || !m->showerIcon()) return false;
    if (!animal.empty() && m->showerAnimal() != animal) continue;
    const MenuAnimal* carrier = m->animal(m->showerAnimal());
    if (!carrier) return false;
    m->pager()->jumpToSlide(carrier->index, 0);
    r.f.advance(2500);
    const auto p = r.pointOn(*m->showerIcon(), m->showerIcon().get());
    if (!p) return false;
    const std::string washed = m->showerAnimal();
    r.f.tap(p->first, p->second);
    r.f.advance(600);
    return r.current() == SceneWashing::kName && r.scene() && r.scene()->animal() == washed;
  }
  return false;
}

// The four phases washed by hand, the finger lifted after each, on to the completed dialog; `look` is
// called halfway through each phase with its name, and once the finale's bursts are flying.
void washToTheDialog(WashingRoad& r, const std::function<void(const std::string&)>& look = nullptr) {
  const char* names[] = {"leaves", "foam", "drops", "steam"};
  r.f.advance(800);
  for (int phase = 1; phase <= 4; ++phase) {
    SCOPED_TRACE(names[phase - 1]);
    ASSERT_TRUE(r.washPhase([&] {
      if (look) look(names[phase - 1]);
    }));
    r.letGo();
    EXPECT_EQ(r.loopsPlaying(), 0) << "no loop after a phase";
    if (phase < 4) r.toNextTool();
  }
  r.f.advance(5800);
  if (look) look("finale");
  r.f.advance(3500);
  ASSERT_TRUE(r.scene()->gameOver());
  r.f.advance(3000);
}

void pressDialog(WashingRoad& r, const std::string& section) {
  const auto b = r.scene()->gameOver()->button(section);
  ASSERT_TRUE(b);
  const auto [x, y] = centreOf(*b);
  r.e().touch(eng::TouchPhase::Began, x, y);
  r.frames(2);
  r.e().touch(eng::TouchPhase::Ended, x, y);
  r.f.advance(1200);
}

// What each picture must show, beyond not being blank: the tool of the phase inside the screen, in its
// colour somewhere over its main picture.
void checkPicture(WashingRoad& r, const std::string& what, const std::string& size) {
  const std::string path = r.capture("wash-" + size + "-" + what + ".png");
  if (path.empty()) return;  // no GL here
  const float W = r.W(), H = r.H();
  // Never a flat picture: the corners and the middle differ.
  const auto a = r.pixel(2, H - 2), b = r.pixel(W / 2, H / 2);
  EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 30) << what;
  auto& game = r.game();
  if (what == "finale" || what == "dialog") return;
  auto tool = game.tool();
  ASSERT_TRUE(tool) << what;
  const auto box = WashingRoad::box(*tool->pieces()[0].image);
  const float cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  EXPECT_TRUE(cx >= 0 && cx < W && cy >= 0 && cy < H) << what << ": the tool is off the screen";
  // Any of a grid of points over the middle of the tool's picture.
  auto somewhere = [&](const std::function<bool(const std::array<int, 3>&)>& is) {
    for (int j = 1; j < 8; ++j)
      for (int i = 1; i < 8; ++i) {
        const float x = box.xMin + box.width() * static_cast<float>(i) / 8,
                    y = box.yMin + box.height() * static_cast<float>(j) / 8;
        if (x >= 0 && y >= 0 && x < W && y < H && is(r.pixel(x, y))) return true;
      }
    return false;
  };
  if (what == "leaves") {
    EXPECT_TRUE(somewhere([](const auto& c) { return c[2] > c[0] + 60; })) << "the blue blower";
    bool flying = false;
    for (const auto& child : game.pony()->children())
      flying |= child->xScale < 0.5f && child->alpha < 1 && !child->isRemoved();
    EXPECT_TRUE(flying) << "a leaf in flight";
  } else if (what == "foam") {
    EXPECT_TRUE(somewhere([](const auto& c) { return c[0] > 200 && c[1] > 170 && c[2] < 120; }))
        << "the yellow sponge";
    EXPECT_FALSE(game.pony()->items(Dirt::Foam).empty());
  } else if (what == "drops") {
    EXPECT_TRUE(somewhere([](const auto& c) { return c[1] > c[0] + 40 && c[1] > c[2] + 40; }))
        << "the green nozzle";
    EXPECT_FALSE(game.pony()->items(Dirt::Drops).empty());
  } else if (what == "steam") {
    EXPECT_TRUE(somewhere([](const auto& c) { return c[0] > 220 && c[1] > 160 && c[2] < 120; }))
        << "the yellow sun";
  }
}

// At two sizes: from the menu's shower to the dialog, pictures of every phase; Replay washes the same
// animal afresh, and Home goes back to the menu.
TEST(WashingPlay, FromTheMenusShowerToTheDialogThenReplayThenHome) {
  const struct {
    int w, h;
    const char* name;
  } sizes[] = {{960, 640, "480x320"}, {1280, 720, "605x340"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    WashingRoad r(s.w, s.h);
    ASSERT_TRUE(tapShower(r));
    const std::string animal = r.scene()->animal();
    washToTheDialog(r, [&](const std::string& what) { checkPicture(r, what, s.name); });
    checkPicture(r, "dialog", s.name);
    if (r.camera.gl) {
      // Three golden stars on the dialog.
      for (const auto& slot : r.scene()->gameOver()->slots()) {
        const auto [x, y] = centreOf(*slot.full);
        const auto c = r.pixel(x, y);
        EXPECT_GT(c[0], 200);
        EXPECT_GT(c[1], 140);
        EXPECT_LT(c[2], 120);
      }
    }

    pressDialog(r, "Replay");
    r.f.advance(1000);
    ASSERT_EQ(r.current(), SceneWashing::kName);
    EXPECT_EQ(r.scene()->animal(), animal) << "Replay washes the same animal";
    EXPECT_EQ(r.game().phase(), 1);
    EXPECT_EQ(r.pony().remaining(Dirt::Leaves), 15);
    EXPECT_EQ(r.pony().remaining(Dirt::Stains), 8);
    EXPECT_FALSE(r.scene()->gameOver());
    washToTheDialog(r);
    pressDialog(r, "Home");
    EXPECT_EQ(r.current(), "Scenes.scene-menu");
    EXPECT_EQ(r.loopsPlaying(), 0);
  }
}

// Each washing animal from its own shower on the menu, to the dialog and home again (one test each, so
// they run side by side).
class WashingEachAnimal : public testing::TestWithParam<const char*> {};

TEST_P(WashingEachAnimal, WashedFromItsShowerToTheDialogAndHome) {
  WashingRoad r;
  const std::string animal = GetParam();
  ASSERT_TRUE(tapShower(r, animal));
  EXPECT_EQ(r.pony().remaining(Dirt::Leaves), 15);
  EXPECT_EQ(r.pony().remaining(Dirt::Stains), 8);
  // The animal stands whole on the screen, under the bar.
  const auto body = WashingRoad::box(*r.pony().picture());
  EXPECT_GE(body.yMin, WashingRoad::box(*r.game().bar()->base()).yMax);
  EXPECT_LE(body.yMax, r.H());
  EXPECT_GE(body.xMin, 0);
  washToTheDialog(r);
  pressDialog(r, "Home");
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_EQ(r.loopsPlaying(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ten, WashingEachAnimal,
                         testing::Values("Deer", "Squirrel", "Gorilla", "Hippopotamus", "Giraffe", "Elephant",
                                         "Rhinoceros", "Zebra", "Yak", "Hedgehog"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace game::test
