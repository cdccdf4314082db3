// The washing game: its phases, their tools, and the finale.
#include "game/Classes/Games/Cleaning/Cleaning.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Classes/Games/Cleaning/Rain.h"
#include "game/Classes/Games/Cleaning/Sponge.h"
#include "game/Classes/Games/Cleaning/Sun.h"
#include "game/Classes/Games/Cleaning/Wind.h"
#include "game/Classes/GamesFx.h"
#include "game/Game.h"

namespace game::cleaning {

namespace {
// Runs the washing game as a chain of stages. startPhase brings in a tool and ties its events to
// the animal: moves go to Pony::check, picking up and letting go start and stop the timed removal.
// The animal answers with progress for the bar and an end event, which takes onPonyEnd to depart,
// at once or on release, and then to departed. That starts the next phase after a pause, or leads
// through the applause to finale. stage_ guards the steps against events that come at the wrong
// time, and life_ holds the listeners and waits.
void play(Game& g, const char* effect, bool single = false) {
  if (!g.sound_controls) return;
  if (single)
    g.sound_controls->play_effect_single(effect);
  else
    g.sound_controls->play_effect(effect);
}
}  // namespace

const SoundControls::EffectTable& Cleaning::effects() {
  // Built on the first call and kept. The key is the file name up to its last dot, so "rain.wav"
  // is played as "rain".
  static const SoundControls::EffectTable table = [] {
    SoundControls::EffectTable t;
    for (const char* file :
         {"appear.mp3", "vanish.mp3", "wind.wav", "leaf-detach.mp3", "sponge-loop.mp3", "bubble-pop.mp3",
          "rain.wav", "sun.wav", "water_fire1.mp3", "water_fire2.mp3", "Star.mp3"}) {
      const std::string f = file;
      t[f.substr(0, f.rfind('.'))] = std::string(kSounds) + f;
    }
    return t;
  }();
  return table;
}

float ponyFit(float H, float pictureHeight) {
  // Written as a negation so that NaN gives 1 too, as does the 0 passed for a missing picture.
  if (!(pictureHeight > 0)) return 1;
  // For H = 320 and a height of 298: (128 - 6) / 149 is about 0.82, which puts the feet at 192 +
  // 122 = 314.
  return std::min(1.f, (0.4f * H - Cleaning::kPonyMargin) / (pictureHeight / 2));
}

int Cleaning::slideFor(Game& g, const std::string& theme) {
  auto& r = g.engine.random();
  if (theme == "jungle") {
    constexpr int kJungle[] = {1, 2, 4};
    return kJungle[r.intIn(1, 3) - 1];
  }
  if (theme == "savanah") return r.intIn(6, 7);
  if (theme == "grassland") return r.intIn(8, 9);
  return 1;
}

Cleaning::Cleaning(Game& g) : g_(g), life_(g.engine) {}

std::shared_ptr<Cleaning> Cleaning::construct(Game& g, const std::string& animal) {
  auto game = std::make_shared<Cleaning>(g);
  Cleaning& c = *game;
  // Needs the shared pointer, which does not exist yet inside the constructor.
  c.life_.endWith(game);
  if (g.sound_controls) g.sound_controls->prepare_effect_local(effects());
  const auto& s = g.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();

  c.backdrop_ = Background::construct(g, slideFor(g, g.getAnimalTheme(animal)));
  game->insert(c.backdrop_);

  c.pony_ = Pony::construct(g, animal);
  game->insert(c.pony_);
  c.pony_->x = s.originX() + 0.4f * W;
  c.pony_->y = s.originY() + 0.6f * H;
  // Measured after Pony::construct has applied the global scale, so the fit is multiplied onto
  // that scale instead of replacing it.
  const float fit = ponyFit(H, c.pony_->picture() ? c.pony_->picture()->contentBounds().height() : 0);
  c.pony_->scale(fit, fit);
  c.life_.listen(c.pony_, Pony::kProgress, [raw = game.get()](const eng::Event& e) {
    // The bar is made further down, after this listener, hence the test.
    if (raw->bar_) raw->bar_->setPC(e["value"].asNumber());
    return false;
  });
  // The position in kEndEvents is the value of the Dirt, the same rule by which Pony::check picks
  // the event.
  for (size_t k = 0; k < Pony::kEndEvents.size(); ++k)
    c.life_.listen(c.pony_, Pony::kEndEvents[k], [raw = game.get(), k](const eng::Event&) {
      raw->onPonyEnd(static_cast<Dirt>(k));
      return false;
    });

  c.bar_ = ProgressIndicator::construct(g);
  game->insert(c.bar_);
  c.bar_->setScale(kBarScale);
  // The bar's x is its left edge, and the base is measured unscaled: a base of 400 counts as 320,
  // and on a width of 960 the bar starts at 320.
  const float barW = c.bar_->base() ? c.bar_->base()->width() * kBarScale : 0;
  c.bar_->x = s.originX() + (W - barW) / 2;
  c.bar_->y = s.originY() + kBarTop;

  c.startPhase(1);
  return game;
}

std::shared_ptr<Tool> Cleaning::makeTool(int n) {
  switch (n) {
    case 1:
      return Wind::construct(g_);
    case 2:
      return Sponge::construct(g_);
    case 3:
      return Rain::construct(g_);
    default:
      return Sun::construct(g_);
  }
}

void Cleaning::startPhase(int n) {
  if (isRemoved()) return;
  phase_ = n;
  stage_ = Stage::Playing;
  // Phases count from 1, rows from 0.
  const Phase& row = kPhaseRows[static_cast<size_t>(n - 1)];
  const auto& s = g_.engine.screen();
  play(g_, "appear", true);

  tool_ = makeTool(n);
  insert(tool_);
  tool_->x = s.originX() + 0.8f * s.actualWidth();
  if (auto* rain = dynamic_cast<Rain*>(tool_.get()))
    tool_->y = s.originY() + s.actualHeight() - rain->getHeight() - 100;
  else
    tool_->y = s.originY() + s.actualHeight() - tool_->height();

  // A plain pointer, since the listener is stored on the tool itself and a shared one would keep
  // the tool alive through its own listener.
  Tool* tool = tool_.get();
  toolListeners_ = {
      life_.listen(tool_, Tool::kMoved,
                   [this, tool, kind = row.kind](const eng::Event&) {
                     pony_->check(kind, tool->sensor().get());
                     return false;
                   }),
      life_.listen(tool_, Tool::kPicked,
                   [this, row](const eng::Event&) {
                     pony_->startTimedAction(row.kind, row.periodMs);
                     return false;
                   }),
      life_.listen(tool_, Tool::kReleased,
                   [this](const eng::Event&) {
                     pony_->stopTimedAction();
                     return false;
                   }),
  };
  tool_->explodeIn();
  bar_->setIcon(row.icon);
  bar_->setPC(0);
}

// The ids belong to the current tool, so this has to run before tool_ is reset or replaced.
void Cleaning::dropToolListeners() {
  if (tool_)
    for (const auto id : toolListeners_) tool_->removeListener(id);
  toolListeners_.clear();
}

// The kind of the phase is clean: the tool stays in the hand until it lets go, and then it leaves.
void Cleaning::onPonyEnd(Dirt kind) {
  // Lets through the end of the current phase's kind while the phase is being played, and nothing
  // else.
  if (stage_ != Stage::Playing || !tool_ || kPhaseRows[static_cast<size_t>(phase_ - 1)].kind != kind) return;
  stage_ = Stage::Held;
  dropToolListeners();
  pony_->stopTimedAction();
  if (!tool_->isDragging()) return depart();
  // Added after the old listeners are dropped, so that this one survives until depart clears it.
  toolListeners_.push_back(life_.listen(tool_, Tool::kReleased, [this](const eng::Event&) {
    depart();
    return false;
  }));
}

void Cleaning::depart() {
  // Requires Held, so a second call while the tool is leaving does nothing.
  if (stage_ != Stage::Held || !tool_) return;
  stage_ = Stage::Leaving;
  dropToolListeners();
  tool_->stopEvents();
  play(g_, "vanish", true);
  tool_->explodeOut();
  life_.waitOn(
      tool_, kDepartMs, [this] { departed(); }, "tool-leaving");
}

void Cleaning::departed() {
  if (tool_) tool_->removeSelf();
  tool_.reset();
  pony_->happy();
  if (phase_ < kPhases) {
    stage_ = Stage::Between;
    life_.waitOn(
        self(), kBetweenMs, [this] { startPhase(phase_ + 1); }, "next-phase");
    return;
  }
  stage_ = Stage::Applause;
  // No sound is loaded under this name: the applause is silent.
  play(g_, "aplause");
  life_.waitOn(
      self(), kApplauseMs, [this] { finale(); }, "finale");
}

void Cleaning::finale() {
  stage_ = Stage::Finale;
  const auto points = GamesFx::finaleBurstPoints(g_);
  for (size_t k = 1; k <= points.size(); ++k) {
    const float px = points[k - 1][0], py = points[k - 1][1];
    // The bursts follow one another: the first after 201 ms, a tenth after 2001 ms, well before
    // the end event at 4500 ms.
    life_.waitOn(self(), kBurstStepMs * static_cast<double>(k) + 1,
                 [this, px, py] { insert(CartoonFX::emitSmallCirclesFromPoint(g_, px, py)); });
  }
  life_.waitOn(self(), kFinaleMs, [this] {
    // Set before the event, so that a listener already finds the game over.
    stage_ = Stage::Over;
    dispatchEvent(kGameEnd, eng::Value::object({{"score", kScore}}));
  });
}

void Cleaning::clean() {
  life_.end();
  if (tool_) tool_->stopEvents();
  // The animal's timer runs on the engine and not on life_, so ending the scope does not reach it.
  if (pony_) pony_->stopTimedAction();
}

}  // namespace game::cleaning
