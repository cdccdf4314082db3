// Every text a child or a parent reads lies inside what holds it, in each of the game's languages, as
// drawn: the animal's name on the car's band, the settings drop-down's switches and language rows, the
// parents' area's privacy link. Checked on the frame's pixels (the ink a text adds), not on the fonts'
// claims; the Arabic, Japanese and Russian frames are kept to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/SceneList.h"
#include "game/Scenes/scene-landing.h"
#include "game/Scenes/scene-parents.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/comp_settings_menu.h"
#include "support/GameFixture.h"
#include "support/Ink.h"

namespace game::test {
namespace {

const char* const kLanguages[] = {"English", "Arabic",   "Chinese",    "French",  "German",
                                  "Italian", "Korean",   "Portuguese", "Russian", "Spanish",
                                  "Turkish", "Japanese", "Ukrainian",  "Polish",  "Dutch"};

bool keep(const std::string& language) {
  return language == "Arabic" || language == "Japanese" || language == "Russian";
}

struct Texts {
  explicit Texts(const std::string& language) {
    GameOptions o;
    o.pixelWidth = 960;
    o.pixelHeight = 640;
    o.realFonts = true;
    o.stored = {{"language", language}};
    f = std::make_unique<GameFixture>(o);
    registerScenes(*f->g);
    f->start();
    f->advance(100);
    gl = f->offscreenRenderer();
  }
  eng::Engine& e() { return *f->engine; }
  void go(const std::string& scene, eng::Value params = eng::Value::object()) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    o.params = std::move(params);
    e().scenes().gotoScene(scene, o);
    f->advance(100);
  }
  PixelBox ink(eng::DisplayObject& o) { return inkOf(*gl, e(), o); }
  PixelBox box(const eng::DisplayObject& o) { return pixelBoxOf(e(), o); }
  void capture(const std::string& language, const std::string& what) {
    if (!keep(language)) return;
    const std::string dir = std::string(TEST_OUTPUT) + "/texts";
    std::filesystem::create_directories(dir);
    gl->render(e().stage(), e().screen(), e().config().backgroundColor);
    EXPECT_TRUE(gl->capturePng(dir + "/" + language + "-" + what + ".png"));
  }

  std::unique_ptr<GameFixture> f;
  std::unique_ptr<eng::GlRenderer> gl;
};

class EveryLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryLanguage, TextsLieInsideTheirBandsRowsAndPanels) {
  const std::string language = GetParam();
  Texts t(language);
  if (!t.gl) GTEST_SKIP() << "no GL";
  ASSERT_EQ(t.f->g->language, language);
  const PixelBox screen{0, 0, t.e().screen().pixelWidth() - 1, t.e().screen().pixelHeight() - 1};

  // The name on the car, once it has driven in.
  t.go("Scenes.scene-puzzle", eng::Value::object({{"selected_object", "Bear"}}));
  auto* puzzle = dynamic_cast<ScenePuzzle*>(t.e().scenes().scene("Scenes.scene-puzzle"));
  ASSERT_TRUE(puzzle);
  puzzle->view()->dispatchEvent("onFXEnded");
  t.f->advance(ScenePuzzle::kDriveMs + 200);
  ASSERT_TRUE(puzzle->nameLabel() && puzzle->nameBand());
  const PixelBox name = t.ink(*puzzle->nameLabel());
  ASSERT_FALSE(name.empty()) << language << ": no name drawn";
  const PixelBox band = t.box(*puzzle->nameBand());
  EXPECT_TRUE(band.holds(name)) << language << ": name " << name << " out of its band " << band;
  // Centred on the band, give or take a few pixels of the script's own shapes.
  const float inkMiddle = (name.yMin + name.yMax) / 2.f, bandMiddle = (band.yMin + band.yMax) / 2.f;
  EXPECT_NEAR(inkMiddle, bandMiddle, 0.12f * (band.yMax - band.yMin)) << language;
  EXPECT_TRUE(screen.holds(band, 0)) << language << ": the band leaves the screen";
  t.capture(language, "name-band");

  // The settings drop-down, open on the landing screen: its switches' labels on the panel, every language
  // row that shows inside its band and the list.
  t.go("Scenes.scene-landing");
  auto* landing = dynamic_cast<SceneLanding*>(t.e().scenes().scene("Scenes.scene-landing"));
  ASSERT_TRUE(landing);
  SettingsMenu& menu = *landing->settings();
  menu.open();
  t.f->advance(600);
  const PixelBox panel = t.box(*menu.panelBackground);
  for (const auto& toggle : {menu.soundToggle, menu.musicToggle}) {
    const PixelBox label = t.ink(*toggle->label);
    EXPECT_FALSE(label.empty()) << language;
    EXPECT_TRUE(panel.holds(label)) << language << ": '" << toggle->label->text() << "' " << label;
  }
  const PixelBox list = t.box(*menu.langList);
  size_t checked = 0;
  std::vector<int> lefts;
  const auto latinFace = t.f->fonts->faceFor("RobotoCondensed-Regular", "English");
  for (const auto& row : menu.rows) {
    // The English name in the rows' own face, whatever script the native name is in.
    const auto& first = *row->texts.front();
    EXPECT_EQ(t.f->fonts->faceFor(first.style().font, first.text()).file, latinFace.file) << row->label;
    const PixelBox rowBox = t.box(*row->band);
    if (!list.holds(rowBox, 0)) continue;  // scrolled out of the list's window
    ++checked;
    int left = rowBox.xMax, right = -1;
    for (const auto& text : row->texts) {
      const PixelBox ink = t.ink(*text);
      EXPECT_FALSE(ink.empty()) << language << ": " << row->label;
      EXPECT_TRUE(rowBox.holds(ink)) << language << ": the row '" << row->label << "' " << ink
                                     << " spills out of " << rowBox;
      left = std::min(left, ink.xMin);
      right = std::max(right, ink.xMax);
    }
    // One left edge for the rows; Arabic's row keeps to the right.
    if (row->value == "Arabic")
      EXPECT_GT(right, rowBox.xMax - (rowBox.xMax - rowBox.xMin) / 5) << language;
    else
      lefts.push_back(left);
  }
  ASSERT_FALSE(lefts.empty());
  EXPECT_LE(*std::max_element(lefts.begin(), lefts.end()) - *std::min_element(lefts.begin(), lefts.end()),
            static_cast<int>(1.5f * t.e().screen().contentScale()))
      << language << ": the rows start at different places";
  EXPECT_GE(checked, 7u) << language;
  // Opened on the language in use: its row shows whole.
  ASSERT_TRUE(menu.markedRow()) << language;
  EXPECT_EQ(menu.markedRow()->value, language);
  EXPECT_TRUE(list.holds(t.box(*menu.markedRow()->band), 0))
      << language << ": the marked row is out of sight";
  t.capture(language, "settings");

  // The parents' area: the privacy link on the screen, level with the logo, clear of it.
  t.go("Scenes.scene-parents");
  auto* parents = dynamic_cast<SceneParents*>(t.e().scenes().scene("Scenes.scene-parents"));
  ASSERT_TRUE(parents);
  const PixelBox privacy = t.ink(*parents->privacyText());
  ASSERT_FALSE(privacy.empty()) << language;
  EXPECT_TRUE(screen.holds(privacy, 0)) << language << ": privacy link " << privacy;
  const PixelBox logo = t.box(*parents->logo());
  EXPECT_TRUE(privacy.xMin > logo.xMax || privacy.xMax < logo.xMin) << language << ": over the logo";
  EXPECT_TRUE(privacy.yMin >= logo.yMin - 2 && privacy.yMax <= logo.yMax + 2) << language << ": " << privacy;
  t.capture(language, "parents");
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace game::test
