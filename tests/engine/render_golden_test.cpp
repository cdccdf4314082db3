// The GL renderer against a reference picture, its batching and its repeatability, and the font library's
// script choice and line breaking.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Console.h"
#include "engine/display/Shapes.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "support/Harness.h"

namespace eng {
namespace {

using test::Harness;
using test::HarnessOptions;

// Writes a w x h RGBA picture whose pixels come from `fn(x, y)` as 0xRRGGBBAA.
void writePicture(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& fn,
                  bool alpha = true) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, alpha ? SDL_PIXELFORMAT_RGBA8888 : SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = fn(x, y);
      auto* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
      *px = alpha ? c : (c >> 8);
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// The fixture pictures: a shaded ball with a transparent outside, an opaque checker, a soft round mask,
// a striped brush.
void writeFixtures(const std::string& dir) {
  writePicture(dir + "/ball.png", 64, 64, [](int x, int y) {
    const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
    const float d = std::sqrt(dx * dx + dy * dy) / 32.0f;
    if (d > 1) return 0u;
    const auto r = static_cast<uint32_t>(255 - 120 * d), g = static_cast<uint32_t>(80 + 100 * (x / 64.0f));
    return (r << 24) | (g << 16) | (40u << 8) | 255u;
  });
  writePicture(
      dir + "/checker.png", 32, 32,
      [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0x3060C0FFu : 0xF0F0F0FFu; }, false);
  writePicture(dir + "/mask.png", 64, 64, [](int x, int y) {
    const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    const auto v = static_cast<uint32_t>(std::clamp((28.0f - d) * 32.0f, 0.0f, 255.0f));
    return (v << 24) | (v << 16) | (v << 8) | 255u;
  });
  writePicture(dir + "/brush.png", 8, 4, [](int x, int) { return x < 4 ? 0xFFFFFFFFu : 0x808080FFu; });
}

HarnessOptions glOptions() {
  HarnessOptions o;
  o.gl = true;
  o.contentWidth = 480;
  o.contentHeight = 320;
  // 1.25 pixels per unit, with 80 pixel rows of letterbox below the content.
  o.pixelWidth = 600;
  o.pixelHeight = 480;
  o.background = {0.72f, 0.88f, 0.94f, 1};
  return o;
}

// The tree of the reference picture.
void buildScene(Harness& h) {
  const std::string dir = h.tempDir();
  writeFixtures(dir);
  Display& d = h.display();
  auto band = d.makeRect(nullptr, 240, 30, 480, 60);
  band->setFillColor(0.2f, 0.25f, 0.3f);

  auto bg = d.makeImage(nullptr, "checker.png", 96, 96, Dir::Temporary);
  bg->x = 60, bg->y = 110;
  auto ball = d.makeImage(nullptr, "ball.png", Dir::Temporary);
  ball->x = 50, ball->y = 110;
  auto tinted = d.makeImage(nullptr, "ball.png", Dir::Temporary);
  tinted->x = 130, tinted->y = 110, tinted->rotation = 30, tinted->xScale = 1.4f;
  tinted->setFillColor(0.3f, 0.6f, 1.0f, 0.8f);
  tinted->setCornerOffset(3, 12, -6);

  // Additive and multiplied copies over a grey band.
  auto grey = d.makeRect(nullptr, 280, 110, 180, 80);
  grey->setFillColor(0.5f, 0.5f, 0.5f);
  auto add = d.makeImage(nullptr, "ball.png", Dir::Temporary);
  add->x = 240, add->y = 110, add->blendMode = BlendMode::Add;
  auto mul = d.makeImage(nullptr, "ball.png", Dir::Temporary);
  mul->x = 320, mul->y = 110, mul->blendMode = BlendMode::Multiply;

  // A masked group: the checker shows only through the soft disc, offset to the right.
  auto masked = d.makeGroup(nullptr);
  masked->x = 420, masked->y = 110;
  auto under = d.makeImage(masked.get(), "checker.png", 80, 80, Dir::Temporary);
  auto m = d.makeMask("mask.png", Dir::Temporary);
  ASSERT_TRUE(m.has_value());
  m->x = 8;
  masked->mask = m;

  // A panel half wiped in, a radial gradient multiplied over a light rectangle, a rounded rectangle, a
  // circle and a polygon with a brush stroke, and a clip turned by 20 degrees.
  auto wipe = d.makeRect(nullptr, 60, 210, 100, 60);
  wipe->setFillColor(0.9f, 0.3f, 0.2f);
  wipe->wipe = LinearWipe{1, 1, 0.2f, 0.5f};
  auto light = d.makeRect(nullptr, 170, 210, 100, 60);
  light->setFillColor(1, 0.9f, 0.6f);
  auto shade = d.makeRect(nullptr, 170, 210, 100, 60);
  shade->gradient =
      RadialGradient{{0.29f, 0.21f, 0.13f, 0.0f}, {0.29f, 0.21f, 0.13f, 1}, 0.5f, 0.5f, 0.2f, 0.75f};
  shade->blendMode = BlendMode::Multiply;
  auto rr = d.makeRoundedRect(nullptr, 270, 210, 70, 50, 12);
  rr->setFillColor(0.2f, 0.7f, 0.3f);
  rr->stroke.width = 3;
  rr->setStrokeColor(0.1f, 0.3f, 0.1f);
  auto circle = d.makeCircle(nullptr, 330, 210, 22);
  circle->setFillColor(0.95f, 0.8f, 0.1f, 0.8f);
  auto poly = d.makePolygon(nullptr, 385, 210, {0, -25, 24, 20, -24, 20});
  poly->setFillColor(0.5f, 0.2f, 0.7f);
  poly->stroke.width = 4;
  poly->stroke.textureFile = dir + "/brush.png";
  poly->setStrokeColor(1, 0.6f, 0.8f);
  auto clip = d.makeContainer(nullptr, 50, 50);
  clip->x = 445, clip->y = 210, clip->rotation = 20;
  auto inClip = d.makeImage(clip.get(), "checker.png", 90, 90, Dir::Temporary);

  // A canvas: a text painted by a picture only where the text's pixels are.
  auto snap = d.makeSnapshot(nullptr, 100, 40);
  snap->x = 428, snap->y = 285;
  TextStyle word;
  word.text = "Canvas";
  word.font = "Roboto-Bold.ttf";
  word.size = 26;
  auto t = d.makeText(snap->canvas().get(), word);
  t->setFillColor(1, 1, 1);
  auto paint = d.makeImage(snap->canvas().get(), "ball.png", 100, 40, Dir::Temporary);
  paint->blendMode = BlendMode::SrcIn;
  snap->invalidate(true);

  // Texts in four scripts, one wrapped in a box and aligned right.
  auto en = d.makeText(nullptr, "Hello, little fox!", 20, 15, "Roboto-Bold.ttf", 22);
  en->anchorX = 0, en->anchorY = 0;
  en->setFillColor(1, 1, 1);
  auto ar = d.makeText(nullptr, "مرحبا بالعالم", 460, 15, "RobotoCondensed-Regular", 22);
  ar->anchorX = 1, ar->anchorY = 0;
  ar->setFillColor(1, 0.9f, 0.5f);
  auto zh = d.makeText(nullptr, "小狐狸你好", 16, 280, "arial", 22);
  zh->anchorX = 0;
  auto ko = d.makeText(nullptr, "안녕 작은 여우", 140, 280, "Helvetica", 20);
  ko->anchorX = 0;
  ko->setFillColor(0.1f, 0.2f, 0.6f);
  TextStyle boxed;
  boxed.text = "Wrapped and aligned right in a box";
  boxed.font = "RobotoCondensed-Regular";
  boxed.size = 14;
  boxed.boxWidth = 90;
  boxed.align = TextAlign::Right;
  auto box = d.makeText(nullptr, boxed);
  box->x = 328, box->y = 285;
  box->setFillColor(0.2f, 0.2f, 0.2f);
}

struct Diff {
  size_t differing = 0;
  int worst = 0;
};
Diff compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
  Diff d;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    int m = 0;
    for (size_t k = 0; k < 4; ++k) m = std::max(m, std::abs(int(a[i + k]) - int(b[i + k])));
    d.worst = std::max(d.worst, m);
    if (m > tolerance) ++d.differing;
  }
  return d;
}

std::vector<uint8_t> loadRgba(const std::string& path, int& w, int& h) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  w = s->w, h = s->h;
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
                static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(w) * 4);
  SDL_FreeSurface(s);
  return px;
}

TEST(RenderGolden, BasicTreeMatchesReference) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr) << "no offscreen GL context";
  buildScene(h);
  h.advanceFrames(1);
  const std::string shot = h.capturePng("render_basic.png");
  ASSERT_FALSE(shot.empty());
  int w = 0, hh = 0;
  const auto px = h.gl()->readPixels(w, hh);
  ASSERT_EQ(w, 600);
  ASSERT_EQ(hh, 480);
  const std::string golden = std::string(TEST_GOLDEN) + "/render_basic.png";
  if (std::getenv("UPDATE_GOLDEN")) {
    ASSERT_TRUE(writePng(h.console(), golden, px, w, hh));
    GTEST_SKIP() << "reference rewritten: " << golden;
  }
  int gw = 0, gh = 0;
  const auto ref = loadRgba(golden, gw, gh);
  ASSERT_FALSE(ref.empty()) << "no reference picture; run with UPDATE_GOLDEN=1";
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, hh);
  const Diff d = compare(px, ref, 12);
  EXPECT_LE(d.differing, px.size() / 4 / 500) << "worst channel difference " << d.worst << "; see " << shot;
}

TEST(RenderGolden, SameSceneGivesIdenticalBytesTwice) {
  std::vector<uint8_t> first;
  for (int run = 0; run < 2; ++run) {
    Harness h(glOptions());
    ASSERT_NE(h.gl(), nullptr);
    buildScene(h);
    h.advanceFrames(2);
    int w = 0, hh = 0;
    auto px = h.gl()->readPixels(w, hh);
    ASSERT_FALSE(px.empty());
    if (run == 0)
      first = std::move(px);
    else
      EXPECT_TRUE(px == first);
  }
}

// For a window whose back buffer is not kept, a whole frame goes straight into the window and the
// renderer's own picture lags behind: the next frame that is not whole must be drawn whole into it, and a
// picture read back must be drawn there first. Both must look as the same frames drawn offscreen.
TEST(RenderWindow, WholeFramesGoStraightToTheWindowAndTheOwnPictureCatchesUp) {
  Harness ref(glOptions()), win(glOptions());
  ASSERT_NE(ref.gl(), nullptr);
  auto fonts = std::make_shared<Fonts>(win.engine().config().resourceDir, win.console());
  auto owned = std::make_unique<GlRenderer>(fonts, win.console(), RenderTarget::ComposedWindow);
  GlRenderer* gl = owned.get();
  win.engine().setRenderer(std::move(owned));
  std::shared_ptr<Rect> dots[2];
  int k = 0;
  for (Harness* h : {&ref, &win}) {
    buildScene(*h);
    dots[k] = h->display().makeRect(nullptr, 100, 100, 10, 10);
    dots[k++]->setFillColor(0.9f, 0.1f, 0.1f);
  }
  const auto frame = [&](float dx) {
    for (auto& d : dots) d->x += dx;
    ref.advanceFrames(1);
    win.advanceFrames(1);
  };
  const auto same = [&](const char* when) {
    int w = 0, h = 0, w2 = 0, h2 = 0;
    const auto a = ref.gl()->readPixels(w, h), b = gl->readPixels(w2, h2);
    ASSERT_FALSE(a.empty()) << when;
    EXPECT_TRUE(a == b && w == w2 && h == h2) << when;
  };
  frame(0);
  EXPECT_TRUE(gl->lastDamage().full);
  frame(5);
  EXPECT_FALSE(ref.gl()->lastDamage().full) << "a small move is a partial frame";
  EXPECT_TRUE(gl->lastDamage().full) << "after a frame straight to the window, the next is drawn whole";
  same("the frame after one straight to the window");
  frame(5);
  EXPECT_FALSE(gl->lastDamage().full);
  same("a partial frame");
  gl->redrawAll();
  frame(5);
  EXPECT_TRUE(gl->lastDamage().full);
  same("read back after a frame straight to the window");
  frame(5);
  EXPECT_FALSE(gl->lastDamage().full) << "a read-back brought the own picture up to date";
  same("a partial frame after the read-back");
}

// The renderer's own picture gets a stencil only once a frame clips with it: a turned clip that comes
// after frames without one, and again after the picture's size changed, clips exactly to its shape.
TEST(RenderGolden, ATurnedClipThatComesLaterClipsToItsShape) {
  HarnessOptions o;
  o.gl = true;
  o.background = {0.72f, 0.88f, 0.94f, 1};
  Harness h(o);
  ASSERT_NE(h.gl(), nullptr);
  auto dot = h.display().makeRect(nullptr, 40, 40, 10, 10);
  dot->setFillColor(0.9f, 0.1f, 0.1f);
  h.advanceFrames(2);
  // A 100 x 100 square turned by 45 degrees around (240, 160), filled by a far larger rectangle.
  auto clip = h.display().makeContainer(nullptr, 100, 100);
  clip->x = 240, clip->y = 160, clip->rotation = 45;
  auto fill = h.display().makeRect(clip.get(), 0, 0, 300, 300);
  fill->setFillColor(0.1f, 0.2f, 0.9f);
  const auto blueAt = [&](float cx, float cy) {
    int w = 0, hh = 0;
    const auto px = h.gl()->readPixels(w, hh);
    const Screen& s = h.engine().screen();
    const int x = static_cast<int>(s.pixelOriginX() + cx * s.contentScale());
    const int y = static_cast<int>(s.pixelOriginY() + cy * s.contentScale());
    EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < hh);
    const uint8_t* p =
        px.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return p[2] > 200 && p[0] < 60;
  };
  const auto clipped = [&](const char* when) {
    EXPECT_TRUE(blueAt(240, 160)) << when << ": the middle";
    EXPECT_TRUE(blueAt(240 + 60, 160)) << when << ": inside the turned square, past the unturned one";
    EXPECT_FALSE(blueAt(240 + 45, 160 + 45)) << when << ": a corner of the unturned square";
    EXPECT_FALSE(blueAt(240, 160 + 85)) << when << ": beyond the turned square";
  };
  h.advanceFrames(1);
  clipped("the first frame with the clip");
  clip->rotation = 44;
  h.advanceFrames(1);
  clip->rotation = 45;
  h.advanceFrames(1);
  clipped("drawn again in part");
  h.engine().setPixelSize(960, 640);
  h.advanceFrames(1);
  clipped("after the picture's size changed");
}

TEST(RenderGolden, LetterboxIsBackgroundAndContentPinnedTopLeft) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  auto r = h.display().makeRect(nullptr, 240, 160, 480, 320);
  r->setFillColor(1, 0, 0);
  h.advanceFrames(1);
  int w = 0, hh = 0;
  const auto px = h.gl()->readPixels(w, hh);
  auto at = [&](int x, int y) {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  };
  EXPECT_EQ(at(0, 0)[0], 255);                          // content starts at the top-left pixel
  EXPECT_EQ(at(599, 399)[0], 255);                      // 480 x 320 units at 1.25 pixels each
  EXPECT_EQ(at(300, 400)[0], std::lround(0.72 * 255));  // letterbox below
  EXPECT_EQ(at(300, 400)[3], 255);
}

// A kept area in a window of another shape: drawn scaled and centred, with bars of the background on both
// sides that nothing drawn past the area's edge covers.
TEST(RenderGolden, AKeptAreaIsCentredBetweenBarsOfTheBackground) {
  HarnessOptions o = glOptions();
  o.pixelWidth = 480;
  o.pixelHeight = 320;
  Harness h(o);
  ASSERT_NE(h.gl(), nullptr);
  auto& screen = h.engine().screen();
  screen.keepArea(screen.actualWidth(), screen.actualHeight());  // 480 x 320
  h.engine().setPixelSize(800, 320);                             // wider: scale 1, bars of 160
  auto r = h.display().makeRect(nullptr, 240, 160, 480, 320);
  r->setFillColor(1, 0, 0);
  auto past = h.display().makeRect(nullptr, 240, 160, 700, 100);  // wider than the area
  past->setFillColor(0, 0, 1);
  h.advanceFrames(1);
  int w = 0, hh = 0;
  const auto px = h.gl()->readPixels(w, hh);
  ASSERT_EQ(w, 800);
  auto at = [&](int x, int y) {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  };
  EXPECT_FLOAT_EQ(screen.pixelOriginX(), 160);
  EXPECT_EQ(at(161, 10)[0], 255);            // the area's left edge
  EXPECT_EQ(at(638, 310)[0], 255);           // and its right
  EXPECT_EQ(at(400, 160)[2], 255);           // the wide rect inside the area
  for (const int x : {20, 150, 650, 790}) {  // the bars: background, nothing else
    EXPECT_EQ(at(x, 160)[0], std::lround(0.72 * 255)) << x;
    EXPECT_EQ(at(x, 160)[2], std::lround(0.94 * 255)) << x;  // not the blue rect
  }
}

TEST(RenderBatching, ThousandSpritesOfOneSheetInOneDrawAndOpaqueApart) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  writeFixtures(h.tempDir());
  auto sheet = std::make_shared<const ImageSheet>(
      h.tempDir() + "/ball.png", 64, 64,
      std::vector<SheetFrame>{{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 32, 32, 32}}, 64, 64);
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 1000; ++i) {
    auto f = h.display().makeFrameImage(nullptr, sheet, 1 + static_cast<size_t>(i % 3));
    f->x = static_cast<float>(i % 40) * 12, f->y = static_cast<float>(i / 40) * 12;
  }
  h.advanceFrames(1);
  EXPECT_EQ(h.gl()->lastFrame().drawCalls, 1);
  EXPECT_EQ(h.gl()->lastFrame().objectsDrawn, 1000);
  // An opaque picture on top draws without blending, in a run of its own; a tinted copy blends again.
  auto a = h.display().makeImage(nullptr, "checker.png", Dir::Temporary);
  auto b = h.display().makeImage(nullptr, "checker.png", Dir::Temporary);
  b->setFillColor(1, 1, 1, 0.5f);
  ASSERT_TRUE(a && b && a->opaque);
  h.advanceFrames(1);
  EXPECT_EQ(h.gl()->lastFrame().drawCalls, 3);
}

TEST(RenderResources, MissingPictureAndMaskFileSayOnceAndDrawTheRest) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  h.console().clear();
  TextureSource src;
  src.file = h.tempDir() + "/gone.png";
  auto img = std::make_shared<Image>(src, 20, 20);
  h.stage().insert(img);
  auto r = h.display().makeRect(nullptr, 10, 10, 20, 20);
  h.advanceFrames(3);
  EXPECT_TRUE(h.consoleHas("cannot load picture"));
  size_t said = 0;
  for (const auto& l : h.console().lines()) said += l.find("gone.png") != std::string::npos;
  EXPECT_EQ(said, 1u);
  EXPECT_EQ(h.gl()->lastFrame().objectsDrawn, 1);
}

TEST(Fonts, ScriptDecidesTheFace) {
  struct Case {
    const char* text;
    Script script;
  } cases[] = {
      {"Hello", Script::Latin}, {"Привет", Script::Latin},    {"مرحبا", Script::Arabic},
      {"小狐狸", Script::Cjk},  {"きつね", Script::Japanese}, {"狐とりんご", Script::Japanese},
      {"여우", Script::Korean}, {"Fox 狐狸", Script::Cjk},    {"", Script::Latin},
  };
  for (const auto& c : cases) EXPECT_EQ(detectScript(c.text), c.script) << c.text;
  test::TestConsole console;
  Fonts f(TEST_FIXTURES, console);
  EXPECT_NE(f.faceFor("Roboto-Bold.ttf", "Hi").file, f.faceFor("Roboto-Bold.ttf", "مرحبا").file);
  EXPECT_NE(f.faceFor("arial", "여우").file, f.faceFor("arial", "Hi").file);
  // A named font without Cyrillic gives way to one that has it; every script's face has its letters.
  struct Need {
    const char* font;
    const char* text;
    uint32_t letter;
  } needs[] = {{"DoctorSoosBold.ttf", "Привет", 0x041F}, {"Roboto-Bold.ttf", "Привет", 0x041F},
               {"Courier New Bold", "Привет", 0x041F},   {"Helvetica", "여우", 0xC5EC},
               {"arial", "狐とりんご", 0x308A},          {"RobotoCondensed-Regular", "مرحبا", 0x0645}};
  for (const auto& n : needs) {
    const auto face = f.faceFor(n.font, n.text);
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 20, face.index);
    ASSERT_NE(font, nullptr) << face.file;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, n.letter)) << n.font << " " << n.text << " " << face.file;
    TTF_CloseFont(font);
  }
}

TEST(Fonts, MeasuresHeadlessAndWrapsInTheBox) {
  test::TestConsole console;
  Fonts f(TEST_FIXTURES, console);
  TextStyle s;
  s.font = "RobotoCondensed-Regular";
  s.size = 20;
  s.text = "one two three four five six";
  const TextSize line = f.measure(s);
  EXPECT_GT(line.width, 150);
  EXPECT_GT(line.height, 18);
  s.boxWidth = 80;
  const TextSize wrapped = f.measure(s);
  EXPECT_EQ(wrapped.width, 80);
  EXPECT_GE(wrapped.height, line.height * 3);
  // Chinese has no spaces and still breaks inside the box.
  s.text = "小狐狸在森林里找到了一个红色的苹果";
  EXPECT_GE(f.measure(s).height, line.height * 3);
  const TextBitmap bm = f.rasterize(s, 2.0f);
  EXPECT_EQ(bm.width, 160);
  EXPECT_GT(bm.height, static_cast<int>(wrapped.height * 1.5f));
}

TEST(Fonts, UnknownFontSaysSoAndUsesTheDefault) {
  test::TestConsole console;
  Fonts f(TEST_FIXTURES, console);
  TextStyle s;
  s.font = "NoSuchFont";
  s.size = 16;
  s.text = "abc";
  EXPECT_GT(f.measure(s).width, 0);
  EXPECT_TRUE(console.contains("font 'NoSuchFont' not found"));
}

// A wrapped text is broken into lines at the density it is drawn at, so no line runs past its box and
// what is measured is what is drawn: hinted glyphs at whole pixel sizes do not scale linearly (at 2.12
// pixels a unit, 15 becomes 32 pixels, not 31.8), and lines broken at the content size were cut short.
TEST(Fonts, WrappedTextsFitTheirBoxAtEveryDensity) {
  const std::string words =
      "This animal puzzle game is made for young children. We wrote this page so that you, the parent, "
      "know exactly what the game keeps and what it sends. The day the game was first started, which kind "
      "of question the quiz game asked last, and how many times the page of our other games was opened.";
  test::TestConsole console;
  Fonts f(TEST_FIXTURES, console);
  for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f, 2.12f, 2.4f, 2.5f, 3.0f}) {
    for (const float size : {11.0f, 14.0f, 15.0f, 16.0f, 19.0f}) {
      for (const float box : {150.0f, 243.0f, 389.0f, 431.0f}) {
        TextStyle s;
        s.font = "RobotoCondensed-Regular";
        s.size = size;
        s.text = words;
        s.boxWidth = box;
        f.setPixelScale(scale);
        const TextSize m = f.measure(s);
        const TextBitmap bm = f.rasterize(s, scale);
        ASSERT_GT(bm.width, 0);
        EXPECT_NEAR(static_cast<float>(bm.height), m.height * scale, 0.5f)
            << scale << " " << size << " " << box;
        // Every letter drawn: the wrapped text holds as much ink as the same words on one long line (a
        // line cut off at its box loses the letters past it).
        TextStyle one = s;
        one.boxWidth = 0;
        auto ink = [](const TextBitmap& b) {
          double sum = 0;
          for (const uint8_t c : b.coverage) sum += c;
          return sum;
        };
        const double whole = ink(f.rasterize(one, scale));
        EXPECT_NEAR(ink(bm) / whole, 1.0, 0.003) << "scale " << scale << ", size " << size << ", box " << box;
      }
      // A single line is as wide drawn as measured.
      TextStyle line;
      line.font = "RobotoCondensed-Regular";
      line.size = size;
      line.text = "Privacy policy of the animal puzzle";
      f.setPixelScale(scale);
      EXPECT_NEAR(static_cast<float>(f.rasterize(line, scale).width), f.measure(line).width * scale, 0.5f)
          << scale << " " << size;
    }
  }
}

// A resource tree whose font files have gone (its map still names them): one line per font, naming the
// missing file and what is drawn instead, and the texts still measure.
TEST(Fonts, AnEmptiedFontsFolderNamesEachMissingFontAndItsStandIn) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fonts-gone-" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts.json")
      << R"({"names": {"RobotoCondensed-Regular": "fonts/RobotoCondensed-Regular.ttf",
    "arial": "fonts/LiberationSans-Regular.ttf", "system": "fonts/DejaVuSans.ttf"},
    "fallbacks": {"arabic": "fonts/NotoSansArabic-Regular.ttf", "cjk": "fonts/NotoSansCJKsc-Names.otf"}})";
  test::TestConsole console;
  {
    Fonts f(dir.string(), console);
    TextStyle s;
    s.size = 16;
    for (const auto& [font, text] :
         {std::pair{"RobotoCondensed-Regular", "Bear"}, std::pair{"arial", "Bear"},
          std::pair{"RobotoCondensed-Regular", "دب"}, std::pair{"RobotoCondensed-Regular", "熊"},
          std::pair{"arial", "Bear"}}) {
      s.font = font;
      s.text = text;
      EXPECT_GT(f.measure(s).width, 0) << font << " " << text;
    }
  }
  for (const char* file : {"fonts/RobotoCondensed-Regular.ttf", "fonts/LiberationSans-Regular.ttf",
                           "fonts/NotoSansArabic-Regular.ttf", "fonts/NotoSansCJKsc-Names.otf"}) {
    size_t n = 0;
    for (const auto& line : console.lines())
      if (line.find(file) != std::string::npos) {
        ++n;
        EXPECT_NE(line.find("is not in the resources"), std::string::npos) << line;
        EXPECT_NE(line.find("instead"), std::string::npos) << line;
      }
    EXPECT_EQ(n, 1u) << file;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
