// The puzzle menu played headless: its slides per screen shape, a tap on every animal, the pager's
// swipes and dots, the mini-game icons, the home button, the back key and what a visit leaves behind.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/AnimalAnimation.h"
#include "game/Classes/Slider.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-menu.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/common/comp_backbutton.h"
#include "support/GameFixture.h"
#include "support/ResourceOverlay.h"

namespace game::test {
namespace {

struct Visit {
  std::string scene;
  eng::Value params;
};

// A stand-in that records the params it is opened with and, like the real screens, purges the others.
class ParamsProbe : public eng::Scene {
 public:
  ParamsProbe(Game& g, std::vector<Visit>& log, std::string name)
      : g_(g), log_(log), name_(std::move(name)) {}
  void enter(const eng::Value& p) override {
    log_.push_back({name_, p});
    g_.engine.scenes().removeOthers();
  }

 private:
  Game& g_;
  std::vector<Visit>& log_;
  std::string name_;
};

const std::vector<std::string> kTargets = {"Scenes.scene-puzzle", "Scenes.scene-landing",
                                           "Scenes.Games.scene-washing", "Scenes.Games.scene-education",
                                           "Scenes.Games.scene-memory"};

struct MenuFixture {
  // Without `games`, the mini-games' screens do not exist yet.
  explicit MenuFixture(GameOptions o = {}, bool games = true) : f(std::move(o)) {
    globals_ = registerMenuScenes(*f.g);
    for (const auto& name : kTargets)
      if (games || name.find(".Games.") == std::string::npos)
        f.engine->scenes().registerScene(
            name, [this, name] { return std::make_unique<ParamsProbe>(*f.g, visits, name); });
    f.start();
    e().random().seed(20270101);
    visits.clear();
  }
  eng::Engine& e() { return *f.engine; }
  Game& g() { return *f.g; }
  float W() { return e().screen().contentWidth(); }
  float H() { return e().screen().contentHeight(); }
  std::string current() { return e().scenes().currentName(); }
  SceneMenu* menu() { return dynamic_cast<SceneMenu*>(e().scenes().scene("Scenes.scene-menu")); }
  // The menu on `slide`, its animals popped in; a menu showing is left first, so the visit is a new one.
  SceneMenu& open(std::optional<int> slide = std::nullopt) {
    if (current() == "Scenes.scene-menu") leave();
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    if (slide) globals()._G_SLIDE_INDEX = *slide;
    e().scenes().gotoScene("Scenes.scene-menu", o);
    f.advance(2500);
    return *menu();
  }
  void leave() {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    e().scenes().gotoScene("Scenes.scene-landing", o);
    f.advance(50);
    visits.clear();
  }
  MenuGlobals& globals() { return *globals_; }

  // The first object under a point that hears touches.
  eng::DisplayObject* firstListener(float x, float y) {
    for (const auto& o : e().stage().hitTest(x, y))
      if (o->hasTouchListeners()) return o.get();
    return nullptr;
  }
  // A point where `obj` is the first to hear a touch; with `alsoAt`, the point that far to the right too.
  std::optional<std::pair<float, float>> pointOn(const eng::DisplayObject& obj, float alsoAt = 0) {
    const auto b = obj.contentBounds();
    for (int j = 1; j < 20; ++j)
      for (int i = 1; i < 20; ++i) {
        const float x = b.xMin + b.width() * static_cast<float>(i) / 20,
                    y = b.yMin + b.height() * static_cast<float>(j) / 20;
        if (x < 0 || y < 0 || x > W() || y > H()) continue;
        if (firstListener(x, y) != &obj) continue;
        if (alsoAt != 0 && firstListener(x + alsoAt, y) != &obj) continue;
        return std::pair{x, y};
      }
    return std::nullopt;
  }
  void touch(float x, float y, float dx) {
    e().touch(eng::TouchPhase::Began, x, y);
    if (dx != 0) e().touch(eng::TouchPhase::Moved, x + dx, y);
    e().touch(eng::TouchPhase::Ended, x + dx, y);
  }
  // A swipe over the middle of the screen, where only the pager and the pictures it carries listen.
  void swipe(float dx) {
    const float y = H() * 0.55f;
    float x = W() / 2 - dx / 2;
    e().touch(eng::TouchPhase::Began, x, y);
    for (int i = 1; i <= 4; ++i) {
      f.advance(16);
      e().touch(eng::TouchPhase::Moved, x + dx * static_cast<float>(i) / 4, y);
    }
    e().touch(eng::TouchPhase::Ended, x + dx, y);
  }
  size_t played(const std::string& stem) const { return f.countPlayed(stem); }

  GameFixture f;
  std::vector<Visit> visits;
  std::shared_ptr<MenuGlobals> globals_;
};

// An animal's picture as drawn: where its pixels are opaque, by content point.
struct Painted {
  SDL_Surface* surface = nullptr;
  const eng::DisplayObject* obj = nullptr;
  Painted(const std::string& file, const eng::DisplayObject& o) : obj(&o) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Painted() { SDL_FreeSurface(surface); }
  Painted(const Painted&) = delete;
  Painted& operator=(const Painted&) = delete;
  bool opaqueAt(float cx, float cy) const {
    if (!surface) return false;
    float lx, ly;
    obj->contentToLocal(cx, cy, lx, ly);
    const auto b = obj->localBounds();
    const int u = static_cast<int>((lx - b.xMin) / b.width() * static_cast<float>(surface->w));
    const int v = static_cast<int>((ly - b.yMin) / b.height() * static_cast<float>(surface->h));
    if (u < 0 || v < 0 || u >= surface->w || v >= surface->h) return false;
    const auto* px = static_cast<const uint8_t*>(surface->pixels) + v * surface->pitch + u * 4;
    return px[3] > 128;
  }
};

// The share of the smaller animal's painted area that the other one's paint covers too.
float paintedOverlap(const Painted& a, const Painted& b) {
  const auto ba = a.obj->contentBounds(), bb = b.obj->contentBounds();
  auto count = [](const eng::Bounds& r, auto&& pred) {
    size_t n = 0;
    for (float y = r.yMin + 0.25f; y < r.yMax; y += 0.5f)
      for (float x = r.xMin + 0.25f; x < r.xMax; x += 0.5f) n += pred(x, y);
    return n;
  };
  const size_t na = count(ba, [&](float x, float y) { return a.opaqueAt(x, y); });
  const size_t nb = count(bb, [&](float x, float y) { return b.opaqueAt(x, y); });
  const eng::Bounds both{std::max(ba.xMin, bb.xMin), std::max(ba.yMin, bb.yMin), std::min(ba.xMax, bb.xMax),
                         std::min(ba.yMax, bb.yMax)};
  if (both.xMin >= both.xMax || both.yMin >= both.yMax || na == 0 || nb == 0) return 0;
  const size_t common = count(both, [&](float x, float y) { return a.opaqueAt(x, y) && b.opaqueAt(x, y); });
  return static_cast<float>(common) / static_cast<float>(std::min(na, nb));
}

bool popped(const MenuSlide& s) {
  return std::all_of(s.images.begin(), s.images.end(), [](const MenuAnimal& a) {
    return a.picture->isVisible && std::abs(a.picture->xScale - 1) < 1e-3f;
  });
}

}  // namespace

// Which positions each screen shape takes from the table, and how the slide is fitted: the narrow
// shrink at 1.5 or less, the fit to the height below 1.4, the smaller animals above 1.79.
TEST(Menu, AspectBandsChooseTheirPositionsAndFit) {
  struct Case {
    int pw, ph;
    const char* band;
  };
  const Case cases[] = {{695, 500, "le1.5"},    {700, 500, "le1.5"},    {750, 500, "le1.5"},
                        {755, 500, "1.5to1.9"}, {895, 500, "1.5to1.9"}, {900, 500, "1.5to1.9"},
                        {945, 500, "1.5to1.9"}, {950, 500, "ge1.9"}};
  for (const auto& c : cases) {
    GameOptions o;
    o.pixelWidth = c.pw;
    o.pixelHeight = c.ph;
    MenuFixture t(o);
    const double r = t.g().aspectRatio;
    SCOPED_TRACE(r);
    EXPECT_EQ(menuBand(r), c.band);
    const auto table = eng::json::decodeFile(
        t.e().console(), t.e().files().path("Assets/Data/menu_slides.json", eng::Dir::Resource));
    ASSERT_TRUE(table);
    std::map<std::pair<int, std::string>, std::pair<float, float>> moved;
    const auto& over = (*table)["overrides"][c.band];
    for (size_t i = 0; i < over.size(); ++i)
      moved[{over.at(i)["slide"].asInt(), over.at(i)["name"].asText()}] = {
          std::stof(over.at(i)["x"].asText()), std::stof(over.at(i)["y"].asText())};
    SceneMenu& m = t.open(1);
    ASSERT_EQ(m.slides().size(), 9u);
    const bool narrow = r <= 1.5;
    const float W = t.W(), H = t.H();
    size_t animals = 0, replaced = 0;
    for (int s = 0; s < 9; ++s) {
      const auto& slide = *m.slides()[static_cast<size_t>(s)];
      EXPECT_FLOAT_EQ(slide.content->xScale, r < 1.4 ? H / 384 : W / 662);
      EXPECT_FLOAT_EQ(slide.animals->xScale, r > 1.79 ? 0.8f : 1.f);
      const auto& plain = (*table)["slides"].at(static_cast<size_t>(s));
      ASSERT_EQ(slide.images.size(), plain.size());
      for (size_t k = 0; k < plain.size(); ++k) {
        const auto& p = plain.at(k);
        const auto& a = slide.images[k];
        ASSERT_EQ(a.scene, p["name"].asText());
        float x = std::stof(p["x"].asText()), y = std::stof(p["y"].asText());
        if (auto it = moved.find({s + 1, a.scene}); it != moved.end()) {
          std::tie(x, y) = it->second;
          ++replaced;
        }
        const float k9 = narrow ? 0.9f : 1.f;
        const auto& pic = *a.picture;
        EXPECT_NEAR(pic.width(), std::stof(p["w"].asText()) / 4 * k9, 1e-3) << a.scene;
        EXPECT_NEAR(pic.height(), std::stof(p["h"].asText()) / 4 * k9, 1e-3) << a.scene;
        EXPECT_NEAR(pic.x - pic.width() / 2, x / 4 - W / 2 - (narrow ? 100 : 0), 1e-3) << a.scene;
        EXPECT_NEAR(pic.y - pic.height(), y / 4 - H / 2 + (narrow ? 0.1f * pic.height() : 0), 1e-3)
            << a.scene;
        ++animals;
      }
    }
    EXPECT_EQ(animals, 45u);
    EXPECT_EQ(replaced, over.size());
  }
}

TEST(Menu, ABadTableIsReportedAndLeavesOutOnlyWhatIsBad) {
  eng::test::TestConsole console;
  EXPECT_TRUE(menuSlidesFrom(console,
                             eng::Value::object({{"slides", eng::Value::array({eng::Value::array()})}}),
                             "le1.5")
                  .empty());
  EXPECT_TRUE(console.contains("is not a list of nine slides"));
  eng::Value slides = eng::Value::array();
  for (int i = 0; i < 9; ++i) slides.push(eng::Value::array());
  slides.mutableArray()[0].push(
      eng::Value::object({{"name", "Bat"}, {"x", "8"}, {"y", "4"}, {"w", "40"}, {"h", "44"}}));
  slides.mutableArray()[0].push(
      eng::Value::object({{"name", "Bear"}, {"x", "ten"}, {"y", "4"}, {"w", "40"}, {"h", "44"}}));
  slides.mutableArray()[0].push(
      eng::Value::object({{"name", "../x"}, {"x", "1"}, {"y", "4"}, {"w", "40"}, {"h", "44"}}));
  eng::Value data = eng::Value::object({{"slides", slides}});
  data["overrides"] = eng::Value::object(
      {{"ge1.9",
        eng::Value::array({eng::Value::object({{"slide", 1}, {"name", "Bat"}, {"x", "20"}, {"y", "24"}}),
                           eng::Value::object({{"slide", 12}, {"name", "Bat"}, {"x", "1"}, {"y", "1"}})})}});
  const auto plain = menuSlidesFrom(console, data, "le1.5");
  ASSERT_EQ(plain.size(), 9u);
  ASSERT_EQ(plain[0].size(), 1u);
  EXPECT_EQ(plain[0][0].x, 8);
  const auto wide = menuSlidesFrom(console, data, "ge1.9");
  EXPECT_EQ(wide[0][0].x, 20);
  EXPECT_EQ(wide[0][0].y, 24);
}

// A resource tree whose table is broken or gone: the menu says so and lays the puzzle animals out plainly
// instead, each on the screen, none over another, every one opening its puzzle.
TEST(Menu, ABrokenOrMissingTableGivesAPlainLayoutOfEveryAnimal) {
  const struct {
    std::optional<std::string> table;
    int w, h;
  } cases[] = {{std::string("{\"slides\": [oops"), 960, 640},
               {std::nullopt, 1024, 768},
               {std::string("{\"slides\": []}"), 1920, 1080}};
  for (const auto& c : cases) {
    ResourceOverlay res(GameFixture::defaultRes(), {{"Assets/Data/menu_slides.json", c.table}});
    GameOptions o;
    o.resourceDir = res.dir();
    o.pixelWidth = c.w;
    o.pixelHeight = c.h;
    MenuFixture t(o);
    t.e().console().clear();
    SceneMenu& m = t.open(1);
    EXPECT_TRUE(t.e().console().contains("the menu shows a plain layout of the puzzle animals")) << c.w;
    ASSERT_EQ(m.slides().size(), 9u) << c.w;
    std::vector<std::string> order;
    for (const auto& slide : m.slides())
      for (const auto& a : slide->images) order.push_back(a.scene);
    EXPECT_EQ(order, t.g().ganimals) << c.w;
    EXPECT_EQ(m.slides()[0]->images.size(), 6u);
    EXPECT_EQ(m.slides()[8]->images.size(), 4u);
    auto gl = eng::GlRenderer::makeOffscreen(
        std::make_shared<eng::Fonts>(GameFixture::defaultRes(), t.e().console()), t.e().console());
    const std::string dir = std::string(TEST_OUTPUT) + "/menu";
    std::filesystem::create_directories(dir);
    for (int n = 1; n <= 9; ++n) {
      m.pager()->jumpToSlide(n, 0);
      t.f.advance(2500);
      if (gl && (n == 1 || n == 9)) {
        gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
        EXPECT_TRUE(gl->capturePng(dir + "/menu-plain-" + std::to_string(c.w) + "-slide" + std::to_string(n) +
                                   ".png"));
      }
      const auto& images = m.slides()[static_cast<size_t>(n - 1)]->images;
      for (size_t i = 0; i < images.size(); ++i) {
        const auto b = images[i].picture->contentBounds();
        EXPECT_TRUE(b.xMin >= 0 && b.yMin >= 46 && b.xMax <= t.W() && b.yMax <= t.H() - 20)
            << images[i].scene << " at " << c.w << "x" << c.h;
        for (size_t j = 0; j < i; ++j) {
          const auto o2 = images[j].picture->contentBounds();
          EXPECT_TRUE(b.xMax <= o2.xMin || o2.xMax <= b.xMin || b.yMax <= o2.yMin || o2.yMax <= b.yMin)
              << images[i].scene << " over " << images[j].scene;
        }
      }
    }
    const auto& yak = *m.animal("Yak");
    const auto p = t.pointOn(*yak.picture);
    ASSERT_TRUE(p);
    t.f.tap(p->first, p->second);
    t.f.advance(600);
    ASSERT_EQ(t.visits.size(), 1u);
    EXPECT_EQ(t.visits[0].params, eng::Value::object({{"selected_object", "Yak"}}));
  }
}

// Every animal of a slide, tapped where it shows, opens its own puzzle and makes its slide the one the
// menu opens on next.
class MenuAnimals : public ::testing::TestWithParam<int> {};

TEST_P(MenuAnimals, EachTapOpensThatAnimalsPuzzle) {
  const int slide = GetParam();
  MenuFixture t;
  SceneMenu& first = t.open(slide);
  std::vector<std::string> names;
  for (const auto& a : first.slides()[static_cast<size_t>(slide - 1)]->images) names.push_back(a.scene);
  ASSERT_GE(names.size(), 4u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    SceneMenu& m = t.open();
    ASSERT_EQ(m.pager()->currentIndex(), slide);
    const MenuAnimal* a = m.animal(name);
    ASSERT_TRUE(a);
    const auto p = t.pointOn(*a->picture);
    ASSERT_TRUE(p) << "no spot of " << name << " takes a touch";
    t.visits.clear();
    const size_t events = t.f.plugin->events.size();
    const size_t sounds = t.played("Animal-touch");
    t.f.tap(p->first, p->second);
    t.f.advance(500);
    ASSERT_EQ(t.current(), "Scenes.scene-puzzle");
    ASSERT_EQ(t.visits.size(), 1u);
    EXPECT_EQ(t.visits[0].params, eng::Value::object({{"selected_object", name}}));
    ASSERT_EQ(t.f.plugin->events.size(), events + 1);
    EXPECT_EQ(t.f.plugin->events.back().name, "select_content");
    EXPECT_EQ(t.f.plugin->events.back().content_type, "puzzle-menu event");
    EXPECT_EQ(t.f.plugin->events.back().item_id, name);
    EXPECT_EQ(t.played("Animal-touch"), sounds + 1);
    EXPECT_EQ(t.globals()._G_SLIDE_INDEX, slide);
  }
}

INSTANTIATE_TEST_SUITE_P(Slides, MenuAnimals, ::testing::Range(1, 10),
                         [](const auto& info) { return "slide" + std::to_string(info.param); });

// Swipes turn page by page to the last slide and stop there; the dots reach every slide; each slide's
// animals pop in when it first shows, and slide 1's at every visit.
TEST(Menu, SwipesAndDotsTurnEverySlide) {
  MenuFixture t;
  SceneMenu& m = t.open(5);
  EXPECT_TRUE(popped(*m.slides()[0]));
  EXPECT_TRUE(popped(*m.slides()[4]));
  EXPECT_FALSE(m.slides()[1]->hasShown);
  m.pager()->jumpToSlide(1, 0);
  t.f.advance(200);
  EXPECT_TRUE(popped(*m.slides()[0]));  // shown already: no second pop-in
  t.f.advance(400);
  for (int k = 2; k <= 9; ++k) {
    t.swipe(-100);
    t.f.advance(1800);
    ASSERT_EQ(m.pager()->currentIndex(), k);
    EXPECT_TRUE(popped(*m.slides()[static_cast<size_t>(k - 1)])) << k;
    EXPECT_NEAR(m.pager()->strip()->x, -t.W() * static_cast<float>(k - 1), 0.5f);
  }
  t.swipe(-100);
  t.f.advance(600);
  EXPECT_EQ(m.pager()->currentIndex(), 9);
  for (int k = 8; k >= 1; --k) {
    const auto& dot = *m.pager()->dots()[static_cast<size_t>(k - 1)].group;
    t.f.tapOn(dot);
    t.f.advance(600);
    ASSERT_EQ(m.pager()->currentIndex(), k);
    EXPECT_NEAR(m.pager()->strip()->x, -t.W() * static_cast<float>(k - 1), 0.5f);
  }
  EXPECT_TRUE(t.visits.empty());
  EXPECT_EQ(t.globals()._G_SLIDE_INDEX, 5);  // turning pages alone leaves it
}

// The animals of a slide start growing one by one, at distinct multiples of 100 ms up to 900 ms.
TEST(Menu, PopInStartsEachAnimalAtItsOwnTurn) {
  MenuFixture t;
  t.globals()._G_SLIDE_INDEX = 1;
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::None;
  t.e().scenes().gotoScene("Scenes.scene-menu", o);
  const auto& slide = *t.menu()->slides()[0];
  const double start = t.e().nowMs();
  size_t shown = 0;
  for (int k = 1; k <= 9; ++k) {
    t.f.advance(start + 100.0 * k + 50 - t.e().nowMs());
    const size_t now = static_cast<size_t>(std::count_if(
        slide.images.begin(), slide.images.end(), [](const MenuAnimal& a) { return a.picture->isVisible; }));
    EXPECT_LE(now, shown + 1) << k * 100 << " ms";
    shown = now;
  }
  EXPECT_EQ(shown, slide.images.size());
  t.f.advance(900);
  EXPECT_TRUE(popped(slide));
}

// Each visit draws the shower's animal anew from its ten.
TEST(Menu, ShowerMovesBetweenVisits) {
  MenuFixture t;
  std::set<std::string> carriers;
  for (int i = 0; i < 12; ++i) {
    SceneMenu& m = t.open(1);
    ASSERT_TRUE(m.showerIcon());
    const auto& rows = washing_icon_anchors();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [&](const WashingAnchor& r) { return r.name == m.showerAnimal(); }));
    carriers.insert(m.showerAnimal());
  }
  EXPECT_GT(carriers.size(), 3u);
}

// What a touch does by how far sideways it ends from where it began: animals 20 units, icons 10, home 15,
// all strictly; animals and balloons let the pager turn the page past its 40.
TEST(Menu, TapThresholds) {
  enum Which { AnAnimal, Balloons, Bulb, Shower, Home };
  struct Case {
    Which which;
    float dx;
    const char* opens;  // nothing when empty
    bool turns;
  };
  const Case cases[] = {{AnAnimal, 0, "Scenes.scene-puzzle", false},
                        {AnAnimal, 19.9f, "Scenes.scene-puzzle", false},
                        {AnAnimal, -19.9f, "Scenes.scene-puzzle", false},
                        {AnAnimal, 20, "", false},
                        {AnAnimal, 30, "", false},
                        {AnAnimal, -41, "", true},
                        {Balloons, 9.9f, "Scenes.Games.scene-education", false},
                        {Balloons, 10, "", false},
                        {Balloons, -41, "", true},
                        {Bulb, 9.9f, "Scenes.Games.scene-memory", false},
                        {Bulb, 10, "", false},
                        {Shower, 9.9f, "Scenes.Games.scene-washing", false},
                        {Shower, 10, "", false},
                        {Shower, -41, "", false},
                        {Home, 14.9f, "Scenes.scene-landing", false},
                        {Home, 15, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.which) + " moved " + std::to_string(c.dx));
    MenuFixture t;
    // Balloons on 2, the bulb on 3, the menu on the slide of what is touched.
    t.globals().BaloonsIconIndex = 2;
    t.globals().BaloonsIconX = -150;
    t.globals().BulbIconIndex = 3;
    t.globals().BulbIconX = 150;
    SceneMenu* m = &t.open(1);
    ASSERT_TRUE(m->animal(m->showerAnimal()));
    const int slideOf[] = {1, 2, 3, m->animal(m->showerAnimal())->index, 1};
    m->pager()->jumpToSlide(slideOf[c.which], 0);
    t.f.advance(2500);
    const eng::DisplayObject* obj = c.which == AnAnimal   ? m->slides()[0]->images[2].picture.get()
                                    : c.which == Balloons ? m->balloonsIcon().get()
                                    : c.which == Bulb     ? m->bulbIcon().get()
                                    : c.which == Shower   ? m->showerIcon().get()
                                                          : m->homeButton().get();
    ASSERT_TRUE(obj);
    // Icons that swallow stay where they are under a moving finger; the rest ride on the strip.
    const bool fixed = c.which == Home || c.which == Shower;
    const auto p = t.pointOn(*obj, fixed ? c.dx : 0);
    ASSERT_TRUE(p);
    const int before = m->pager()->currentIndex();
    t.touch(p->first, p->second, c.dx);
    t.f.advance(600);
    if (*c.opens) {
      ASSERT_EQ(t.visits.size(), 1u);
      EXPECT_EQ(t.visits[0].scene, c.opens);
    } else {
      EXPECT_TRUE(t.visits.empty());
      EXPECT_EQ(t.current(), "Scenes.scene-menu");
      EXPECT_EQ(t.menu()->pager()->currentIndex(), c.turns ? before + 1 : before);
    }
  }
}

// A touch that began elsewhere and ends on a button never acts; neither does a second touch reaching
// the menu while its fade runs.
TEST(Menu, OnlyTouchesBegunOnAButtonActAndOnlyOneFadeStarts) {
  MenuFixture t;
  SceneMenu& m = t.open(1);
  const std::string first = m.slides()[0]->images[0].scene;
  const auto pa = t.pointOn(*m.slides()[0]->images[0].picture),
             pb = t.pointOn(*m.slides()[0]->images[1].picture);
  ASSERT_TRUE(pa && pb);
  // Began on the home button's side of the screen, outside every animal, ended on one.
  auto& e = t.e();
  e.touch(eng::TouchPhase::Began, 2, t.H() - 2);
  e.touch(eng::TouchPhase::Ended, pa->first, pa->second);
  t.f.advance(600);
  EXPECT_TRUE(t.visits.empty());

  t.f.tap(pa->first, pa->second);
  t.f.tap(pa->first, pa->second);
  t.f.tap(pb->first, pb->second);
  const auto hb = t.pointOn(*m.homeButton());
  ASSERT_TRUE(hb);
  t.f.tap(hb->first, hb->second);
  EXPECT_TRUE(t.f.back());
  t.f.advance(600);
  ASSERT_EQ(t.visits.size(), 1u);
  EXPECT_EQ(t.visits[0].params["selected_object"].asText(), first);
  EXPECT_EQ(t.f.plugin->events.size(), 1u);
  EXPECT_EQ(t.current(), "Scenes.scene-puzzle");
}

// The icons' own data: what each sends, and the slide it makes the one to come back to.
TEST(Menu, IconsSendTheirGamesWhatTheyNeed) {
  MenuFixture t;
  t.globals().BaloonsIconIndex = 9;
  t.globals().BulbIconIndex = 9;
  SceneMenu& m = t.open(1);
  EXPECT_EQ(t.globals().BulbIconIndex, 8);
  ASSERT_TRUE(m.showerIcon());
  const MenuAnimal* carrier = m.animal(m.showerAnimal());
  ASSERT_TRUE(carrier);
  EXPECT_EQ(carrier->dialog, m.showerIcon());
  const int slide = carrier->index;
  m.pager()->jumpToSlide(slide, 0);
  t.f.advance(2500);
  EXPECT_NEAR(m.showerIcon()->alpha, 1, 1e-3);
  EXPECT_NEAR(std::abs(m.showerIcon()->xScale), 1, 1e-3);
  const auto p = t.pointOn(*m.showerIcon());
  ASSERT_TRUE(p);
  const std::string washed = m.showerAnimal();
  t.f.tap(p->first, p->second);
  t.f.advance(600);
  ASSERT_EQ(t.visits.size(), 1u);
  EXPECT_EQ(t.visits[0].scene, "Scenes.Games.scene-washing");
  EXPECT_EQ(t.visits[0].params, eng::Value::object({{"animal", washed}}));
  EXPECT_EQ(t.f.plugin->events.back().item_id, "scene-washing");
  EXPECT_EQ(t.globals()._G_SLIDE_INDEX, slide);

  // The balloons keep their slide and place from visit to visit; their tap sends no params.
  SceneMenu& third = t.open(9);
  const float x = third.balloonsIcon()->x;
  EXPECT_EQ(third.balloonsIcon()->parent(), third.slides()[8]->content.get());
  EXPECT_EQ(third.slides()[8]->content->childAt(third.slides()[8]->content->childCount() - 1),
            third.slides()[8]->animals);
  const auto pb = t.pointOn(*third.balloonsIcon());
  ASSERT_TRUE(pb);
  t.visits.clear();
  t.f.tap(pb->first, pb->second);
  t.f.advance(600);
  ASSERT_EQ(t.visits.size(), 1u);
  EXPECT_EQ(t.visits[0].scene, "Scenes.Games.scene-education");
  EXPECT_EQ(t.visits[0].params, eng::Value::object());
  EXPECT_EQ(t.f.plugin->events.back().item_id, "scene-education");
  SceneMenu& fourth = t.open();
  EXPECT_EQ(fourth.pager()->currentIndex(), 9);
  EXPECT_EQ(fourth.balloonsIcon()->parent(), fourth.slides()[8]->content.get());
  // Floating about the same home, at most 20 units away.
  EXPECT_LE(std::abs(fourth.balloonsIcon()->x - *t.globals().BaloonsIconX), 20.01f);
  EXPECT_LE(std::abs(x - *t.globals().BaloonsIconX), 20.01f);
}

// An icon whose game cannot be opened yet leaves the menu as it was: no slide remembered, no event.
TEST(Menu, AChoiceThatCannotOpenItsScreenRecordsNothing) {
  MenuFixture t({}, false);
  t.globals().BaloonsIconIndex = 4;
  t.globals().BulbIconIndex = 6;
  SceneMenu& m = t.open(1);
  const auto carrier = m.animal(m.showerAnimal());
  ASSERT_TRUE(carrier);
  struct Icon {
    const char* name;
    std::shared_ptr<eng::Image> icon;
    int slide;
  };
  for (const Icon& c : {Icon{"balloons", m.balloonsIcon(), 4}, Icon{"bulb", m.bulbIcon(), 6},
                        Icon{"shower", m.showerIcon(), carrier->index}}) {
    m.pager()->jumpToSlide(c.slide, 0);
    t.f.advance(2500);
    const auto p = t.pointOn(*c.icon);
    ASSERT_TRUE(p) << c.name;
    t.f.tap(p->first, p->second);
    t.f.advance(600);
    EXPECT_EQ(t.current(), "Scenes.scene-menu") << c.name;
    EXPECT_EQ(t.globals()._G_SLIDE_INDEX, 1) << c.name;
    EXPECT_TRUE(t.f.plugin->events.empty()) << c.name;
  }
  // The animals still open their puzzles, and that choice is recorded.
  const auto& tiger = *m.animal("Tiger");
  m.pager()->jumpToSlide(tiger.index, 0);
  t.f.advance(2500);
  const auto p = t.pointOn(*tiger.picture);
  ASSERT_TRUE(p);
  t.f.tap(p->first, p->second);
  t.f.advance(600);
  EXPECT_EQ(t.current(), "Scenes.scene-puzzle");
  EXPECT_EQ(t.globals()._G_SLIDE_INDEX, 2);
  ASSERT_EQ(t.f.plugin->events.size(), 1u);
  EXPECT_EQ(t.f.plugin->events[0].item_id, "Tiger");
}

TEST(Menu, BulbNeverSharesTheBalloonsSlide) {
  const struct { int balloons, bulb, expected; } cases[] = {{9, 9, 8}, {3, 3, 4}, {1, 1, 2}, {4, 6, 6}};
  for (const auto& c : cases) {
    MenuFixture t;
    t.globals().BaloonsIconIndex = c.balloons;
    t.globals().BulbIconIndex = c.bulb;
    SceneMenu& m = t.open(1);
    EXPECT_EQ(t.globals().BulbIconIndex, c.expected);
    EXPECT_EQ(m.bulbIcon()->parent(), m.slides()[static_cast<size_t>(c.expected - 1)]->content.get());
  }
}

// The back key and the home button lead to the landing screen; each visit holds exactly one back entry
// while it shows and gives it back when it goes, whichever way it goes.
TEST(Menu, BackKeyHomeAndOneBackEntryPerVisit) {
  MenuFixture t;
  t.open(1);
  ASSERT_EQ(t.g().backbutton->size(), 1u);
  for (int i = 0; i < 3; ++i) {
    const auto p = t.pointOn(*t.menu()->slides()[0]->images[0].picture);
    ASSERT_TRUE(p);
    t.f.tap(p->first, p->second);
    t.f.advance(600);
    ASSERT_EQ(t.current(), "Scenes.scene-puzzle");
    EXPECT_EQ(t.g().backbutton->size(), 0u);
    t.open();
    EXPECT_EQ(t.g().backbutton->size(), 1u);
  }
  EXPECT_TRUE(t.f.back());
  t.f.advance(600);
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
  EXPECT_EQ(t.g().backbutton->size(), 0u);

  t.open();
  const auto h = t.pointOn(*t.menu()->homeButton());
  ASSERT_TRUE(h);
  const size_t buttons = t.played("Button");
  t.f.tap(h->first, h->second);
  t.f.advance(600);
  EXPECT_EQ(t.current(), "Scenes.scene-landing");
  EXPECT_EQ(t.played("Button"), buttons + 1);
  EXPECT_EQ(t.g().backbutton->size(), 0u);
}

// The character greets once, 18 to 25 s into a visit; leaving sooner means it never shows, and leaving
// while it performs stops its clock.
TEST(Menu, WaitingCharacterPerformsOnceAndStopsWithTheVisit) {
  {
    MenuFixture t;
    SceneMenu& m = t.open(1);
    auto c = m.character();
    ASSERT_TRUE(c);
    const float parked = c->y;
    EXPECT_NEAR(parked, t.e().screen().actualHeight() + AnimalAnimation::kParkDepth, 1e-3);
    t.f.advance(15000);
    EXPECT_EQ(c->y, parked);
    EXPECT_TRUE(t.f.back());
    t.f.advance(30000);
    EXPECT_EQ(c->y, parked);
    EXPECT_FALSE(c->isAnimationActive());
  }
  {
    MenuFixture t;
    SceneMenu& m = t.open(1);
    auto c = m.character();
    bool performed = false;
    for (int i = 0; i < 26 * 10 && !performed; ++i) {
      t.f.advance(100);
      performed = c->isAnimationActive();
    }
    ASSERT_TRUE(performed);
    EXPECT_TRUE(t.f.back());
    EXPECT_FALSE(c->isAnimationActive());
    t.f.advance(1000);
    EXPECT_FALSE(c->isAnimationActive());
  }
}

// Every slide at three screen shapes, captured: each animal wholly on the screen, the pictures apart and
// clear of the home button, the arrows and the dots, which are on the screen.
struct Shape {
  int w, h;
};
class MenuLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(MenuLayout, EverySlideOnScreenAndCaptured) {
  GameOptions o;
  o.pixelWidth = GetParam().w;
  o.pixelHeight = GetParam().h;
  MenuFixture t(o);
  SceneMenu& m = t.open(1);
  const float W = t.W(), H = t.H();
  auto gl = t.f.offscreenRenderer();
  const std::string dir = std::string(TEST_OUTPUT) + "/menu";
  std::filesystem::create_directories(dir);
  const std::string tag = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
  auto inside = [&](const eng::DisplayObject& obj, const std::string& what) {
    const auto b = obj.contentBounds();
    EXPECT_GE(b.xMin, -0.01f) << what;
    EXPECT_GE(b.yMin, -0.01f) << what;
    EXPECT_LE(b.xMax, W + 0.01f) << what;
    EXPECT_LE(b.yMax, H + 0.01f) << what;
  };
  inside(*m.homeButton(), "home");
  for (int s = 1; s <= 9; ++s) {
    m.pager()->jumpToSlide(s, 0);
    t.f.advance(2500);
    const auto& slide = *m.slides()[static_cast<size_t>(s - 1)];
    for (const auto& dot : m.pager()->dots()) inside(*dot.group, "dot");
    // A tap on a control never reaches the animal under it: both arrows (the hidden one shows on the other
    // slides at the same place), the home button and the dots stay clear of every animal's box.
    ASSERT_TRUE(m.pager()->prevArrow() && m.pager()->nextArrow());
    std::vector<std::pair<std::string, eng::Bounds>> controls = {
        {"home button", m.homeButton()->contentBounds()},
        {"previous arrow", m.pager()->prevArrow()->contentBounds()},
        {"next arrow", m.pager()->nextArrow()->contentBounds()}};
    for (const auto& dot : m.pager()->dots()) controls.emplace_back("page dot", dot.group->contentBounds());
    std::vector<std::unique_ptr<Painted>> paint;
    for (const auto& a : slide.images) {
      inside(*a.picture, a.scene);
      const auto b = a.picture->contentBounds();
      for (const auto& [what, c] : controls)
        EXPECT_FALSE(b.xMin < c.xMax && c.xMin < b.xMax && b.yMin < c.yMax && c.yMin < b.yMax)
            << a.scene << " on slide " << s << " lies under the " << what;
      paint.push_back(std::make_unique<Painted>(
          t.e().files().path("Assets/Images/Puzzles/Menu/" + a.scene + ".png", eng::Dir::Resource),
          *a.picture));
      ASSERT_TRUE(paint.back()->surface) << a.scene;
    }
    for (size_t i = 0; i < paint.size(); ++i)
      for (size_t j = i + 1; j < paint.size(); ++j) {
        const float share = paintedOverlap(*paint[i], *paint[j]);
        const std::string pair = slide.images[i].scene + " and " + slide.images[j].scene;
        // Neighbours may touch at an ear or a tail; none hides a visible part of another.
        EXPECT_LT(share, 0.02f) << pair << " on slide " << s;
      }
    if (gl) {
      gl->render(t.e().stage(), t.e().screen(), t.e().config().backgroundColor);
      EXPECT_TRUE(gl->capturePng(dir + "/menu-" + tag + "-slide" + std::to_string(s) + ".png"));
    }
  }
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(Shape{480, 320}, Shape{605, 340}, Shape{512, 384}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The real screens around the menu: the landing's play button leads here, an animal to its puzzle, and
// the back key walks back to the menu, to the landing screen and out of the game.
TEST(MenuRoad, LandingToPuzzleAndBackByTheBackKey) {
  GameFixture f;
  registerScenes(*f.g);
  registerPuzzleScenes(*f.g);
  f.start();
  f.engine->random().seed(20270101);
  f.advance(100);
  auto& sm = f.engine->scenes();
  ASSERT_EQ(sm.currentName(), "Scenes.scene-landing");
  auto* landing = dynamic_cast<SceneLanding*>(sm.scene("Scenes.scene-landing"));
  ASSERT_TRUE(landing && landing->playPicture());
  const auto play = landing->playPicture()->contentBounds();
  f.tap((play.xMin + play.xMax) / 2, (play.yMin + play.yMax) / 2);
  // While a screen fades over another, the menu draws the slide on the screen and not its neighbours.
  const auto shown = [](SceneMenu& m) {
    std::string s;
    for (size_t i = 0; i < m.pager()->slideCount(); ++i)
      s += m.pager()->strip()->childAt(i)->isVisible ? '1' : '0';
    return s;
  };
  const auto only = [](int slide, int from, int to) {
    std::string s(9, '0');
    for (int k = std::max(1, slide + from); k <= std::min(9, slide + to); ++k)
      s[static_cast<size_t>(k - 1)] = '1';
    return s;
  };
  for (int i = 0; i < 200 && !sm.scene("Scenes.scene-menu"); ++i) f.advance(f.engine->frameMs());
  auto* menu = dynamic_cast<SceneMenu*>(sm.scene("Scenes.scene-menu"));
  ASSERT_TRUE(menu && menu->pager());
  ASSERT_TRUE(sm.isChanging());
  const int slide = menu->pager()->currentIndex();
  f.advance(f.engine->frameMs());
  EXPECT_EQ(shown(*menu), only(slide, 0, 0)) << "fading in";
  f.advance(2500);
  ASSERT_EQ(sm.currentName(), "Scenes.scene-menu");
  EXPECT_EQ(shown(*menu), only(slide, -1, 1)) << "entered";
  const MenuAnimal& a = menu->slides()[static_cast<size_t>(slide - 1)]->images.back();
  const std::string name = a.scene;
  f.tapOn(*a.picture);
  f.advance(f.engine->frameMs());
  ASSERT_TRUE(sm.isChanging());
  EXPECT_EQ(shown(*menu), only(slide, 0, 0)) << "fading out";
  f.advance(1000);
  ASSERT_EQ(sm.currentName(), "Scenes.scene-puzzle");
  EXPECT_EQ(dynamic_cast<ScenePuzzle*>(sm.scene("Scenes.scene-puzzle"))->animal(), name);
  EXPECT_TRUE(f.back());
  f.advance(3000);
  ASSERT_EQ(sm.currentName(), "Scenes.scene-menu");
  EXPECT_EQ(dynamic_cast<SceneMenu*>(sm.scene("Scenes.scene-menu"))->pager()->currentIndex(), slide);
  EXPECT_EQ(f.g->backbutton->size(), 1u);
  EXPECT_TRUE(f.back());
  f.advance(1000);
  ASSERT_EQ(sm.currentName(), "Scenes.scene-landing");
  EXPECT_FALSE(f.engine->exitRequested());
  f.back();
  EXPECT_TRUE(f.engine->exitRequested());
}

}  // namespace game::test
