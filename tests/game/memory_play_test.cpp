// The memory game played as a child plays it, on the real screens and the real renderer: the play button of
// the landing, the bulb on the menu, five levels solved by tapping boxes and remembering what showed where,
// Next through the detour each time, and the back key home. Frames are captured mid-level, during the
// celebration with its balloons and with the Next button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Slider.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-memory.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-menu.h"
#include "support/GameFixture.h"

namespace game {
namespace {

class Child {
 public:
  explicit Child(test::GameFixture& f) : f_(f) {}

  SceneMemory* scene() { return dynamic_cast<SceneMemory*>(f_.engine->scenes().scene(SceneMemory::kName)); }
  void tapOn(const eng::DisplayObject& o) { f_.tapOn(o); }
  void wait(double ms) { f_.advance(ms); }

  // One turn: two boxes, the second one remembered when the first one's animal was seen before.
  void turn() {
    Memory& m = *scene()->board();
    const auto first = pick(m, {});
    if (!first) return;
    look(*first);
    std::shared_ptr<MemoryBox> second;
    for (const auto& [slot, name] : seen_)
      if (name == first->data && slot != first->cIndex) second = at(m, slot);
    if (!second || second->data != first->data) second = pick(m, first);
    if (!second) return;
    look(*second);
    wait(1800);  // the pair is judged while the screen is blocked
  }
  // Plays the level showing until it is solved; answers the turns it took.
  int solve() {
    seen_.clear();
    Memory& m = *scene()->board();
    int turns = 0;
    while (m.matched() < m.target() && turns < 60) {
      turn();
      ++turns;
    }
    return turns;
  }

 private:
  // A box still in play at a slot, or null.
  static std::shared_ptr<MemoryBox> at(Memory& m, int slot) {
    if (slot < 1 || size_t(slot) > m.boxes().size()) return nullptr;
    auto b = m.boxes()[size_t(slot - 1)];
    return b && b->isVisible && b->touch ? b : nullptr;
  }
  // A box never looked into first, else any other in play.
  std::shared_ptr<MemoryBox> pick(Memory& m, const std::shared_ptr<MemoryBox>& not_) {
    std::shared_ptr<MemoryBox> any;
    for (int slot = 1; slot <= int(m.boxes().size()); ++slot) {
      auto b = at(m, slot);
      if (!b || b == not_) continue;
      if (!seen_.count(slot)) return b;
      if (!any) any = b;
    }
    return any;
  }
  void look(MemoryBox& b) {
    tapOn(*b.bottom);
    seen_[b.cIndex] = b.data;
    wait(f_.engine->frameMs());
  }

  test::GameFixture& f_;
  std::map<int, std::string> seen_;  // slot -> the animal that showed there
};

TEST(MemoryPlay, FromTheMenusBulbThroughFiveLevelsAndHomeByTheBackKey) {
  test::GameFixture f;
  registerScenes(*f.g);
  f.start();
  f.engine->random().seed(4242);
  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  const std::string out = std::string(TEST_OUTPUT) + "/memory";
  std::filesystem::create_directories(out);
  int w = 0, h = 0;
  auto capture = [&](const std::string& name) {
    gl->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(out + "/" + name));
    return gl->readPixels(w, h);
  };
  const float k = float(f.engine->screen().pixelWidth()) / f.engine->screen().actualWidth();
  auto pixel = [&](const std::vector<uint8_t>& px, float x, float y) {
    const size_t i = (size_t(y * k) * size_t(w) + size_t(x * k)) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  auto& scenes = f.engine->scenes();
  Child child(f);

  f.advance(1500);
  auto* landing = dynamic_cast<SceneLanding*>(scenes.scene("Scenes.scene-landing"));
  ASSERT_TRUE(landing);
  child.tapOn(*landing->playButton());
  f.advance(1500);
  auto* menu = dynamic_cast<SceneMenu*>(scenes.scene("Scenes.scene-menu"));
  ASSERT_EQ(scenes.currentName(), "Scenes.scene-menu");
  menu->pager()->jumpToSlide(*menu->globals().BulbIconIndex, 0);
  f.advance(1500);
  ASSERT_TRUE(menu->bulbIcon());
  child.tapOn(*menu->bulbIcon());
  f.advance(800);
  ASSERT_EQ(scenes.currentName(), SceneMemory::kName);

  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(child.scene());
    ASSERT_EQ(child.scene()->level(), level);
    Memory& m = *child.scene()->board();
    // Mid-level: two pairs found, and one more box open.
    for (int i = 0; i < 60 && m.matched() < 4; ++i) child.turn();
    std::shared_ptr<MemoryBox> open, closed;
    for (const auto& b : m.boxes())
      if (b && b->isVisible && b->touch) (open ? closed : open) = b;
    ASSERT_TRUE(open && closed);
    child.tapOn(*open->bottom);
    f.advance(900);
    const auto mid = capture("level-" + std::to_string(level) + ".png");
    ASSERT_FALSE(mid.empty());
    // Every box and the animal in it on the screen (an open lid, cleared, may swing past the edge).
    for (const auto& b : m.dealt())
      for (const auto& part : {eng::ObjectPtr(b->bottom), eng::ObjectPtr(b->picture)}) {
        const auto bb = part->contentBounds();
        EXPECT_GE(bb.xMin, 0);
        EXPECT_LE(bb.xMax, f.engine->screen().contentWidth());
        EXPECT_GE(bb.yMin, 0);
        EXPECT_LE(bb.yMax, f.engine->screen().contentHeight());
      }
    // The open box shows its animal where the closed one shows its lid.
    const auto a = pixel(mid, test::centreX(*open->picture), test::centreY(*open->picture));
    const auto c = pixel(mid, test::centreX(*closed->bottom), test::centreY(*closed->bottom));
    EXPECT_GT(std::abs(a[0] - c[0]) + std::abs(a[1] - c[1]) + std::abs(a[2] - c[2]), 40);
    // That box's pair was not seen yet, or is closed again: finish as a child would.
    f.advance(1200);
    EXPECT_LT(child.solve(), 60);
    EXPECT_EQ(m.matched(), m.target());

    f.advance(2000 + 1000 + 800);
    ASSERT_TRUE(child.scene()->balloons());
    if (level == 1) {
      const auto party = capture("celebration-balloons.png");
      size_t colourful = 0;
      for (const auto& b : child.scene()->balloons()->children()) {
        const auto bb = b->contentBounds();
        const float x = (bb.xMin + bb.xMax) / 2, y = (bb.yMin + bb.yMax) / 2;
        if (x < 1 || y < 1 || x > f.engine->screen().contentWidth() - 1 ||
            y > f.engine->screen().contentHeight() - 1)
          continue;
        const auto p = pixel(party, x, y);
        colourful += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
      }
      EXPECT_GT(colourful, 3u) << "balloons drawn over the game";
    }
    f.advance(9000 - 3800 + 1200);
    ASSERT_TRUE(child.scene()->nextButton());
    if (level == 5) {
      capture("next.png");
      break;
    }
    child.tapOn(*child.scene()->nextButton());
    f.advance(1500);
    ASSERT_EQ(scenes.currentName(), SceneMemory::kName);
  }
  f.back();
  f.advance(800);
  EXPECT_EQ(scenes.currentName(), "Scenes.scene-menu") << "home by the back key";
}

}  // namespace
}  // namespace game
