// The quiz's scene: its ways out and their adverts, the turn of the stored mode, the next-mode card, one
// navigation only, the end dialog over the back button, the back key during a blocking wait, and the pause
// routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EducationFixture.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/Education/Timer.h"
#include "game/Classes/Games/PauseDialog.h"
#include "game/Classes/Slider.h"
#include "game/Classes/Util/Overlay.h"
#include "game/SceneList.h"
#include "game/Scenes/Games/scene-education.h"
#include "game/Scenes/scene-menu.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::centreX;
using test::centreY;

constexpr const char* kMenu = "Scenes.scene-menu";

struct Visit {
  std::string scene;
  eng::Value params;
  float y = 0, alpha = 1;  // the view halfway through the change in
};

// Stands in for the screens the quiz leaves for, and notes how it came in.
class Probe : public eng::Scene {
 public:
  Probe(Game& g, std::vector<Visit>& log, std::string name) : g_(g), log_(log), name_(std::move(name)) {}
  void create(const eng::Value& p) override { log_.push_back({name_, p}); }
  void enter(const eng::Value&) override { g_.engine.scenes().removeOthers(); }

 private:
  Game& g_;
  std::vector<Visit>& log_;
  std::string name_;
};

struct SceneFixture {
  // With `probes`, the menu and the two detours are stand-ins that stay where they are.
  explicit SceneFixture(bool probes = true, test::GameOptions o = {}) : f(std::move(o)) {
    registerScenes(*f.g);
    if (probes)
      for (const std::string name : {kMenu, "transition-helper", "transition-helper-ADS"})
        f.engine->scenes().registerScene(
            name, [this, name] { return std::make_unique<Probe>(*f.g, visits, name); });
    f.start();
  }
  // Null when the quiz is not among the scenes; open() relies on it being there and does not
  // check.
  SceneEducation* scene() {
    return dynamic_cast<SceneEducation*>(f.engine->scenes().scene(SceneEducation::kName));
  }
  // The mode is saved before the scene is entered, because the game picks its mode from the store
  // when it is built. Passing nullopt leaves the store alone, which is how a first visit is tried.
  SceneEducation& open(std::optional<int> mode = 1) {
    if (mode) f.storePtr->save(Education::kModeKey, *mode);
    f.engine->scenes().gotoScene(SceneEducation::kName);
    f.advance(50);
    return *scene();
  }
  // Plays on without answering until the end dialog and the next-mode card are both in.
  void toTheEnd() {
    // 99.1 s in all: the round, the 4.5 s after time-up, the 3 s during which the card cannot be
    // pressed, and a little for it to rise.
    f.advance(91'000 + 4500 + 3000 + 600);
    ASSERT_TRUE(scene()->gameOver());
    ASSERT_TRUE(scene()->nextButton());
  }
  // Marks an advert as loaded and runs the clock on to 61 s, or leaves it if it is later already.
  // Called just after open(), it still falls inside the round, so the back button and key are
  // tried in mid-game.
  void advertReady() {
    f.plugin->ready["SAV"] = true;
    if (f.engine->nowMs() < 61'000) f.advance(61'000 - f.engine->nowMs());
  }
  void tapOn(const eng::DisplayObject& o) { f.tapOn(o); }
  // Follows the change under way, noting the new view halfway through.
  void settle() {
    f.advance(200);
    if (!visits.empty()) {
      // If the new scene has gone by now, the visit keeps y 0 and alpha 1.
      if (auto* s = f.engine->scenes().scene(visits.back().scene)) {
        visits.back().y = s->view()->y;
        visits.back().alpha = s->view()->alpha;
      }
    }
    f.advance(600);
  }

  test::GameFixture f;
  std::vector<Visit> visits;
};

TEST(EduScene, EachWayOutTakesItsRouteWithTheAdvertWhereItIsOffered) {
  // The order counts: everything from BackKeyAtTheEnd on is played to the end first, through the
  // >= below. A trigger for the middle of a round belongs before it.
  enum Trigger { BackButton, BackKey, BackKeyAtTheEnd, Home, Replay, NextMode };
  const struct {
    Trigger trigger;
    bool advert;
    const char* scene;
    const char* next;  // the detour's next_scene
    bool slides;       // slides up rather than fades
    int stored;        // the stored mode afterwards (the game played mode 1, and stores 2 at its end)
  } cases[] = {
      {BackButton, false, kMenu, "", false, 1},
      {BackButton, true, "transition-helper-ADS", kMenu, false, 1},
      {BackKey, true, kMenu, "", false, 1},
      {BackKeyAtTheEnd, true, kMenu, "", false, 2},
      {Home, false, kMenu, "", true, 2},
      {Home, true, "transition-helper-ADS", kMenu, false, 2},
      {Replay, false, "transition-helper", SceneEducation::kName, false, 1},
      {Replay, true, "transition-helper-ADS", SceneEducation::kName, false, 1},
      {NextMode, false, "transition-helper", SceneEducation::kName, false, 2},
      {NextMode, true, "transition-helper-ADS", SceneEducation::kName, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.trigger) + (c.advert ? " with an advert" : ""));
    // Each case gets a game of its own, as a way out can be taken once only.
    SceneFixture t;
    SceneEducation& s = t.open(1);
    if (c.advert) t.advertReady();
    if (c.trigger >= BackKeyAtTheEnd) t.toTheEnd();
    const auto& dialog = s.gameOver();
    switch (c.trigger) {
      case BackButton:
        t.tapOn(*s.backButton());
        break;
      case BackKey:
      case BackKeyAtTheEnd:
        t.f.back();
        break;
      case Home:
        t.tapOn(*dialog->button("Home"));
        break;
      case Replay:
        t.tapOn(*dialog->button("Replay"));
        break;
      case NextMode:
        t.tapOn(*s.nextButton());
        break;
    }
    t.settle();
    ASSERT_EQ(t.visits.size(), 1u);
    EXPECT_EQ(t.visits[0].scene, c.scene);
    // A direct trip carries no next_scene, which reads as the empty text expected in the table.
    EXPECT_EQ(t.visits[0].params["next_scene"].asText(""), c.next);
    if (c.slides) {
      EXPECT_GT(t.visits[0].y, 1) << "slides up from below";
    } else {
      EXPECT_FLOAT_EQ(t.visits[0].y, 0);
      EXPECT_LT(t.visits[0].alpha, 1) << "fades in";
    }
    EXPECT_EQ(eduModeIndex(*t.f.g), c.stored);
    // No overlay state at all passes too, since then nothing can be blocking the screen.
    const auto* ov = t.f.g->findState<OverlayState>();
    EXPECT_TRUE(ov == nullptr || ov->global_overlays.empty());
  }
}

// Replay plays the mode just played again; the next-mode card plays the one after it; so does a later
// visit after Home. Each game builds from scratch.
TEST(EduScene, TheModesTakeTurnsAndReplayStepsBack) {
  // Real scenes here, as the detour has to lead on into a new game by itself.
  SceneFixture t(false);
  SceneEducation* s = &t.open(std::nullopt);
  EXPECT_EQ(s->game()->mode(), EduMode::Image) << "nothing stored";
  // The end of a game stores the following mode and Replay takes that step back. So from Image (1,
  // then 2 stored) Replay returns to 1, "next" goes to 2 and 3, Replay at TrueFalse stays at 3,
  // and "next" wraps round to 1.
  const struct {
    const char* press;
    EduMode then;
  } steps[] = {{"Replay", EduMode::Image},     {"next", EduMode::Sound}, {"next", EduMode::TrueFalse},
               {"Replay", EduMode::TrueFalse}, {"next", EduMode::Image}, {"Home", EduMode::Sound}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    const auto before = s->game();
    t.toTheEnd();
    if (std::string(step.press) == "next")
      t.tapOn(*s->nextButton());
    else
      t.tapOn(*s->gameOver()->button(step.press));
    t.f.advance(3500);
    if (std::string(step.press) == "Home") {
      ASSERT_EQ(t.f.engine->scenes().currentName(), kMenu);
      t.f.engine->scenes().gotoScene(SceneEducation::kName);
      t.f.advance(500);
    }
    ASSERT_EQ(t.f.engine->scenes().currentName(), SceneEducation::kName);
    // Fetched again each time, because the new game comes with a new scene and the old pointer no
    // longer serves.
    s = t.scene();
    ASSERT_NE(s->game(), before) << "built anew";
    EXPECT_EQ(s->game()->mode(), step.then);
  }
}

TEST(EduScene, TheNextModeCardAnnouncesTheNextModeAndCannotBePressedForThreeSeconds) {
  // The argument is the mode to come, not the one just played: after mode 1 the card shows picture
  // 2. A number outside 1 to 3, such as 0, gets the first picture.
  EXPECT_EQ(nextModePicture(1), "next-shadow");
  EXPECT_EQ(nextModePicture(2), "next-sound");
  EXPECT_EQ(nextModePicture(3), "next-tf");
  EXPECT_EQ(nextModePicture(0), "next-shadow");
  const struct {
    int played;
    const char* picture;
    int pixelW, pixelH;
  } cases[] = {{1, "next-sound", 1280, 720},
               {2, "next-tf", 960, 640},
               {3, "next-shadow", 1024, 768},
               {1, "next-sound", 2400, 1080}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    test::GameOptions o;
    o.pixelWidth = c.pixelW;
    o.pixelHeight = c.pixelH;
    SceneFixture t(true, o);
    SceneEducation& s = t.open(c.played);
    while (!s.gameOver() && t.f.engine->nowMs() < 100'000) t.f.advance(t.f.engine->frameMs());
    // The loop above goes one frame at a time so that the card is met as it appears, with its
    // whole wait still ahead. The limit of 100 s ends the loop if no dialog comes.
    ASSERT_TRUE(s.gameOver());
    const auto next = s.nextButton();
    ASSERT_TRUE(next);
    EXPECT_NE(next->source.file.find(std::string("Education/") + c.picture), std::string::npos);
    const auto& screen = t.f.engine->screen();
    const float W = screen.actualWidth(), H = screen.actualHeight();
    const auto box = next->contentBounds();
    // Only the widest screen has room for the card at full size and its usual place. On the others
    // it shrinks, keeping its proportions, to fit between the panel and the screen's edge.
    if (c.pixelW == 2400) {
      EXPECT_NEAR(box.xMin, 0.75f * W, 1e-3) << "three quarters across";
      EXPECT_NEAR(box.width(), 149, 1e-3);
      EXPECT_NEAR(box.height(), 172, 1e-3);
    } else {
      EXPECT_LE(box.xMax, W) << "whole on a narrow screen";
      EXPECT_GE(box.xMin, s.gameOver()->panelBackground()->contentBounds().xMax) << "beside the panel";
      EXPECT_NEAR(box.width() / box.height(), 149.f / 172, 1e-3);
    }
    EXPECT_EQ(s.view()->indexOf(next.get()), int(s.view()->childCount()) - 1) << "above the dialog";
    // Untouchable while it waits, risen into the middle after it.
    t.f.advance(2800);
    t.tapOn(*next);
    t.f.advance(100);
    EXPECT_TRUE(t.visits.empty()) << "within the first 3 s";
    // 3600 ms after the card appeared: the wait of 3 s is over and the rise to the middle has
    // finished.
    t.f.advance(700);
    EXPECT_FLOAT_EQ(next->alpha, 1);
    EXPECT_NEAR(centreY(*next), H / 2, 1e-3);
    t.tapOn(*next);
    t.settle();
    ASSERT_EQ(t.visits.size(), 1u);
    EXPECT_EQ(t.visits[0].scene, "transition-helper");
  }
}

TEST(EduScene, OnlyTheFirstWayOutActs) {
  SceneFixture t;
  SceneEducation& s = t.open(2);
  t.toTheEnd();
  // Four ways out with no time passing between them, so the later three come before the first has
  // changed the scene. Mode 2 stored 3 at its end and Replay makes it 2; a second step back would
  // leave 1.
  t.tapOn(*s.gameOver()->button("Replay"));
  t.tapOn(*s.nextButton());
  t.tapOn(*s.gameOver()->button("Home"));
  t.f.back();
  t.settle();
  ASSERT_EQ(t.visits.size(), 1u);
  EXPECT_EQ(t.visits[0].scene, "transition-helper");
  EXPECT_EQ(eduModeIndex(*t.f.g), 2) << "stepped back once";
}

TEST(EduScene, TheEndDialogCoversTheBackButtonButNotTheBackKey) {
  SceneFixture t;
  SceneEducation& s = t.open(1);
  t.toTheEnd();
  t.tapOn(*s.backButton());
  t.settle();
  EXPECT_TRUE(t.visits.empty());
  t.f.back();
  t.settle();
  ASSERT_EQ(t.visits.size(), 1u);
  EXPECT_EQ(t.visits[0].scene, kMenu);
}

// Leaving with the back key in the 4.5 s after time-up, while the screen is blocked, leaves no blocker: the
// menu that follows takes a tap at once.
TEST(EduScene, TheBackKeyDuringABlockingWaitLeavesATouchableMenu) {
  SceneFixture t(false);
  t.f.engine->random().seed(77);
  SceneEducation& s = t.open(1);
  // Just past the end of the round and inside the 4.5 s wait. The two assertions that follow make
  // sure the back key really is pressed while the screen is blocked.
  t.f.advance(92'000);
  ASSERT_TRUE(s.game()->isTimeUp());
  ASSERT_FALSE(t.f.g->state<OverlayState>().global_overlays.empty()) << "blocked";
  t.f.back();
  t.f.advance(600);
  ASSERT_EQ(t.f.engine->scenes().currentName(), kMenu);
  EXPECT_TRUE(t.f.g->state<OverlayState>().global_overlays.empty());
  // Outlasts the rest of the 4.5 s wait, so a timer left over from the quiz would go off now,
  // under the menu.
  t.f.advance(5000);
  EXPECT_TRUE(t.f.engine->scenes().exists(kMenu)) << "nothing of the quiz goes on under the menu";
  auto* menu = dynamic_cast<SceneMenu*>(t.f.engine->scenes().scene(kMenu));
  ASSERT_TRUE(menu);
  const auto* tiger = menu->animal("Tiger");
  ASSERT_TRUE(tiger);
  // Brings the tiger's slide into view without an animation, as a tap only counts on a picture
  // that is on screen.
  menu->pager()->jumpToSlide(tiger->index, 0);
  t.f.advance(2500);
  t.tapOn(*tiger->picture);
  t.f.advance(800);
  EXPECT_EQ(t.f.engine->scenes().currentName(), "Scenes.scene-puzzle");
}

TEST(EduScene, ThePauseRoutineHoldsTheClockUnderThePauseDialog) {
  SceneFixture t;
  SceneEducation& s = t.open(1);
  t.f.advance(10'000);
  s.pause();
  const auto dialog = s.pauseDialog();
  ASSERT_TRUE(dialog);
  s.pause();
  EXPECT_EQ(s.pauseDialog(), dialog) << "one at a time";
  EXPECT_TRUE(s.game()->isPaused());
  const float hand = s.game()->clock()->hand()->rotation;
  // Resuming moves the start time on by the length of the pause, 8000 ms here, so that the time
  // played, counted from the start, leaves the pause out.
  const double start = s.game()->startTime();
  t.f.advance(8000);
  EXPECT_FLOAT_EQ(s.game()->clock()->hand()->rotation, hand);
  t.tapOn(*dialog->button("Resume"));
  EXPECT_FALSE(s.pauseDialog());
  // The local pointer keeps the dialog alive after the scene has let go of it, so its removal can
  // still be checked.
  EXPECT_TRUE(dialog->isRemoved());
  EXPECT_FALSE(s.game()->isPaused());
  EXPECT_NEAR(s.game()->startTime(), start + 8000, 50);
  t.f.advance(2000);
  EXPECT_NE(s.game()->clock()->hand()->rotation, hand) << "runs again";

  // Home takes the back button's way; Replay plays the same mode again without stepping it.
  for (const std::string section : {"Home", "Replay"}) {
    SCOPED_TRACE(section);
    SceneFixture p;
    SceneEducation& ps = p.open(3);
    p.f.advance(2000);
    ps.pause();
    p.f.advance(1500);
    p.tapOn(*ps.pauseDialog()->button(section));
    p.settle();
    ASSERT_EQ(p.visits.size(), 1u);
    EXPECT_EQ(p.visits[0].scene, section == "Home" ? kMenu : "transition-helper");
    // Still 3 for both: the round never ended, so no following mode was stored and Replay has no
    // step to take back. Stepping back here would bring up mode 2 instead.
    EXPECT_EQ(eduModeIndex(*p.f.g), 3);
  }
}

}  // namespace
}  // namespace game
