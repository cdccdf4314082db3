// What the quiz's questions share: the animal's picture file, the spoken sound and the pulse.
#include "game/Classes/Games/Education/QuestionCommon.h"

#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Turns names into picture paths and gives the questions their shared sound and motion, keeping no
// state of its own. Callers pass in the resting scale or height, so each motion ends at a known
// value. A pulse is two chained transitions, the second started when the first completes, while a
// slide is a single one. Picture paths keep the name's case: "Lion" gives a path ending in
// "Lion/Lion.png".
std::string animalPicture(const std::string& name, bool hd) {
  return "Assets/Images/Puzzles/Puzzles/" + name + "/" + name + (hd ? "-hd.png" : ".png");
}

void playObjectSound(Game& g, const std::string& file) {
  if (!g.sound_controls) return;
  g.sound_controls->prepare_effect({{"object_sound", file}});
  g.sound_controls->play_effect("object_sound");
}

void pulse(Game& g, const eng::ObjectPtr& object, float rest, float factor, double ms,
           std::function<void()> done) {
  eng::TransitionSpec grow;
  grow.withScale(rest * factor);
  grow.timeMs = ms;
  grow.easing = eng::Easing::OutExpo;
  Game* game = &g;
  const eng::WeakObject weak = object;
  grow.onComplete = [game, weak, rest, ms, done = std::move(done)] {
    auto o = weak.lock();
    // An object removed while growing gets neither the shrink nor `done`, so a flag that `done`
    // would clear stays set.
    if (!o || o->isRemoved()) return;
    eng::TransitionSpec back;
    back.withScale(rest);
    back.timeMs = ms;
    back.easing = eng::Easing::OutExpo;
    back.onComplete = done;
    game->engine.to(o, back);
  };
  g.engine.to(object, grow);
}

void slideIn(Game& g, const eng::ObjectPtr& part, float restY, float offset, double ms, double delayMs,
             std::function<void()> onStart, std::function<void()> onArrived) {
  // Set at once, before the delay, so the part is not seen at rest while it waits.
  part->alpha = 0;
  part->y = restY + offset;
  eng::TransitionSpec in;
  in.y = restY;
  in.alpha = 1;
  in.timeMs = ms;
  in.delayMs = delayMs;
  in.easing = eng::Easing::OutExpo;
  in.onStart = std::move(onStart);
  in.onComplete = std::move(onArrived);
  g.engine.to(part, in);
}

void slideOut(Game& g, const eng::ObjectPtr& part, float restY, float offset, double ms, double delayMs) {
  eng::TransitionSpec out;
  out.y = restY + offset;
  out.alpha = 0;
  out.timeMs = ms;
  out.delayMs = delayMs;
  out.easing = eng::Easing::OutExpo;
  g.engine.to(part, out);
}

}  // namespace game
