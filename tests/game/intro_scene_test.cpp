// The animal intro scene between two puzzles: the picture's rise and wobble with the spoken name, the
// slide to the animal's puzzle, the inert back key, and the white flag's ways into it.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"
#include "tests/game/PuzzleRoad.h"

namespace game {
namespace {

using test::PuzzleRoad;

// Opens the intro with a chosen animal, moves the clock on by fixed spans or until something
// happens, and compares the picture's pose, the sounds played and the current scene. The intro
// runs on a fixed timetable: the rise ends with the spoken name at about 1500 ms and the puzzle is
// created at about 3500 ms, so the spans in the tests depend on each other. The last test reaches
// the intro from a finished puzzle's flag menu instead. Without the generated resources the tests
// skip.
constexpr double kFrame = 1000.0 / 60;

// Enters by an 800 ms cross-fade. An empty value for params is allowed and leads to the Bee.
void openIntro(PuzzleRoad& r, eng::Value params) {
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::CrossFade;
  o.timeMs = 800;
  o.params = std::move(params);
  r.e().scenes().gotoScene("scene-scene-loader", std::move(o));
}

TEST(IntroScene, SwingsThePictureUpSpeaksTheNameAndSlidesToItsPuzzle) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built";
  PuzzleRoad r("German");
  const float W = r.W(), H = r.H();
  openIntro(r, eng::Value::object({{"selected_object", "Zebra"}}));
  auto* intro = r.intro();
  ASSERT_NE(intro, nullptr);
  // Only the animal was passed in; the intro sets the theme from it.
  EXPECT_EQ(r.g().selected_theme, "savanah");
  auto pic = intro->picture();
  ASSERT_TRUE(pic);
  EXPECT_FLOAT_EQ(pic->x, W / 2);
  EXPECT_FLOAT_EQ(pic->y, 2 * H);
  EXPECT_FLOAT_EQ(pic->rotation, 45);
  // With the anchor at the bottom, y is the picture's lower edge: it starts at twice the screen
  // height, stops 50 units below the screen's edge after the rise, and ends 25 above it after the
  // wobble.
  EXPECT_FLOAT_EQ(pic->anchorY, 1);
  r.f.advance(700);
  EXPECT_FLOAT_EQ(pic->y, 2 * H) << "still waiting";
  ASSERT_TRUE(r.advanceUntil(1000, [&] { return !r.playsOf("Speech/German/zebra.mp3").empty(); }));
  // Two frames, about 33 ms, are allowed. The later check at 3500 ms allows six, which is 100 ms.
  EXPECT_NEAR(r.now(), 1500, 2 * kFrame);
  EXPECT_NEAR(pic->y, H + 50, 0.01);
  EXPECT_NEAR(pic->rotation, 0, 0.01);
  r.f.advance(400);
  r.capture("intro-wobble.png");
  ASSERT_TRUE(r.advanceUntil(2500, [&] { return r.puzzle() != nullptr; }));
  EXPECT_NEAR(r.now(), 3500, 6 * kFrame);
  EXPECT_NEAR(pic->y, H - 25, 0.01);
  EXPECT_NEAR(pic->rotation, 0, 0.01);
  EXPECT_NEAR(pic->xScale, 1, 1e-4);
  EXPECT_EQ(r.puzzle()->animal(), "Zebra");
  // The slide to the left takes 800 ms.
  r.f.advance(400);
  EXPECT_EQ(r.current(), "scene-scene-loader");
  // 400 and 450 make 850 ms, just past the end of the slide, so the puzzle has become the current
  // scene.
  r.f.advance(450);
  EXPECT_EQ(r.current(), "Scenes.scene-puzzle");
}

TEST(IntroScene, ShowsTheBeeForAMissingOrUnknownAnimal) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built";
  // Once with no parameters at all and once with a name the game does not have.
  for (const auto& params : {eng::Value(), eng::Value::object({{"selected_object", "Dolphin"}})}) {
    PuzzleRoad r;
    openIntro(r, params);
    EXPECT_EQ(r.intro()->animal(), "Bee");
    // Just past the 3500 ms at which the puzzle is created.
    r.f.advance(3600);
    ASSERT_NE(r.puzzle(), nullptr);
    EXPECT_EQ(r.puzzle()->animal(), "Bee");
    EXPECT_EQ(r.playsOf("Speech/English/bee.mp3").size(), 1u);
  }
}

TEST(IntroScene, TheBackKeyChangesNothingAndThePuzzleStillFollows) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built";
  PuzzleRoad r;
  openIntro(r, eng::Value::object({{"selected_object", "Owl"}}));
  r.f.advance(1000);
  // Taken while the intro is up, so that a key press that took an entry off the stack would show.
  const size_t stack = r.g().backbutton->size();
  for (int i = 0; i < 3; ++i) {
    r.f.back();
    r.f.advance(600);
  }
  EXPECT_EQ(r.g().backbutton->size(), stack);
  // About 2800 ms have passed, still before the puzzle is due, so staying here is the key's doing
  // and not the timetable's.
  EXPECT_EQ(r.current(), "scene-scene-loader");
  r.f.advance(2000);
  ASSERT_NE(r.puzzle(), nullptr);
  EXPECT_EQ(r.puzzle()->animal(), "Owl");
  r.f.advance(1500);
  EXPECT_EQ(r.current(), "Scenes.scene-puzzle");
  // On the puzzle the key leads to the menu again.
  r.f.back();
  r.f.advance(500);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
}

// The white flag with the advert checks: the detour only when both hold, and either way the next
// animal's intro and then its puzzle.
TEST(IntroScene, LeftWhileThePictureMovesItLeavesNoTweenBehind) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built";
  // Before the rise, during it, and during the wobble.
  for (double leaveAt : {300.0, 1200.0, 2000.0}) {
    SCOPED_TRACE(leaveAt);
    PuzzleRoad r;
    openIntro(r, eng::Value::object({{"selected_object", "Zebra"}}));
    r.f.advance(leaveAt);
    // Messages from before the leaving must not count.
    r.e().console().clear();
    r.e().scenes().gotoScene("Scenes.scene-menu");
    r.e().scenes().removeOthers();  // as every screen does on entering
    r.f.advance(3000);
    EXPECT_FALSE(r.e().console().contains("Object Missing"));
    // The count covers the whole game's tweens, so one left over from the intro would keep it
    // above zero.
    EXPECT_EQ(r.g().tweens->activeCount(), 0u);
  }
}

TEST(IntroScene, TheWhiteFlagReachesTheNextPuzzleByEitherRoute) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built";
  // In order: whether an advert is ready, whether one may be shown now, and whether the detour is
  // expected. The third is true only when the first two are.
  const std::tuple<bool, bool, bool> cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& [has, can, detour] : cases) {
    PuzzleRoad r;
    // Showing an interstitial first is what makes the later check refuse another one.
    if (!can) {
      r.f.plugin->ready["AMI"] = true;
      r.g().ads->showInterstitial();
    }
    // Replaces the whole map, so AMI is no longer ready and only SAI decides.
    r.f.plugin->ready = {{"SAI", has}};
    ASSERT_TRUE(r.runToFlagMenu("Yak"));
    auto menu = r.puzzle()->flagMenu();
    EXPECT_EQ(menu->nextAnimal(), "Bat") << "after the last animal, the first";
    r.tapOn(*menu->whiteFlag);
    r.f.advance(50);
    EXPECT_EQ(r.e().scenes().overlayName(), detour ? "transition-helper-ADS" : "") << has << can;
    if (detour) {
      r.f.advance(600);
      EXPECT_EQ(r.f.plugin->shown, std::vector<std::string>{"SAI"});
      // Tells the game it is in front again, as after an advert has closed; the test expects the
      // next intro only after this.
      r.e().systemEvent(eng::SystemEventType::Resume);
    }
    ASSERT_TRUE(r.advanceUntil(3000, [&] { return r.intro() != nullptr; })) << has << can;
    EXPECT_EQ(r.intro()->animal(), "Bat");
    // puzzle() may still be null while waiting, so it is tested before the animal is asked for.
    ASSERT_TRUE(r.advanceUntil(6000, [&] { return r.puzzle() && r.puzzle()->animal() == "Bat"; }))
        << has << can;
    r.f.advance(2000);
    EXPECT_EQ(r.current(), "Scenes.scene-puzzle");
    EXPECT_TRUE(r.puzzle()->board()->isReady()) << "the new board has scattered";
  }
}

}  // namespace
}  // namespace game
