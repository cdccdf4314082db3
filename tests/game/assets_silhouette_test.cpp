// The generated silhouettes as the game shows them: on the board of each theme, drawn by the real renderer
// over the real scenery, the place the pieces go is one solid dark shape with nothing of the scenery in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/AssetChecks.h"
#include "tests/game/PuzzleRoad.h"

namespace game {
namespace {

using test::GameFixture;
using test::PuzzleRoad;

struct Board {
  std::string animal, theme;
  int pixelW, pixelH;
};

void PrintTo(const Board& b, std::ostream* os) {
  *os << b.animal << " at " << b.pixelW << "x" << b.pixelH;
}

class SilhouetteOnTheBoard : public ::testing::TestWithParam<Board> {};

TEST_P(SilhouetteOnTheBoard, IsOneSolidDarkShapeOverTheScenery) {
  if (!PuzzleRoad::haveResources()) GTEST_SKIP() << "the generated resources are not built";
  const Board b = GetParam();
  PuzzleRoad r("English", b.pixelW, b.pixelH);
  r.open(b.animal);
  ASSERT_EQ(r.g().selected_theme, b.theme);
  r.f.advance(1800);  // scattered: the silhouette stands alone among the pieces
  const std::string png = r.capture(b.animal + "-" + std::to_string(b.pixelW) + "-silhouette.png");
  if (png.empty()) GTEST_SKIP() << "no GL to draw with";
  int w = 0, h = 0;
  const std::vector<uint8_t> px = r.camera.gl->readPixels(w, h);
  ASSERT_EQ(w, b.pixelW);

  const auto& board = r.puzzle()->board();
  const auto sb = board->silhouette()->img->contentBounds();
  std::vector<eng::Bounds> pieces;
  for (const auto& p : board->pieces()) pieces.push_back(p->img->contentBounds());
  const assets_test::Surface mask =
      assets_test::loadRgba(GameFixture::defaultRes() + "/Assets/Images/Puzzles/Puzzles/" + b.animal + "/" +
                            b.animal + "-shadow.png");
  ASSERT_TRUE(mask);
  const float scale = r.e().screen().contentScale();
  std::vector<int> light;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float cx = (x + 0.5f) / scale, cy = (y + 0.5f) / scale;
      if (cx < sb.xMin || cx >= sb.xMax || cy < sb.yMin || cy >= sb.yMax) continue;
      const bool covered = std::any_of(pieces.begin(), pieces.end(), [&](const eng::Bounds& p) {
        return cx >= p.xMin - 2 && cx < p.xMax + 2 && cy >= p.yMin - 2 && cy < p.yMax + 2;
      });
      if (covered) continue;
      const int mx = int((cx - sb.xMin) / (sb.xMax - sb.xMin) * float(mask->w));
      const int my = int((cy - sb.yMin) / (sb.yMax - sb.yMin) * float(mask->h));
      const auto* m = static_cast<const uint8_t*>(mask->pixels) + my * mask->pitch + mx * 4;
      // Well inside the shape: its own pixel and those three base pixels round it are solid.
      bool inside = m[3] == 255;
      for (const int d : {-3, 3}) {
        const int ux = std::clamp(mx + d, 0, mask->w - 1), uy = std::clamp(my + d, 0, mask->h - 1);
        inside = inside && static_cast<const uint8_t*>(mask->pixels)[my * mask->pitch + ux * 4 + 3] == 255 &&
                 static_cast<const uint8_t*>(mask->pixels)[uy * mask->pitch + mx * 4 + 3] == 255;
      }
      if (!inside) continue;
      const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      light.push_back(std::max({p[0], p[1], p[2]}));
    }
  ASSERT_GT(light.size(), size_t(w) * size_t(h) / 50) << "too little of the silhouette in the open to judge";
  std::sort(light.begin(), light.end());
  const int darkest = light[light.size() / 100], lightest = light[light.size() * 99 / 100];
  // Dark, and even: the scenery under it (sky, leaves, trunks) makes no shape of its own.
  EXPECT_LE(lightest, 12);
  EXPECT_LE(lightest - darkest, 4) << "the scenery shows through";
}

INSTANTIATE_TEST_SUITE_P(
    Themes, SilhouetteOnTheBoard,
    ::testing::Values(Board{"Bear", "jungle", 2340, 1080}, Board{"Bear", "jungle", 960, 640},
                      Board{"Giraffe", "savanah", 2340, 1080}, Board{"Fox", "grassland", 1024, 768}),
    [](const auto& info) { return info.param.animal + std::to_string(info.param.pixelW); });

}  // namespace
}  // namespace game
