// One habitat of the sorting game: the habitat's picture in a rounded window of its holder, a flash copy
// of it for a right drop, and a column of small icons along the outer edge, one for each animal sorted
// onto it. Its `name` is its theme, which the drop test compares with a tile's.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Classes/Games/Sorting/DragNode.h"

namespace game {

class Game;

class ImagePanel : public eng::Group {
 public:
  static constexpr float kHolderW = 662, kHolderH = 412;    // times the size factor
  static constexpr float kPictureW = 548, kPictureH = 416;  // times the size factor
  static constexpr float kColumnW = 68, kColumnInset = 3, kIconGap = 2.5f, kIconScale = 0.13f;
  // A set brings six animals of each habitat: the column has room for six icons within the holder.
  static constexpr int kIconsPerColumn = 6;
  static constexpr float kPanelScale = 0.8f;
  static constexpr float kShake = 10;
  static constexpr double kBlinkMs = 250, kShakeMs = 150, kShakeBackMs = 75;
  static constexpr double kIconAfterMs = 500, kIconFadeMs = 500;

  // The size factor: 0.5, or 0.55 on screens wider than 1.9:1.
  static float sizeFactor(double aspectRatio) { return aspectRatio > 1.9 ? 0.55f : 0.5f; }

  // `side` is "l" (the column on the left, the picture at the holder's right end) or "r".
  static std::shared_ptr<ImagePanel> construct(Game& g, const SortingThemeMap& themeMap,
                                               const std::string& theme, const std::string& side);
  explicit ImagePanel(Game& g) : g_(g) {}

  std::string side;
  float k = 0.5f;
  std::shared_ptr<eng::Image> holder, picture, flash;
  std::shared_ptr<eng::Group> column;
  // Where the panel rests across; the shakes of a wrong drop start and end there.
  float homeX = 0;

  // After the delay the flash copy lights up to half and goes out again, 250 ms each way.
  void blink(double delayMs = 0);
  // Shakes the panel about its home: left, right, (after the delay again) left, and home.
  void no(double delayMs = 0);
  // A small icon of the animal under those already in the column (its picture at 0.13, or smaller where six
  // of them would not fit in the holder); it fades in from 500 ms on with "place", "star" and a burst of
  // stars. The delay is not used.
  std::shared_ptr<eng::Image> addObject(double delayMs, const std::string& animal);
  // The tallest an icon may be.
  float iconHeight() const;

 private:
  void shakeTo(float x, double ms, double delayMs, std::function<void()> then);
  Game& g_;
};

}  // namespace game
