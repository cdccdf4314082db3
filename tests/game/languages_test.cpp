// The languages scene: its two columns with the check mark, a choice stored in one save with the texts
// reloaded, the way back for the close button, a choice and the back key, and what it looks like.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/KitServiceFixture.h"
#include "game/common/comp_backbutton.h"
#include "game/common/scene-info.h"
#include "game/common/scene-languages.h"

namespace game::test {
namespace {

// Starts a game and goes straight to the languages scene, so each test begins with the scene
// entered and the logs empty. The probe factory captures this, so a Langs has to stay at the
// address where it was built.
struct Langs {
  explicit Langs(eng::Value params = eng::Value::object(), NetGameOptions o = noHost()) : t(std::move(o)) {
    registerKitScenes(*t.g);
    // A destination the game really has, for tests that pass it as coming_from. Its visits are
    // written to t.log.
    t.engine->scenes().registerScene("probe-from",
                                     [this] { return std::make_unique<ProbeScene>(t.log, "from"); });
    // Taken before the scene is entered, so a later equal size shows that whatever the scene
    // pushed has gone again.
    stackBefore = t.g->backbutton->size();
    eng::SceneOptions so;
    so.timeMs = 0;
    so.params = std::move(params);
    t.engine->scenes().gotoScene(SceneLanguages::kName, so);
    t.engine->advance(50);
    // Opening the scene may log and save on its own account. Emptying both logs here lets tests
    // compare exact counts for what the user does next.
    t.log.clear();
    t.store->saveLog.clear();
  }
  // Static because the constructor's default argument calls it, before any Langs exists.
  static NetGameOptions noHost() {
    NetGameOptions o;
    o.host = false;
    return o;
  }
  // Call it only while the languages scene exists, since the cast's result is dereferenced
  // unchecked. The same holds for row() and tapRow().
  SceneLanguages& scene() {
    return *dynamic_cast<SceneLanguages*>(t.engine->scenes().scene(SceneLanguages::kName));
  }
  // Looks a row up by its English name, not the name shown. The reference points into the scene's
  // own rows, so copy what is needed before leaving the scene. An unknown name throws and so fails
  // the test.
  const SceneLanguages::Row& row(const std::string& english) {
    for (const auto& r : scene().rows())
      if (r.value == english) return r;
    throw std::runtime_error("no row " + english);
  }
  // Scrolls the list until the row is in the window, then taps it.
  void tapRow(const std::string& english) {
    const auto& r = row(english);
    const float H = t.engine->screen().actualHeight();
    // The row's bounds are read afresh before each drag, and the loop stops once its bottom edge
    // is at least 10 units above the screen's. Ten drags are the limit, so a list that doesn't
    // move cannot hang the test.
    for (int i = 0; i < 10 && r.text->contentBounds().yMax > H - 10; ++i) {
      const float x = 5, y = H - 30;
      t.engine->touch(eng::TouchPhase::Began, x, y);
      // Six steps of 20 carry the finger from H - 30 to H - 150, which is where the touch then
      // ends.
      for (int k = 1; k <= 6; ++k) {
        t.engine->touch(eng::TouchPhase::Moved, x, y - 20.f * k);
        t.engine->advance(16);
      }
      t.engine->touch(eng::TouchPhase::Ended, x, y - 120);
      // Time for the list to come to rest, so that the next reading and the tap use a settled
      // position.
      t.engine->advance(1500);
    }
    t.tapOn(*r.text);
  }
  NetGame t;
  size_t stackBefore = 0;
};

TEST(LanguagesScene, FiveRowsInTheFirstColumnTheRestInTheSecondFromTheTopWithTheMarkOnTheCurrentLanguage) {
  Langs k;
  const auto& rows = k.scene().rows();
  const auto& list = k.t.g->localization->the_lang_list();
  ASSERT_EQ(rows.size(), list.size());
  ASSERT_GT(rows.size(), 5u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].value, list[i].name);
    EXPECT_EQ(rows[i].lang_name, list[i].value);
    EXPECT_EQ(rows[i].text->text(), list[i].value);
    EXPECT_FLOAT_EQ(rows[i].text->x, i < 5 ? 0.f : 225.f);
    // The second column counts from the top again: row 6 stands at x 225 and y 45 * (6 - 5) = 45.
    EXPECT_FLOAT_EQ(rows[i].text->y, 45.f * static_cast<float>(i < 5 ? i : i - 5));
  }
  const auto& mark = *k.scene().checkMark();
  EXPECT_TRUE(mark.isVisible);
  EXPECT_FLOAT_EQ(mark.y, k.row("English").text->y);
  // The mark stands 90 units left of the text's x, on the same y.
  EXPECT_FLOAT_EQ(mark.x, k.row("English").text->x - 75 - 15);
  // Every row lies across the screen's width, and the list scrolls far enough to bring the last one in.
  const float W = k.t.engine->screen().actualWidth(), H = k.t.engine->screen().actualHeight();
  for (const auto& r : rows) {
    const auto b = r.text->contentBounds();
    EXPECT_GE(b.xMin, 0);
    EXPECT_LE(b.xMax, W);
  }
  const auto close = k.scene().closeButton()->contentBounds();
  EXPECT_NEAR(close.xMin, 10, 0.01);
  EXPECT_NEAR(close.yMax, H - 10, 0.01);
  // This tap also chooses Dutch, so the row is measured before the test gives the scene time to
  // close.
  k.tapRow("Dutch");
  EXPECT_LE(k.row("Dutch").text->contentBounds().yMax, H);
}

TEST(LanguagesScene, AChoiceStoresBothNamesInOneSaveReloadsTheTextsAndReturns) {
  // English is already the current language, and choosing it again must still save once and
  // return.
  for (const char* english : {"German", "English", "Dutch"}) {
    SCOPED_TRACE(english);
    Langs k;
    // Copied before the tap, because the row belongs to a scene that the choice closes.
    const std::string native = k.row(english).lang_name;
    k.tapRow(english);
    // Stops here on a wrong count, as the next check reads entry 0.
    ASSERT_EQ(k.t.store->saveLog.size(), 1u) << "one save";
    EXPECT_EQ(k.t.store->saveLog[0],
              (eng::KeyValueStore::Entries{{"language", english}, {"language_name", native}}));
    EXPECT_EQ(k.t.g->language, english);
    EXPECT_EQ(k.t.g->language_name, native);
    EXPECT_EQ(k.t.g->localization->language(), english)
        << "the texts and spoken names are the new language's";
    // Long enough for the return to finish before the scene's name and the back stack are read.
    k.t.engine->advance(450);
    EXPECT_EQ(k.t.engine->scenes().currentName(), "Scenes.scene-landing");
    EXPECT_EQ(k.t.g->backbutton->size(), k.stackBefore);
  }
}

// Close and choice go to the scene asked for when the game has it, else to the landing screen; the back key
// always to the landing screen, in one step.
TEST(LanguagesScene, TheWayBackForCloseChoiceAndTheBackKey) {
  const struct {
    // Null leaves the coming_from key out of the parameters altogether.
    const char* comingFrom;
    const char* how;
    const char* reached;
  } cases[] = {
      {nullptr, "close", "Scenes.scene-landing"},
      {nullptr, "choice", "Scenes.scene-landing"},
      {"probe-from", "close", "probe-from"},
      {"probe-from", "choice", "probe-from"},
      {"scene-main-menu", "close", "Scenes.scene-landing"},
      {"probe-from", "back", "Scenes.scene-landing"},
      {nullptr, "back", "Scenes.scene-landing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.comingFrom ? c.comingFrom : "none") + " " + c.how);
    eng::Value params = eng::Value::object();
    if (c.comingFrom) params["coming_from"] = c.comingFrom;
    Langs k(params);
    const std::string how = c.how;
    if (how == "close") k.t.tapOn(*k.scene().closeButton());
    if (how == "choice") k.tapRow("French");
    if (how == "back") {
      EXPECT_TRUE(k.t.engine->key("back", eng::KeyPhase::Down));
      EXPECT_TRUE(k.t.engine->key("back", eng::KeyPhase::Up));
      // A second press at once finds the key resting: it neither leaves the game nor changes scene again.
      k.t.engine->key("back", eng::KeyPhase::Down);
      k.t.engine->key("back", eng::KeyPhase::Up);
    }
    k.t.engine->advance(450);
    EXPECT_EQ(k.t.engine->scenes().currentName(), c.reached);
    // The log was emptied after opening, so a second scene change would show as extra lines.
    EXPECT_EQ(k.t.log.size(), 2u) << "one visit of one scene (create and enter)";
    EXPECT_FALSE(k.t.native->exitRequested());
    EXPECT_EQ(k.t.g->backbutton->size(), k.stackBefore) << "the scene's back entry went exactly once";
    // Closing and the back key must leave the store untouched.
    EXPECT_EQ(k.t.store->saveLog.size(), how == "choice" ? 1u : 0u);
  }
}

TEST(LanguagesScene, Captured) {
  for (const auto& [w, h] : {std::pair{960, 640}, std::pair{1024, 768}}) {
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(tag);
    NetGameOptions o = Langs::noHost();
    o.pixelWidth = w;
    o.pixelHeight = h;
    o.realFonts = true;
    // Stored before the game is built, so the scene opens with French already current instead of
    // being switched to it.
    o.stored["language"] = "French";
    o.stored["language_name"] = "Français";
    Langs k(eng::Value::object(), o);
    auto gl = eng::GlRenderer::makeOffscreen(k.t.fonts, k.t.engine->console());
    // The skip leaves the whole test, so without a context the second size isn't tried either.
    if (!gl) GTEST_SKIP() << "no GL ES 3 context";
    const std::string dir = std::string(TEST_OUTPUT) + "/languages";
    std::filesystem::create_directories(dir);
    auto capture = [&](const std::string& name) {
      gl->render(k.t.engine->stage(), k.t.engine->screen(), k.t.engine->config().backgroundColor);
      EXPECT_TRUE(gl->capturePng(dir + "/" + name + "-" + tag + ".png"));
    };
    EXPECT_EQ(k.t.g->language, "French") << "the mark stands on the stored language";
    capture("languages");
    const float H = k.t.engine->screen().actualHeight();
    k.t.engine->touch(eng::TouchPhase::Began, 5, H - 30);
    // Eight steps of 25 make 200 units, from H - 30 to H - 230, matching the end of the touch
    // below.
    for (int i = 1; i <= 8; ++i) {
      k.t.engine->touch(eng::TouchPhase::Moved, 5, H - 30 - 25.f * i);
      k.t.engine->advance(16);
    }
    k.t.engine->touch(eng::TouchPhase::Ended, 5, H - 230);
    // Lets the scrolling die down, so the picture shows the list at rest.
    k.t.engine->advance(1500);
    capture("languages-scrolled");
  }
}

}  // namespace
}  // namespace game::test
