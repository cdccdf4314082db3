// The animal facts and the flag menu: captions and photo URLs from the facts file (and quiet fallbacks for
// a bad one), the menu's pieces and entry, its flags, and a picture of it fully open.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Ads.h"
#include "game/Classes/Background.h"
#include "game/common/comp_backbutton.h"
#include "game/comp_facts.h"
#include "game/comp_ingame_menu.h"
#include "support/Harness.h"
#include "support/Ink.h"

namespace game::test {
namespace {

// Notes each visit with the animal and the detour's target it was given.
class ParamProbe : public eng::Scene {
 public:
  // The log is held by reference, so several probes write into one list in the order their scenes
  // are created, and that list has to outlive the scenes.
  ParamProbe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void create(const eng::Value& p) override {
    // A parameter that was not passed is written as "-", so a direct change to the loader reads
    // "scene-scene-loader Snake -", while the detour also names the scene it must go on to.
    log_.push_back(name_ + " " + p["selected_object"].asText("-") + " " + p["next_scene"].asText("-"));
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Starts a whole game, puts an empty scene on screen and registers probes under the two names the
// white flag can lead to. A test can then follow a scene change by reading log, without running
// what lies behind those names.
struct MenuFixture {
  explicit MenuFixture(int pw = 1280, int ph = 720) : f(GameOptions{GameFixture::defaultRes(), pw, ph}) {
    // The effects get a length of 300 ms before the game starts.
    for (const auto& [name, path] : globalEffects())
      f.audioLog->setDuration(f.engine->files().path(path, eng::Dir::Resource), 300);
    f.start();
    auto& sm = f.engine->scenes();
    sm.registerScene("menu-test", [] { return std::make_unique<KitScene>(); });
    for (const char* name : {"scene-scene-loader", "transition-helper-ADS"})
      sm.registerScene(name, [this, name] { return std::make_unique<ParamProbe>(log, name); });
    eng::SceneOptions o;
    // With no effect and no duration the empty scene is in place after the short advance below, so
    // the menu's own timeline can be counted from plant().
    o.effect = eng::SceneEffect::None;
    o.timeMs = 0;
    sm.gotoScene("menu-test", o);
    f.advance(20);
    // Sounds played during the start are dropped here, which lets countPlayed() count from the
    // moment a menu is planted.
    f.audioLog->clearLog();
  }
  Game& g() { return *f.g; }
  eng::Engine& e() { return *f.engine; }
  std::shared_ptr<eng::Group> view() { return e().scenes().scene("menu-test")->view(); }
  // As the puzzle scene plants it: in the view, scaled by 0.9 once more, at the bottom right.
  InGameMenuPtr plant(const std::string& animal = "Bear", const std::string& next = "Snake") {
    auto m = comp_ingame_menu::construct(g(), animal, next);
    // The menu already comes scaled by 0.9. scale() below multiplies this, so a planted menu
    // stands at 0.9 * 0.9 = 0.81, the factor the picture test uses for its slack.
    EXPECT_FLOAT_EQ(m->xScale, 0.9f);
    view()->insert(m);
    m->scale(0.9f, 0.9f);
    m->x = e().screen().actualWidth() - 90;
    m->y = e().screen().actualHeight() - 150;
    return m;
  }
  void tapOn(const eng::ObjectPtr& o) {
    f.tapOn(*o);
    // The tap gets 20 ms to take effect, and this time counts towards the menu's timeline in tests
    // that check it step by step.
    f.advance(20);
  }
  // Compares the file name without folder and extension, so a test can name a sound without
  // knowing where it is kept or in which format.
  size_t countPlayed(const std::string& stem) const {
    size_t n = 0;
    for (const auto& c : f.audioLog->calls("play"))
      n += std::filesystem::path(c.file).stem().string() == stem;
    return n;
  }
  GameFixture f;
  std::vector<std::string> log;
};

TEST(AnimalFacts, EveryPuzzleAnimalHasCaptionsAndItsNumberedPhotos) {
  MenuFixture t;
  const std::string host = comp_facts::photoHost(t.g());
  // The default host is the resource folder as an absolute file URL with a slash at its end, so a
  // photo's relative path can be appended directly.
  EXPECT_EQ(host, "file://" +
                      std::filesystem::absolute(GameFixture::defaultRes()).lexically_normal().string() + "/");
  for (const auto& animal : t.g().ganimals) {
    SCOPED_TRACE(animal);
    auto facts = comp_facts::construct(t.g(), animal);
    EXPECT_EQ(facts->parent(), &t.e().stage());
    EXPECT_FALSE(facts->text.empty());
    const int count = t.g().gimages.at(animal);
    // The count must match before the loop indexes the list, hence ASSERT and not EXPECT.
    ASSERT_EQ(facts->image.size(), static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
      // Photos are numbered from 1 but stored from 0: photo 4 is image[3] and ends in "/4.jpg".
      const std::string url = facts->image[static_cast<size_t>(n - 1)];
      EXPECT_EQ(url, host + "qmb-animals/AnimalsImages/" + animal + "/" + std::to_string(n) + ".jpg");
      EXPECT_TRUE(std::filesystem::exists(url.substr(7))) << "the default host serves the generated photo";
    }
    EXPECT_FALSE(facts->hasVideo());
    EXPECT_EQ(facts->hasSounds(), t.g().sounds.count(animal) > 0);
    // The facts were placed on the stage and not in a scene's view, so the loop takes them off
    // itself before it makes the next animal's.
    facts->removeSelf();
  }
  EXPECT_EQ(comp_facts::construct(t.g(), "Bear")->text.front(),
            "Bears have a super nose and can smell food from far away.");
  // This host has no slash at its end, and the expected URL shows that photoUrl() puts one in. It
  // comes last because it changes the host for the whole game.
  t.g().photoHost = "https://photos.example.org";
  EXPECT_EQ(comp_facts::photoUrl(t.g(), "Bear", 4),
            "https://photos.example.org/qmb-animals/AnimalsImages/Bear/4.jpg");
}

TEST(AnimalFacts, ABadFactsFileGivesNoCaptionsAndALine) {
  namespace fs = std::filesystem;
  // Each case gives the file's content, the captions and videos that must survive, and a piece of
  // the console line that reports the trouble, or nullptr where no line is checked. A bad entry
  // costs just itself: in "odd entries" the number, the unknown type and the bare string go, and
  // "ok" stays.
  const struct {
    const char* name;
    const char* json;  // nullptr: no file
    std::vector<std::string> text, video;
    const char* line;
  } cases[] = {
      {"good",
       R"({"Bear":[{"type":"text","content":"one"},{"type":"image","content":"http://x/y.jpg"},)"
       R"({"type":"video","content":"cubs"},{"type":"text","content":"two"}]})",
       {"one", "two"},
       {"cubs"},
       nullptr},
      {"odd entries",
       R"({"Bear":[{"type":"text","content":7},{"type":"sound","content":"x"},"text",{"type":"text","content":"ok"}]})",
       {"ok"},
       {},
       "entry 1 of Bear skipped"},
      {"no file", nullptr, {}, {}, "cannot read Assets/Data/facts.json"},
      {"malformed", R"({"Bear":[)", {}, {}, "facts.json"},
      {"not an object", R"([1,2])", {}, {}, "is not an object"},
      {"no entry", R"({"Snake":[]})", {}, {}, "no entry for Bear"},
      {"entry not a list", R"({"Bear":{"type":"text"}})", {}, {}, "is not a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const fs::path res = fs::temp_directory_path() / ("facts-res-" + std::to_string(::getpid()));
    // A facts.json left by an earlier run would spoil the "no file" case, so the folder is emptied
    // before use.
    fs::remove_all(res);
    fs::create_directories(res / "Assets/Data");
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the game below reads it.
    if (c.json) std::ofstream(res / "Assets/Data/facts.json") << c.json;
    GameFixture f(GameOptions{res.string()});
    // The number of photos comes from this table and not from the facts file, so even the cases
    // without a readable file must end up with four URLs.
    f.g->gimages["Bear"] = 4;
    auto facts = comp_facts::construct(*f.g, "Bear");
    EXPECT_EQ(facts->text, c.text);
    EXPECT_EQ(facts->video, c.video);
    // The photos are the numbered ones whatever the file says.
    ASSERT_EQ(facts->image.size(), 4u);
    EXPECT_NE(facts->image[3].find("/qmb-animals/AnimalsImages/Bear/4.jpg"), std::string::npos);
    if (c.line) {
      EXPECT_TRUE(f.console().contains(c.line));
    }
    fs::remove_all(res);
  }
}

TEST(FlagMenu, IconKeepsItsProportionsWithItsLongerSide70) {
  // The scale is 70 divided by the longer side: 200 x 400 gets 70 / 400 = 0.175 and becomes 35 x
  // 70. The last case is nearly square, where the shorter side must still come out below 70, at
  // about 65.8.
  const struct {
    float w, h, iw, ih;
  } cases[] = {{200, 400, 35, 70}, {400, 200, 70, 35}, {300, 300, 70, 70}, {298, 280, 70, 70 * 280 / 298.f}};
  for (const auto& c : cases) {
    eng::Rect r(c.w, c.h);
    comp_ingame_menu::fitIcon(r);
    EXPECT_FLOAT_EQ(r.width(), c.iw);
    EXPECT_FLOAT_EQ(r.height(), c.ih);
  }
}

TEST(FlagMenu, DropsItsPoleAndUnfoldsItsFlagsInOrder) {
  MenuFixture t;
  auto m = t.plant();
  EXPECT_FALSE(m->blueFlag) << "no video is ever offered";
  // Places in the menu's own units.
  const auto box = [](const eng::ObjectPtr& o) { return o->localTransform().map(o->localBounds()); };
  // Each box is mapped through the object's own transform alone, so the 0.81 scale and the place
  // on screen given by plant() do not enter the numbers below.
  const auto base = box(m->base), pole = box(m->pole), red = box(m->redFlag);
  EXPECT_FLOAT_EQ((base.xMin + base.xMax) / 2, -4);
  EXPECT_FLOAT_EQ((base.yMin + base.yMax) / 2, 172);
  // The red flag ends at x = 2 and the white one begins at x = 0, so they hang to opposite sides
  // of the menu's middle line.
  EXPECT_FLOAT_EQ(red.xMax, 2);
  EXPECT_FLOAT_EQ(red.yMin, -170);
  EXPECT_FLOAT_EQ(m->whiteGroup->x, 0);
  EXPECT_FLOAT_EQ(box(m->whiteFlag).xMin, 0);
  EXPECT_FLOAT_EQ(box(m->whiteFlag).yMin, 0);
  ASSERT_TRUE(m->icon);
  EXPECT_NE(m->icon->source.file.find("Puzzles/Snake/Snake"), std::string::npos);
  EXPECT_FLOAT_EQ(box(m->icon).xMin, 3);
  EXPECT_FLOAT_EQ(box(m->icon).yMin, 5);
  EXPECT_FLOAT_EQ(std::max(m->icon->width(), m->icon->height()), 70);
  (void)pole;

  // The timeline: flagdrop at once, base 250 ms, pole 500 ms, flags 750 ms.
  EXPECT_EQ(t.countPlayed("Flag-drop"), 1u);
  // No time has passed since plant(), so these are the starting values: flags hidden, pole 400
  // units up, base at a tenth of its width.
  EXPECT_FALSE(m->redFlag->isVisible);
  EXPECT_FALSE(m->whiteGroup->isVisible);
  EXPECT_FLOAT_EQ(m->pole->y, -400);
  EXPECT_NEAR(m->base->xScale, 0.1, 1e-6);
  // At 270 ms the base has reached full size and the pole is still falling. The tap below adds 20
  // ms and the next advance 500, which makes 790: the pole has landed and the flags, shown at 750,
  // are still narrow. Another 800 ms unfolds them.
  t.f.advance(270);
  EXPECT_FLOAT_EQ(m->base->xScale, 1);
  EXPECT_LT(m->pole->y, 0);
  EXPECT_FALSE(m->redFlag->isVisible);

  // A tap where the red flag will be does nothing while it is still hidden.
  t.tapOn(m->redFlag);
  EXPECT_FALSE(m->facts->popup());
  t.f.advance(500);
  EXPECT_FLOAT_EQ(m->pole->y, 0);
  EXPECT_TRUE(m->redFlag->isVisible);
  EXPECT_TRUE(m->whiteGroup->isVisible);
  EXPECT_LT(m->redFlag->xScale, 1);
  t.f.advance(800);
  EXPECT_FLOAT_EQ(m->redFlag->xScale, 1);
  EXPECT_FLOAT_EQ(m->whiteGroup->xScale, 1);
}

TEST(FlagMenu, GoneWhileItOpensItStopsItsTweens) {
  // The screen may leave at any moment of the opening; no tween of the menu runs on past it.
  for (double removeAt : {100.0, 400.0, 900.0}) {
    SCOPED_TRACE(removeAt);
    MenuFixture t;
    auto m = t.plant();
    t.f.advance(removeAt);
    // Cleared just before the removal, so a line found afterwards can come only from what ran on
    // after the menu had gone.
    t.e().console().clear();
    m->removeSelf();
    t.f.advance(2000);
    EXPECT_FALSE(t.e().console().contains("Object Missing"));
    // This counts the running tweens of the whole game, so one left over by anything else in the
    // fixture would fail here too.
    EXPECT_EQ(t.f.g->tweens->activeCount(), 0u);
  }
}

TEST(FlagMenu, TheRedFlagOpensThePhotosAboveTheWholeScene) {
  MenuFixture t;
  const size_t before = t.g().backbutton->size();
  auto m = t.plant();
  // The flags are open at about 1600 ms, and the red one cannot be tapped while it is hidden.
  t.f.advance(1600);
  t.tapOn(m->redFlag);
  // The test keeps its own pointer to the popup, which lets it ask isRemoved() after the popup has
  // left the display.
  const PopupPtr p = m->facts->popup();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->parent(), &t.e().stage());
  EXPECT_GT(t.e().stage().indexOf(p.get()), t.e().stage().indexOf(&t.e().scenes().layer()));
  EXPECT_EQ(p->index(), 1u);
  m->facts->showFacts("image");  // while one is open
  EXPECT_EQ(m->facts->popup(), p);
  // An open popup holds one entry on the back button's stack. The count must return to its old
  // value on both ways out, by back and by removing the menu.
  EXPECT_EQ(t.g().backbutton->size(), before + 1);
  // The default photo tree serves the photos through the cache's real path.
  EXPECT_EQ(t.f.network->pending().at(0).url, m->facts->image.at(0));

  t.f.advance(3100);
  t.f.back();
  t.f.advance(1100);
  EXPECT_TRUE(p->isRemoved()) << "removed on its onEnded";
  EXPECT_EQ(t.g().backbutton->size(), before);
  // A new tap makes a new popup.
  t.tapOn(m->redFlag);
  const PopupPtr again = m->facts->popup();
  ASSERT_TRUE(again);
  EXPECT_NE(again, p);
  // Leaving the scene's view takes the facts and their popup along.
  m->removeSelf();
  EXPECT_TRUE(m->facts->isRemoved());
  EXPECT_TRUE(again->isRemoved());
  EXPECT_EQ(t.g().backbutton->size(), before);
}

// The two answers are set separately, so a test can make one check hold and the other fail.
struct AdsDouble : Ads {
  bool has = false, can = false;
  bool hasInterstitial() override { return has; }
  bool canShowInterstitial() override { return can; }
};

TEST(FlagMenu, TheWhiteFlagGoesOnceToTheNextAnimalThroughTheAdvertOnlyWhenBothChecksHold) {
  const struct {
    bool has, can;
    const char* scene;
  } cases[] = {
      {false, false, "scene-scene-loader"},
      {true, false, "scene-scene-loader"},
      {false, true, "scene-scene-loader"},
      {true, true, "transition-helper-ADS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.has) + std::to_string(c.can));
    MenuFixture t;
    auto ads = std::make_unique<AdsDouble>();
    ads->has = c.has;
    ads->can = c.can;
    t.g().ads = std::move(ads);
    auto m = t.plant("Bear", "Snake");
    t.f.advance(1600);
    const auto flag = m->whiteFlag;
    t.tapOn(flag);
    t.f.advance(100);
    // A second tap on the flag and one on the red flag arrive while the scene is changing. Exactly
    // one line in log shows that neither started another change.
    t.tapOn(flag);  // during the change
    t.tapOn(m->redFlag);
    EXPECT_FALSE(m->facts->popup()) << "no popup over the next scene";
    t.f.advance(1000);
    // On the advert route the loader is passed along as next_scene, so the detour knows where to
    // continue. On the direct route there is no such parameter and the probe writes "-".
    const std::string target = c.has && c.can ? "scene-scene-loader" : "-";
    EXPECT_EQ(t.log, std::vector<std::string>{std::string(c.scene) + " Snake " + target});
    // The advert scene is opened as an overlay, so its name is found under overlayName() and not
    // as the current scene.
    const std::string current = c.has && c.can ? t.e().scenes().overlayName() : t.e().scenes().currentName();
    EXPECT_EQ(current, c.scene);
  }
}

TEST(FlagMenu, PictureOfTheMenuFullyOpen) {
  MenuFixture t;
  auto gl = t.f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  Background::construct(t.g(), t.view().get());
  auto m = t.plant("Bear", "Snake");
  const std::string out = std::string(TEST_OUTPUT) + "/facts";
  std::filesystem::create_directories(out);
  // The flags begin to unfold at 750 ms, so 800 catches them partly open for the first picture.
  t.f.advance(800);
  gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
  EXPECT_TRUE(gl->capturePng(out + "/flag-menu-unfolding.png"));
  t.f.advance(1000);
  gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
  EXPECT_TRUE(gl->capturePng(out + "/flag-menu-open.png"));
  // As drawn: every part on the screen and showing, the flags unfolded to their full width, the next
  // animal's icon on the white flag.
  const PixelBox screen{0, 0, t.e().screen().pixelWidth() - 1, t.e().screen().pixelHeight() - 1};
  for (const auto& part : {m->base, m->pole, m->redFlag, m->whiteFlag, m->icon}) {
    ASSERT_TRUE(part);
    // ink is what was really drawn and box is where the part should lie. A part that is hidden,
    // empty or drawn elsewhere shows up as a difference between them.
    const PixelBox ink = inkOf(*gl, t.e(), *part), box = pixelBoxOf(t.e(), *part);
    EXPECT_FALSE(ink.empty());
    EXPECT_TRUE(screen.holds(ink, 0)) << ink;
    EXPECT_TRUE(box.holds(ink)) << ink << " out of " << box;
    // A flag unfolded at last: its ink as wide as most of its picture.
    EXPECT_GT(ink.xMax - ink.xMin, (box.xMax - box.xMin) * 0.6f) << ink;
  }
  // On the white flag: a tall icon, 70 units from 5 units down, may hang its last 4 below the 71-unit flag.
  const int slack = static_cast<int>(std::ceil(4 * t.e().screen().contentScale() * 0.81f));
  EXPECT_TRUE(pixelBoxOf(t.e(), *m->whiteFlag).holds(inkOf(*gl, t.e(), *m->icon), slack))
      << inkOf(*gl, t.e(), *m->icon) << " on " << pixelBoxOf(t.e(), *m->whiteFlag);
}

}  // namespace
}  // namespace game::test
