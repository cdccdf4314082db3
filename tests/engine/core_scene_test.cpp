// Scene changes: order of events, params, effects, overlays and purging.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"

namespace eng {
namespace {

// Lives outside the scenes, so what a scene writes in exit and destroy can still be read when the
// scene is gone.
struct Log {
  std::vector<std::string> lines;
};

// Writes each call it gets as name and event. For create and enter it adds the "animal" param, or
// "-" where none was passed, which shows whether params arrived.
class Probe : public Scene {
 public:
  Probe(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void create(const Value& p) override { log_.lines.push_back(name_ + ".create " + p["animal"].asText("-")); }
  void enter(const Value& p) override { log_.lines.push_back(name_ + ".enter " + p["animal"].asText("-")); }
  void exit() override { log_.lines.push_back(name_ + ".exit"); }
  void destroy() override { log_.lines.push_back(name_ + ".destroy"); }

 private:
  Log& log_;
  std::string name_;
};

struct Scenes {
  Engine engine{EngineConfig{}};
  Log log;
  SceneManager& sm = engine.scenes();
  Scenes() {
    // The factories run later, when a scene is first needed. Keeping the pointer n is enough
    // because it points to a string literal; they also keep this, so the struct must not be moved.
    for (const char* n : {"Scenes.scene-menu", "Scenes.scene-puzzle", "common.scene-privacy"})
      sm.registerScene(n, [this, n] { return std::make_unique<Probe>(log, n); });
  }
};

// Exit and create run inside gotoScene, while enter waits for the end of the effect. With 400 ms,
// the effect is still running at 300 and over at 450.
TEST(Scenes, ChangeRunsExitThenCreateThenEffectThenEnterWithParams) {
  Scenes s;
  s.sm.gotoScene("Scenes.scene-menu");
  // Drops the lines of the first visit, so the checks below see this change alone.
  s.log.lines.clear();
  SceneOptions o;
  o.effect = SceneEffect::CrossFade;
  o.timeMs = 400;
  o.params = Value::object({{"animal", "Bear"}});
  s.sm.gotoScene("Scenes.scene-puzzle", o);
  EXPECT_EQ(s.log.lines,
            (std::vector<std::string>{"Scenes.scene-menu.exit", "Scenes.scene-puzzle.create Bear"}));
  EXPECT_TRUE(s.sm.isChanging());
  s.engine.advance(300);
  EXPECT_EQ(s.log.lines.size(), 2u);
  s.engine.advance(150);
  EXPECT_EQ(s.log.lines.back(), "Scenes.scene-puzzle.enter Bear");
  EXPECT_EQ(s.sm.currentName(), "Scenes.scene-puzzle");
  // The leaving view is hidden once the effect is over.
  EXPECT_FALSE(s.sm.scene("Scenes.scene-menu")->view()->isVisible);
}

// A game may cancel all its transitions in the middle of a scene change. The effect must still run
// to its end, or the new view would stay where it was, shifted or half faded.
TEST(Scenes, EffectsSurviveTheGamesCancelAll) {
  for (SceneEffect e : {SceneEffect::CrossFade, SceneEffect::SlideLeft, SceneEffect::SlideUp,
                        SceneEffect::SlideDown, SceneEffect::SlideRight, SceneEffect::ZoomOutInFade}) {
    Scenes s;
    s.sm.gotoScene("Scenes.scene-menu");
    SceneOptions o;
    o.effect = e;
    o.timeMs = 400;
    s.sm.gotoScene("Scenes.scene-puzzle", o);
    s.engine.advance(100);
    s.engine.transitions().cancelAll();
    // Brings the time to 500 ms, past the 400 of the effect, when the view must be at rest at 0, 0
    // and fully opaque.
    s.engine.advance(400);
    EXPECT_EQ(s.sm.currentName(), "Scenes.scene-puzzle") << static_cast<int>(e);
    auto v = s.sm.scene("Scenes.scene-puzzle")->view();
    EXPECT_FLOAT_EQ(v->x, 0);
    EXPECT_FLOAT_EQ(v->y, 0);
    EXPECT_FLOAT_EQ(v->alpha, 1);
  }
}

// Both refusals answer false and leave the current scene as it is; the unknown name is also
// reported on the console.
TEST(Scenes, UnknownNameAndTheCurrentSceneChangeNothing) {
  Scenes s;
  s.sm.gotoScene("Scenes.scene-menu");
  s.engine.console().clear();
  EXPECT_FALSE(s.sm.gotoScene("scene-main-menu"));
  EXPECT_TRUE(s.engine.console().contains("scene-main-menu"));
  EXPECT_FALSE(s.sm.gotoScene("Scenes.scene-menu"));
  EXPECT_EQ(s.sm.currentName(), "Scenes.scene-menu");
}

TEST(Scenes, RequestsDuringAChangeAreIgnoredForTheSameTargetAndDeferredOtherwise) {
  Scenes s;
  s.sm.gotoScene("Scenes.scene-menu");
  SceneOptions o;
  o.effect = SceneEffect::CrossFade;
  o.timeMs = 400;
  s.sm.gotoScene("Scenes.scene-puzzle", o);
  EXPECT_FALSE(s.sm.gotoScene("Scenes.scene-puzzle", o));  // a second tap
  s.log.lines.clear();
  // Another target is remembered until the effect ends. The puzzle then gets its enter before its
  // exit, so the two stay paired, and the menu follows within the same advance because this
  // request has no effect. The menu still exists from its first visit, hence no create line.
  s.sm.gotoScene("Scenes.scene-menu");
  s.engine.advance(500);
  EXPECT_EQ(s.sm.currentName(), "Scenes.scene-menu");
  EXPECT_EQ(s.log.lines, (std::vector<std::string>{"Scenes.scene-puzzle.enter -", "Scenes.scene-puzzle.exit",
                                                   "Scenes.scene-menu.enter -"}));
}

// The overlay is closed and destroyed first, then the scene beneath exits. That scene gets no
// destroy: leaving a scene keeps it until a purge.
TEST(Scenes, ChangeWhileAnOverlayShowsClosesBoth) {
  Scenes s;
  s.sm.gotoScene("Scenes.scene-menu");
  SceneOptions ov;
  ov.modal = true;
  s.sm.showOverlay("common.scene-privacy", ov);
  EXPECT_EQ(s.sm.overlayName(), "common.scene-privacy");
  // The overlay's own purge keeps the scene beneath.
  s.sm.removeOthers();
  EXPECT_TRUE(s.sm.exists("Scenes.scene-menu"));
  s.log.lines.clear();
  // No options means no effect, so enter has already run when this returns.
  s.sm.gotoScene("Scenes.scene-puzzle");
  EXPECT_EQ(s.log.lines,
            (std::vector<std::string>{"common.scene-privacy.exit", "common.scene-privacy.destroy",
                                      "Scenes.scene-menu.exit", "Scenes.scene-puzzle.create -",
                                      "Scenes.scene-puzzle.enter -"}));
  EXPECT_EQ(s.sm.overlayName(), "");
}

TEST(Scenes, ModalOverlaySwallowsTouchesBeneathUntilHidden) {
  Scenes s;
  s.sm.gotoScene("Scenes.scene-menu");
  // Put into the menu's own view, so it lies beneath the overlay.
  auto button = s.engine.display().makeRect(s.sm.scene("Scenes.scene-menu")->view().get(), 100, 100, 50, 50);
  int presses = 0;
  button->addTouchListener([&](const TouchEvent&) { return ++presses, true; });
  SceneOptions ov;
  ov.modal = true;
  s.sm.showOverlay("common.scene-privacy", ov);
  s.engine.touch(TouchPhase::Began, 100, 100);
  s.engine.touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(presses, 0);
  s.sm.hideOverlay(true);
  s.engine.touch(TouchPhase::Began, 100, 100);
  // The listener counts every phase it hears; just the press has been sent since the overlay went,
  // hence 1.
  EXPECT_EQ(presses, 1);
}

// The menu had its exit when the puzzle came, so the purge adds destroy alone, and the current
// scene is spared.
TEST(Scenes, PurgeDestroysOthersAndTheNextVisitBuildsAFreshScene) {
  Scenes s;
  s.sm.gotoScene("Scenes.scene-menu");
  s.sm.gotoScene("Scenes.scene-puzzle");
  s.log.lines.clear();
  s.sm.removeOthers();
  EXPECT_EQ(s.log.lines, (std::vector<std::string>{"Scenes.scene-menu.destroy"}));
  s.log.lines.clear();
  s.sm.gotoScene("Scenes.scene-menu");
  EXPECT_EQ(s.log.lines[1], "Scenes.scene-menu.create -");
}

TEST(Display, GroupBoundsIncludeHiddenChildrenAndRemovalIsIdempotent) {
  Engine e{EngineConfig{}};
  auto g = e.display().makeGroup();
  auto a = e.display().makeRect(g.get(), 0, 0, 10, 10);
  auto b = e.display().makeRect(g.get(), 100, 0, 10, 10);
  b->isVisible = false;
  b->alpha = 0;
  // The rects reach from -5 to 5 and from 95 to 105, so the width is 110 with the hidden one
  // counted in.
  EXPECT_FLOAT_EQ(g->width(), 110);
  g->x = 50;
  g->setScale(2);
  const Bounds cb = g->contentBounds();
  // Left edge: 50 - 5 * 2 = 40; right edge: 50 + 105 * 2 = 260. The centre of b, at 100 in the
  // group, comes to 50 + 100 * 2 = 250.
  EXPECT_FLOAT_EQ(cb.xMin, 40);
  EXPECT_FLOAT_EQ(cb.xMax, 260);
  float cx, cy;
  b->localToContent(0, 0, cx, cy);
  EXPECT_FLOAT_EQ(cx, 250);
  g->removeSelf();
  g->removeSelf();
  EXPECT_TRUE(a->isRemoved());
  EXPECT_TRUE(b->isRemoved());
  // Making something into a removed group is harmless and leaves it removed.
  auto late = e.display().makeRect(g.get(), 0, 0, 5, 5);
  EXPECT_TRUE(late->isRemoved());
  EXPECT_EQ(g->childCount(), 0u);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(Display, EventsReachListenersPresentAtDispatchEvenWhenEachRemovesItself) {
  Engine e{EngineConfig{}};
  auto g = e.display().makeGroup();
  int calls = 0;
  // Sized before the loop, because each listener refers to its own element: growing the vector
  // would move the ids away. The id is stored after the listener is made but is read no earlier
  // than the dispatch.
  std::vector<ListenerId> ids(3);
  for (auto& id : ids)
    id = g->addEventListener("onSoundComplete", [&, &my = id](const Event&) {
      ++calls;
      g->removeListener(my);
      // Added during the dispatch, so not part of it: the count stays at 3 instead of rising to 6.
      g->addEventListener("onSoundComplete", [&](const Event&) { return ++calls, false; });
      return false;
    });
  g->dispatchEvent("onSoundComplete");
  EXPECT_EQ(calls, 3);
}

// A mask and a gradient are kept apart from the object, and its listener lists made with its first
// listener: each still behaves as the object's own value.
TEST(Display, MasksGradientsAndListenersKeptApartAreEachObjectsOwn) {
  Engine e{EngineConfig{}};
  auto a = e.display().makeRect(nullptr, 0, 0, 10, 10);
  // With no listener ever added, dispatching, tapping and removing an unknown id must all pass
  // without effect.
  EXPECT_FALSE(a->dispatchEvent("onSoundComplete"));
  EXPECT_FALSE(a->deliverTap(TapEvent{}));
  EXPECT_FALSE(a->hasTouchListeners());
  a->removeListener(42);

  a->mask = Mask{"mask", 30, 30};
  // Copying copies the mask itself and not a pointer to it: setting 5 here leaves the 30 in a, and
  // emptying a's mask later leaves the copy's 5.
  Boxed<Mask> copy = a->mask;
  copy->width = 5;
  EXPECT_FLOAT_EQ(a->mask->width, 30);
  a->mask = std::optional<Mask>();
  EXPECT_FALSE(a->mask);
  EXPECT_FLOAT_EQ(copy->width, 5);
  a->gradient = RadialGradient{};
  EXPECT_FLOAT_EQ(a->gradient.value().outerRadius, 0.75f);

  int removed = 0;
  a->onRemoved([&] { ++removed; });
  a->addTouchListener([](const TouchEvent&) { return true; });
  EXPECT_TRUE(a->hasTouchListeners());
  // Runs the removal callback once and drops the listeners with it.
  a->removeSelf();
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(a->hasTouchListeners());
}

}  // namespace
}  // namespace eng
