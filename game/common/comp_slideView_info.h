// A horizontal pager of whole slides for the kit's screens: a drag carries the slides with the finger and a
// drag of more than 40 units turns the page; optional arrows and page dots; "onSlide" {index} on each turn.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Transitions.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace game {

class Game;

class SlideView : public eng::Group {
 public:
  struct Options {
    bool shownav = false;   // arrows, beside the dots
    bool showpage = false;  // page dots
  };
  static constexpr float kGap = 20;
  static constexpr float kTurnDistance = 40;
  static constexpr double kMoveMs = 400;

  explicit SlideView(Game& g);

  // Slide n (from 1) in the middle at once, the others at their resting places.
  void jumpToImage(int n);
  // Slide n glides the last 20 units into place; false while an earlier quick jump is still gliding.
  bool quickJumpTo(int n);
  // The view stops reacting to drags and arrows; the objects stay.
  void cleanUp();

  int current() const { return current_; }
  size_t slideCount() const { return slides_.size(); }
  const std::vector<eng::ObjectPtr>& slides() const { return slides_; }
  const eng::ObjectPtr& surface() const { return surface_; }
  const std::shared_ptr<eng::Group>& navigation() const { return nav_; }
  const std::vector<eng::ObjectPtr>& dotsOff() const { return dotsOff_; }
  const std::vector<eng::ObjectPtr>& dotsOn() const { return dotsOn_; }
  const eng::ObjectPtr& prevArrow() const { return prev_; }
  const eng::ObjectPtr& nextArrow() const { return next_; }
  // Slide moves still running.
  size_t runningMoves() const;

  // Resting places of a slide's left edge, in the view's units.
  float centredLeft(const eng::DisplayObject& slide) const;
  float rightRestLeft(const eng::DisplayObject& slide) const;
  float leftRestLeft(const eng::DisplayObject& slide) const;
  // Where the slide's left edge is now.
  static float leftEdge(const eng::DisplayObject& slide);

 private:
  friend struct SlideViewMaker;
  void next();
  void previous();
  void snapBack();
  void updateIndicators();
  void cancelMoves();
  void moveTo(size_t index1, float left);
  void placeAt(size_t index1, float left);
  // The slides for a jump to n, slide n `offset` units from its centred place.
  void placeForJump(int n, float offset);
  bool onDrag(const eng::TouchEvent& e);
  eng::DisplayObject* slide(size_t index1) const;

  Game& game_;
  float W_, H_;
  std::vector<eng::ObjectPtr> slides_;
  eng::ObjectPtr surface_;
  std::shared_ptr<eng::Group> nav_;
  std::vector<eng::ObjectPtr> dotsOff_, dotsOn_;
  eng::ObjectPtr prev_, next_;
  eng::ListenerId dragListener_ = 0, prevListener_ = 0, nextListener_ = 0;
  int current_ = 1;
  float startX_ = 0, lastX_ = 0;
  bool dragging_ = false;
  bool quickJumpRunning_ = false;
  std::vector<eng::TransitionHandle> moves_;
};

// The one slide view of the game at a time.
struct SlideViewState {
  std::weak_ptr<SlideView> current;
};

namespace comp_slideView_info {
// The view at x 0 and `top` below the visible top, on the stage until the owner inserts it. `background`
// is a picture path; without one a practically invisible rectangle, shortened by top + bottom, takes the
// drags. A slide view made earlier stops reacting.
std::shared_ptr<SlideView> create(Game& g, const std::vector<eng::ObjectPtr>& slides,
                                  const SlideView::Options& options = {},
                                  const std::optional<std::string>& background = std::nullopt, float top = 0,
                                  float bottom = 0);
}  // namespace comp_slideView_info

}  // namespace game
