// A selector of the kit: a row of items with the chosen one large in the middle and its neighbours small
// beside it; swipes and taps on the screen's sides turn the row, a tap on the middle item selects it
// ("onThemeSelection" {selection}).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Transitions.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

namespace game {

class Game;

struct CarouselItem {
  eng::ObjectPtr object;
  std::function<void()> spin;  // called when the item arrives in the middle
  int index = 0;               // its number from 1 in the list given to `construct`
};

class Carousel : public eng::Group {
 public:
  struct Dot {
    std::shared_ptr<eng::Group> group;
    eng::ObjectPtr inactive, active;
    void activate();
    void deactivate();
  };
  static constexpr float kSwipeSlop = 5;
  static constexpr float kStripSlop = 15;
  static constexpr float kSelectSlop = 10;
  static constexpr double kLayoutMs = 750;

  explicit Carousel(Game& g) : game_(g) {}

  void order_carosel_pieces();
  // "left" brings the item right of the middle to the middle, "right" the one left of it.
  void move_elements(const std::string& direction, const eng::TouchEvent& event);
  bool checkSwipeDirection(const eng::TouchEvent& event);
  bool onSceneTouch(const eng::TouchEvent& event);
  // Brings item k (its `index`) to the middle without a sound.
  void setSelected(int k);
  void construct_dots();
  void update_dots();
  // The carousel stops reacting to touches.
  void dispose();

  std::shared_ptr<eng::Rect> action_rect, right_action_rect, left_action_rect;

  // The items in the row's order, left to right.
  const std::vector<CarouselItem>& order() const { return order_; }
  // The middle position, from 1.
  size_t middlePosition() const { return middle_; }
  const CarouselItem* middleItem() const;
  const std::shared_ptr<eng::Group>& dotRow() const { return dotRow_; }
  const std::vector<Dot>& dots() const { return dots_; }

 private:
  friend struct CarouselMaker;
  void turn(const std::string& direction);
  bool onItemTouch(const eng::DisplayObject* item, const eng::TouchEvent& e);
  bool onStripTouch(const std::string& direction, std::optional<float>& press, const eng::TouchEvent& e);

  Game& game_;
  std::vector<CarouselItem> order_;
  size_t middle_ = 1;
  std::vector<eng::TransitionHandle> layout_;
  std::shared_ptr<eng::Group> dotRow_;
  std::vector<Dot> dots_;
  std::optional<float> pressX_, releaseX_, itemPressX_, rightPressX_, leftPressX_;
  eng::ListenerId ownListener_ = 0, rightListener_ = 0, leftListener_ = 0;
  std::vector<std::pair<eng::WeakObject, eng::ListenerId>> itemListeners_;
};

// The one carousel of the game at a time.
struct CarouselState {
  std::weak_ptr<Carousel> current;
};

namespace comp_carousel {
// The carousel on the stage until the owner inserts it, its origin meant for the screen's horizontal
// middle. Items without an object are left out. A carousel made earlier stops reacting.
std::shared_ptr<Carousel> construct(Game& g, std::vector<CarouselItem> items);
}  // namespace comp_carousel

}  // namespace game
