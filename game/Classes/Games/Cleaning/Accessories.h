// A dressing-up step for a washed animal: three accessories (a bow, glasses, a hat) handed out one at a
// time on a shadow panel in the lower left corner, each to be dragged onto its black silhouette. One
// that comes within 10 units of its place snaps onto it with stars; one let go elsewhere goes back. After
// the third, "onAccessoriesEnd".
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/SheetModule.h"
#include "game/common/comp_drag.h"

namespace game {
class Game;
}

namespace game::cleaning {

class Accessories : public eng::Group {
 public:
  static constexpr const char* kEnd = "onAccessoriesEnd";
  static constexpr const char* kPanel = "Assets/Interface/shadow-panel.png";
  static constexpr std::array<std::string_view, 3> kFramesUsed{"uacc1", "uacc3", "uacc2"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));
  // Targets on a screen of 864 x 486, in the order they are handed out.
  static constexpr float kRefW = 864, kRefH = 486;
  static constexpr std::array<std::array<float, 2>, 3> kTargets{{{406, 328}, {407, 253}, {334, 97}}};
  static constexpr float kSnap = 10, kPanelSide = 167.2f, kPanelAway = 150;
  static constexpr double kPanelMs = 400, kGrowDelayMs = 400, kGrowMs = 550, kBackMs = 350, kNextMs = 1000;

  struct Item {
    std::string frame;
    float targetX = 0, targetY = 0, homeX = 0, homeY = 0;
    std::shared_ptr<eng::Image> image, silhouette;
    bool placed = false;
  };

  // The two arguments are not read. Hands out the first accessory at once.
  static std::shared_ptr<Accessories> construct(Game& g, const eng::Value& = {}, const eng::Value& = {});
  explicit Accessories(Game& g);

  // Hands out the next accessory after `delayMs`; after the third, sends the end.
  void handOut(double delayMs = 0);

  int handedOut() const { return count_; }
  const std::vector<Item>& items() const { return items_; }
  const std::shared_ptr<eng::Image>& panel() const { return panel_; }
  float panelRestX() const { return restX_; }
  float panelRestY() const { return restY_; }

 private:
  void next();
  void showPanel();
  void hidePanel();
  void grab(size_t i);
  void moved(size_t i);
  void dropped(size_t i);
  void place(size_t i);

  Game& g_;
  LoadedSheet sheet_;
  std::vector<Item> items_;
  std::vector<std::unique_ptr<Drag>> drags_;
  std::shared_ptr<eng::Image> panel_;
  float restX_ = 0, restY_ = 0;
  int count_ = 0;
};

}  // namespace game::cleaning
