// The scroll view: content offset while dragging and after letting go, the hand-over of a row's touch,
// touches clipped to the window, and removal in the middle of a drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/widget/ScrollView.h"
#include "support/Harness.h"

namespace eng {
namespace {

// A list of 160 x 20 rows in a 160 x 170 window whose top-left corner is at (100, 135) on screen. Each row
// takes the focus and all its touches and hands a touch over once it moved more than 10 units, as a list
// row does.
struct List {
  Engine engine{EngineConfig{}};
  std::shared_ptr<Group> panel = engine.display().makeGroup(nullptr);
  std::shared_ptr<ScrollView> view;
  std::vector<std::string> log;
  static constexpr float kLeft = 100, kTop = 135;

  explicit List(int rows) {
    panel->x = 100;
    panel->y = 50;
    view = ScrollView::make(engine, panel.get(), {160, 170});
    view->y = 85;
    auto group = engine.display().makeGroup(view->content().get());
    for (int i = 0; i < rows; ++i) {
      auto row = engine.display().makeRect(group.get(), 0, 20.0f * i, 160, 19.5f);
      row->anchorX = row->anchorY = 0;
      const std::string name = "row" + std::to_string(i);
      std::weak_ptr<ScrollView> weakView = view;
      row->addTouchListener([this, name, weakView](const TouchEvent& e) {
        const char* phases[] = {"began", "moved", "ended", "cancelled"};
        log.push_back(name + " " + phases[static_cast<int>(e.phase)]);
        auto v = weakView.lock();
        if (e.phase == TouchPhase::Began) engine.input().setFocus(e.target->self());
        if (e.phase == TouchPhase::Moved && v &&
            (std::fabs(e.y - e.yStart) > 10 || std::fabs(e.x - e.xStart) > 10))
          v->handOverTouch(e);
        return true;
      });
      row->addTapListener([this, name](const TapEvent&) {
        log.push_back(name + " tap");
        return true;
      });
    }
    view->setScrollHeight(20.0f * rows);
  }
  // A drag through the given screen y values, one frame apart, resting 200 ms before lifting (no fling).
  void drag(float x, std::vector<float> ys, bool rest = true) {
    engine.touch(TouchPhase::Began, x, ys.front());
    for (size_t i = 1; i < ys.size(); ++i) {
      engine.advance(engine.frameMs());
      engine.touch(TouchPhase::Moved, x, ys[i]);
    }
    if (rest) engine.advance(200);
    engine.touch(TouchPhase::Ended, x, ys.back());
  }
  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

TEST(ScrollView, OffsetWhileDraggingAndAtRestAfterTheHandOver) {
  struct Case {
    const char* what;
    std::vector<float> ys;  // screen y of the finger, starting on row 2 (y 175)
    float dragged;          // offset just before lifting
    float rest;             // offset once it settled
    bool handedOver;
  };
  const float y0 = List::kTop + 45;
  const Case cases[] = {
      // 10 units is still a tap on the row; the row ends the touch and nothing scrolls.
      {"small move", {y0, y0 + 10}, 0, 0, false},
      // The list follows from the point of the hand-over (12 units in), not from the touch's start.
      {"scroll down", {y0, y0 - 5, y0 - 12, y0 - 60}, -48, -48, true},
      {"sideways then down", {y0, y0 - 3, y0 - 11, y0 - 31}, -20, -20, true},
      // Past the top the list follows by half and springs back to 0.
      {"pull past top", {y0, y0 + 12, y0 + 112}, 50, 0, true},
      // Past the bottom end (300 high in 170: at most −130) likewise.
      {"past the bottom", {y0, y0 - 12, y0 - 212}, -165, -130, true},
  };
  for (const auto& c : cases) {
    List list(15);
    // The drag's frames, with the touch injected between them.
    list.engine.touch(TouchPhase::Began, 180, c.ys.front());
    for (size_t i = 1; i < c.ys.size(); ++i) {
      list.engine.advance(list.engine.frameMs());
      list.engine.touch(TouchPhase::Moved, 180, c.ys[i]);
    }
    list.engine.advance(200);
    EXPECT_NEAR(list.view->contentOffset(), c.dragged, 1e-3) << c.what;
    EXPECT_FLOAT_EQ(list.view->content()->y, -85 + c.dragged) << c.what;
    list.engine.touch(TouchPhase::Ended, 180, c.ys.back());
    list.engine.advance(1500);
    EXPECT_NEAR(list.view->contentOffset(), c.rest, 1e-3) << c.what;
    EXPECT_FALSE(list.view->isMoving()) << c.what;
    EXPECT_EQ(list.logged("row2 cancelled"), c.handedOver) << c.what;
    EXPECT_EQ(list.logged("row2 ended"), !c.handedOver) << c.what;
    EXPECT_EQ(list.logged("row2 tap"), !c.handedOver) << c.what;
  }
}

TEST(ScrollView, AHandedOverTouchThatComesBackIsNoTapOnTheRow) {
  List list(15);
  const float y0 = List::kTop + 45;
  list.drag(180, {y0, y0 - 20, y0 - 2});
  EXPECT_TRUE(list.logged("row2 cancelled"));
  EXPECT_FALSE(list.logged("row2 tap"));
  EXPECT_FALSE(list.logged("row2 ended"));
  // Once the list is back at the top, the next touch goes to the rows again.
  list.engine.advance(1000);
  list.log.clear();
  list.drag(180, {y0, y0});
  EXPECT_TRUE(list.logged("row2 ended"));
}

TEST(ScrollView, DragOnTheEmptyWindowScrollsAShortListOnlyElastically) {
  List list(3);  // 60 units of rows in a 170 window: nowhere to scroll to
  const float y = List::kTop + 120;
  list.engine.touch(TouchPhase::Began, 180, y);
  list.engine.advance(list.engine.frameMs());
  list.engine.touch(TouchPhase::Moved, 180, y - 40);
  EXPECT_NEAR(list.view->contentOffset(), -20, 1e-3);
  list.engine.touch(TouchPhase::Ended, 180, y - 40);
  list.engine.advance(1000);
  EXPECT_NEAR(list.view->contentOffset(), 0, 1e-3);
  EXPECT_TRUE(list.log.empty());
}

TEST(ScrollView, TouchesReachOnlyRowsInsideTheWindow) {
  List list(15);
  // Row 10 lies at 200..220 of the content, below the 170 window: its screen place is outside.
  list.drag(180, {List::kTop + 205, List::kTop + 205});
  EXPECT_TRUE(list.log.empty());
  // Scrolled to the end (−130) it shows at 70..90 of the window.
  list.drag(180, {List::kTop + 160, List::kTop + 148, List::kTop + 18});
  EXPECT_NEAR(list.view->contentOffset(), -130, 1e-3);
  list.log.clear();
  list.drag(180, {List::kTop + 75, List::kTop + 75});
  EXPECT_EQ(list.log, (std::vector<std::string>{"row10 began", "row10 moved", "row10 ended", "row10 tap"}));
}

TEST(ScrollView, AFlingCarriesOnAndComesToRestWithinTheEnds) {
  List list(15);
  const float y0 = List::kTop + 150;
  list.drag(180, {y0, y0 - 12, y0 - 24, y0 - 36, y0 - 48}, false);
  const float atRelease = list.view->contentOffset();
  EXPECT_NEAR(atRelease, -36, 1e-3);
  list.engine.advance(100);
  EXPECT_LT(list.view->contentOffset(), atRelease - 20);
  list.engine.advance(3000);
  EXPECT_FALSE(list.view->isMoving());
  EXPECT_LE(list.view->contentOffset(), 0);
  EXPECT_GE(list.view->contentOffset(), -130);
  EXPECT_LT(list.view->contentOffset(), atRelease - 60);
}

TEST(ScrollView, ShorterContentSpringsBackAndRemovalMidDragIsHarmless) {
  List list(15);
  const float y0 = List::kTop + 150;
  list.engine.touch(TouchPhase::Began, 180, y0);
  list.engine.advance(list.engine.frameMs());
  list.engine.touch(TouchPhase::Moved, 180, y0 - 12);
  list.engine.advance(list.engine.frameMs());
  list.engine.touch(TouchPhase::Moved, 180, y0 - 112);
  EXPECT_NEAR(list.view->contentOffset(), -100, 1e-3);
  list.engine.touch(TouchPhase::Ended, 180, y0 - 112);
  list.engine.advance(1000);
  list.view->setScrollHeight(200);  // the end is now at −30
  list.engine.advance(1000);
  EXPECT_NEAR(list.view->contentOffset(), -30, 1e-3);

  list.engine.touch(TouchPhase::Began, 180, y0);
  list.engine.touch(TouchPhase::Moved, 180, y0 - 30);
  list.view->removeSelf();
  list.engine.touch(TouchPhase::Moved, 180, y0 - 60);
  list.engine.touch(TouchPhase::Ended, 180, y0 - 60);
  list.engine.advance(500);
  EXPECT_EQ(list.engine.input().focus(), nullptr);
  EXPECT_TRUE(list.view->isRemoved());
}

// Drawn scrolled to its end: the window shows content 130..300, rows above and below it are cut off.
TEST(ScrollView, DrawsOnlyInsideItsWindow) {
  test::HarnessOptions o;
  o.gl = true;
  o.background = {0.8f, 0.8f, 0.8f, 1};
  test::Harness h(o);
  ASSERT_NE(h.gl(), nullptr) << "no offscreen GL context";
  auto view = ScrollView::make(h.engine(), nullptr, {160, 170});
  view->x = 100;
  view->y = 135;
  for (int i = 0; i < 15; ++i) {
    auto row = h.display().makeRect(view->content().get(), 0, 20.0f * i, 160, 20);
    row->anchorX = row->anchorY = 0;
    if (i % 2)
      row->setFillColor(0.1f, 0.2f, 0.9f);
    else
      row->setFillColor(0.9f, 0.1f, 0.1f);
  }
  view->setScrollHeight(300);
  h.drag(180, 290, 180, 100, 10);
  h.advanceMs(2000);
  ASSERT_NEAR(view->contentOffset(), -130, 1e-3);
  ASSERT_FALSE(h.capturePng("scroll_view_end.png").empty());
  int w = 0, hh = 0;
  const auto px = h.gl()->readPixels(w, hh);
  auto red = [&](int x, int y) {
    return px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  };
  struct Case {
    int y, r;
    const char* what;
  };
  const Case cases[] = {
      {130, 204, "row 6 cut off above the window"},
      {140, 230, "row 6 inside"},
      {150, 26, "row 7"},
      {300, 230, "row 14, the last"},
      {310, 204, "nothing below the window"},
  };
  for (const auto& c : cases) EXPECT_NEAR(red(180, c.y), c.r, 3) << c.what;
  EXPECT_NEAR(red(90, 200), 204, 3) << "nothing left of the window";
}

}  // namespace
}  // namespace eng
