// Picture memory on the GL renderer: textures given back under the budget or after a scene purge come
// back unchanged when drawn again, a purge gives back what the removed scenes alone used, and pictures no
// object has used for a while go within a screen too.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/GlRenderer.h"
#include "support/Harness.h"

namespace eng {
namespace {

using test::Harness;
using test::HarnessOptions;

// A w x h picture with a soft round edge and a hue of its own, so a wrong or missing texture shows.
void writeBall(const std::string& path, int w, int h, uint8_t hue) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f,
                  dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy) * 2;
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = hue, p[1] = static_cast<uint8_t>(x * 255 / w), p[2] = static_cast<uint8_t>(255 - hue);
      p[3] = static_cast<uint8_t>(std::clamp((1 - d) * 600.0f, 0.0f, 255.0f));
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

HarnessOptions glOptions() {
  HarnessOptions o;
  o.gl = true;
  o.pixelWidth = 480;
  o.pixelHeight = 320;
  o.background = {0.72f, 0.88f, 0.94f, 1};
  return o;
}

std::vector<uint8_t> frame(Harness& h) {
  int w = 0, hh = 0;
  h.advanceFrames(1);
  return h.gl()->readPixels(w, hh);
}

TEST(RenderMemory, PicturesGivenBackUnderTheBudgetComeBackTheSame) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  writeBall(h.tempDir() + "/a.png", 64, 64, 40);
  writeBall(h.tempDir() + "/b.png", 64, 64, 200);
  auto a = h.display().makeImage(nullptr, "a.png", 120, 120, Dir::Temporary);
  auto b = h.display().makeImage(nullptr, "b.png", 120, 120, Dir::Temporary);
  ASSERT_TRUE(a && b);
  a->x = 140, a->y = 160, b->x = 340, b->y = 160;
  const uint64_t one = 64 * 64 * 4;
  h.gl()->setTextureBudget(one);
  h.console().clear();

  const auto both = frame(h);
  EXPECT_EQ(h.gl()->pictureBytes(), 2 * one) << "both on screen: kept over the budget";
  // Each shown alone in turn: the other goes each time.
  b->isVisible = false;
  frame(h);
  EXPECT_EQ(h.gl()->pictureBytes(), one);
  a->isVisible = false, b->isVisible = true;
  frame(h);
  EXPECT_EQ(h.gl()->pictureBytes(), one);
  a->isVisible = true;
  EXPECT_EQ(frame(h), both) << "read again, drawn the same";
  EXPECT_TRUE(h.console().lines().empty()) << h.console().lines().front();
  // The picture really shows: a's hue in a's middle, b's in b's.
  const size_t ia = (160 * 480 + 140) * 4, ib = (160 * 480 + 340) * 4;
  EXPECT_LT(both[ia], 80);
  EXPECT_GT(both[ib], 160);
}

// The driver's code made ahead of the first frame, for the kinds of picture most screens draw, for those
// named or for those the frame's walk finds, leaves nothing of its own on the picture, and the texture
// names made ahead serve pictures as fresh ones do, also past their number.
TEST(RenderMemory, AFrameAfterTheWarmUpIsDrawnWholeAndEachPictureGetsItsOwnTexture) {
  struct Case {
    const char* what;
    bool withFrame;
    std::vector<eng::PixelSize> sizes;
  };
  const std::vector<Case> cases = {
      {"the kinds of most screens", false, {}},
      {"the kinds named", false, {{1024, 576, false}, {16, 16, true}, {200, 250, true}}},
      {"the kinds the frame draws", true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(glOptions());
    ASSERT_NE(h.gl(), nullptr);
    if (c.withFrame)
      h.gl()->warmUpWithFirstFrame();
    else
      h.gl()->warmUp(480, 320, c.sizes);
    std::vector<ObjectPtr> balls;
    for (int i = 0; i < 80; ++i) {
      const std::string name = "ball" + std::to_string(i) + ".png";
      writeBall(h.tempDir() + "/" + name, 16, 16, static_cast<uint8_t>(i * 3));
      auto b = h.display().makeImage(nullptr, name, 24, 24, Dir::Temporary);
      ASSERT_TRUE(b);
      b->x = 40 + static_cast<float>(i % 10) * 40, b->y = 40 + static_cast<float>(i / 10) * 30;
      balls.push_back(b);
    }
    const auto px = frame(h);
    ASSERT_EQ(px.size(), 480u * 320u * 4u);
    EXPECT_NEAR(px[0], 0.72 * 255, 2) << "the warm-up's pixel is drawn over";
    EXPECT_NEAR(px[1], 0.88 * 255, 2);
    EXPECT_NEAR(px[2], 0.94 * 255, 2);
    for (int i = 0; i < 80; ++i) {
      const size_t at =
          ((40 + static_cast<size_t>(i / 10) * 30) * 480 + 40 + static_cast<size_t>(i % 10) * 40) * 4;
      EXPECT_NEAR(px[at], i * 3, 3) << "ball " << i;
    }
    EXPECT_TRUE(h.console().lines().empty());
  }
}

// The frames drawn to leave the driver's code stored as a later start looks for it (whole, with the
// programs linked anew for each, the first after the warm-up) show what any frame shows, and so do the
// frames after them, drawn only where something changed.
TEST(RenderMemory, TheFramesThatPrimeTheDriverShowTheSamePictureAndSoDoTheFramesAfterThem) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  h.gl()->warmUpWithFirstFrame();
  writeBall(h.tempDir() + "/ball.png", 16, 16, 60);
  auto ball = h.display().makeImage(nullptr, "ball.png", 60, 60, Dir::Temporary);
  ASSERT_TRUE(ball);
  ball->x = 100, ball->y = 100;
  // Pictures drawn with programs of other kinds: a wipe and a gradient.
  auto wipe = h.display().makeRect(nullptr, 250, 100, 100, 60);
  wipe->setFillColor(0.9f, 0.3f, 0.2f);
  wipe->wipe = LinearWipe{1, 1, 0.2f, 0.5f};
  auto shade = h.display().makeRect(nullptr, 380, 100, 100, 60);
  shade->gradient =
      RadialGradient{{0.29f, 0.21f, 0.13f, 0.0f}, {0.29f, 0.21f, 0.13f, 1}, 0.5f, 0.5f, 0.2f, 0.75f};
  const auto first = frame(h);
  ASSERT_EQ(first.size(), 480u * 320u * 4u);
  const size_t atBall = (100 * 480 + 100) * 4, atWipe = (100 * 480 + 250) * 4;
  ASSERT_LT(first[atBall], 100) << "the ball shows";
  ASSERT_GT(first[atWipe], 150) << "the wiped panel shows";

  h.gl()->primeDriverCache();
  for (const char* what : {"the first priming frame", "the second"}) {
    EXPECT_EQ(frame(h), first) << what;
    EXPECT_TRUE(h.gl()->lastDamage().full) << what << " is drawn whole";
  }
  EXPECT_EQ(frame(h), first) << "a frame with nothing changed";
  EXPECT_FALSE(h.gl()->lastDamage().full);
  ball->x = 300, ball->y = 250;
  const auto moved = frame(h);
  EXPECT_FALSE(h.gl()->lastDamage().full);
  EXPECT_LT(moved[(250 * 480 + 300) * 4], 100) << "the ball moved";
  ball->x = 100, ball->y = 100;
  EXPECT_EQ(frame(h), first) << "and back";
  EXPECT_TRUE(h.console().lines().empty()) << h.console().lines().front();
}

// A screen with one picture of its own, over the pictures every screen shares.
class PictureScene : public Scene {
 public:
  explicit PictureScene(Display& d, std::string file) : d_(d), file_(std::move(file)) {}
  void create(const Value&) override {
    auto img = d_.makeImage(view().get(), file_, 200, 150, Dir::Temporary);
    img->x = 240, img->y = 160;
  }

 private:
  Display& d_;
  std::string file_;
};

TEST(RenderMemory, AScenePurgeGivesBackWhatOnlyTheRemovedScenesUsed) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  writeBall(h.tempDir() + "/shared.png", 16, 16, 90);
  writeBall(h.tempDir() + "/one.png", 32, 32, 10);
  writeBall(h.tempDir() + "/two.png", 48, 48, 250);
  auto backdrop = h.display().makeImage(nullptr, "shared.png", 60, 60, Dir::Temporary);
  backdrop->x = backdrop->y = 40;
  auto& scenes = h.engine().scenes();
  scenes.registerScene("one", [&] { return std::make_unique<PictureScene>(h.display(), "one.png"); });
  scenes.registerScene("two", [&] { return std::make_unique<PictureScene>(h.display(), "two.png"); });
  const uint64_t shared = 16 * 16 * 4, one = 32 * 32 * 4, two = 48 * 48 * 4;

  ASSERT_TRUE(h.openScene("one"));
  h.advanceFrames(1);
  EXPECT_EQ(h.gl()->pictureBytes(), shared + one);
  ASSERT_TRUE(h.openScene("two"));
  EXPECT_EQ(h.gl()->pictureBytes(), shared + one + two) << "kept until a purge (or the budget)";
  scenes.removeOthers();
  h.advanceFrames(1);
  EXPECT_EQ(h.gl()->pictureBytes(), shared + two);
  // Back to the first screen, made anew: its picture is read again and shows.
  ASSERT_TRUE(h.openScene("one"));
  scenes.removeOthers();
  const auto px = frame(h);
  EXPECT_EQ(h.gl()->pictureBytes(), shared + one);
  ASSERT_FALSE(px.empty());
  EXPECT_LT(px[(160 * 480 + 240) * 4], 60) << "one's hue in the middle";
}

// Within one screen: a picture whose object is gone goes once it has not been drawn for two seconds or
// so; one whose object is only hidden stays, and so does one that another object takes up in time.
TEST(RenderMemory, PicturesNoObjectUsesForAWhileAreGivenBack) {
  Harness h(glOptions());
  ASSERT_NE(h.gl(), nullptr);
  writeBall(h.tempDir() + "/gone.png", 16, 16, 30);
  writeBall(h.tempDir() + "/hidden.png", 32, 32, 120);
  writeBall(h.tempDir() + "/again.png", 48, 48, 220);
  auto gone = h.display().makeImage(nullptr, "gone.png", 60, 60, Dir::Temporary);
  auto hidden = h.display().makeImage(nullptr, "hidden.png", 60, 60, Dir::Temporary);
  auto again = h.display().makeImage(nullptr, "again.png", 60, 60, Dir::Temporary);
  ASSERT_TRUE(gone && hidden && again);
  const uint64_t g = 16 * 16 * 4, hi = 32 * 32 * 4, a = 48 * 48 * 4;
  h.advanceFrames(1);
  ASSERT_EQ(h.gl()->pictureBytes(), g + hi + a);
  gone->removeSelf();
  hidden->isVisible = false;
  again->removeSelf();
  h.advanceFrames(100);
  EXPECT_EQ(h.gl()->pictureBytes(), g + hi + a) << "not yet: a burst may make the same sprite again";
  // The same picture on a new object before it went: kept, not read again.
  again = h.display().makeImage(nullptr, "again.png", 60, 60, Dir::Temporary);
  h.advanceFrames(200);
  EXPECT_EQ(h.gl()->pictureBytes(), hi + a);
  again->removeSelf();
  h.advanceFrames(200);
  EXPECT_EQ(h.gl()->pictureBytes(), hi);
  // Shown again, the hidden picture draws from the texture it kept.
  hidden->isVisible = true;
  h.advanceFrames(1);
  EXPECT_EQ(h.gl()->pictureBytes(), hi);
}

}  // namespace
}  // namespace eng
