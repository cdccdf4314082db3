// Adverts gate and sources, analytics, Director, the detour scenes and start-up.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_sound-control.h"
#include "game/transition-helper.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::GameFixture;
using test::GameOptions;
using test::ProbeScene;

// Drives the parts around the games on a simulated clock: the advert gate and its sources,
// analytics, scene changes through the two detours, and what start-up stores and asks for. The Ads
// tests work on a fake plugin directly or through a plain fixture. The others go through
// Navigation, which registers scenes, starts the game and then clears the log its probe scenes
// write to. A test asks for a change, advances the clock, then reads the current scene, the log
// and the calls the fakes recorded. Advances add up, so their order counts.
TEST(Ads, GateOfSixtySecondsAndTheOrderOfSources) {
  eng::Engine e{eng::EngineConfig{}};
  FakeAdsPlugin plugin(&e);
  PluginAds ads(e, plugin);
  EXPECT_TRUE(ads.canShowInterstitial()) << "right after start-up";
  ads.loadInterstitial();
  EXPECT_EQ(plugin.calls, (std::vector<std::string>{"loadSAV", "loadSAI", "loadAMI"}));
  plugin.ready = {{"SAI", true}};
  EXPECT_TRUE(ads.hasInterstitial());
  ads.showInterstitial();
  EXPECT_EQ(plugin.shown, (std::vector<std::string>{"SAI"}));
  struct Step {
    double at;
    bool can;
  };
  for (const Step s : {Step{59000, false}, Step{60000, false}, Step{60001, true}}) {
    // The steps name absolute times but the engine advances by a difference: 59000, then 1000,
    // then 1. They have to stay in rising order. The first show happened at time 0, so 60000 is
    // exactly at the limit and still closed, while 60001 is open.
    e.advance(s.at - e.nowMs());
    EXPECT_EQ(ads.canShowInterstitial(), s.can) << s.at;
    if (!s.can) {
      ads.showInterstitial();  // does nothing and does not move the clock
      EXPECT_EQ(plugin.shown.size(), 1u);
    }
  }
  // Both are ready, so the one that is shown tells which source comes first: SAV before SAI.
  plugin.ready = {{"SAV", true}, {"SAI", true}};
  ads.showInterstitial();
  plugin.ready = {};
  e.advance(61000);
  ads.showInterstitial();  // nothing ready: AMI is asked without asking
  EXPECT_EQ(plugin.shown, (std::vector<std::string>{"SAI", "SAV", "AMI"}));
}

TEST(Ads, AnalyticsEventsAndTheSimulatorStubs) {
  eng::Engine e{eng::EngineConfig{}};
  FakeAdsPlugin plugin(&e);
  PluginAnalytics a(plugin);
  // With one argument the text becomes the item id under the type user_event; with three, the
  // second and third become type and id.
  a.logEvent("Parents Show");
  a.logEvent("select_content", "scene_enter", "Rate");
  ASSERT_EQ(plugin.events.size(), 2u);
  EXPECT_EQ(plugin.events[0].content_type, "user_event");
  EXPECT_EQ(plugin.events[0].item_id, "Parents Show");
  EXPECT_EQ(plugin.events[1].content_type, "scene_enter");
  EXPECT_EQ(plugin.events[1].item_id, "Rate");

  GameOptions o;
  o.resourceDir = GameFixture::fixtureRes();
  o.environment = "simulator";
  GameFixture f(o);
  f.start();
  // SAV is made ready so that the answers below can't come from an empty plugin. In the simulator
  // environment the game's own advert and analytics objects pass nothing on to it, start-up's init
  // calls included.
  f.plugin->ready = {{"SAV", true}};
  EXPECT_FALSE(f.g->ads->hasInterstitial());
  EXPECT_FALSE(f.g->ads->canShowInterstitial());
  f.g->analytics->logEvent("x");
  EXPECT_TRUE(f.plugin->events.empty());
  EXPECT_TRUE(f.plugin->calls.empty());
}

// The log outlives the game, whose teardown still tells the scenes.
struct LogHolder {
  std::vector<std::string> log;
};

// LogHolder must stay the first base: bases are built in this order and destroyed in the reverse
// one. As a member of Navigation, the log would die before GameFixture does.
struct Navigation : LogHolder, GameFixture {
  explicit Navigation(GameOptions o = fixture()) : GameFixture(o) {
    for (const char* n : {"Scenes.scene-landing", "Scenes.scene-menu", "Scenes.Games.scene-memory"})
      engine->scenes().registerScene(n, [this, n] { return std::make_unique<ProbeScene>(log, n); });
    engine->scenes().registerScene("transition-helper",
                                   [this] { return std::make_unique<TransitionHelper>(*g); });
    engine->scenes().registerScene("transition-helper-ADS",
                                   [this] { return std::make_unique<TransitionHelperAds>(*g); });
    // Start-up opens the landing scene, so the scenes have to be registered by now. The clear that
    // follows drops what the landing wrote.
    start();
    log.clear();
  }
  // The generated resources: start-up loads its pictures and sounds from them.
  static GameOptions fixture() { return GameOptions{}; }
  std::string current() const { return engine->scenes().currentName(); }
};

TEST(Director, ReplayThroughTheDetourArrivesBuiltAnewWithTheSameParams) {
  Navigation n;
  n.g->Director->animateFadeTo("Scenes.Games.scene-memory", eng::Value::object({{"level", 2}}));
  n.advance(500);
  n.log.clear();
  // The fake keeps the calls since the start, so this count is subtracted later to leave those of
  // the replay.
  const size_t fullScreenBefore = n.nativePtr->callsNamed("setFullScreenSystemUi").size();
  n.g->Director->animateFadeTo(
      "transition-helper", eng::Value::object({{"next_scene", "Scenes.Games.scene-memory"}, {"level", 3}}));
  n.advance(1000);
  EXPECT_EQ(n.current(), "Scenes.Games.scene-memory");
  // Keeps the lines that begin with the game's name. Their order matters: the old scene is
  // destroyed before the new one is created, and the 3 in create and enter shows that the new
  // level replaced the 2 of the first visit.
  std::vector<std::string> memory;
  for (const auto& l : n.log)
    if (l.rfind("Scenes.Games.scene-memory", 0) == 0) memory.push_back(l);
  EXPECT_EQ(memory, (std::vector<std::string>{
                        "Scenes.Games.scene-memory.exit", "Scenes.Games.scene-memory.destroy",
                        "Scenes.Games.scene-memory.create 3", "Scenes.Games.scene-memory.enter 3"}));
  // Each change of the replay asked for full screen first: into the detour and on to the game.
  EXPECT_EQ(n.nativePtr->callsNamed("setFullScreenSystemUi").size() - fullScreenBefore, 2u);
}

// A missing target or one that names no scene: both detours say so and go on to the menu, so the child
// is never left on the detour with the back key dead.
TEST(Director, DetourWithoutAPlayableTargetGoesToTheMenu) {
  struct Case {
    const char* detour;
    eng::Value params;
    const char* line;
  };
  const Case cases[] = {
      {"transition-helper", eng::Value::object(), "no next_scene"},
      {"transition-helper", eng::Value::object({{"next_scene", "Scenes.Games.scene-nowhere"}}),
       "\"Scenes.Games.scene-nowhere\" is no scene"},
      {"transition-helper-ADS", eng::Value::object(), "no next_scene"},
      {"transition-helper-ADS", eng::Value::object({{"next_scene", "scene-nowhere"}, {"level", 4}}),
       "\"scene-nowhere\" is no scene"},
  };
  for (const auto& c : cases) {
    Navigation n;
    // Start-up's lines go, so the reason found below comes from the detour.
    n.console().clear();
    n.g->Director->animateFadeTo(c.detour, c.params);
    // 3400 ms is enough for the advert detour too: without an advert it is still up at 2800 and
    // gone by 3400, as the next test shows.
    n.advance(400 + 500 + 2000 + 500);
    EXPECT_EQ(n.current(), "Scenes.scene-menu") << c.detour << " " << c.line;
    EXPECT_TRUE(n.console().contains(c.line)) << c.detour << " " << c.line;
    // The params record still travels with the change.
    EXPECT_EQ(n.log.back(), "Scenes.scene-menu.enter " + c.params["level"].toString());
  }
}

TEST(AdvertDetour, WithoutAnAdvertWipesSpinsThenGoesOn) {
  Navigation n;
  n.g->Director->animateFadeTo("transition-helper-ADS",
                               eng::Value::object({{"next_scene", "Scenes.scene-menu"}}));
  n.advance(400 + 500 + 1900);
  EXPECT_EQ(n.current(), "transition-helper-ADS");
  n.advance(600);
  EXPECT_EQ(n.current(), "Scenes.scene-menu");
  // showInterstitial with nothing ready would still ask AMI, as the first test shows, so an empty
  // list means that the detour did not call on it here.
  EXPECT_TRUE(n.plugin->shown.empty());
}

TEST(AdvertDetour, WithAnAdvertGoesOnWhenTheAppIsBack) {
  Navigation n;
  n.plugin->ready = {{"SAV", true}};
  n.g->Director->animateFadeTo("transition-helper-ADS",
                               eng::Value::object({{"next_scene", "Scenes.scene-menu"}}));
  n.advance(400 + 500 + 50);
  EXPECT_EQ(n.plugin->shown, (std::vector<std::string>{"SAV"}));
  n.engine->systemEvent(eng::SystemEventType::Suspend);  // the advert covers the app
  // These 5000 ms end 5950 ms after the request, well inside the ten-second fallback, so the
  // Resume is what moves the scene on.
  n.advance(5000);
  EXPECT_EQ(n.current(), "transition-helper-ADS") << "waits for the app to be back";
  n.engine->systemEvent(eng::SystemEventType::Resume);
  n.advance(500);
  EXPECT_EQ(n.current(), "Scenes.scene-menu");
  n.engine->systemEvent(eng::SystemEventType::Resume);  // a later event changes nothing
  n.advance(500);
  EXPECT_EQ(n.current(), "Scenes.scene-menu");
}

TEST(AdvertDetour, ALostResumeFallsBackAfterTenSeconds) {
  Navigation n;
  n.plugin->ready = {{"AMI", true}};
  n.g->Director->animateFadeTo("transition-helper-ADS",
                               eng::Value::object({{"next_scene", "Scenes.scene-menu"}}));
  // Neither Suspend nor Resume is sent. The wait starts at about 900 ms, so at 10800 the ten
  // seconds are not quite up; at 11400 they are, and the change is done.
  n.advance(400 + 500 + 9900);
  EXPECT_EQ(n.current(), "transition-helper-ADS");
  n.advance(600);
  EXPECT_EQ(n.current(), "Scenes.scene-menu");
}

TEST(AdvertDetour, AsAnOverlayItsChangeClosesItAndTheSceneBeneath) {
  Navigation n;
  n.g->Director->animateFadeTo("Scenes.Games.scene-memory");
  n.advance(500);
  n.log.clear();
  n.g->Director->showOverlay("transition-helper-ADS",
                             eng::Value::object({{"next_scene", "Scenes.scene-menu"}, {"level", 2}}));
  n.advance(500 + 2000 + 500);
  EXPECT_EQ(n.current(), "Scenes.scene-menu");
  EXPECT_EQ(n.engine->scenes().overlayName(), "");
  EXPECT_EQ(n.log.back(), "Scenes.scene-menu.enter 2");
}

TEST(AdvertDetour, BackPressesDuringADetourDoNothing) {
  Navigation n;
  n.g->backbutton->push([] {});
  // The handler pushed above is counted here and would be the one to go if a press were let
  // through. The detour adds an entry of its own, hence before + 1 after three presses. They fall
  // at 500, 1100 and 1700 ms, and the size is read at 2300, with the detour still up.
  const size_t before = n.g->backbutton->size();
  n.g->Director->animateFadeTo("transition-helper-ADS",
                               eng::Value::object({{"next_scene", "Scenes.scene-menu"}}));
  n.advance(400 + 100);
  for (int i = 0; i < 3; ++i) {
    n.back();
    n.advance(600);
  }
  EXPECT_EQ(n.g->backbutton->size(), before + 1);
  EXPECT_FALSE(n.engine->exitRequested());
  n.advance(3000);
  EXPECT_EQ(n.current(), "Scenes.scene-menu");
}

TEST(StartUp, FirstLaunchStoresTheSwitchesAndTheDayAndOpensTheLanding) {
  Navigation n;
  EXPECT_EQ(n.current(), "Scenes.scene-landing");
  for (const auto& call : n.audioLog->calls("load")) EXPECT_TRUE(call.ok) << call.text();
  EXPECT_EQ(n.audioLog->calls("load").size(), 58u) << "every global name loaded";
  EXPECT_TRUE(n.audioLog->calls("play").empty());
  EXPECT_EQ(n.storePtr->get("sound"), eng::Value("on"));
  EXPECT_TRUE(n.storePtr->get("day_of_install").has_value());
  EXPECT_EQ(n.plugin->calls, (std::vector<std::string>{"init", "ainit"}));
  ASSERT_TRUE(n.g->backdrop);
  const auto& bg = n.engine->config().backgroundColor;
  EXPECT_NEAR(bg.r, 183 / 255.0, 1e-6);
  EXPECT_NEAR(bg.b, 240 / 255.0, 1e-6);
  // The backdrop lies under the scenes.
  EXPECT_LT(n.engine->stage().indexOf(n.g->backdrop.get()),
            n.engine->stage().indexOf(&n.engine->scenes().layer()));
  // Back with nothing on the stack leaves the game.
  n.g->backbutton->reset();
  n.back();
  EXPECT_TRUE(n.engine->exitRequested());
}

TEST(StartUp, StoredSwitchesOffAndADayAlreadyStored) {
  // Both stored forms of off, the text and the boolean false, have to end as the text.
  for (const eng::Value& off : {eng::Value("off"), eng::Value(false)}) {
    GameOptions o = Navigation::fixture();
    o.stored = {{"sound", off}, {"music", off}, {"day_of_install", 1000}};
    Navigation n(o);
    EXPECT_EQ(n.storePtr->get("day_of_install"), eng::Value(1000));
    EXPECT_EQ(n.storePtr->get("sound"), eng::Value("off"));
    // Really off: an effect plays nothing, and music named by a screen does not start.
    SoundControls& sc = *n.g->sound_controls;
    EXPECT_FALSE(sc.has_sound_enabled());
    EXPECT_FALSE(sc.has_music_enabled());
    n.audioLog->clearLog();
    sc.play_effect("Button");
    sc.set_music("Assets/Sound/music/Landing.mp3");
    sc.play_music();
    n.advance(100);
    EXPECT_TRUE(n.audioLog->calls("play").empty());
  }
}

TEST(StartUp, FullScreenIsAskedAgainOnSystemEventsAndVolumeKeys) {
  Navigation n;
  auto count = [&] {
    size_t c = 0;
    for (const auto& call : n.nativePtr->calls())
      if (call.name == "setFullScreenSystemUi") ++c;
    return c;
  };
  // One call is for the Resume and one for the volume key, which is listened to and yet reported
  // as unhandled.
  const size_t before = count();
  n.engine->systemEvent(eng::SystemEventType::Resume);
  EXPECT_FALSE(n.engine->key("volumeUp"));  // left unhandled: the volume still changes
  EXPECT_EQ(count(), before + 2);
}

}  // namespace
}  // namespace game
