// The quiz clock's face, hand and sector.
#include "game/Classes/Games/Education/Timer.h"

#include <algorithm>
#include <cmath>

#include "game/Assets/Images/Games/Education/Education.h"
#include "game/Classes/Games/Education/tamselLib.h"
#include "game/Game.h"

namespace game {

// Draws the quiz clock: the face and hand are made once, and each new share of time turns the hand
// and replaces the red sector with a fresh one.
std::shared_ptr<Timer> Timer::construct(Game& g) {
  auto t = std::make_shared<Timer>(g);
  auto& d = g.engine.display();
  const LoadedSheet sheet = loadSheet(d, sheets::Education());
  t->face_ = sheet.newImage(d, t.get(), "clockBase");
  t->hand_ = sheet.newImage(d, t.get(), "clockArrow");
  if (t->hand_) {
    // Turns about the clock's centre.
    t->hand_->anchorX = 0.5f;
    t->hand_->anchorY = 0.9f;
  }
  t->setTimeProgress(1);
  return t;
}

void Timer::setTimeProgress(float p) {
  if (!std::isfinite(p)) p = 0;
  if (hand_) hand_->rotation = p * 360;
  if (pie_) pie_->removeSelf();
  tamselLib::PieChart chart;
  chart.radius = kPieRadius;
  // The slice is a percentage and the hand is in degrees: 0.25 gives 25 and 90. Only the slice is
  // capped, at 100.
  chart.values.push_back({std::min(100 * p, 100.f), {1, 0, 0}});
  pie_ = tamselLib::createPieChart(g_, chart);
  insert(pie_);
  pie_->x = pie_->y = 0;
  pie_->setScale(kPieScale);
  pie_->alpha = kPieAlpha;
  // The new sector was inserted on top, so the hand is raised above it again.
  if (hand_) hand_->toFront();
}

}  // namespace game
