// The landing screen: its layout on the three screen shapes, its music, where its buttons lead and when
// a touch counts as a press, the back key, and the rate button's way through the parental gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <tuple>

#include "LandingFixture.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_parental-gate.h"

namespace game::test {
namespace {

eng::TouchEvent touchAt(eng::TouchPhase phase, float x, float y, float xs, float ys, int id = 0) {
  eng::TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.xStart = xs;
  e.yStart = ys;
  e.id = id;
  return e;
}

TEST(TapRecognizer, ActsOnlyForItsOwnTouchEndingWithinTheThreshold) {
  struct Case {
    float threshold, dx, dy;
    bool vertical, acts;
  };
  const Case cases[] = {
      {15, 14.9f, 0, false, true}, {15, 15, 0, false, false},   {15, -14.9f, 0, false, true},
      {15, -15, 0, false, false},  {20, 19.9f, 0, false, true}, {20, 20, 0, false, false},
      {10, 9.9f, 0, false, true},  {10, 10, 0, false, false},   {15, 0, 100, false, true},
      {15, 0, 15, true, false},    {15, 0, 14.9f, true, true},
  };
  for (const auto& c : cases) {
    TapRecognizer t(TapRule{c.threshold, c.vertical});
    EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Began, 100, 100, 100, 100)));
    EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Moved, 100 + c.dx, 100 + c.dy, 100, 100)));
    EXPECT_EQ(t.onTouch(touchAt(eng::TouchPhase::Ended, 100 + c.dx, 100 + c.dy, 100, 100)), c.acts)
        << "threshold " << c.threshold << " dx " << c.dx << " dy " << c.dy;
    EXPECT_FALSE(t.isTracking(0));
  }
}

TEST(TapRecognizer, ForgetsOnEndAndCancelAndNeverActsForATouchBegunElsewhere) {
  TapRecognizer t;
  // Begun elsewhere: no begin of its own.
  EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Ended, 100, 100, 300, 300)));
  // Cancelled: a later end of the same id does nothing.
  t.onTouch(touchAt(eng::TouchPhase::Began, 100, 100, 100, 100));
  t.onTouch(touchAt(eng::TouchPhase::Cancelled, 100, 100, 100, 100));
  EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Ended, 100, 100, 100, 100)));
  // One press per begin.
  t.onTouch(touchAt(eng::TouchPhase::Began, 100, 100, 100, 100));
  EXPECT_TRUE(t.onTouch(touchAt(eng::TouchPhase::Ended, 101, 100, 100, 100)));
  EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Ended, 101, 100, 100, 100)));
  // A touch that began here and ended elsewhere (unheard) leaves a begin; a later touch of the same id
  // that began elsewhere is told apart by its start.
  t.onTouch(touchAt(eng::TouchPhase::Began, 100, 100, 100, 100));
  EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Ended, 100, 100, 400, 50)));
  // Touches are kept apart by id.
  t.onTouch(touchAt(eng::TouchPhase::Began, 100, 100, 100, 100, 1));
  EXPECT_FALSE(t.onTouch(touchAt(eng::TouchPhase::Ended, 100, 100, 100, 100, 2)));
  EXPECT_TRUE(t.onTouch(touchAt(eng::TouchPhase::Ended, 100, 100, 100, 100, 1)));
}

struct Screen {
  int w, h;
};

class LandingLayout : public ::testing::TestWithParam<Screen> {};

// Every button lies on the screen, the play button 40 / 60 in the height it leaves, the small buttons in
// the bottom row, clear of each other.
TEST_P(LandingLayout, EverythingOnScreenAndCaptured) {
  GameOptions o;
  o.pixelWidth = GetParam().w;
  o.pixelHeight = GetParam().h;
  o.realFonts = true;
  LandingFixture t(o);
  const auto& fonts = t.f.fonts;
  ASSERT_EQ(t.current(), "Scenes.scene-landing");
  SceneLanding& l = *t.landing();
  const float W = t.e().screen().actualWidth(), H = t.e().screen().actualHeight();
  auto inside = [&](const eng::DisplayObject& obj, const char* what) {
    const auto b = obj.contentBounds();
    EXPECT_GE(b.xMin, -0.01f) << what;
    EXPECT_GE(b.yMin, -0.01f) << what;
    EXPECT_LE(b.xMax, W + 0.01f) << what;
    EXPECT_LE(b.yMax, H + 0.01f) << what;
    return b;
  };
  const auto play = inside(*l.playPicture(), "play");
  EXPECT_NEAR((play.xMin + play.xMax) / 2, W / 2, 0.01f);
  const float freeH = H - play.height();
  EXPECT_NEAR(play.yMin, freeH * 0.4f, 0.01f);
  const auto parents = inside(*l.parentsButton(), "parents");
  const auto rate = inside(*l.rateButton(), "rate");
  const auto more = inside(*l.moreAppsButton(), "more apps");
  const auto settings = inside(*l.settings()->settingsButton->childAt(0), "settings");
  EXPECT_NEAR(parents.xMin, 5, 0.01f);
  EXPECT_NEAR(parents.yMax, H - 5, 0.01f);
  EXPECT_NEAR(rate.xMin, parents.xMax + 5, 0.01f);
  EXPECT_NEAR((more.xMin + more.xMax) / 2, W / 2, 0.01f);
  EXPECT_LT(rate.xMax, more.xMin);
  EXPECT_LT(more.xMax, settings.xMin);
  EXPECT_GE(parents.yMin, play.yMax - 1);

  auto gl = eng::GlRenderer::makeOffscreen(fonts, t.e().console());
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  const std::string dir = std::string(TEST_OUTPUT) + "/landing";
  std::filesystem::create_directories(dir);
  const std::string tag = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
  t.f.advance(1300);  // the icon at its largest
  gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
  EXPECT_TRUE(gl->capturePng(dir + "/landing-" + tag + ".png"));

  auto capture = [&](const std::string& name) {
    gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(dir + "/" + name + "-" + tag + ".png"));
  };
  t.tapOn(*l.settings()->settingsButton->childAt(0));
  t.f.advance(70);
  capture("settings-unrolling");
  t.f.advance(330);
  ASSERT_TRUE(l.settings()->isOpen());
  const auto panel = inside(*l.settings()->panelBackground, "open panel");
  EXPECT_GT(panel.yMin, 0);
  capture("settings-open");
  // Scrolled to its end, Arabic chosen.
  float x, y;
  std::tie(x, y) = centreOf(*l.settings()->langList);
  t.e().touch(eng::TouchPhase::Began, x, y + 60);
  for (int i = 1; i <= 6; ++i) {
    t.e().touch(eng::TouchPhase::Moved, x, y + 60 - 20.f * i);
    t.f.advance(16);
  }
  t.e().touch(eng::TouchPhase::Ended, x, y - 60);
  t.f.advance(1500);
  t.tapOn(*l.settings()->rows.at(l.settings()->rows.size() - 3));
  t.f.advance(50);
  capture("settings-scrolled");
}

INSTANTIATE_TEST_SUITE_P(Screens, LandingLayout,
                         ::testing::Values(Screen{480, 320}, Screen{605, 340}, Screen{512, 384}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(Landing, OpensWithItsMusicPlayedOnceAndAnEmptyBackKeyStack) {
  LandingFixture t;
  ASSERT_EQ(t.current(), "Scenes.scene-landing");
  const auto plays = t.f.audioLog->calls("play");
  const auto music =
      std::find_if(plays.begin(), plays.end(), [](const eng::AudioCall& c) { return c.channel == 1; });
  ASSERT_NE(music, plays.end());
  EXPECT_EQ(std::filesystem::path(music->file).filename(), "Landing.mp3");
  EXPECT_EQ(music->loops, 0);
  EXPECT_TRUE(t.g().backbutton->empty());
  EXPECT_FALSE(t.f.nativePtr->callsNamed("setFullScreenSystemUi").empty());
}

// As the desktop program starts: the effects and the music are read after the first picture, by the
// mixer's loading thread. The music waits for it on its channel; an effect asked for before is read there
// and then; nothing is lost or read twice.
TEST(Landing, WithItsSoundsReadAfterTheFirstPictureTheMusicWaitsAndAnEffectStillPlays) {
  GameOptions o;
  o.soundsReadLater = true;
  LandingFixture t(o);
  eng::Audio& audio = t.g().audio();
  EXPECT_TRUE(t.f.audioLog->calls("play").empty());
  EXPECT_TRUE(audio.isActive(SoundControls::kMusicChannel)) << "the music holds its channel";
  t.g().sound_controls->play_effect("Button");
  EXPECT_EQ(t.f.timesPlayed("Button"), 1u);

  audio.startBackgroundLoads();
  for (int i = 0; i < 10000 && !audio.backgroundLoadsDone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(audio.backgroundLoadsDone());
  t.f.advance(50);
  const auto plays = t.f.audioLog->calls("play");
  const auto music =
      std::find_if(plays.begin(), plays.end(), [](const eng::AudioCall& c) { return c.channel == 1; });
  ASSERT_NE(music, plays.end());
  EXPECT_EQ(std::filesystem::path(music->file).filename(), "Landing.mp3");
  EXPECT_EQ(music->loops, 0);
  EXPECT_EQ(music->ms, SoundControls::kMusicFadeInMs);
  const auto loads = t.f.audioLog->calls("load");
  EXPECT_EQ(loads.size(), globalEffects().size() + 1) << "each effect name and the music read once";
  for (const auto& c : loads) EXPECT_TRUE(c.ok) << c.text();
  t.g().sound_controls->play_effect("Button");
  t.g().sound_controls->play_effect("cheer");
  EXPECT_EQ(t.f.timesPlayed("Button"), 2u);
  EXPECT_EQ(t.f.timesPlayed("cheer"), 1u);
}

// What each button does, and when a touch counts: it must begin on the button and end on it, less than 15
// units to the side for the small buttons; the play button takes any end on it.
TEST(Landing, ButtonsActOnlyForATouchBegunOnThemEndingWithin15Units) {
  enum Which { Play, Parents, Rate, MoreApps };
  struct Case {
    Which which;
    float dx;
    bool acts;
  };
  const Case cases[] = {{Play, 0, true},       {Play, 15, true},       {Play, -200, true},
                        {Parents, 0, true},    {Parents, 14.9f, true}, {Parents, 15, false},
                        {Rate, -14.9f, true},  {Rate, 15, false},      {MoreApps, 14.9f, true},
                        {MoreApps, -15, false}};
  for (const auto& c : cases) {
    LandingFixture t;
    SceneLanding& l = *t.landing();
    const eng::DisplayObject* target = c.which == Play
                                           ? static_cast<eng::DisplayObject*>(l.playPicture().get())
                                       : c.which == Parents ? l.parentsButton().get()
                                       : c.which == Rate    ? l.rateButton().get()
                                                            : l.moreAppsButton().get();
    // Wide buttons take the end anywhere on them; the small ones are narrower than 15 units each side, so
    // the end of a long slide is made on the button by starting off centre.
    float x, y;
    std::tie(x, y) = centreOf(*target);
    const float x0 = c.which == Play || c.which == MoreApps ? x : x - c.dx / 2;
    t.e().touch(eng::TouchPhase::Began, x0, y);
    t.e().touch(eng::TouchPhase::Moved, x0 + c.dx, y);
    t.e().touch(eng::TouchPhase::Ended, x0 + c.dx, y);
    t.f.advance(500);
    const bool gate =
        t.g().findState<ParentalGateState>() && !t.g().findState<ParentalGateState>()->current.expired();
    const std::string expected = c.which == Play       ? "Scenes.scene-menu"
                                 : c.which == Parents  ? "Scenes.scene-parents"
                                 : c.which == MoreApps ? "Scenes.scene-more-apps"
                                                       : "Scenes.scene-landing";
    if (c.acts) {
      EXPECT_EQ(t.current(), expected) << c.which << " " << c.dx;
      EXPECT_EQ(gate, c.which == Rate);
      // Only the small buttons click.
      EXPECT_EQ(t.countPlayed("Button"), c.which == Play ? 0u : 1u) << c.which;
    } else {
      EXPECT_EQ(t.current(), "Scenes.scene-landing") << c.which << " " << c.dx;
      EXPECT_FALSE(gate);
      EXPECT_EQ(t.countPlayed("Button"), 0u);
    }
  }
}

TEST(Landing, ATouchBegunElsewhereNeverPressesAButton) {
  LandingFixture t;
  SceneLanding& l = *t.landing();
  const std::vector<eng::DisplayObject*> buttons = {l.playPicture().get(), l.parentsButton().get(),
                                                    l.rateButton().get(), l.moreAppsButton().get()};
  for (const auto* b : buttons) {
    float x, y;
    std::tie(x, y) = centreOf(*b);
    // Begun on the background above the play button, slid onto the button.
    t.e().touch(eng::TouchPhase::Began, x, 5);
    t.e().touch(eng::TouchPhase::Moved, x, y);
    t.e().touch(eng::TouchPhase::Ended, x, y);
    // Begun on the button and lifted elsewhere, then a new touch from elsewhere ends on it.
    t.e().touch(eng::TouchPhase::Began, x, y);
    t.e().touch(eng::TouchPhase::Moved, x, 5);
    t.e().touch(eng::TouchPhase::Ended, x, 5);
    t.e().touch(eng::TouchPhase::Began, x + 3, 5);
    t.e().touch(eng::TouchPhase::Moved, x, y);
    t.e().touch(eng::TouchPhase::Ended, x, y);
  }
  t.f.advance(500);
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
  EXPECT_FALSE(t.g().findState<ParentalGateState>() &&
               !t.g().findState<ParentalGateState>()->current.expired());
}

TEST(Landing, ASecondPressDuringTheFadeChangesNothing) {
  LandingFixture t;
  SceneLanding& l = *t.landing();
  auto parents = l.parentsButton();
  t.tapOn(*l.playPicture());
  t.f.advance(100);
  t.tapOn(*parents);
  t.tapOn(*l.playPicture());
  t.f.advance(1000);
  EXPECT_EQ(t.current(), "Scenes.scene-menu");
  EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Scenes.scene-parents.create nil"), 0);
  EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Scenes.scene-menu.enter nil"), 1);
}

TEST(Landing, BackKeyClosesTheOpenPanelFirstThenLeavesTheGame) {
  {
    LandingFixture t;
    EXPECT_TRUE(t.f.back());
    EXPECT_TRUE(t.e().exitRequested());
  }
  LandingFixture t;
  t.tapOn(*t.menu().settingsButton);
  ASSERT_TRUE(t.menu().isOpen());
  t.f.back();
  EXPECT_FALSE(t.menu().isOpen());
  EXPECT_FALSE(t.e().exitRequested());
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
  t.f.advance(600);
  t.f.back();
  EXPECT_TRUE(t.e().exitRequested());
}

TEST(Landing, RateGoesThroughTheGateToTheStoresWebPage) {
  LandingFixture t;
  auto right = [&](const ParentalGate& gate) {
    for (size_t i = 0; i < 4; ++i)
      if (gate.answers()[i] == gate.factorA() * gate.factorB()) return i;
    return size_t{4};
  };
  // Refused: a wrong answer opens nothing.
  t.tapOn(*t.landing()->rateButton());
  auto gate = t.g().findState<ParentalGateState>()->current.lock();
  ASSERT_TRUE(gate);
  t.tapOn(*gate->buttons[(right(*gate) + 1) % 4].picture);
  t.f.advance(2000);
  EXPECT_TRUE(t.f.nativePtr->callsNamed("openURL").empty());
  // Answered: the store's page of this game.
  t.tapOn(*t.landing()->rateButton());
  gate = t.g().findState<ParentalGateState>()->current.lock();
  ASSERT_TRUE(gate);
  t.tapOn(*gate->buttons[right(*gate)].picture);
  const auto opened = t.f.nativePtr->callsNamed("openURL");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].args.at(0), "https://play.google.com/store/apps/details?id=" + t.g().apkID);
  EXPECT_EQ(SceneLanding::storeLink(t.g()), opened[0].args.at(0));
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
}

TEST(Landing, MusicComesBackFromTheMenuButNotFromScreensThatSetNone) {
  LandingFixture t;
  EXPECT_EQ(t.countPlayed("Landing"), 1u);
  t.g().Director->animateFadeTo("Scenes.scene-parents");
  t.f.advance(500);
  t.g().Director->animateFadeTo("Scenes.scene-landing");
  t.f.advance(500);
  ASSERT_EQ(t.current(), "Scenes.scene-landing");
  EXPECT_EQ(t.countPlayed("Landing"), 1u);
  t.tapOn(*t.landing()->playPicture());
  t.f.advance(500);
  ASSERT_EQ(t.current(), "Scenes.scene-menu");
  EXPECT_EQ(t.countPlayed("Jungle"), 1u);
  t.g().Director->animateFadeTo("Scenes.scene-landing");
  t.f.advance(500);
  EXPECT_EQ(t.countPlayed("Landing"), 2u);
}

TEST(Landing, MusicStoredOffWaitsForTheMusicSwitch) {
  GameOptions o;
  o.stored["music"] = "off";
  LandingFixture t(o);
  EXPECT_EQ(t.countPlayed("Landing"), 0u);
  EXPECT_EQ(t.menu().musicToggle->state, "off");
  t.tapOn(*t.menu().settingsButton);
  t.f.advance(300);
  t.tapOn(*t.menu().musicToggle);
  EXPECT_EQ(t.menu().musicToggle->state, "on");
  EXPECT_EQ(t.countPlayed("Landing"), 1u);
}

TEST(Landing, ExitStopsThePulseAndTheScrollBar) {
  LandingFixture t;
  auto icon = t.landing()->playIcon();
  auto menu = t.landing()->settings();
  t.f.advance(600);
  EXPECT_GT(icon->xScale, 1.0f);
  t.tapOn(*t.landing()->playPicture());
  t.f.advance(20);
  EXPECT_FALSE(menu->isScrollBarRunning());
  const float s = icon->xScale;
  t.f.advance(300);
  EXPECT_EQ(icon->xScale, s);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(Landing, WithoutItsPicturesItStillOpensClosesItsPanelAndLeaves) {
  GameOptions o;
  o.resourceDir = GameFixture::fixtureRes();
  LandingFixture t(o);
  ASSERT_EQ(t.current(), "Scenes.scene-landing");
  EXPECT_FALSE(t.landing()->playPicture());
  // The settings button's wide strip still answers, and the stand-in close square closes.
  auto& m = t.menu();
  t.tapOn(*m.settingsButton);
  ASSERT_TRUE(m.isOpen());
  t.f.advance(300);
  t.tapOn(*m.closeButton);
  EXPECT_FALSE(m.isOpen());
  for (int i = 0; i < 16; ++i)
    t.f.tap(24.f * static_cast<float>(i), 300);  // the bottom row, short of the settings button
  t.f.advance(600);
  EXPECT_TRUE(t.f.back());
  EXPECT_TRUE(t.e().exitRequested());
}

}  // namespace
}  // namespace game::test
