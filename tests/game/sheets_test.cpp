// The games' sheet modules against their packed pictures: every frame resolves by name to its size on
// every screen density, names are exact, unknown names and missing pictures are quiet, and the generated
// pictures hold exactly the frames the modules describe.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/GlRenderer.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/Images/Fx/FX-hd.h"
#include "game/Assets/Images/Fx/FX.h"
#include "game/Assets/Images/Games/Cleaning/Cleaning-hd.h"
#include "game/Assets/Images/Games/Cleaning/Cleaning.h"
#include "game/Assets/Images/Games/Education/Education-hd.h"
#include "game/Assets/Images/Games/Education/Education.h"
#include "game/Assets/Images/interface/GameDialogs-hd.h"
#include "game/Assets/Images/interface/GameDialogs.h"
#include "support/AssetChecks.h"
#include "support/Harness.h"

namespace {

using game::SheetModule;
namespace sheets = game::sheets;

const std::string kRes = TEST_RES;

struct Sheet {
  const sheetlayout::SheetView* layout;
  const SheetModule& (*base)();
  const SheetModule& (*hd)();
  size_t frames;
};

const std::vector<Sheet>& allSheets() {
  static const std::vector<Sheet> s = {
      {&sheetlayout::kFX, sheets::FX, sheets::FX_hd, 12},
      {&sheetlayout::kCleaning, sheets::Cleaning, sheets::Cleaning_hd, 51},
      {&sheetlayout::kEducation, sheets::Education, sheets::Education_hd, 15},
      {&sheetlayout::kGameDialogs, sheets::GameDialogs, sheets::GameDialogs_hd, 9}};
  return s;
}

eng::test::HarnessOptions at(float pixelsPerUnit) {
  eng::test::HarnessOptions o;
  o.resourceDir = kRes;
  o.pixelWidth = int(480 * pixelsPerUnit);
  o.pixelHeight = int(320 * pixelsPerUnit);
  return o;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every frame by name, on a plain screen, a "-hd" screen and an "-ipadhd" one (which has no picture of its
// own and takes the "-hd" one): the index of the table, the untrimmed size in content units, the pixels of
// the picture the screen loads, and for trimmed frames the part of the box the pixels fill.
TEST(GameSheets, EveryFrameResolvesAtItsSizeOnEveryScreen) {
  for (const float density : {1.f, 2.f, 4.f}) {
    eng::test::Harness h(at(density));
    for (const Sheet& s : allSheets()) {
      const SheetModule& m = s.base();
      SCOPED_TRACE(m.name() + " at " + std::to_string(density));
      ASSERT_EQ(m.getSheet().frames.size(), s.frames);
      const game::LoadedSheet loaded = game::loadSheet(h.display(), m);
      ASSERT_TRUE(loaded) << m.image() << " does not load";
      const std::string picture =
          density == 1 ? m.image() : m.image().substr(0, m.image().size() - 4) + "-hd.png";
      EXPECT_TRUE(endsWith(loaded.sheet->file(), picture)) << loaded.sheet->file();
      for (size_t i = 0; i < s.frames; ++i) {
        const sheetlayout::FrameSpec& f = s.layout->specs[i];
        const std::string name(f.name);
        EXPECT_EQ(m.getFrameIndex(name), i + 1) << name;
        const auto img = loaded.newImage(h.display(), nullptr, name);
        ASSERT_TRUE(img) << name;
        EXPECT_FLOAT_EQ(img->width(), float(f.width)) << name;
        EXPECT_FLOAT_EQ(img->height(), float(f.height)) << name;
        const float k = density == 1 ? 1.f : 2.f;
        EXPECT_FLOAT_EQ(img->source.srcW, float(f.packedWidth()) * k) << name;
        EXPECT_FLOAT_EQ(img->source.srcH, float(f.packedHeight()) * k) << name;
        if (f.trimmed()) {
          EXPECT_FLOAT_EQ(img->source.quadX0, float(f.trim.x) / float(f.width)) << name;
          EXPECT_FLOAT_EQ(img->source.quadY1, float(f.trim.y + f.trim.h) / float(f.height)) << name;
        } else {
          EXPECT_EQ(img->source.quadX0, 0.f) << name;
          EXPECT_EQ(img->source.quadX1, 1.f) << name;
        }
        img->removeSelf();
      }
    }
  }
}

TEST(GameSheets, HeartComesFromTheHdPictureAtItsBaseSize) {
  eng::test::Harness h(at(2));
  const game::LoadedSheet fx = game::loadSheet(h.display(), sheets::FX());
  const auto heart = fx.newImage(h.display(), nullptr, "heart");
  ASSERT_TRUE(heart);
  EXPECT_TRUE(endsWith(heart->source.file, "Assets/Images/Fx/FX-hd.png")) << heart->source.file;
  EXPECT_FLOAT_EQ(heart->width(), 18);
  EXPECT_FLOAT_EQ(heart->height(), 18);
  EXPECT_FLOAT_EQ(heart->source.srcW, 36);
  EXPECT_FLOAT_EQ(heart->source.srcH, 36);
}

TEST(GameSheets, NamesAreExactAndUnknownNamesAreQuiet) {
  static_assert(sheetlayout::frameNumber(sheetlayout::kFX, "particle-star") == 12);
  static_assert(sheetlayout::frameNumber(sheetlayout::kFX, "particle-star-small") == 11);
  static_assert(sheetlayout::frameNumber(sheetlayout::kCleaning, "uacc3") == 51);
  const SheetModule& fx = sheets::FX();
  EXPECT_EQ(fx.getFrameIndex("particle-star"), 12u);
  EXPECT_EQ(fx.getFrameIndex("particle-star-small"), 11u);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(fx.getFrameIndex("ex" + std::to_string(k)), size_t(k));
  EXPECT_EQ(fx.getFrameIndex("Star"), 0u);
  EXPECT_FALSE(fx.hasFrame("Star"));
  // The washing game's star is its own frame name in another sheet.
  EXPECT_FALSE(sheets::Cleaning().hasFrame("star"));

  eng::test::Harness h(at(1));
  const game::LoadedSheet loaded = game::loadSheet(h.display(), fx);
  h.console().clear();
  EXPECT_EQ(loaded.newImage(h.display(), nullptr, "hart"), nullptr);
  EXPECT_TRUE(h.consoleHas("sheet FX has no frame 'hart'")) << "the line names the sheet and the frame";
}

TEST(GameSheets, AMissingPictureGivesNoPicturesAndNoCrash) {
  static constexpr sheetlayout::SheetView missing{
      "Nowhere", "Assets/Images/nowhere.png", sheetlayout::kFX.specs, sheetlayout::kFX.frames, 10, 10};
  const SheetModule m(missing, 1);
  eng::test::Harness h(at(1));
  h.console().clear();
  const game::LoadedSheet loaded = game::loadSheet(h.display(), m);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(h.consoleHas("Assets/Images/nowhere.png"));
  EXPECT_EQ(loaded.newImage(h.display(), nullptr, "heart"), nullptr);
  EXPECT_EQ(loaded.newSprite(h.display(), nullptr), nullptr);
}

TEST(GameSheets, TheEffectsSheetPlaysItsExplosionInOrder) {
  for (const SheetModule* m : {&sheets::FX(), &sheets::FX_hd()}) {
    SCOPED_TRACE(m->name());
    ASSERT_EQ(m->getSequenceData().size(), 1u);
    const eng::SpriteSequence& s = m->getSequenceData().front();
    EXPECT_EQ(s.name, "explodeOut");
    EXPECT_EQ(s.frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.timeMs, 500);
    EXPECT_EQ(s.loopCount, 0);
  }
  EXPECT_TRUE(sheets::Cleaning().getSequenceData().empty());
  eng::test::Harness h(at(1));
  const auto sprite = game::loadSheet(h.display(), sheets::FX()).newSprite(h.display(), nullptr);
  ASSERT_TRUE(sprite);
  sprite->setSequence("explodeOut");
  EXPECT_EQ(sprite->sequence(), "explodeOut");
}

// The twins hold the same names with every number doubled, and describe their own pictures.
TEST(GameSheets, TwinModulesAreTheBaseAtTwiceTheSize) {
  for (const Sheet& s : allSheets()) {
    const SheetModule& base = s.base();
    const SheetModule& hd = s.hd();
    SCOPED_TRACE(hd.name());
    EXPECT_EQ(hd.name(), base.name() + "-hd");
    EXPECT_EQ(hd.image(), base.image().substr(0, base.image().size() - 4) + "-hd.png");
    EXPECT_EQ(hd.frameIndex(), base.frameIndex());
    EXPECT_EQ(hd.getSheet().sheetContentWidth, 2 * base.getSheet().sheetContentWidth);
    EXPECT_EQ(hd.getSheet().sheetContentHeight, 2 * base.getSheet().sheetContentHeight);
    for (size_t i = 0; i < base.getSheet().frames.size(); ++i) {
      const eng::SheetFrame& a = base.getSheet().frames[i];
      const eng::SheetFrame& b = hd.getSheet().frames[i];
      EXPECT_EQ(b.x, 2 * a.x);
      EXPECT_EQ(b.y, 2 * a.y);
      EXPECT_EQ(b.width, 2 * a.width);
      EXPECT_EQ(b.height, 2 * a.height);
      EXPECT_EQ(b.sourceX, 2 * a.sourceX);
      EXPECT_EQ(b.sourceWidth, 2 * a.sourceWidth);
    }
    const assets_test::Size px = assets_test::pngSize(kRes + "/" + hd.image());
    EXPECT_EQ(px.w, int(hd.getSheet().sheetContentWidth));
    EXPECT_EQ(px.h, int(hd.getSheet().sheetContentHeight));
  }
}

using assets_test::loadRgba;
using assets_test::Surface;

const uint8_t* pixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// The packed pictures hold each frame inside its rectangle and nothing outside the rectangles, at both
// sizes, so the modules and the pictures cannot disagree on where a frame lies.
TEST(GameSheets, PicturesHoldTheFramesWhereTheModulesSayAndNothingElse) {
  IMG_Init(IMG_INIT_PNG);
  for (const Sheet& s : allSheets())
    for (const SheetModule* m : {&s.base(), &s.hd()}) {
      SCOPED_TRACE(m->image());
      const Surface pic = loadRgba(kRes + "/" + m->image());
      ASSERT_TRUE(pic);
      ASSERT_EQ(pic->w, int(m->getSheet().sheetContentWidth));
      ASSERT_EQ(pic->h, int(m->getSheet().sheetContentHeight));
      std::vector<int> owner(size_t(pic->w) * size_t(pic->h), 0);
      std::vector<int> inked(m->getSheet().frames.size(), 0);
      for (size_t i = 0; i < m->getSheet().frames.size(); ++i) {
        const eng::SheetFrame& f = m->getSheet().frames[i];
        for (int y = int(f.y); y < int(f.y + f.height); ++y)
          for (int x = int(f.x); x < int(f.x + f.width); ++x)
            owner[size_t(y) * size_t(pic->w) + size_t(x)] = int(i) + 1;
      }
      int stray = 0;
      for (int y = 0; y < pic->h; ++y)
        for (int x = 0; x < pic->w; ++x) {
          if (pixelAt(pic.get(), x, y)[3] == 0) continue;
          const int o = owner[size_t(y) * size_t(pic->w) + size_t(x)];
          if (o == 0)
            ++stray;
          else
            ++inked[size_t(o - 1)];
        }
      EXPECT_EQ(stray, 0) << "pixels outside every frame";
      for (size_t i = 0; i < inked.size(); ++i) EXPECT_GT(inked[i], 0) << "frame " << i + 1 << " is empty";
    }
}

// Mean colour of a frame's visible pixels (alpha-weighted), from the base picture.
std::array<double, 3> meanColour(const SDL_Surface* pic, const eng::SheetFrame& f) {
  double r = 0, g = 0, b = 0, a = 0;
  for (int y = int(f.y); y < int(f.y + f.height); ++y)
    for (int x = int(f.x); x < int(f.x + f.width); ++x) {
      const uint8_t* p = pixelAt(pic, x, y);
      const double w = p[3] / 255.0;
      r += w * p[0], g += w * p[1], b += w * p[2], a += w;
    }
  return {r / a / 255, g / a / 255, b / a / 255};
}

// The bursts tint these frames: the explosion is light and the particles white, so every tint shows true.
TEST(GameSheets, EffectFramesAreLightEnoughToTint) {
  IMG_Init(IMG_INIT_PNG);
  const SheetModule& fx = sheets::FX();
  const Surface pic = loadRgba(kRes + "/" + fx.image());
  ASSERT_TRUE(pic);
  for (const char* name : {"ex1", "ex2", "ex3", "ex4", "ex5", "ex6", "ex7", "heart", "particle-circle",
                           "particle-cloud", "particle-star-small", "particle-star"}) {
    const auto c = meanColour(pic.get(), fx.getSheet().frames[fx.getFrameIndex(name) - 1]);
    for (const double v : c) EXPECT_GT(v, 0.82) << name;
    EXPECT_LT(std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}), 0.08) << name << " is not grey";
  }
}

// Each sheet drawn by the engine on a "-hd" screen, every frame fitted into a cell of a grid: every cell
// shows its frame, and nothing shows outside the cells, so no frame is cut from the wrong place of its
// picture or placed off its box when trimmed.
TEST(GameSheets, EveryFrameDrawsInsideItsCellOnAnHdScreen) {
  eng::test::HarnessOptions o = at(2);
  o.gl = true;
  o.background = {0.25f, 0.05f, 0.3f, 1};
  eng::test::Harness h(o);
  if (!h.gl()) GTEST_SKIP() << "no GL context";
  for (const Sheet& s : allSheets()) {
    const SheetModule& m = s.base();
    SCOPED_TRACE(m.name());
    const game::LoadedSheet loaded = game::loadSheet(h.display(), m);
    ASSERT_TRUE(loaded);
    auto group = h.display().makeGroup(nullptr);
    const int cols = s.frames > 30 ? 9 : 6;
    const float cell = 480.f / float(cols);
    for (size_t i = 0; i < s.frames; ++i) {
      const sheetlayout::FrameSpec& f = s.layout->specs[i];
      auto img = loaded.newImage(h.display(), group.get(), std::string(f.name));
      ASSERT_TRUE(img);
      const float k = std::min(1.f, (cell - 8) / float(std::max(f.width, f.height)));
      img->xScale = img->yScale = k;
      img->x = cell * (float(i % size_t(cols)) + 0.5f);
      img->y = cell * (float(i / size_t(cols)) + 0.5f);
    }
    const std::string png = h.capturePng("sheet-" + m.name() + ".png");
    EXPECT_FALSE(png.empty());
    int w = 0, hgt = 0;
    const std::vector<uint8_t> px = h.gl()->readPixels(w, hgt);
    ASSERT_EQ(w, 960);
    auto painted = [&](int x, int y) {
      const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      return std::abs(p[0] - 64) + std::abs(p[1] - 13) + std::abs(p[2] - 77) > 24;
    };
    std::vector<int> ink(s.frames, 0);
    int outside = 0;
    for (int y = 0; y < hgt; ++y)
      for (int x = 0; x < w; ++x) {
        if (!painted(x, y)) continue;
        // Which cell's frame box holds this pixel (2 units of slack for the filtered edge).
        const float ux = float(x) / 2, uy = float(y) / 2;
        const size_t col = size_t(ux / cell), row = size_t(uy / cell), i = row * size_t(cols) + col;
        bool inside = false;
        if (col < size_t(cols) && i < s.frames) {
          const sheetlayout::FrameSpec& f = s.layout->specs[i];
          const float k = std::min(1.f, (cell - 8) / float(std::max(f.width, f.height)));
          const float cx = cell * (float(col) + 0.5f), cy = cell * (float(row) + 0.5f);
          inside = std::abs(ux - cx) <= f.width * k / 2 + 2 && std::abs(uy - cy) <= f.height * k / 2 + 2;
        }
        if (inside)
          ++ink[i];
        else
          ++outside;
      }
    EXPECT_EQ(outside, 0) << "pixels outside the frames' boxes in " << png;
    for (size_t i = 0; i < s.frames; ++i) EXPECT_GT(ink[i], 0) << s.layout->specs[i].name << " draws nothing";
    group->removeSelf();
  }
}

}  // namespace
