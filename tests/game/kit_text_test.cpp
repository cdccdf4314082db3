// Styled texts (defaults, shadow, gloss layers, later changes) and the image and sheet buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "KitFixture.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "game/Classes/Button.h"
#include "game/Classes/Text.h"
#include "game/Game.h"

namespace game {
namespace {

using test::KitFixture;

// Checks how a style record becomes a group of layers, and how picture and sheet buttons answer
// touches. Text::renderWithStyle stacks an optional shadow, the main text and an optional gloss,
// and setText and setTextColor later reach only some of these. Sheet buttons take their frames
// from a UiSheet stored as state on the game, so the fixture must set it before a button is made.
// Most tests read the object tree alone; the last one draws with the real renderer and compares
// pixels of a plain and a glossy text.
struct StyleCase {
  const char* what;
  TextStyleRecord style;
  bool shadow;
  float ax, ay, sx, sy;
};

TEST(Text, StylesFillTheirDefaultsAndTheShadowSitsBehindAtItsOffset) {
  KitFixture k;
  // Sets the colour and whatever the case changes; other fields stay as a new record has them, so
  // the defaults are what gets tested.
  auto style = [](auto fill) {
    TextStyleRecord s;
    s.color = "ffb2b9";
    fill(s);
    return s;
  };
  const StyleCase cases[] = {
      {"defaults", style([](auto&) {}), true, 0, 0, 1, 1},
      {"no shadow", style([](auto& s) { s.shadow = false; }), false, 0, 0, 0, 0},
      {"shadow offset", style([](auto& s) { s.shadowX = 3, s.shadowY = -2; }), true, 0, 0, 3, -2},
      {"centred", style([](auto& s) { s.ax = 0.5f, s.ay = 1; }), true, 0.5f, 1, 1, 1},
      {"font", style([](auto& s) { s.font = "arial"; }), true, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy to compare with afterwards: defaults must be worked out for each text and not written
    // back into the caller's record.
    const TextStyleRecord before = c.style;
    for (int round = 0; round < 2; ++round) {  // one record serves any number of texts
      auto t = Text::renderWithStyle(k.g(), "Lion", 24, c.style);
      auto main = t->mainText();
      ASSERT_TRUE(main);
      EXPECT_EQ(main->text(), "Lion");
      EXPECT_EQ(main->style().font, c.style.font.value_or("Roboto-Bold.ttf"));
      EXPECT_FLOAT_EQ(main->style().size, 24);
      EXPECT_NEAR(main->fill.r, 1, 1e-6);
      // The hex pairs become fractions of 255: b2 is 178, so green is about 0.698.
      EXPECT_NEAR(main->fill.g, 0xb2 / 255.0, 1e-6);
      EXPECT_NEAR(main->fill.b, 0xb9 / 255.0, 1e-6);
      EXPECT_FLOAT_EQ(main->anchorX, c.ax);
      EXPECT_FLOAT_EQ(main->anchorY, c.ay);
      EXPECT_EQ(t->childCount(), c.shadow ? 2u : 1u);
      EXPECT_EQ(t->childAt(t->childCount() - 1), main) << "main text in front";
      if (c.shadow) {
        auto sh = t->shadowText();
        ASSERT_TRUE(sh);
        EXPECT_EQ(t->childAt(0), sh);
        EXPECT_EQ(sh->text(), "Lion");
        EXPECT_FLOAT_EQ(sh->fill.r + sh->fill.g + sh->fill.b, 0);
        EXPECT_FLOAT_EQ(sh->alpha, 0.2f);
        EXPECT_FLOAT_EQ(sh->x - main->x, c.sx);
        EXPECT_FLOAT_EQ(sh->y - main->y, c.sy);
        EXPECT_FLOAT_EQ(sh->anchorX, c.ax);
      } else {
        EXPECT_FALSE(t->shadowText());
      }
    }
    EXPECT_EQ(c.style.font, before.font);
    EXPECT_EQ(c.style.ax, before.ax);
    EXPECT_EQ(c.style.shadow, before.shadow);
  }
}

TEST(Text, TheGlossIsAnAdditiveCanvasOverTheTextWithTheOverlayAtARandomPlace) {
  KitFixture k;
  TextStyleRecord style;
  style.color = "ffffff";
  style.gradient = true;
  style.ax = style.ay = 0.5f;
  std::set<std::pair<float, float>> places;
  for (int i = 0; i < 6; ++i) {
    auto t = Text::renderWithStyle(k.g(), "Giraffe", 30, style);
    ASSERT_EQ(t->childCount(), 3u);
    auto sh = t->shadowText();
    auto main = t->mainText();
    auto gloss = t->gloss();
    ASSERT_TRUE(gloss);
    EXPECT_EQ(t->childAt(0), sh);
    EXPECT_EQ(t->childAt(1), main);
    EXPECT_EQ(t->childAt(2), gloss) << "back to front: shadow, text, gloss";
    // The text stands centred across and just above the origin, whatever the style's anchor.
    EXPECT_FLOAT_EQ(main->anchorX, 0);
    EXPECT_FLOAT_EQ(main->anchorY, 0);
    // Half the width to the left and the full height up: a text 80 wide and 36 high sits at -40,
    // -36, so its box ends on the origin line. The style's anchor of 0.5 is not used.
    EXPECT_FLOAT_EQ(main->x, -main->width() / 2);
    EXPECT_FLOAT_EQ(main->y, -main->height());
    EXPECT_FLOAT_EQ(sh->x, main->x + 1);
    EXPECT_FLOAT_EQ(sh->y, main->y + 1);
    EXPECT_FLOAT_EQ(sh->anchorX, main->anchorX) << "the shadow stays under the text";
    EXPECT_FLOAT_EQ(gloss->width(), main->width());
    EXPECT_FLOAT_EQ(gloss->height(), main->height());
    EXPECT_FLOAT_EQ(gloss->anchorX, 0.5f);
    EXPECT_FLOAT_EQ(gloss->anchorY, 1);
    // Anchored at its bottom middle, the gloss covers the same box as the text, moved a quarter
    // unit left and up.
    EXPECT_FLOAT_EQ(gloss->x, -0.25f);
    EXPECT_FLOAT_EQ(gloss->y, -0.25f);
    EXPECT_EQ(gloss->blendMode, eng::BlendMode::Add);
    EXPECT_FLOAT_EQ(gloss->alpha, 0.5f);
    // No renderer runs in this test, so the canvas still waits to be drawn.
    EXPECT_GT(gloss->pendingRedraws(), 0u);
    const auto& canvas = gloss->canvas();
    // The canvas holds its own copy of the text with the overlay above it. SrcIn keeps the overlay
    // only where something is already drawn, so the copy acts as the mask and must come first.
    ASSERT_EQ(canvas->childCount(), 2u);
    EXPECT_EQ(canvas->childAt(0)->kind(), eng::Kind::Text);
    auto over = canvas->childAt(1);
    EXPECT_EQ(over->kind(), eng::Kind::Image);
    EXPECT_EQ(over->blendMode, eng::BlendMode::SrcIn) << "drawn only where the letters are";
    EXPECT_FLOAT_EQ(over->width(), 320);
    EXPECT_GE(over->x, -190);
    EXPECT_LE(over->x, -130);
    EXPECT_GE(over->y, -190);
    EXPECT_LE(over->y, -130);
    places.insert(std::make_pair(over->x, over->y));
  }
  // Places are compared as pairs, so one differing coordinate among the six is enough.
  EXPECT_GT(places.size(), 1u) << "two gloss texts of one style differ in where the overlay sits";
}

TEST(Text, SetTextAndSetTextColorChangeTheRightLayers) {
  KitFixture k;
  TextStyleRecord plain;
  plain.color = "000000";
  plain.shadow = false;
  auto t = Text::renderWithStyle(k.g(), eng::Value(5), 20, plain);
  EXPECT_EQ(t->mainText()->text(), "5") << "numbers in their text form";
  EXPECT_EQ(Text::renderWithStyle(k.g(), eng::Value(2.5), 20, plain)->mainText()->text(), "2.5");
  t->setText("six");
  EXPECT_EQ(t->mainText()->text(), "six");
  EXPECT_EQ(t->childCount(), 1u) << "no shadow appears";

  TextStyleRecord glossy;
  glossy.color = "ff0000";
  glossy.gradient = true;
  auto g = Text::renderWithStyle(k.g(), "Zebra", 20, glossy);
  g->setText(eng::Value(10));
  g->setTextColor("00ff00");
  EXPECT_EQ(g->mainText()->text(), "10");
  EXPECT_EQ(g->shadowText()->text(), "10");
  EXPECT_FLOAT_EQ(g->mainText()->fill.g, 1);
  EXPECT_FLOAT_EQ(g->shadowText()->fill.g, 0) << "the shadow stays black";
  // The mask text inside the canvas is separate from the main text, and setText does not reach it.
  auto first = std::dynamic_pointer_cast<eng::Text>(g->gloss()->canvas()->childAt(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "Zebra") << "the gloss keeps the first text";
}

TEST(Text, AMissingGlossPictureIsSaidAndTheTextStillShows) {
  test::GameFixture f(KitFixture::options(test::GameFixture::fixtureRes()));
  f.start();
  f.console().clear();
  TextStyleRecord s;
  s.color = "ffffff";
  s.gradient = true;
  auto t = Text::renderWithStyle(*f.g, "Owl", 20, s);
  EXPECT_TRUE(f.console().contains("gradient_overlay.png"));
  EXPECT_EQ(t->mainText()->text(), "Owl");
  // Only the mask text is left in the canvas. The gloss object itself still exists, so code that
  // reads gloss() keeps working.
  EXPECT_EQ(t->gloss()->canvas()->childCount(), 1u);
}

TEST(Button, PictureButtonsAndTheLabelPlacement) {
  KitFixture k;
  auto parent = k.view();
  ButtonConfig c;
  c.file_on = "Assets/Images/star.png";
  c.w = 120;
  c.h = 40;
  c.parent = parent.get();
  auto b = Button::construct(k.g(), c);
  EXPECT_EQ(b->parent(), parent.get());
  ASSERT_EQ(b->childCount(), 1u);
  auto img = b->childAt(0);
  // The picture is stretched to the configured size.
  EXPECT_FLOAT_EQ(img->width(), 120);
  EXPECT_FLOAT_EQ(img->height(), 40);
  EXPECT_FLOAT_EQ(img->anchorX, 0);
  EXPECT_FLOAT_EQ(img->anchorY, 0);

  c.label = "Play";
  auto l = Button::constructWithLabel(k.g(), c);
  ASSERT_EQ(l->childCount(), 2u);
  auto label = std::dynamic_pointer_cast<StyledText>(l->childAt(1));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->mainText()->text(), "Play");
  EXPECT_FLOAT_EQ(label->mainText()->style().size, 20);
  // A sum of 3 means that each channel is 1, so the label is white.
  EXPECT_FLOAT_EQ(label->mainText()->fill.r + label->mainText()->fill.g + label->mainText()->fill.b, 3);
  EXPECT_FLOAT_EQ(label->x, 60);
  // The label's y is its lower edge: one 24 high gets y = 32 and fills 8 to 32, the middle of a
  // button 40 high.
  EXPECT_FLOAT_EQ(label->y, (40 + label->height()) / 2);
}

struct SheetFixture : KitFixture {
  SheetFixture() {
    std::vector<eng::SheetFrame> frames(3);
    // Three frames side by side, each 1 wide and 4 high, starting at x 0, 1 and 2.
    for (size_t i = 0; i < 3; ++i) frames[i] = eng::SheetFrame{static_cast<float>(i), 0, 1, 4};
    auto ui = std::make_shared<UiSheet>();
    ui->sheet = e().display().makeSheet("Assets/Images/star.png", frames, 0, 0);
    // Frame numbers start at 1, and 0 stands for a name the sheet does not have.
    ui->getFrameIndex = [](const std::string& n) -> size_t {
      return n == "off" ? 1 : n == "on" ? 2 : n == "dis" ? 3 : 0;
    };
    g().setState(ui);
  }
  // Takes the config by value, so filling in the names and parent leaves the caller's copy as it
  // was. The disabled frame stays the caller's choice.
  std::shared_ptr<SheetButton> make(SheetButtonConfig c) {
    c.off = "off";
    c.on = "on";
    c.parent = view().get();
    auto b = Button::constructFromSheet(g(), c);
    b->x = 100;
    b->y = 100;
    return b;
  }
  // Frames are only 1 by 4, so the touch must stay very close to the button's place at 100, 100 to
  // hit it.
  void touch(eng::TouchPhase p) { e().touch(p, 100.5f, 101); }
};

TEST(Button, SheetButtonsPressAndReleaseWithTheClickSound) {
  SheetFixture k;
  auto b = k.make({});
  ASSERT_TRUE(b->off && b->on);
  EXPECT_TRUE(b->off->isVisible);
  EXPECT_FALSE(b->on->isVisible);
  EXPECT_FALSE(b->disabled);
  k.touch(eng::TouchPhase::Began);
  EXPECT_TRUE(b->on->isVisible);
  EXPECT_FALSE(b->off->isVisible);
  // The click belongs to the release; pressing only swaps the images.
  EXPECT_EQ(k.countPlayed("button"), 0u);
  k.touch(eng::TouchPhase::Ended);
  EXPECT_FALSE(b->on->isVisible);
  EXPECT_TRUE(b->off->isVisible);
  EXPECT_EQ(k.countPlayed("button"), 1u);

  SheetButtonConfig quiet;
  quiet.ignoreSound = true;
  quiet.sc = 1;
  // The next button is made at the same place, so the first must go or it would lie under the same
  // touches.
  b->removeSelf();
  auto q = k.make(quiet);
  EXPECT_FLOAT_EQ(q->off->xScale, 1.35f);
  EXPECT_FLOAT_EQ(q->on->yScale, 1.35f);
  k.touch(eng::TouchPhase::Began);
  // A cancelled touch also brings the off image back, so a button cannot be left looking pressed.
  k.touch(eng::TouchPhase::Cancelled);
  EXPECT_TRUE(q->off->isVisible);
  EXPECT_EQ(k.countPlayed("button"), 1u) << "ignoreSound";
  q->clean();
  k.touch(eng::TouchPhase::Began);
  EXPECT_TRUE(q->off->isVisible) << "no touch handling after clean";
  k.touch(eng::TouchPhase::Ended);
}

TEST(Button, LatchingSheetButtonsStayOnSilentlyAndDisableSwapsTheImages) {
  SheetFixture k;
  SheetButtonConfig latch;
  latch.onClickedOver = true;
  latch.disabled = "dis";
  auto b = k.make(latch);
  k.touch(eng::TouchPhase::Began);
  EXPECT_FALSE(b->on->isVisible) << "latches on the end, not the start";
  k.touch(eng::TouchPhase::Ended);
  EXPECT_TRUE(b->on->isVisible);
  EXPECT_FALSE(b->off->isVisible);
  // A second click does not toggle the button back, and no click in this test makes a sound.
  k.touch(eng::TouchPhase::Began);
  k.touch(eng::TouchPhase::Ended);
  EXPECT_TRUE(b->on->isVisible) << "stays on";
  EXPECT_TRUE(k.played().empty());

  auto d = k.make(latch);
  ASSERT_TRUE(d->disabled);
  EXPECT_TRUE(d->isEnabled());
  d->disable();
  EXPECT_FALSE(d->isEnabled());
  EXPECT_TRUE(d->disabled->isVisible);
  EXPECT_FALSE(d->off->isVisible);
  d->enable();
  EXPECT_TRUE(d->isEnabled());
  EXPECT_FALSE(d->disabled->isVisible);
  EXPECT_TRUE(d->off->isVisible);

  auto plain = k.make({});
  plain->disable();
  EXPECT_TRUE(plain->isEnabled()) << "without a disabled frame disable does nothing";
  EXPECT_TRUE(plain->off->isVisible);
}

TEST(Button, WithoutTheInterfaceSheetASheetButtonIsSaidAndHarmless) {
  KitFixture k;
  k.e().console().clear();
  SheetButtonConfig c;
  c.off = "off";
  c.on = "on";
  // The call still returns a button, but one without images, so disable, clean and a later tap
  // must cope with the null members.
  auto b = Button::constructFromSheet(k.g(), c);
  EXPECT_TRUE(k.e().console().contains("interface sheet"));
  EXPECT_FALSE(b->off);
  b->disable();
  b->clean();
  k.f.tap(1, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The gloss drawn by the real renderer: brighter letters where it lies, nothing outside them.
TEST(TextPlay, TheGlossBrightensTheLettersOnly) {
  const std::string res = test::GameFixture::defaultRes();
  if (!std::filesystem::exists(res + "/Assets/Images/fx/gradient_overlay.png"))
    GTEST_SKIP() << "the generated resources are not built";
  eng::EngineConfig c;
  c.resourceDir = res;
  c.pixelWidth = 480;
  c.pixelHeight = 320;
  c.backgroundColor = {0.1f, 0.3f, 0.5f, 1};
  eng::Engine e(c);
  e.console().setQuiet(eng::test::quietConsoles());
  auto fonts = std::make_shared<eng::Fonts>(res, e.console());
  // Set before any text is made, because the placement below uses the measured width and height.
  e.display().setMeasurer(fonts);
  auto gl = eng::GlRenderer::makeOffscreen(fonts, e.console());
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  Game g(e, test::makeDoublesPlatform(e));
  TextStyleRecord plain, glossy;
  plain.color = glossy.color = "ff8800";
  glossy.gradient = true;
  auto a = Text::renderWithStyle(g, "Hippo", 48, plain);
  a->x = 40;
  a->y = 40;
  auto b = Text::renderWithStyle(g, "Hippo", 48, glossy);
  // The plain text hangs from its top-left corner, but a glossy one is centred on x and stands
  // above y. Adding half the width and the full height brings its corner to 40, 200.
  b->x = 40 + b->mainText()->width() / 2;
  b->y = 200 + b->mainText()->height();  // the same top-left corner, 160 lower
  gl->render(e.stage(), e.screen(), c.backgroundColor);
  const std::string out = std::string(TEST_OUTPUT) + "/kit";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(gl->capturePng(out + "/text-gloss.png"));
  int w = 0, h = 0;
  const auto px = gl->readPixels(w, h);
  // The offsets below are built on a row of 480 pixels with 4 bytes each; another width would make
  // them point at wrong pixels. Pixel 40, 200 starts at byte (200 * 480 + 40) * 4 = 384160.
  ASSERT_EQ(w, 480);
  long brighter = 0, changedOutside = 0;
  auto at = [&](int x, int y) { return (static_cast<size_t>(y) * 480 + static_cast<size_t>(x)) * 4; };
  // The background is about 26 in red and 128 in blue. The orange letters fail on red, and the
  // shadow fails on blue: black at 0.2 leaves about 102.
  auto isBackground = [&](size_t p) { return px[p] < 60 && std::abs(int(px[p + 2]) - 128) < 10; };
  const auto box = a->mainText()->contentBounds();
  for (int y = static_cast<int>(box.yMin) - 4; y < static_cast<int>(box.yMax) + 4; ++y)
    for (int x = static_cast<int>(box.xMin) - 4; x < static_cast<int>(box.xMax) + 4; ++x) {
      // Both texts share one layout, so the pixel 160 rows down is the same spot of the glossy
      // text.
      const size_t p = at(x, y), q = at(x, y + 160);
      const int da = px[p] + px[p + 1] + px[p + 2], db = px[q] + px[q + 1] + px[q + 2];
      if (db > da + 30) ++brighter;
      // Away from the letters (two pixels clear of them) the plain and the glossy text look the same.
      bool clear = true;
      // Looks at the 5 by 5 block around the pixel in the plain text, so soft letter edges and the
      // quarter-unit shift of the gloss do not count as changes outside.
      for (int dy = -2; dy <= 2 && clear; ++dy)
        for (int dx = -2; dx <= 2 && clear; ++dx) clear = isBackground(at(x + dx, y + dy));
      // Brightness is the sum of three channels, 0 to 765; a difference of up to 30 passes as
      // rendering noise.
      if (clear && std::abs(db - da) > 30) ++changedOutside;
    }
  EXPECT_GT(brighter, 50) << "the gloss shows on the letters";
  EXPECT_EQ(changedOutside, 0) << "and nowhere else";
}

}  // namespace
}  // namespace game
