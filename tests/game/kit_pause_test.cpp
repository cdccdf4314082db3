// A game scene paused whole while its pause dialog animates: every kind of timed work of the game ends as
// much later as the pause lasted, and the dialog's own transition runs through it.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/Physics.h"
#include "engine/runtime/Scope.h"
#include "game/common/comp_easingx.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// The game's timed work lives under `game` and in the visit; the dialog beside it has a scope of its own.
class PausableScene : public eng::Scene {
 public:
  PausableScene(Game& g, std::map<std::string, double>& ended) : g_(g), ended_(ended) {}

  void create(const eng::Value&) override {
    auto& e = g_.engine;
    auto& d = e.display();
    game = d.makeGroup(view().get());
    auto mover = d.makeRect(game.get(), 10, 10, 10, 10);
    eng::TransitionSpec move;
    move.x = 200;
    move.timeMs = 1200;
    move.onComplete = note("transition");
    visit().to(mover, move);
    visit().wait(1500, note("visit wait"));
    e.waitOn(game, 1700, note("named wait"), "clockTimer");
    visit().afterOn(game, 2000, [this](int) { note("timer")(); });
    TweenParams t;
    t.alpha = 0;
    t.time = 2200;
    t.onComplete = [this](const eng::ObjectPtr&) { note("tween")(); };
    g_.tweens->to(d.makeRect(game.get(), 50, 50, 10, 10), t);
    auto sheet = std::make_shared<eng::ImageSheet>(
        "sheet.png", 40, 10, std::vector<eng::SheetFrame>(4, eng::SheetFrame{0, 0, 10, 10}), 40, 10);
    auto sprite = d.makeSprite(game.get(), sheet, {eng::SpriteSequence{"spin", {1, 2, 3, 4}, 800, 3}});
    sprite->addSpriteListener([this](const eng::SpriteEvent& ev) {
      if (ev.phase == eng::SpritePhase::Ended) note("sprite")();
    });
    sprite->play(e.nowMs());
    physics = std::make_unique<eng::Physics>(e);
    physics->start();
    auto ball = d.makeRect(game.get(), 0, 200, 10, 10);
    physics->addBody(ball, eng::BodySpec{})->setLinearVelocity(100, 0);
    visit().onFrame([this, ball](const eng::FrameEvent&) {
      if (ball->x >= 260 && !ended_.count("body")) note("body")();
    });
  }

  // What a game's pause routine does: the game holds still, the dialog comes in over it.
  void pause() {
    g_.engine.pause(game);
    visit().pause();
    dialog = g_.engine.display().makeRect(view().get(), 240, 160, 200, 100);
    dialog->alpha = 0;
    dialogLife = std::make_unique<eng::Scope>(g_.engine);
    dialogLife->endWith(dialog);
    eng::TransitionSpec fade;
    fade.alpha = 1;
    fade.timeMs = 400;
    fade.onComplete = note("dialog");
    dialogLife->to(dialog, fade);
  }
  void resume() {
    dialog->removeSelf();
    visit().resume();
    g_.engine.resume(game);
  }

  std::shared_ptr<eng::Group> game;
  std::shared_ptr<eng::Rect> dialog;

 private:
  std::function<void()> note(const std::string& what) {
    return [this, what] { ended_.emplace(what, g_.engine.nowMs()); };
  }
  Game& g_;
  std::map<std::string, double>& ended_;
  std::unique_ptr<eng::Physics> physics;
  std::unique_ptr<eng::Scope> dialogLife;
};

std::map<std::string, double> play(bool paused) {
  test::GameFixture f;
  f.start();
  std::map<std::string, double> ended;
  f.engine->scenes().registerScene("pausable", [&] { return std::make_unique<PausableScene>(*f.g, ended); });
  eng::SceneOptions now;
  now.timeMs = 0;
  f.engine->scenes().gotoScene("pausable", now);
  auto* scene = static_cast<PausableScene*>(f.engine->scenes().scene("pausable"));
  const double t0 = f.engine->nowMs();
  f.advance(500);
  if (paused) scene->pause();
  f.advance(5000);
  if (paused) scene->resume();
  f.advance(5000);
  for (auto& [what, at] : ended) at -= t0;
  return ended;
}

TEST(ScenePause, EveryKindOfTimedWorkEndsFiveSecondsLaterWhileTheDialogRunsThrough) {
  const auto plain = play(false);
  const auto paused = play(true);
  const std::vector<std::string> kinds = {"transition", "visit wait", "named wait", "timer",
                                          "tween",      "sprite",     "body"};
  ASSERT_EQ(plain.size(), kinds.size());
  // The engine's own test holds these to the millisecond; here the frames of the two runs may fall a
  // frame apart.
  const double frame = 1000.0 / 60 + 1e-6;
  for (const auto& what : kinds) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(plain.count(what) && paused.count(what));
    EXPECT_NEAR(paused.at(what), plain.at(what) + 5000, frame);
  }
  ASSERT_TRUE(paused.count("dialog"));
  EXPECT_NEAR(paused.at("dialog"), 500 + 400, frame) << "the dialog is not held by the game's pause";
}

}  // namespace
}  // namespace game
