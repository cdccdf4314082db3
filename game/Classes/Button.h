// Image buttons: a plain picture, a picture with a white label, and two-state buttons from the
// user-interface sheet that press, release and latch.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace game {

class Game;

// `uisheet` with its data module: the sheet and the frame number of a frame name (0 when unknown).
struct UiSheet {
  eng::SheetPtr sheet;
  std::function<size_t(const std::string&)> getFrameIndex;
};

struct ButtonConfig {
  std::string file_on;
  float w = 0, h = 0;
  eng::Group* parent = nullptr;
  std::string label;  // constructWithLabel only
};

struct SheetButtonConfig {
  std::string off, on;
  std::optional<std::string> disabled;
  float sc = 0;  // 1 enlarges both images by 1.35
  float ax = 0, ay = 0;
  eng::Group* parent = nullptr;
  bool onClickedOver = false;  // latching
  bool ignoreSound = false;
};

class SheetButton : public eng::Group {
 public:
  std::shared_ptr<eng::Image> off, on, disabled;
  bool isEnabled() const { return enabled_; }
  void disable();
  void enable();
  // Stops the touch handling.
  void clean();

 private:
  friend struct SheetButtonMaker;
  bool enabled_ = true;
  eng::ListenerId touch_ = 0;
};

namespace Button {
std::shared_ptr<eng::Group> construct(Game& g, const ButtonConfig& config);
std::shared_ptr<eng::Group> constructWithLabel(Game& g, const ButtonConfig& config);
std::shared_ptr<SheetButton> constructFromSheet(Game& g, const SheetButtonConfig& config);
}  // namespace Button

}  // namespace game
