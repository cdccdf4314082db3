// The puzzle celebration: its pictures, its timeline to "onFXEnded", the touches it swallows, the
// corner blocker, and what happens when its view goes or another celebration starts.
#include <gtest/gtest.h>

#include <tuple>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/physics/Physics.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Background.h"
#include "game/Game.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_fx.h"

namespace game {
namespace {

using test::KitFixture;

// Runs each celebration against a scripted clock and an audio log, then reads back what happened.
// The constructor listens on the view and stores the time of each onFXEnded in ended, so a test
// can check both that the event came and when. group, part and balloons look at the live display
// tree on every call, so they show the state at the current time. A test shows a celebration,
// moves the clock on with advance and then compares.
struct Celebration : KitFixture {
  Celebration() {
    view()->addEventListener("onFXEnded", [this](const eng::Event&) {
      ended.push_back(now());
      return true;
    });
  }
  std::shared_ptr<CelebrationGroup> group() {
    // Null until a celebration has created its FxState; inner and part use the result unchecked,
    // so they need a show_smily first.
    return g().findState<FxState>() ? g().findState<FxState>()->group : nullptr;
  }
  // The four pictures sit one level down, inside the first child of the celebration's group, so
  // fading this one group fades them all together.
  eng::Group& inner() { return *std::static_pointer_cast<eng::Group>(group()->childAt(0)); }
  eng::ObjectPtr part(size_t i) { return inner().childAt(i); }  // rays A, rays B, smiley, glow
  // Counts only direct children of the view whose file lies under /fx/ and is not a rays picture.
  // The smiley and its glow are also /fx/ pictures, but they are nested in the group and so are
  // not counted.
  size_t balloons() {
    size_t n = 0;
    for (const auto& c : view()->children())
      if (auto img = std::dynamic_pointer_cast<eng::Image>(c);
          img && img->source.file.find("/fx/") != std::string::npos &&
          img->source.file.find("rays") == std::string::npos)
        ++n;
    return n;
  }
  // Time of the first play of an effect, by its file name.
  std::optional<double> playedAt(const std::string& stem) {
    // The stem drops folder and extension, so smile matches whatever format the sound has. An
    // effect that never played gives nullopt, which callers must rule out before they read the
    // time.
    for (const auto& c : f.audioLog->calls("play"))
      if (std::filesystem::path(c.file).stem() == stem) return c.timeMs;
    return std::nullopt;
  }
  std::vector<double> ended;
};

TEST(Celebration, BuildsItsFourPicturesInTheMiddleAboveTheViewAndTheCornerBlockerAboveAllScenes) {
  Celebration k;
  auto v = k.view();
  // Gives the view a child of its own, so that being the last child really shows the celebration
  // in front of something.
  k.e().display().makeRect(v.get(), 10, 10, 5, 5);
  comp_fx::show_smily(k.g(), v);
  auto grp = k.group();
  ASSERT_TRUE(grp);
  EXPECT_EQ(grp->parent(), v.get());
  EXPECT_EQ(v->childAt(v->childCount() - 1), grp) << "in front of the view";
  ASSERT_TRUE(grp->bg);
  // The blocker hangs two levels above the view, out of the view's own subtree. Removing the view
  // therefore does not remove it as a child; that has to happen separately.
  EXPECT_EQ(grp->bg->parent(), v->parent()->parent()) << "the parent of the view's parent";
  EXPECT_FLOAT_EQ(grp->bg->x, 5);
  EXPECT_FLOAT_EQ(grp->bg->y, k.e().screen().actualHeight() - 100);
  EXPECT_FLOAT_EQ(grp->bg->width(), 70);
  EXPECT_FLOAT_EQ(grp->bg->height(), 100);
  ASSERT_EQ(k.inner().childCount(), 4u);
  struct Expect {
    const char* file;
    float w, h, scale;
    eng::BlendMode blend;
  };
  // Listed in child order, which part(i) relies on. The smiley and the glow share picture, size
  // and starting scale, and only the blend mode tells them apart.
  const Expect parts[] = {{"rays.png", 384, 384, 2, eng::BlendMode::Add},
                          {"rays.png", 384, 384, 2, eng::BlendMode::Add},
                          {"smiley.png", 169, 168, 0.1f, eng::BlendMode::Normal},
                          {"smiley.png", 169, 168, 0.1f, eng::BlendMode::Add}};
  const float cx = k.e().screen().contentWidth() / 2, cy = k.e().screen().contentHeight() / 2;
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto img = std::dynamic_pointer_cast<eng::Image>(k.part(i));
    ASSERT_TRUE(img);
    EXPECT_NE(img->source.file.find(parts[i].file), std::string::npos);
    EXPECT_FLOAT_EQ(img->width(), parts[i].w);
    EXPECT_FLOAT_EQ(img->height(), parts[i].h);
    EXPECT_FLOAT_EQ(img->xScale, parts[i].scale);
    EXPECT_EQ(img->blendMode, parts[i].blend);
    // Everything starts invisible, and the timeline fades it in.
    EXPECT_FLOAT_EQ(img->alpha, 0);
    EXPECT_FLOAT_EQ(img->x, cx);
    EXPECT_FLOAT_EQ(img->y, cy);
  }
  // Checked while its alpha is still 0, so catching touches must not depend on the rays being
  // visible.
  EXPECT_TRUE(k.part(0)->isHitTestable) << "rays A catches the touches";
}

TEST(Celebration, RunsItsTimelineToOnFXEndedAtAbout8300Ms) {
  Celebration k;
  const double t0 = k.now();
  comp_fx::show_smily(k.g(), k.view());
  // Takes times counted from the start of the celebration and advances by the difference: at(2550)
  // after at(1500) moves on 1050 ms. The times must therefore increase, and a frame overshooting
  // one stop does not shift the next.
  auto at = [&](double ms) { k.f.advance(t0 + ms - k.now()); };
  at(1500);
  // Halfway values: rays B has turned 15 of its 30 degrees, while rays A turns the other way by
  // half as much, -7.5 of -15. The tolerances are wide because the tweens are still moving; at
  // 2550 they have come to rest and the checks get tight.
  EXPECT_NEAR(k.part(1)->rotation, 15, 0.5);
  EXPECT_NEAR(k.part(1)->alpha, 0.5, 0.02);
  EXPECT_NEAR(k.part(0)->rotation, -7.5, 0.5);
  EXPECT_NEAR(k.part(2)->xScale, 1, 1e-6) << "the smiley has grown";
  EXPECT_NEAR(k.part(2)->alpha, 1, 1e-6);
  at(2550);
  EXPECT_NEAR(k.part(1)->rotation, 30, 1e-3);
  EXPECT_NEAR(k.part(1)->alpha, 0, 1e-3);
  EXPECT_NEAR(k.part(0)->rotation, -15, 1e-3);
  // Rays A stops at 0.01, whereas rays B goes down to 0.
  EXPECT_NEAR(k.part(0)->alpha, 0.01, 1e-3);
  EXPECT_NEAR(k.part(3)->xScale, 1.5, 1e-3) << "the glow has spread and gone";
  EXPECT_NEAR(k.part(3)->alpha, 0, 1e-3);
  // No balloon yet just before 2800 ms. With one every 10 ms the 40 take about 400 ms, so 2900
  // catches the stream partly out and 3300 finds it complete.
  at(2790);
  EXPECT_EQ(k.balloons(), 0u);
  at(2900);
  // The group fades to 0.01 and stays in place, so the touch catcher inside it is still there
  // while the balloons fly.
  EXPECT_NEAR(k.inner().alpha, 0.01, 1e-3);
  const size_t early = k.balloons();
  EXPECT_GT(early, 0u);
  EXPECT_LT(early, 40u) << "balloons come one every 10 ms";
  at(3300);
  EXPECT_EQ(k.balloons(), 40u);
  EXPECT_TRUE(k.ended.empty());

  // The optionals are dereferenced just below, so a sound that never played has to stop the test
  // here.
  ASSERT_TRUE(k.playedAt("smile"));
  ASSERT_TRUE(k.playedAt("cheer"));
  EXPECT_NEAR(*k.playedAt("smile") - t0, 750, 40);
  EXPECT_NEAR(*k.playedAt("cheer") - t0, 1750, 40);
  at(9000);
  ASSERT_EQ(k.ended.size(), 1u);
  // About 2800 ms of pictures plus the 5500 ms that play_baloons needs by itself.
  EXPECT_NEAR(k.ended[0] - t0, 8300, 80);
  // The event comes while balloons are still alive: the last appears near 3200 ms and lives until
  // about 9200. By 20000 all must be gone, and a second event would have had time to show up.
  at(20000);
  EXPECT_EQ(k.ended.size(), 1u) << "once";
  EXPECT_EQ(k.balloons(), 0u) << "each balloon lives 6000 ms";
  EXPECT_TRUE(k.g().findState<eng::Physics>()->isStarted());
}

TEST(Celebration, ASceneExitCancellingPlatformTransitionsDoesNotCutItShort) {
  Celebration k;
  const double t0 = k.now();
  comp_fx::show_smily(k.g(), k.view());
  k.f.advance(1000);
  // Falls between the smile at 750 ms and the cheer at 1750, so sound, balloons and event are all
  // still due. They survive because the celebration runs on the game's own tweens, not on the
  // platform transitions cancelled here.
  k.e().transitions().cancelAll();
  k.f.advance(9000);
  EXPECT_TRUE(k.playedAt("smile"));
  EXPECT_TRUE(k.playedAt("cheer"));
  ASSERT_EQ(k.ended.size(), 1u);
  EXPECT_NEAR(k.ended[0] - t0, 8300, 80);
}

TEST(Celebration, TapsOnTheSceneDoNothingWhileBalloonsPop) {
  Celebration k;
  int backTaps = 0, sceneTouches = 0;
  auto back = k.e().display().makeRect(k.view().get(), 30, 30, 50, 50);  // the scene's back button
  // The comma operator counts the tap and then returns true, marking it as handled.
  back->addTapListener([&](const eng::TapEvent&) { return ++backTaps, true; });
  back->addTouchListener([&](const eng::TouchEvent&) { return ++sceneTouches, true; });
  comp_fx::show_smily(k.g(), k.view());
  for (double t : {100.0, 1000.0, 2000.0, 3000.0}) {
    // Makes t count from clock time 20. With the clock at 120, the stop at 1000 advances 1000 -
    // (120 - 20) = 900 ms.
    k.f.advance(t - (k.now() - 20));
    k.f.tap(30, 30);
    // One tap lands on the back button, the other in the middle of the screen where the pictures
    // stand.
    k.f.tap(240, 160);
  }
  EXPECT_EQ(backTaps, 0);
  EXPECT_EQ(sceneTouches, 0);
  k.f.advance(1500);  // balloons well on the screen
  std::shared_ptr<eng::Image> target;
  // Picks an image in the middle band of the screen. The button is a Rect and the celebration's
  // pictures are nested deeper, so only balloons can match. Later children are drawn in front, so
  // keeping the last match gives the front-most one in the band.
  for (const auto& c : k.view()->children())
    if (auto img = std::dynamic_pointer_cast<eng::Image>(c); img && img->y > 80 && img->y < 240) target = img;
  ASSERT_TRUE(target);
  const size_t before = k.balloons();
  k.f.tap(target->x, target->y);
  // One tap pops exactly one balloon, even where several overlap, and goes no further down to the
  // scene.
  EXPECT_EQ(k.balloons(), before - 1);
  EXPECT_EQ(k.countPlayed("baloon_pop"), 1u);
  EXPECT_EQ(sceneTouches, 0);
}

TEST(Celebration, TheCornerBlockerSwallowsTapsOverEverySceneUntilClean) {
  Celebration k;
  int taps = 0;
  const float y = k.e().screen().actualHeight() - 50;
  // Drawn above the scenes, at the bottom-left corner.
  auto above = k.e().display().makeRect(nullptr, 40, y, 60, 60);
  above->addTapListener([&](const eng::TapEvent&) { return ++taps, true; });
  comp_fx::show_smily(k.g(), k.view());
  // Past onFXEnded at about 8300 ms. The end of the sequence leaves the blocker up, so the corner
  // stays dead until somebody calls clean.
  k.f.advance(9000);
  k.f.tap(40, y);
  EXPECT_EQ(taps, 0) << "after onFXEnded too, until clean";
  comp_fx::clean(k.g());
  k.f.tap(40, y);
  EXPECT_EQ(taps, 1);
  comp_fx::clean(k.g());  // again: nothing
}

TEST(Celebration, OnAnOffsetViewTheSmileyStillStandsAtTheScreenCentre) {
  Celebration k;
  // Inside a view shifted by 30, an uncorrected smiley would stand 30 units right of the centre.
  // contentBounds gives screen coordinates, so the shift would show; the midpoint is unaffected by
  // the smiley's small starting scale.
  k.view()->x = 30;
  comp_fx::show_smily(k.g(), k.view());
  const auto b = k.part(2)->contentBounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, k.e().screen().contentWidth() / 2, 1e-3);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, k.e().screen().contentHeight() / 2, 1e-3);
}

TEST(Celebration, ARemovedViewGetsNoOnFXEndedNoLaterSoundAndTakesTheCornerBlockerAlong) {
  // One moment from each stage: before the smile sound, between smile and cheer, while balloons
  // are still being made, and shortly before onFXEnded would be sent.
  for (double removeAt : {500.0, 1200.0, 3000.0, 8000.0}) {
    SCOPED_TRACE(removeAt);
    Celebration k;
    comp_fx::show_smily(k.g(), k.view());
    // Held separately, since the group goes with the view and could no longer be asked for its
    // blocker.
    auto blocker = k.group()->bg;
    k.f.advance(removeAt);
    const size_t soundsBefore = k.f.audioLog->calls("play").size();
    k.view()->removeSelf();
    // One short step lets the celebration notice that its view is gone. An explicit clean, in
    // contrast, removes the blocker before it returns.
    k.f.advance(20);
    EXPECT_TRUE(blocker->isRemoved()) << "no blocker outlives its view";
    k.f.advance(10000);
    EXPECT_TRUE(k.ended.empty());
    EXPECT_EQ(k.f.audioLog->calls("play").size(), soundsBefore);
    EXPECT_EQ(k.e().timers().activeCount(), 0u) << "the balloon timer stopped";
    // A view removed early may leave no physics state to ask; where there is one, no balloon body
    // may remain in it.
    if (k.g().findSharedState<eng::Physics>()) {
      EXPECT_EQ(k.g().findState<eng::Physics>()->bodyCount(), 0u);
    }
    // Cleaning after the view has already gone must be harmless too.
    comp_fx::clean(k.g());
  }
}

TEST(Celebration, AnotherShowCleansTheOneStillShownAndCleanStopsEverything) {
  Celebration k;
  comp_fx::clean(k.g());  // before any celebration
  comp_fx::show_smily(k.g(), k.view());
  // Keeping the first group alive lets it be asked whether it was removed. It also keeps its
  // address from being reused, so comparing it with the new group means something.
  auto first = k.group();
  auto firstBlocker = first->bg;
  // Well before the first smile sound at 750 ms. If the replaced celebration ran on, smile would
  // be counted twice and two events would arrive.
  k.f.advance(300);
  comp_fx::show_smily(k.g(), k.view());
  EXPECT_TRUE(first->isRemoved());
  EXPECT_TRUE(firstBlocker->isRemoved());
  EXPECT_NE(k.group(), first);
  k.f.advance(9000);
  EXPECT_EQ(k.ended.size(), 1u) << "only the second one ends";
  EXPECT_EQ(k.countPlayed("smile"), 1u);

  // A fresh fixture, so that nothing left over from the first half can hide what clean does on its
  // own.
  Celebration c;
  comp_fx::show_smily(c.g(), c.view());
  auto blocker = c.group()->bg;
  c.f.advance(500);
  comp_fx::clean(c.g());
  EXPECT_TRUE(blocker->isRemoved());
  c.f.advance(10000);
  EXPECT_FALSE(c.playedAt("smile"));
  EXPECT_TRUE(c.ended.empty());
  EXPECT_EQ(c.balloons(), 0u);
}

TEST(Celebration, CleanStopsItsTweensSoNoneFindsItsPictureGone) {
  // A screen leaving cleans the celebration up; its tweens must not run on into removed pictures.
  for (double cleanAt : {300.0, 2000.0, 3500.0, 6000.0}) {
    SCOPED_TRACE(cleanAt);
    Celebration k;
    // Starts from an empty console, so a message found later belongs to this run.
    k.e().console().clear();
    comp_fx::show_smily(k.g(), k.view());
    k.f.advance(cleanAt);
    comp_fx::clean(k.g());
    // The order of a leaving screen: clean first, then the view goes. A tween still alive after
    // that would reach for removed pictures.
    k.view()->removeSelf();
    k.f.advance(10000);
    EXPECT_FALSE(k.e().console().contains("Object Missing"));
    // Checks the cause as well as the symptom: silence on the console is not enough if tweens are
    // still registered.
    EXPECT_EQ(k.g().tweens->activeCount(), 0u);
  }
}

TEST(Celebration, PlayBaloonsAloneSendsOnFXEndedAfter5500Ms) {
  Celebration k;
  const double t0 = k.now();
  comp_fx::play_baloons(k.g(), k.view());
  // 40 balloons at one every 10 ms are out after about 400 ms, so 600 leaves a margin. The next
  // step reaches 5600, just past the event.
  k.f.advance(600);
  EXPECT_EQ(k.balloons(), 40u);
  k.f.advance(5000);
  ASSERT_EQ(k.ended.size(), 1u);
  EXPECT_NEAR(k.ended[0] - t0, 5500, 20);
}

TEST(Celebration, BlurredBackdropsAreSeparateHalfBlackScreens) {
  Celebration k;
  // A precondition: asking for a backdrop switches the flag off, and seeing it false afterwards
  // proves this only if it was on before.
  EXPECT_TRUE(k.g().device.hasEffects);
  auto a = comp_fx::get_blurred_image(k.g(), k.view().get());
  auto b = comp_fx::get_blurred_image(k.g());
  EXPECT_NE(a, b);
  EXPECT_FALSE(k.g().device.hasEffects);
  for (const auto& r : {a, b}) {
    // The backdrop goes on the stage whether or not a view is passed.
    EXPECT_EQ(r->parent(), &k.e().stage());
    EXPECT_FLOAT_EQ(r->alpha, 0.5f);
    EXPECT_FLOAT_EQ(r->fill.r + r->fill.g + r->fill.b, 0);
    const auto bounds = r->contentBounds();
    EXPECT_FLOAT_EQ(bounds.xMin, 0);
    EXPECT_FLOAT_EQ(bounds.yMin, 0);
    // Measured against the actual screen, not the content area, so no strip at the borders stays
    // bright.
    EXPECT_FLOAT_EQ(bounds.xMax, k.e().screen().actualWidth());
    EXPECT_FLOAT_EQ(bounds.yMax, k.e().screen().actualHeight());
  }
}

TEST(Celebration, MissingPicturesAreSaidAndTheSequenceStillEnds) {
  // Runs on the small fixture resources, where the celebration's pictures are missing. It builds
  // its own view and counter because the Celebration fixture is not used here.
  test::GameFixture f(KitFixture::options(test::GameFixture::fixtureRes()));
  f.start();
  auto view = f.engine->display().makeGroup(nullptr);
  int ended = 0;
  view->addEventListener("onFXEnded", [&](const eng::Event&) { return ++ended, true; });
  f.console().clear();
  comp_fx::show_smily(*f.g, view);
  EXPECT_TRUE(f.console().contains("rays.png"));
  EXPECT_TRUE(f.console().contains("smiley.png"));
  int taps = 0;
  auto under = f.engine->display().makeRect(view.get(), 100, 100, 20, 20);
  // Created after the celebration, the rect would lie in front of it. Sent to the back, it gets
  // the tap only if the touch catcher lets it through.
  under->toBack();
  under->addTapListener([&](const eng::TapEvent&) { return ++taps, true; });
  // A point the rays would have covered: 384 at scale 2 is 768 wide around the centre.
  f.tap(100, 100);
  EXPECT_EQ(taps, 0) << "the touch catcher stands in for its picture";
  f.advance(9000);
  EXPECT_EQ(ended, 1);
  comp_fx::clean(*f.g);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The whole celebration on a scene of the generated resources, drawn by the real renderer at its
// brightest moment and once the balloons are falling.
TEST(CelebrationPlay, RunsEndToEndOnASceneAndDrawsTheSmileyInTheMiddle) {
  // Skipped rather than failed, as generated resources and a graphics context are not present on
  // every machine.
  if (!std::filesystem::exists(test::GameFixture::defaultRes() + "/common/Images/fx/smiley.png"))
    GTEST_SKIP() << "the generated resources are not built";
  test::GameFixture f;
  f.start();
  f.engine->scenes().registerScene("kit-play", [] { return std::make_unique<test::KitScene>(); });
  eng::SceneOptions o;
  // Without effect or duration the scene is in place after one short step, so no scene transition
  // mixes with the celebration's timing.
  o.effect = eng::SceneEffect::None;
  o.timeMs = 0;
  f.engine->scenes().gotoScene("kit-play", o);
  f.advance(20);
  auto view = f.engine->scenes().scene("kit-play")->view();
  Background::construct(*f.g, view.get());
  int ended = 0;
  view->addEventListener("onFXEnded", [&](const eng::Event&) { return ++ended, true; });

  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  const std::string out = std::string(TEST_OUTPUT) + "/kit";
  std::filesystem::create_directories(out);
  // Draws the current stage, saves it for a person to look at and returns the pixels, so the
  // checks below see the same frame as the saved picture.
  auto capture = [&](const std::string& name) {
    gl->render(f.engine->stage(), f.engine->screen(), f.engine->config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(out + "/" + name));
    int w = 0, h = 0;
    auto px = gl->readPixels(w, h);
    EXPECT_EQ(w, f.engine->screen().pixelWidth());
    return std::make_tuple(px, w, h);
  };

  comp_fx::show_smily(*f.g, view);
  // At 1500 ms the smiley is fully grown and opaque.
  f.advance(1500);
  auto [px, w, h] = capture("celebration-middle.png");
  ASSERT_FALSE(px.empty());
  // Four bytes per pixel, row by row. For 480 x 320 the centre is (160 * 480 + 240) * 4 = 308160.
  // The casts come before the multiplication so that it is done in size_t.
  const size_t centre =
      (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
  // Strong red and green with weak blue make yellow. Limits instead of exact values leave room for
  // the rays and glow blended in.
  EXPECT_GT(px[centre], 200) << "the smiley's yellow in the middle";
  EXPECT_GT(px[centre + 1], 150);
  EXPECT_LT(px[centre + 2], 150);

  // Now at 4000 ms, when all 40 balloons are out; the last step reaches 9000, past the event.
  f.advance(2500);
  capture("celebration-balloons.png");
  f.advance(5000);
  EXPECT_EQ(ended, 1);
  comp_fx::clean(*f.g);
}

}  // namespace
}  // namespace game
