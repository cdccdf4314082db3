// The puzzle scene played headless on the generated resources: the whole reward chain at its times, the
// board's fit, the ways out, and leaving at every moment of the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "game/Ads.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_fx.h"
#include "game/common/comp_sound-control.h"
#include "support/GameFixture.h"
#include "tests/game/PuzzleRoad.h"

namespace game {
namespace {

using test::PuzzleRoad;

#define NEED_RESOURCES()                                                                       \
  do {                                                                                         \
    if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built"; \
  } while (0)

// One frame of slack for every link of the chain that waits for a frame to notice its end.
constexpr double kFrame = 1000.0 / 60;

// What the chain did, with the time of each step, heard from the outside.
struct ChainLog {
  double complete = -1, fxEnded = -1, firstShakeEnd = -1, seqFinished = -1;
  int completes = 0, fxEnds = 0, shakeEnds = 0, seqEnds = 0;
};

void listen(PuzzleRoad& r, ChainLog& log) {
  auto* s = r.puzzle();
  s->board()->addEventListener(comp_puzzle::kComplete, [&](const eng::Event&) {
    if (log.completes++ == 0) log.complete = r.now();
    return false;
  });
  s->board()->addEventListener(comp_puzzle::kShakeComplete, [&](const eng::Event&) {
    if (log.shakeEnds++ == 0) log.firstShakeEnd = r.now();
    return false;
  });
  s->view()->addEventListener("onFXEnded", [&](const eng::Event&) {
    if (log.fxEnds++ == 0) log.fxEnded = r.now();
    return false;
  });
  s->character()->addEventListener("onAnimationSeqFinished", [&](const eng::Event&) {
    if (log.seqEnds++ == 0) log.seqFinished = r.now();
    return false;
  });
}

// Advances until `done` holds or `ms` have passed.
template <class Pred>
bool advanceUntil(PuzzleRoad& r, double ms, Pred done) {
  const double end = r.now() + ms;
  while (!done() && r.now() < end) r.f.advance(kFrame);
  return done();
}

struct Road {
  std::string language, animal, next, label, speech;
  bool cry;
};

void PrintTo(const Road& r, std::ostream* os) {
  *os << r.animal << " in " << r.language;
}

class RewardChain : public ::testing::TestWithParam<Road> {};

TEST_P(RewardChain, RunsFromScatterToTheNextAnimalAtTheTimesOfTheChain) {
  NEED_RESOURCES();
  const Road road = GetParam();
  PuzzleRoad r(road.language);
  const float W = r.W(), H = r.H();
  r.open(road.animal);
  auto* s = r.puzzle();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->animal(), road.animal);
  EXPECT_EQ(r.g().selected_theme, r.g().getAnimalTheme(road.animal));
  ChainLog log;
  listen(r, log);

  // The scatter: one second after create, then the flight.
  r.f.advance(1000 + 2 * kFrame);
  EXPECT_EQ(r.playsOf("elements-break.mp3").size(), 1u);
  r.f.advance(800);
  ASSERT_TRUE(s->board()->isReady());
  const std::string tag = road.animal + "-" + road.language;
  r.capture(tag + "-1-scattered.png");

  const double t0 = r.solve();
  ASSERT_GT(t0, 0);
  ASSERT_EQ(s->board()->piecesLeft(), 0);

  // 400: the solution has faded in; the celebration begins and swallows touches.
  ASSERT_TRUE(advanceUntil(r, 1000, [&] { return log.completes > 0; }));
  EXPECT_NEAR(log.complete, t0 + 400, 2 * kFrame);
  ASSERT_TRUE(r.g().findState<FxState>() && r.g().findState<FxState>()->group);
  EXPECT_FALSE(r.g().findState<FxState>()->group->isRemoved());
  EXPECT_EQ(r.g().findState<FxState>()->group->parent(), s->view().get());
  r.f.advance(1100);
  EXPECT_EQ(r.playsOf("Sound/smile.mp3").size(), 1u);
  r.capture(tag + "-2-celebrating.png");
  // The back button lies under the celebration: a tap on it changes nothing.
  r.tapOn(*s->backButton());
  EXPECT_EQ(r.current(), "Scenes.scene-puzzle");

  // ~8700: "onFXEnded" on the view, then the vehicle drives in from the right.
  ASSERT_TRUE(advanceUntil(r, 9000, [&] { return log.fxEnds > 0; }));
  EXPECT_NEAR(log.fxEnded, t0 + 8700, 4 * kFrame);
  EXPECT_TRUE(r.g().findState<FxState>()->group == nullptr || r.g().findState<FxState>()->group->isRemoved());
  auto vehicle = s->nameVehicle();
  ASSERT_TRUE(vehicle);
  const float wg = vehicle->width(), hg = vehicle->height();
  EXPECT_NEAR(vehicle->x, W + wg / 2, 1);
  EXPECT_NEAR(vehicle->y, H - hg + 10, 0.01);
  EXPECT_EQ(s->nameLabel()->text(), road.label);
  size_t coming = 0;
  for (int i = 1; i <= 8; ++i) coming += r.playsOf("vehicle-coming" + std::to_string(i) + ".mp3").size();
  EXPECT_EQ(coming, 1u);

  // ~9600: the drive ends; the name, then the cry; the picture shakes.
  ASSERT_TRUE(advanceUntil(r, 1200, [&] { return !r.playsOf(road.speech).empty(); }));
  const auto name = r.playsOf(road.speech).front();
  EXPECT_NEAR(name.timeMs, log.fxEnded + 900, 2 * kFrame);
  EXPECT_NEAR(vehicle->x, (W - wg) / 2 - 37, 0.5);
  EXPECT_TRUE(s->board()->isShaking);
  r.f.advance(kFrame);
  r.capture(tag + "-3-vehicle-name.png");
  const std::string cryFile = "Sounds/" + eng::toLower(road.animal) + ".mp3";
  if (road.cry) {
    EXPECT_EQ(name.channel, SoundControls::kSequenceChannel);
    EXPECT_TRUE(s->board()->isAudioPlaying);
    ASSERT_TRUE(advanceUntil(r, 5000, [&] { return !r.playsOf(cryFile).empty(); }));
    const auto cry = r.playsOf(cryFile).front();
    // The cry follows the name's end, on another channel.
    EXPECT_NEAR(cry.timeMs, name.timeMs + r.lengthOf(name.file), 2 * kFrame);
    EXPECT_NE(cry.channel, 0);
    EXPECT_NE(cry.channel, name.channel);
  } else {
    EXPECT_TRUE(s->board()->isPronPlaying);
    EXPECT_FALSE(s->board()->isAudioPlaying);
    // Up to the first shake's end (which the shake chosen at random sets), no cry comes.
    advanceUntil(r, 3000, [&] { return log.shakeEnds > 0; });
    EXPECT_TRUE(r.playsOf(cryFile).empty());
  }

  // The first "onShakeComplete" brings the character up from below the bottom edge.
  ASSERT_TRUE(advanceUntil(r, 4000, [&] { return log.shakeEnds > 0; }));
  // Each step of a shake notices its end on the frame after it: a frame of slack per step.
  const double shakeMs = log.firstShakeEnd - name.timeMs;
  const auto near = [&](double ms, int steps) {
    return shakeMs >= ms - kFrame && shakeMs <= ms + (steps + 1) * kFrame;
  };
  EXPECT_TRUE(near(2000, 5) || near(2925, 7) || near(1205, 9)) << shakeMs;
  auto character = s->character();
  EXPECT_NEAR(character->x, 50, 0.01);
  r.f.advance(750 + 2 * kFrame);
  EXPECT_NEAR(character->y, H, 0.5);
  EXPECT_TRUE(character->isAnimationActive());
  r.f.advance(400);
  r.capture(tag + "-4-character.png");

  // Its end brings the flag menu, with "flagdrop".
  ASSERT_TRUE(advanceUntil(r, 20000, [&] { return log.seqEnds > 0; }));
  EXPECT_NEAR(character->y, H + 170, 0.5);
  auto menu = s->flagMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->parent(), s->view().get());
  EXPECT_FLOAT_EQ(menu->x, W - 90);
  EXPECT_FLOAT_EQ(menu->y, H - 150);
  EXPECT_NEAR(menu->xScale, 0.81, 1e-4);
  EXPECT_EQ(menu->nextAnimal(), road.next);
  EXPECT_EQ(r.playsOf("Flag-drop.mp3").size(), 1u);
  EXPECT_EQ(log.shakeEnds, 1);
  r.f.advance(1600);
  r.capture(tag + "-5-flag-menu.png");
  // The flag drop's end is the first "onSoundComplete" heard after the pair at the latest.
  r.f.advance(3000);
  EXPECT_FALSE(s->board()->isAudioPlaying);
  EXPECT_FALSE(s->board()->isPronPlaying);

  // The white flag, twice: one change of scene, through the intro, to the next animal's puzzle.
  ASSERT_TRUE(menu->whiteFlag);
  r.tapOn(*menu->whiteFlag);
  r.f.advance(100);
  r.tapOn(*menu->whiteFlag);
  auto* intro = r.intro();
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->animal(), road.next);
  const double introStart = r.now() - 100;
  r.f.advance(800);
  EXPECT_EQ(r.current(), "scene-scene-loader");
  EXPECT_EQ(r.puzzle(), nullptr) << "the intro purges the puzzle it came from";
  ASSERT_TRUE(advanceUntil(r, 1000, [&] {
    return !r.playsOf("Speech/" + road.language + "/" + eng::toLower(road.next) + ".mp3").empty();
  }));
  EXPECT_NEAR(r.now(), introStart + 1500, 3 * kFrame);
  r.capture(tag + "-6-intro.png");
  ASSERT_TRUE(advanceUntil(r, 2500, [&] { return r.puzzle() != nullptr; }));
  EXPECT_NEAR(r.now(), introStart + 3500, 4 * kFrame);
  EXPECT_EQ(r.puzzle()->animal(), road.next);
  const double created = r.now();
  ASSERT_TRUE(advanceUntil(r, 1500, [&] { return r.playsOf("elements-break.mp3").size() == 2; }));
  EXPECT_NEAR(r.now(), created + 1000, 2 * kFrame);
  EXPECT_EQ(r.current(), "Scenes.scene-puzzle");
  r.f.advance(800);
  r.capture(tag + "-7-next-puzzle.png");

  // The back button leads to the menu.
  r.tapOn(*r.puzzle()->backButton());
  EXPECT_EQ(r.playsOf("effects/Button.mp3").size(), 1u);
  r.f.advance(500);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_EQ(r.menuLog.front(), "menu.create nil");
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RewardChain,
    ::testing::Values(Road{"English", "Bear", "Snake", "Bear", "Speech/English/bear.mp3", true},
                      Road{"French", "Bear", "Snake", "Ours", "Speech/French/bear.mp3", true},
                      Road{"English", "Iguana", "Tiger", "Iguana", "Speech/English/iguana.mp3", false}),
    [](const auto& info) { return info.param.animal + info.param.language; });

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PuzzleRoad;

// The board's scale and place on the screen, before the lift of 15.
struct FitCase {
  const char* what;
  std::string aspect;
  float W, H, boardHeight;
  PuzzleBounds area;
  BoardPlacement want;
};

TEST(PuzzleBoardFit, ScalesAndPlacesTheScatteredArea) {
  const FitCase cases[] = {
      // Wide screens fill the height, however much that scales, and rest the area on the bottom edge.
      {"wi, taller than the screen", "wi", 480, 320, 400, {10, 20, 300, 250}, {0.675f, 132, 137.75f}},
      {"wi, small board grows past 1.05", "wi", 480, 320, 135, {0, 0, 200, 100}, {2, 40, 120}},
      // Square screens: at most 1.05; with room to spare five sixths of the free height lie above.
      {"sq, fits with room", "sq", 512, 384, 200, {0, 0, 400, 180}, {1.05f, 46, 162.5f}},
      {"sq, area offset", "sq", 512, 384, 200, {-20, 10, 400, 180}, {1.05f, 67, 152}},
      {"sq, just too tall for the room", "sq", 512, 384, 304, {0, 0, 400, 300}, {1.05f, 46, 69}},
      {"sq, taller than the screen", "sq", 512, 384, 668, {0, 0, 400, 600}, {0.5f, 156, 84}},
  };
  for (const auto& c : cases) {
    const BoardPlacement p = placeBoard(c.aspect, c.W, c.H, c.boardHeight, c.area);
    EXPECT_NEAR(p.scale, c.want.scale, 1e-4) << c.what;
    EXPECT_NEAR(p.x, c.want.x, 1e-3) << c.what;
    EXPECT_NEAR(p.y, c.want.y, 1e-3) << c.what;
  }
  // A board that could not be built has no height: it stays where it is, unscaled.
  const BoardPlacement empty = placeBoard("wi", 480, 320, 0, {});
  EXPECT_EQ(empty.scale, 1);
}

TEST(PuzzleScene, TheNextAnimalFollowsTheRingOfAnimals) {
  test::GameFixture f;
  f.start();
  const std::pair<const char*, const char*> cases[] = {
      {"Bear", "Snake"},
      {"Yak", "Bat"},
      {"Bat", "Bear"},
      {"Iguana", "Tiger"},
      // No puzzle follows an animal outside the ring but the first of it.
      {"Dolphin", "Bat"},
      {"", "Bat"}};
  for (const auto& [animal, next] : cases) EXPECT_EQ(nextAnimalAfter(*f.g, animal), next) << animal;
}

TEST(PuzzleScene, PlaysTheBearForAMissingOrUnknownAnimal) {
  NEED_RESOURCES();
  const std::pair<eng::Value, const char*> cases[] = {
      {eng::Value(), "Bear"},
      {eng::Value::object(), "Bear"},
      {eng::Value::object({{"selected_object", "Snake"}}), "Snake"},
      {eng::Value::object({{"selected_object", "Dolphin"}}), "Bear"},  // an animal without a puzzle
      {eng::Value::object({{"selected_object", "bear"}}), "Bear"},
      {eng::Value::object({{"selected_object", "../../etc"}}), "Bear"},
      {eng::Value::object({{"selected_object", 7}}), "Bear"},
  };
  for (const auto& [params, want] : cases) {
    PuzzleRoad r;
    eng::SceneOptions o;
    o.timeMs = 0;
    o.params = params;
    r.e().scenes().gotoScene("Scenes.scene-puzzle", o);
    ASSERT_NE(r.puzzle(), nullptr);
    EXPECT_EQ(r.puzzle()->animal(), want) << params.toString();
    EXPECT_TRUE(r.puzzle()->board()->loadError() == std::nullopt) << params.toString();
    r.f.advance(1100);
    EXPECT_EQ(r.playsOf("elements-break.mp3").size(), 1u) << "the board scatters";
  }
}

class PuzzleScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PuzzleScreens, LaysTheBoardOnTheScreenBelowTheBackButton) {
  NEED_RESOURCES();
  const auto [pw, ph] = GetParam();
  PuzzleRoad r("English", pw, ph);
  r.open("Bear");
  auto* s = r.puzzle();
  auto board = s->board();
  EXPECT_EQ(board->parent(), s->view().get());
  EXPECT_GT(board->xScale, 0.3f);
  EXPECT_EQ(board->xScale, board->yScale);
  EXPECT_EQ(s->backButton()->width(), 36.5f);
  EXPECT_EQ(s->backButton()->x, 10);
  r.f.advance(1800);
  // Every scattered piece can be reached on the screen.
  for (const auto& p : board->pieces()) {
    const auto b = p->img->contentBounds();
    EXPECT_GE(b.xMin, -1) << p->name;
    EXPECT_LE(b.xMax, r.W() + 1) << p->name;
    EXPECT_GE(b.yMin, -16) << p->name;
    EXPECT_LE(b.yMax, r.H() + 1) << p->name;
  }
  r.capture("Bear-" + r.g().aspect + "-" + std::to_string(pw) + "x" + std::to_string(ph) + "-scattered.png");
}

// A phone (wide), a tablet (square) and a long phone.
INSTANTIATE_TEST_SUITE_P(Screens, PuzzleScreens,
                         ::testing::Values(std::pair{960, 640}, std::pair{1024, 768}, std::pair{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The back button: a touch that ends less than 15 sideways from where it began goes to the menu.
TEST(PuzzleBackButton, ActsOnlyForATouchThatEndsNearWhereItBegan) {
  NEED_RESOURCES();
  const std::tuple<float, float, bool> cases[] = {
      {0, 0, true},    {14.9f, 0, true}, {-14.9f, 0, true}, {15, 0, false},
      {-15, 0, false}, {40, 0, false},   {0, 60, true},  // vertical movement does not count
  };
  for (const auto& [dx, dy, acts] : cases) {
    PuzzleRoad r;
    r.open("Bear");
    r.f.advance(1800);
    const size_t stack = r.g().backbutton->size();
    const auto [x, y] = test::centreOf(*r.puzzle()->backButton());
    r.e().touch(eng::TouchPhase::Began, x, y);
    r.f.advance(50);
    r.e().touch(eng::TouchPhase::Moved, x + dx / 2, y + dy / 2);
    r.e().touch(eng::TouchPhase::Ended, x + dx, y + dy);
    r.f.advance(500);
    EXPECT_EQ(r.current(), acts ? "Scenes.scene-menu" : "Scenes.scene-puzzle") << dx << "," << dy;
    EXPECT_EQ(r.playsOf("effects/Button.mp3").size(), acts ? 1u : 0u) << dx << "," << dy;
    EXPECT_EQ(r.g().backbutton->size(), acts ? stack - 1 : stack) << dx << "," << dy;
  }
}

// Has and can of the adverts: only both together take the advert detour.
TEST(PuzzleBackButton, TakesTheAdvertDetourOnlyWhenAnAdvertIsReadyAndAllowed) {
  NEED_RESOURCES();
  const std::tuple<bool, bool, const char*> cases[] = {{true, true, "transition-helper-ADS"},
                                                       {true, false, "Scenes.scene-menu"},
                                                       {false, true, "Scenes.scene-menu"},
                                                       {false, false, "Scenes.scene-menu"}};
  for (const auto& [has, can, via] : cases) {
    PuzzleRoad r;
    if (!can) {
      r.f.plugin->ready["AMI"] = true;
      r.g().ads->showInterstitial();  // one shown just now: the next must wait a minute
    }
    r.f.plugin->ready = {{"SAV", has}};
    r.open("Bear");
    r.f.advance(1800);
    r.tapOn(*r.puzzle()->backButton());
    r.f.advance(450);
    EXPECT_EQ(r.current(), via) << has << can;
    if (std::string(via) == "transition-helper-ADS") {
      r.f.advance(600);
      EXPECT_EQ(r.f.plugin->shown, std::vector<std::string>{"SAV"});
      r.e().systemEvent(eng::SystemEventType::Resume);  // the advert hands the app back
      r.f.advance(600);
      EXPECT_EQ(r.current(), "Scenes.scene-menu");
    }
  }
}

TEST(PuzzleBackButton, ASecondTapOrABackKeyDuringTheChangeDoesNothing) {
  NEED_RESOURCES();
  for (const bool keyFirst : {false, true}) {
    PuzzleRoad r;
    r.open("Bear");
    r.f.advance(1800);
    const size_t stack = r.g().backbutton->size();
    if (keyFirst)
      r.f.back();
    else
      r.tapOn(*r.puzzle()->backButton());
    r.f.advance(100);
    r.tapOn(*r.puzzle()->backButton());
    r.f.advance(100);
    r.tapOn(*r.puzzle()->backButton());
    r.f.advance(600);
    EXPECT_EQ(r.current(), "Scenes.scene-menu");
    EXPECT_EQ(r.g().backbutton->size(), stack - 1) << "one entry, the scene's own, leaves the stack";
    EXPECT_EQ(r.playsOf("effects/Button.mp3").size(), keyFirst ? 0u : 1u);
    EXPECT_EQ(std::count(r.menuLog.begin(), r.menuLog.end(), "menu.create nil"), 1);
  }
}

TEST(PuzzleBackKey, FadesToTheMenuWithoutSoundOrAdvert) {
  NEED_RESOURCES();
  PuzzleRoad r;
  r.f.plugin->ready = {{"SAV", true}};
  r.open("Bear");
  r.f.advance(1800);
  const size_t stack = r.g().backbutton->size();
  EXPECT_TRUE(r.f.back());
  r.f.advance(450);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_TRUE(r.playsOf("effects/Button.mp3").empty());
  EXPECT_EQ(r.g().backbutton->size(), stack - 1);
}

TEST(PuzzleScene, ABoardThatCannotBeBuiltSendsTheSceneBackToTheMenu) {
  NEED_RESOURCES();
  PuzzleRoad r;
  // An animal of the ring whose layout file is missing.
  r.g().ganimals.push_back("Unicorn");
  const size_t stack = r.g().backbutton->size();
  r.open("Unicorn", eng::SceneEffect::CrossFade);
  ASSERT_NE(r.puzzle(), nullptr);
  EXPECT_TRUE(r.puzzle()->board()->loadError().has_value());
  r.f.advance(1000);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_TRUE(r.e().console().contains("the puzzle of Unicorn cannot be played"));
  EXPECT_EQ(r.g().backbutton->size(), stack);
}

TEST(PuzzleScene, ShowsTheEnglishNameWhenTheLanguageHasNone) {
  NEED_RESOURCES();
  PuzzleRoad r("German");
  r.openAndSolve("Bear");
  r.g().localization->dispose();  // the texts of the language gone
  ASSERT_TRUE(r.advanceUntil(12000, [&] { return r.puzzle()->nameVehicle() != nullptr; }));
  EXPECT_EQ(r.puzzle()->nameLabel()->text(), "Bear");
  EXPECT_TRUE(r.e().console().contains("no German name for Bear"));
}

// The photos are fetched one after another into the cache, and no more once the scene is left.
TEST(PuzzlePhotoPrefetch, FetchesOneAfterAnotherAndStopsAtExit) {
  NEED_RESOURCES();
  PuzzleRoad r;
  r.open("Bear");
  ASSERT_EQ(r.f.network->pending().size(), 1u);
  EXPECT_EQ(r.f.network->pending()[0].url, comp_facts::photoUrl(r.g(), "Bear", 1));
  EXPECT_EQ(r.puzzle()->photosToFetch().size(), 4u);
  EXPECT_EQ(r.servePhotos(), 1u);
  r.f.advance(50);
  ASSERT_EQ(r.f.network->pending().size(), 1u);
  EXPECT_EQ(r.f.network->pending()[0].url, comp_facts::photoUrl(r.g(), "Bear", 2));
  EXPECT_TRUE(r.e().files().canOpen(comp_cache::fileNameFor(r.g(), comp_facts::photoUrl(r.g(), "Bear", 1)),
                                    eng::Dir::Temporary));
  r.f.back();
  r.f.advance(50);
  EXPECT_TRUE(r.puzzle()->photosToFetch().empty());
  EXPECT_EQ(r.servePhotos(), 1u);
  r.f.advance(500);
  EXPECT_TRUE(r.f.network->pending().empty());
  EXPECT_EQ(r.f.network->log().size(), 2u);
}

// Leaving by the back key at every moment of the chain: the menu follows, and nothing of the scene
// runs later (no speech, cry, character or flag menu; no listener left on the sound service).
TEST(PuzzleScene, LeavingAtAnyMomentOfTheChainLeavesNothingRunning) {
  NEED_RESOURCES();
  struct Phase {
    const char* name;
    std::function<bool(PuzzleRoad&)> reach;
  };
  const auto solved = [](PuzzleRoad& r, double after) {
    r.openAndSolve("Bear");
    r.f.advance(after);
    return true;
  };
  const auto arrived = [](PuzzleRoad& r, double after) {
    if (!r.runToArrival("Bear")) return false;
    r.f.advance(after);
    return true;
  };
  const auto performing = [](PuzzleRoad& r, double after) {
    if (!r.runToArrival("Bear")) return false;
    auto c = r.puzzle()->character();
    bool ended = false;
    c->addEventListener("onAnimationEnded", [&ended](const eng::Event&) { return ended = true, false; });
    if (after < 0) return r.advanceUntil(6000, [&] { return c->isAnimationActive(); });
    if (!r.advanceUntil(20000, [&] { return ended; })) return false;
    r.f.advance(after);
    return true;
  };
  const Phase phases[] = {
      {"before the scatter", [](PuzzleRoad& r) { return r.open("Bear"), r.f.advance(500), true; }},
      {"scattering", [](PuzzleRoad& r) { return r.open("Bear"), r.f.advance(1300), true; }},
      {"solution fading in", [&](PuzzleRoad& r) { return solved(r, 200); }},
      {"smiley", [&](PuzzleRoad& r) { return solved(r, 1500); }},
      {"balloons", [&](PuzzleRoad& r) { return solved(r, 5000); }},
      {"vehicle driving",
       [&](PuzzleRoad& r) {
         r.openAndSolve("Bear");
         return r.advanceUntil(12000, [&] { return r.puzzle()->nameVehicle() != nullptr; }) &&
                (r.f.advance(300), true);
       }},
      {"name and cry", [&](PuzzleRoad& r) { return arrived(r, 100); }},
      {"character rising",
       [&](PuzzleRoad& r) {
         if (!r.runToArrival("Bear")) return false;
         auto b = r.puzzle()->board();
         return r.advanceUntil(4000, [&] { return !b->isShaking; }) && (r.f.advance(300), true);
       }},
      {"performing", [&](PuzzleRoad& r) { return performing(r, -1); }},
      {"pausing", [&](PuzzleRoad& r) { return performing(r, 500); }},
      {"dropping", [&](PuzzleRoad& r) { return performing(r, 1200); }},
      {"flag menu entering",
       [&](PuzzleRoad& r) {
         if (!r.runToArrival("Bear")) return false;
         return r.advanceUntil(25000, [&] { return r.puzzle()->flagMenu() != nullptr; }) &&
                (r.f.advance(300), true);
       }},
      {"flag menu shown", [](PuzzleRoad& r) { return r.runToFlagMenu("Bear"); }},
  };
  for (const auto& phase : phases) {
    PuzzleRoad r;
    ASSERT_TRUE(phase.reach(r)) << phase.name;
    auto* s = r.puzzle();
    const bool hadCharacterUp = s->character()->y < r.H() + 170;
    const bool hadMenu = s->flagMenu() != nullptr;
    EXPECT_TRUE(r.f.back()) << phase.name;
    const double left = r.now();
    r.f.advance(30000);
    EXPECT_EQ(r.current(), "Scenes.scene-menu") << phase.name;
    ASSERT_EQ(r.puzzle(), s) << "the probe menu purges nothing";
    EXPECT_EQ(s->soundListeners(), 0u) << phase.name;
    EXPECT_TRUE(s->photosToFetch().empty()) << phase.name;
    // A name still being spoken of the name-then-cry pair stops with the scene, and its cry never
    // follows over the menu.
    const auto names = r.playsOf("Speech/English/bear.mp3");
    const bool pairRunning = !names.empty() && names.back().timeMs + r.lengthOf(names.back().file) > left;
    if (pairRunning) {
      const auto stops = r.f.audioLog->calls("stop");
      EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [&](const eng::AudioCall& c) {
        return c.channel == names.back().channel && c.timeMs == left;
      })) << phase.name;
    }
    for (const auto& c : r.f.audioLog->calls("play")) {
      if (c.timeMs <= left) continue;
      EXPECT_EQ(c.file.find("/Speech/"), std::string::npos) << phase.name << ": " << c.text();
      EXPECT_EQ(c.file.find("/Sounds/"), std::string::npos) << phase.name << ": " << c.text();
      EXPECT_EQ(c.file.find("Character/audio"), std::string::npos) << phase.name << ": " << c.text();
      EXPECT_EQ(c.file.find("Flag-drop"), std::string::npos) << phase.name << ": " << c.text();
    }
    if (!hadMenu) {
      EXPECT_EQ(s->flagMenu(), nullptr) << phase.name;
    }
    if (!hadCharacterUp) {
      EXPECT_FALSE(s->character()->isAnimationActive()) << phase.name;
    }
    EXPECT_TRUE(!r.g().findState<FxState>() || !r.g().findState<FxState>()->group ||
                r.g().findState<FxState>()->group->isRemoved())
        << phase.name;
  }
}

// The menu purges the puzzle as soon as it has come in; whatever the board, the celebration or the flag
// menu had under way must stop with the scene rather than run on into removed pictures.
TEST(PuzzleScene, PurgedMidChainItLeavesNoTweenOnRemovedPictures) {
  NEED_RESOURCES();
  const struct {
    const char* name;
    bool solve;
    double after;
  } phases[] = {{"scattering", false, 1300},
                {"smiley", true, 1500},
                {"balloons", true, 5000},
                {"vehicle driving", true, -1}};
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.name);
    PuzzleRoad r;
    if (phase.solve) {
      r.openAndSolve("Bear");
    } else {
      r.open("Bear");
    }
    if (phase.after < 0) {
      ASSERT_TRUE(r.advanceUntil(12000, [&] { return r.puzzle()->nameVehicle() != nullptr; }));
      r.f.advance(100);
    } else {
      r.f.advance(phase.after);
    }
    r.e().console().clear();
    EXPECT_TRUE(r.f.back());
    r.f.advance(450);
    ASSERT_EQ(r.current(), "Scenes.scene-menu");
    r.e().scenes().removeScene("Scenes.scene-puzzle");
    r.f.advance(20000);
    EXPECT_FALSE(r.e().console().contains("Object Missing"));
    EXPECT_EQ(r.g().tweens->activeCount(), 0u);
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PuzzleRoad;

// Taps on the finished picture and the vehicle once the vehicle has arrived.
TEST(PuzzleSpeech, ATapOnThePictureNeverDoublesTheCryOfTheNameAndCry) {
  NEED_RESOURCES();
  PuzzleRoad r;
  ASSERT_TRUE(r.runToArrival("Bear"));
  auto* s = r.puzzle();
  auto board = s->board();
  ASSERT_TRUE(r.advanceUntil(4000, [&] { return !board->isShaking; }));
  const auto names = r.playsOf("Speech/English/bear.mp3");
  ASSERT_EQ(names.size(), 1u);
  const double cryEnds =
      names[0].timeMs + r.lengthOf(names[0].file) + r.lengthOf(r.playsOf("Sounds/bear.mp3")[0].file);
  ASSERT_LT(r.now() + 100, cryEnds) << "the pair's cry still sounds";
  // The vehicle's own sound has ended meanwhile and with it the service's "onSoundComplete".
  r.tapOn(*board->shakePicture());
  r.f.advance(100);
  EXPECT_EQ(r.playsOf("Sounds/bear.mp3").size(), 1u) << "no second cry over the first";
  EXPECT_TRUE(board->isShaking) << "the picture still answers with a shake";
  // Once the pair has ended the picture's tap plays the cry again.
  r.advanceUntil(6000, [&] { return r.now() > cryEnds + 50 && !board->isShaking; });
  r.tapOn(*board->shakePicture());
  r.f.advance(50);
  EXPECT_EQ(r.playsOf("Sounds/bear.mp3").size(), 2u);
  EXPECT_TRUE(board->isAudioPlaying);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PuzzleRoad;

// The end of a name-and-cry pair, which the puzzle's flag waits for.
TEST(SoundSequenceEnd, RunsOnceWhenThePairHasEndedOrCannotPlay) {
  NEED_RESOURCES();
  PuzzleRoad r;
  auto& sc = *r.g().sound_controls;
  sc.prepare_effect({{"object_name", "Assets/Sound/Speech/English/bear.mp3"},
                     {"object_sound", "Assets/Sound/Sounds/bear.mp3"}});
  const double pairMs =
      r.lengthOf(r.e().files().path("Assets/Sound/Speech/English/bear.mp3", eng::Dir::Resource)) +
      r.lengthOf(r.e().files().path("Assets/Sound/Sounds/bear.mp3", eng::Dir::Resource));
  int ends = 0;
  int heard = 0;
  sc.addEventListener("onSoundComplete", [&](const eng::Event&) { return ++heard, false; });
  const auto done = [&] { ++ends; };

  sc.play_effectseq({"object_name", "object_sound"}, done);
  r.f.advance(pairMs - 100);
  EXPECT_EQ(ends, 0);
  r.f.advance(200);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(heard, 0) << "a sequence still sends no onSoundComplete";

  sc.play_effectseq({"never-loaded", "also-silent"}, done);
  EXPECT_EQ(ends, 2) << "nothing to play ends at once";

  sc.play_effectseq({"object_name", "object_sound"}, done);
  r.f.advance(100);
  sc.play_effectseq({"object_name", "object_sound"}, done);  // takes the first one's channel
  r.f.advance(50);
  EXPECT_EQ(ends, 3);
  r.f.advance(pairMs + 100);
  EXPECT_EQ(ends, 4);

  sc.disable_sounds();
  sc.play_effectseq({"object_name", "object_sound"}, done);
  EXPECT_EQ(ends, 5);
  r.f.advance(pairMs + 100);
  EXPECT_EQ(ends, 5);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PuzzleRoad;

// Once everything has settled after the flag menu: the picture and the vehicle answer taps.
struct Settled {
  PuzzleRoad r;
  ScenePuzzle* s = nullptr;
  std::shared_ptr<PuzzleBoard> board;
  bool ready = false;
  explicit Settled(const std::string& animal = "Bear") {
    if (!r.runToFlagMenu(animal)) return;
    r.f.advance(4000);
    s = r.puzzle();
    board = s->board();
    ready = !board->isShaking && !board->isAudioPlaying && !board->isPronPlaying;
  }
  size_t cries() const { return r.playsOf("Sounds/" + eng::toLower(s->animal()) + ".mp3").size(); }
  size_t names() const { return r.playsOf("Speech/English/" + eng::toLower(s->animal()) + ".mp3").size(); }
};

TEST(PuzzleSpeech, APictureTapPlaysTheCryAndShakesOnlyWhenNothingElseDoes) {
  NEED_RESOURCES();
  Settled t;
  ASSERT_TRUE(t.ready);
  const size_t cries = t.cries();
  const size_t cryLoads = t.r.loadsOf("Sounds/bear.mp3");
  const float parked = t.s->character()->y;

  t.r.tapOn(*t.board->shakePicture());
  t.r.f.advance(50);
  EXPECT_EQ(t.cries(), cries + 1);
  EXPECT_TRUE(t.board->isShaking);
  EXPECT_TRUE(t.board->isAudioPlaying);
  // While it shakes, a tap does nothing more.
  t.r.tapOn(*t.board->shakePicture());
  t.r.f.advance(50);
  EXPECT_EQ(t.cries(), cries + 1);
  // Later shakes bring no character.
  ASSERT_TRUE(t.r.advanceUntil(6000, [&] { return !t.board->isShaking && !t.board->isAudioPlaying; }));
  t.r.f.advance(1000);
  EXPECT_FLOAT_EQ(t.s->character()->y, parked);
  EXPECT_FALSE(t.s->character()->isAnimationActive());
  // The cry is loaded once for the visit however often it is asked for.
  t.r.tapOn(*t.board->shakePicture());
  t.r.f.advance(50);
  EXPECT_EQ(t.cries(), cries + 2);
  EXPECT_EQ(t.r.loadsOf("Sounds/bear.mp3"), cryLoads + 1);
}

TEST(PuzzleSpeech, AVehicleTapSpeaksTheNameOnceAtATime) {
  NEED_RESOURCES();
  Settled t;
  ASSERT_TRUE(t.ready);
  const size_t names = t.names();
  t.r.tapOn(*t.s->nameVehicle());
  t.r.f.advance(50);
  EXPECT_EQ(t.names(), names + 1);
  EXPECT_TRUE(t.board->isPronPlaying);
  t.r.tapOn(*t.s->nameVehicle());
  t.r.f.advance(50);
  EXPECT_EQ(t.names(), names + 1) << "the name being spoken is not started again";
  t.r.f.advance(1000);
  EXPECT_FALSE(t.board->isPronPlaying);
  t.r.tapOn(*t.s->nameVehicle());
  t.r.f.advance(50);
  EXPECT_EQ(t.names(), names + 2);
}

TEST(PuzzleSpeech, WithSoundsOffThePictureShakesSilentlyAndNoFlagSticks) {
  NEED_RESOURCES();
  PuzzleRoad r;
  r.g().sound_controls->disable_sounds();
  ASSERT_TRUE(r.runToFlagMenu("Bear"));
  auto board = r.puzzle()->board();
  r.f.advance(4000);
  EXPECT_FALSE(board->isAudioPlaying);
  r.tapOn(*board->shakePicture());
  r.f.advance(50);
  EXPECT_TRUE(board->isShaking);
  EXPECT_FALSE(board->isAudioPlaying);
  r.tapOn(*r.puzzle()->nameVehicle());
  EXPECT_FALSE(board->isPronPlaying) << "the service reports the silent name's end at once";
  EXPECT_TRUE(r.playsOf("Sounds/bear.mp3").empty());
  EXPECT_TRUE(r.playsOf("Speech/English/bear.mp3").empty());
}

TEST(PuzzleSpeech, ACryThatCannotStartLeavesThePictureFreeToTryAgain) {
  NEED_RESOURCES();
  Settled t;
  ASSERT_TRUE(t.ready);
  auto& audio = t.r.g().audio();
  eng::Sound hum = audio.loadSound(t.r.e().files().path("Assets/Sound/Sounds/bear.mp3", eng::Dir::Resource));
  for (int ch = 1; ch <= eng::Audio::kChannels; ++ch) {
    eng::PlayOptions o;
    o.channel = ch;
    o.loops = -1;
    audio.play(hum, o);
  }
  const size_t cries = t.cries();
  t.r.tapOn(*t.board->shakePicture());
  t.r.f.advance(50);
  EXPECT_EQ(t.cries(), cries) << "no free channel";
  EXPECT_FALSE(t.board->isAudioPlaying);
  audio.stopAll();
  audio.dispose(hum);
  ASSERT_TRUE(t.r.advanceUntil(6000, [&] { return !t.board->isShaking; }));
  t.r.tapOn(*t.board->shakePicture());
  t.r.f.advance(50);
  EXPECT_EQ(t.cries(), cries + 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PuzzleRoad;

// The red flag on the solved puzzle: the facts popup pages through the photos from the photo tree with
// their captions, and closes by its button and by the back key, the key stack left as it was.
TEST(PuzzleFlagMenu, TheRedFlagShowsThePhotosWithCaptionsAndClosesEitherWay) {
  NEED_RESOURCES();
  PuzzleRoad r;
  ASSERT_TRUE(r.runToFlagMenu("Bear"));
  auto menu = r.puzzle()->flagMenu();
  ASSERT_TRUE(menu->redFlag && menu->facts);
  const size_t stack = r.g().backbutton->size();
  const size_t captions = menu->facts->text.size();
  ASSERT_GE(captions, 2u);

  for (const bool byKey : {false, true}) {
    r.tapOn(*menu->redFlag);
    auto popup = menu->facts->popup();
    ASSERT_TRUE(popup) << byKey;
    EXPECT_EQ(r.g().backbutton->size(), stack + 1);
    r.f.advance(100);
    r.servePhotos();
    r.f.advance(Popup::kEntryMs);
    ASSERT_TRUE(popup->photo) << "photo 1 shown";
    EXPECT_EQ(popup->caption->text(), menu->facts->text[0]);
    if (!byKey) r.capture("Bear-popup-photo1.png");
    r.tapOn(*popup->nextButton);
    r.f.advance(50);
    r.servePhotos();
    r.f.advance(100);
    EXPECT_EQ(popup->index(), 2u);
    ASSERT_TRUE(popup->photo) << "photo 2 shown";
    EXPECT_EQ(popup->caption->text(), menu->facts->text[1]);
    if (!byKey) r.capture("Bear-popup-photo2.png");

    if (byKey)
      r.f.back();
    else
      r.tapOn(*popup->closeButton);
    r.f.advance(100);
    r.tapOn(*popup->closeButton);  // a second close changes nothing
    r.f.advance(Popup::kFallMs + 200);
    EXPECT_TRUE(popup->isRemoved()) << byKey;
    EXPECT_EQ(r.g().backbutton->size(), stack) << byKey;
    EXPECT_EQ(r.current(), "Scenes.scene-puzzle");
  }
  // The back key reaches the puzzle's own entry again.
  r.f.back();
  r.f.advance(500);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
}

}  // namespace
}  // namespace game
