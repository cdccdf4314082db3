// A full-screen horizontal pager: slides side by side one screen width apart, turned by swipes, page
// dots and two arrows; every move ends in `onSlideJump`.
#pragma once
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Transitions.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"

namespace game {

class Game;

struct SliderConfig {
  std::vector<eng::ObjectPtr> images;  // one per slide, in page order
  double slideTime = 500;
  float sensitivity = 0;
  float pagination_padding = 0;
  float pagination_top_padding = 0;
  std::optional<float> slideTopPadding;
  bool showNext = false;
  struct Repos {
    float nextX = 0, nextY = 0, prevX = 0, prevY = 0;
  };
  std::optional<Repos> nextAndPrevRepos;
};

class Slider : public eng::Group {
 public:
  struct Slide {
    std::shared_ptr<eng::Group> group;
    eng::ObjectPtr content;
    float ox = 0, oy = 0, os = 1;  // where the content was placed, and its x scale
    eng::TransitionHandle move = 0;
  };
  struct Dot {
    int index = 0;
    std::shared_ptr<eng::Group> group;
    std::shared_ptr<eng::Image> current, other;  // the looks of the current slide's dot and the others'
    void activate();
    void deactivate();
  };

  explicit Slider(Game& g) : game_(g) {}
  // Nothing, after a console line, without a configuration or without slides.
  static std::shared_ptr<Slider> construct(Game& g, const std::optional<SliderConfig>& config);

  // index from 1; time in ms, `slideTime` when absent, 0 at once.
  void jumpToSlide(int index, std::optional<double> timeMs = std::nullopt);
  float getMinHeight() const;
  float getMaxHeight() const;
  // The dots and the arrows stop reacting; swipes still turn pages.
  void clean();
  // Off: only the slides on the screen show, not those next to it, which a swipe would bring in. For the
  // time its screen fades in or out, when no swipe is due and a neighbour's pictures would only add to
  // those of the other screen.
  void keepNeighbours(bool on);

  int currentIndex() const { return current_; }
  size_t slideCount() const { return slides_.size(); }
  // The `slide` of `onSlideJump`: the content of the current slide (event fields carry plain values only).
  eng::ObjectPtr slide() const;
  const std::shared_ptr<eng::Group>& strip() const { return strip_; }
  const std::vector<Dot>& dots() const { return dots_; }
  const std::shared_ptr<eng::Image>& prevArrow() const { return prev_; }
  const std::shared_ptr<eng::Image>& nextArrow() const { return next_; }

 private:
  void stepForward();
  void stepBack();
  void step(int delta);
  bool onSwipe(const eng::TouchEvent& e);
  // Shows the slides on the screen or next to it (only on it without neighbours), wherever the strip is
  // between where it stands and where it is going, and hides the others; a slide hidden gives its
  // pictures back.
  void showNear();

  Game& game_;
  std::shared_ptr<eng::Rect> back_;
  std::shared_ptr<eng::Group> strip_, dotsRow_;
  std::vector<Slide> slides_;
  std::vector<Dot> dots_;
  std::shared_ptr<eng::Image> prev_, next_;
  std::vector<std::pair<eng::DisplayObject*, eng::ListenerId>> controls_;
  SliderConfig config_;
  int current_ = 1;
  eng::TransitionHandle stripMove_ = 0;
  float targetX_ = 0;  // where the strip is going
  bool neighbours_ = true;
  // What the last pass of `showNear` decided from: the strip's span, the screen's width, the neighbours.
  std::array<float, 4> shownFor_{NAN, NAN, NAN, NAN};
  // The swipe under way.
  bool dragged_ = false;
  float startX_ = 0, lastX_ = 0;
};

}  // namespace game
