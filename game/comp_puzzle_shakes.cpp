// The shakes of the finished jigsaw picture: seven scripted wobbles and the light one, each a chain of
// steps run one after another on the picture that stands in for the solution.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/comp_puzzle.h"

namespace game {

// Animates the finished picture through scripted shakes. Most shakes fill a list of steps and hand
// it to runShake, which refuses while another shake runs; runStep then tweens one step and starts
// the next from its completion. The spin with a swell works differently, running two tweens side
// by side and setting the busy flag itself. Both ways finish in endShake, which frees the board
// for the next shake and tells listeners.
void PuzzleBoard::runShake(std::vector<ShakeStep> steps) {
  if (isShaking || !shakePicture_ || shakePicture_->isRemoved()) return;
  isShaking = true;
  runStep(std::make_shared<std::vector<ShakeStep>>(std::move(steps)), 0);
}

void PuzzleBoard::runStep(std::shared_ptr<std::vector<ShakeStep>> steps, size_t index) {
  // Past the last step the chain is over; an empty list would end here at once too.
  if (index >= steps->size()) {
    endShake();
    return;
  }
  const ShakeStep& s = (*steps)[index];
  TweenParams p;
  // Values a step leaves unset stay unset in the tween, so the picture keeps what the step before
  // gave it.
  p.x = s.x;
  p.y = s.y;
  p.xScale = s.xScale;
  p.yScale = s.yScale;
  p.rotation = s.rotation;
  p.time = s.time;
  p.delay = s.delay;
  p.transition = s.easing;
  std::weak_ptr<PuzzleBoard> weak = weakBoard();
  // The callback shares ownership of the list, which keeps the steps alive until the chain ends,
  // but holds the board weakly; a board gone or removed stops the chain here.
  p.onComplete = [weak, steps, index](const eng::ObjectPtr& obj) {
    auto b = weak.lock();
    if (!b || b->isRemoved()) return;
    // Set before the next step begins, so that its tween turns from this angle and not from the
    // one just reached.
    if (const auto r = (*steps)[index].rotationAfter) obj->rotation = static_cast<float>(*r);
    b->runStep(steps, index + 1);
  };
  tween(shakePicture_, p);
}

void PuzzleBoard::endShake() {
  // Cleared before the event goes out, so a listener can start another shake straight from it.
  isShaking = false;
  dispatchEvent(comp_puzzle::kShakeComplete);
}

void PuzzleBoard::shakeSolutionLite() {
  switch (game_.engine.random().intIn(1, 3)) {
    case 1:
      shake1();
      break;
    case 2:
      shake2();
      break;
    default:
      shake3();
      break;
  }
}

void PuzzleBoard::shakeSolution() {
  // The fourth shake is never drawn; the spin comes twice as often.
  switch (game_.engine.random().intIn(1, 7)) {
    case 1:
      shake1();
      break;
    case 2:
      shake2();
      break;
    case 3:
      shake3();
      break;
    case 4:
    case 5:
      shake5();
      break;
    case 6:
      shake6();
      break;
    default:
      shake7();
      break;
  }
}

void PuzzleBoard::shake1() {
  if (isShaking || !shakePicture_) return;
  // A fresh tilt of 5 to 10 degrees for each swing; the signs below alternate, so the picture
  // rocks from side to side for four steps of 400 ms and straightens in the fifth.
  auto r = [this] { return static_cast<double>(game_.engine.random().intIn(5, 10)); };
  std::vector<ShakeStep> s(5);
  for (auto& st : s) {
    st.time = 400;
    st.easing = "outQuad";
  }
  s[0].rotation = r(), s[0].xScale = s[0].yScale = 1.02;
  s[1].rotation = -r(), s[1].xScale = s[1].yScale = 1.07;
  s[2].rotation = r(), s[2].xScale = 1.07, s[2].yScale = 1.02;
  s[3].rotation = -r(), s[3].xScale = 1.02, s[3].yScale = 1.07;
  s[4].rotation = 0, s[4].xScale = s[4].yScale = 1;
  runShake(std::move(s));
}

void PuzzleBoard::shake2() {
  if (isShaking || !shakePicture_) return;
  // The resting height, read while no shake is moving the picture, is what the last step returns
  // to.
  const double y0 = shakePicture_->y;
  auto step = [](double time, double scale, std::optional<double> rot, std::optional<double> y) {
    ShakeStep st;
    st.time = time;
    st.easing = "outBack";
    st.xScale = st.yScale = scale;
    st.rotation = rot;
    st.y = y;
    return st;
  };
  // The picture rises to 50 above its rest, settles at 40 above, and stays there through the steps
  // without a `y` while it rocks.
  std::vector<ShakeStep> s{step(625, 1.05, std::nullopt, y0 - 50),
                           step(375, 1.1, -4, y0 - 40),
                           step(250, 1.1, 7, std::nullopt),
                           step(375, 1.05, -6, std::nullopt),
                           step(300, 1.1, 4, std::nullopt),
                           step(300, 1.05, 0, std::nullopt),
                           step(500, 1, 0, y0)};
  s.back().delay = 200;
  runShake(std::move(s));
}

void PuzzleBoard::shake3() {
  if (isShaking || !shakePicture_) return;
  // Pairs of angle and milliseconds. The swings take 705 ms in all, after a 500 ms pause, and end
  // upright.
  const std::pair<double, double> swings[] = {{20, 100}, {-13, 75}, {11, 95},  {-20, 60}, {17, 75},
                                              {-15, 50}, {17, 75},  {-15, 50}, {0, 125}};
  std::vector<ShakeStep> s;
  for (const auto& [rot, time] : swings) {
    ShakeStep st;
    st.rotation = rot;
    st.time = time;
    s.push_back(st);
  }
  s.front().delay = 500;
  runShake(std::move(s));
}

namespace {
// The zigzag that brings the picture back after a fly-off: four outSine swings, then home.
template <class Step>
void zigzag(std::vector<Step>& s, double time, const double (&scales)[4], const double (&ys)[4], double x0,
            double y0, double backMs, bool backScale) {
  // Each swing turns against the one before, while `x` alternates between 80 left of home and home
  // itself.
  const double rots[4] = {20, -25, 20, -20};
  for (int i = 0; i < 4; ++i) {
    Step st;
    st.time = time;
    st.easing = "outSine";
    st.xScale = st.yScale = scales[i];
    st.rotation = rots[i];
    st.y = ys[i];
    st.x = i % 2 == 0 ? x0 - 80 : x0;
    s.push_back(st);
  }
  // The first of the four swings just added waits; this must run before the homeward step is
  // added, or the index would point at the second swing. With one step already in the list, it is
  // index 1 of 5.
  s[s.size() - 4].delay = 500;
  Step back;
  back.time = backMs;
  back.easing = "outSine";
  back.x = x0;
  back.y = y0;
  back.rotation = 0;
  // Left out when the last swing has already brought the picture to full size.
  if (backScale) back.xScale = back.yScale = 1;
  s.push_back(back);
}
}  // namespace

void PuzzleBoard::shake4() {
  if (isShaking || !shakePicture_) return;
  const double x0 = shakePicture_->x, y0 = shakePicture_->y, h = shakePicture_->height();
  std::vector<ShakeStep> s(1);
  s[0].delay = 250;
  s[0].time = 1200;
  s[0].easing = "outExpo";
  s[0].y = -h / 2;
  s[0].rotation = 350;
  s[0].xScale = s[0].yScale = 0.5;
  // The jump from 350 to -20 happens once the fly-off has ended, so the first swing turns only
  // from -20 to 20 and not back through a whole turn.
  s[0].rotationAfter = -20;
  zigzag(s, 1200, {0.8, 0.82, 0.85, 0.9}, {25, 75, 125, 175}, x0, y0, 800, true);
  runShake(std::move(s));
}

void PuzzleBoard::shake5() {
  if (isShaking || !shakePicture_ || shakePicture_->isRemoved()) return;
  // This shake bypasses runShake, so it must make the same checks and take the flag itself.
  isShaking = true;
  // The swell runs beside the spin in two halves; the spin's end closes the shake and settles the
  // picture whatever frame the swell's second half would end on.
  auto swell = std::make_shared<TweenPtr>();
  // The growing tween's callback holds this weakly, since the holder owns that tween; the spin's
  // callback keeps the holder alive.
  std::weak_ptr<TweenPtr> weakSwell = swell;
  std::weak_ptr<PuzzleBoard> weak = weakBoard();
  TweenParams grow;
  grow.xScale = grow.yScale = 1.3;
  grow.time = 750;
  grow.transition = "outQuad";
  grow.onComplete = [weak, weakSwell](const eng::ObjectPtr& obj) {
    auto b = weak.lock();
    auto holder = weakSwell.lock();
    if (!b || !holder) return;
    TweenParams shrink;
    shrink.xScale = shrink.yScale = 1;
    shrink.time = 750;
    shrink.transition = "outQuad";
    *holder = b->tween(obj, shrink);
  };
  TweenParams spin;
  spin.rotation = 360;
  spin.time = 1500;
  spin.transition = "outQuad";
  spin.onComplete = [weak, swell](const eng::ObjectPtr& obj) {
    auto b = weak.lock();
    if (!b || b->isRemoved()) return;
    // The holder has the shrinking tween by now, or still the growing one if that has not
    // finished; cancelled, neither can change the scale set below.
    if (*swell) b->game_.tweens->cancel(*swell);
    // A full turn looks the same as none, so this resets the angle unseen and the next spin again
    // has 360 degrees to cover.
    obj->rotation = 0;
    obj->setScale(1);
    b->endShake();
  };
  *swell = tween(shakePicture_, grow);
  tween(shakePicture_, spin);
}

void PuzzleBoard::shake6() {
  if (isShaking || !shakePicture_) return;
  const double x0 = shakePicture_->x, y0 = shakePicture_->y, h = shakePicture_->height();
  std::vector<ShakeStep> s(2);
  s[0].delay = 250;
  s[0].time = 1200;
  s[0].easing = "outExpo";
  s[0].y = -h / 2;
  s[0].rotation = -350;
  s[0].xScale = s[0].yScale = 0.6;
  // The falling step sets no rotation, so without this the picture would land at -350, which is 10
  // degrees off upright.
  s[0].rotationAfter = 0;
  s[1].time = 1500;
  s[1].easing = "outBounce";
  s[1].x = x0;
  s[1].y = y0;
  s[1].xScale = s[1].yScale = 1;
  runShake(std::move(s));
}

void PuzzleBoard::shake7() {
  if (isShaking || !shakePicture_) return;
  const double x0 = shakePicture_->x, y0 = shakePicture_->y, h = shakePicture_->height();
  // Half a picture below the screen's height. With a height of 480 and a picture of 200 this is
  // 580: the picture drops to 630, then climbs through 505, 455, 405 and 355 before going home.
  const double B = game_.engine.screen().actualHeight() + h / 2;
  std::vector<ShakeStep> s(1);
  s[0].delay = 250;
  s[0].time = 840;
  s[0].easing = "outExpo";
  s[0].y = B + 50;
  s[0].rotation = -350;
  s[0].xScale = s[0].yScale = 0.6;
  s[0].rotationAfter = -20;
  zigzag(s, 840, {0.9, 0.92, 0.95, 1}, {B - 75, B - 125, B - 175, B - 225}, x0, y0, 560, false);
  runShake(std::move(s));
}

}  // namespace game
