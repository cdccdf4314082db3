// Texture memory over a long session: the landing, the menu, and every puzzle of the game in a row, each
// opened from the menu and left back to it, drawn by the real renderer at 960 x 640. Memory must stay
// about what one puzzle, the menu and the global pictures need, however many puzzles came before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-puzzle.h"
#include "support/GameFixture.h"

namespace game::test {
namespace {

constexpr double kMB = 1e6;

TEST(PictureMemory, FortyFivePuzzlesInARowKeepTextureMemoryBounded) {
  if (!std::filesystem::exists(GameFixture::defaultRes() + "/Assets/Images/Puzzles/Puzzles/Bear/Bear.xml"))
    GTEST_SKIP() << "no generated resources";
  GameOptions o;
  o.realFonts = true;
  GameFixture f(o);
  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  eng::GlRenderer* renderer = gl.get();
  f.engine->setRenderer(std::move(gl));
  registerScenes(*f.g);
  registerPuzzleScenes(*f.g);
  f.start();
  f.engine->random().seed(20270101);
  f.advance(500);
  ASSERT_EQ(f.engine->scenes().currentName(), "Scenes.scene-landing");
  const double landing = static_cast<double>(renderer->textureBytes());

  auto go = [&](const std::string& scene, eng::Value params, bool fade = true) {
    eng::SceneOptions so;
    so.effect = fade ? eng::SceneEffect::CrossFade : eng::SceneEffect::None;
    so.timeMs = fade ? 100 : 0;  // shorter than the game's 400 ms: the same pictures, fewer frames to draw
    so.params = std::move(params);
    f.engine->scenes().gotoScene(scene, std::move(so));
  };
  go("Scenes.scene-menu", eng::Value::object());
  f.advance(700);
  ASSERT_EQ(f.engine->scenes().currentName(), "Scenes.scene-menu");
  const double menu = static_cast<double>(renderer->textureBytes());

  const std::vector<std::string>& animals = f.g->ganimals;
  ASSERT_GE(animals.size(), 45u);
  std::vector<double> after;  // on the menu after each puzzle
  double peak = 0, firstPuzzle = 0;
  for (size_t i = 0; i < 45; ++i) {
    go("Scenes.scene-puzzle", eng::Value::object({{"selected_object", animals[i]}}));
    // Faded in over the menu, entered, purged the menu.
    for (int k = 0; k < 12; ++k) {
      f.advance(f.engine->frameMs());
      peak = std::max(peak, static_cast<double>(renderer->textureBytes()));
    }
    ASSERT_EQ(f.engine->scenes().currentName(), "Scenes.scene-puzzle") << animals[i];
    if (i == 0) firstPuzzle = static_cast<double>(renderer->textureBytes());
    // Back at once: the cross-fade in already showed both screens together.
    go("Scenes.scene-menu", eng::Value::object(), false);
    for (int k = 0; k < 4; ++k) {
      f.advance(f.engine->frameMs());
      peak = std::max(peak, static_cast<double>(renderer->textureBytes()));
    }
    after.push_back(static_cast<double>(renderer->textureBytes()));
  }
  std::printf(
      "texture memory at 960 x 640: landing %.1f MB, menu %.1f MB, first puzzle %.1f MB, on the menu "
      "after 1 / 20 / 45 puzzles %.1f / %.1f / %.1f MB, peak %.1f MB\n",
      landing / kMB, menu / kMB, firstPuzzle / kMB, after[0] / kMB, after[19] / kMB, after[44] / kMB,
      peak / kMB);
  // A cross-fade shows the puzzle and the menu at once: at most both, and the pictures every screen keeps.
  EXPECT_LT(peak, menu + firstPuzzle + 8 * kMB);
  // No growth: the menu after the last puzzle holds what it held after the first.
  EXPECT_LT(after[44], after[0] + 2 * kMB);
  EXPECT_LT(after[44], menu + 2 * kMB);
}

}  // namespace
}  // namespace game::test
