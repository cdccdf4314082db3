// What the quiz's questions share: where an animal's picture is, the sound a question says when it pops,
// and the pulse of a pop.
#pragma once
#include <functional>
#include <string>

#include "engine/display/Object.h"

namespace game {

class Game;

// The picture of an animal, from its name; the "-hd" twin when `hd`.
std::string animalPicture(const std::string& name, bool hd = false);

// Loads "object_sound" anew from `file`, replacing the last one, and plays it.
void playObjectSound(Game& g, const std::string& file);

// Grows the object from scale `rest` to `factor` times it over `ms`, then back over as long, both outExpo;
// `done` runs at the end, unless the object has gone.
void pulse(Game& g, const eng::ObjectPtr& object, float rest, float factor, double ms,
           std::function<void()> done);

// A part of a piece coming in: it starts fully transparent `offset` below its resting y (above when
// negative) and slides there while fading in, over `ms` with outExpo after `delayMs`; `onStart` runs as it
// starts to move, `onArrived` once it is in place.
void slideIn(Game& g, const eng::ObjectPtr& part, float restY, float offset, double ms, double delayMs,
             std::function<void()> onStart = nullptr, std::function<void()> onArrived = nullptr);
// The way out: to `offset` below its resting y, fading out, over `ms` with outExpo after `delayMs`.
void slideOut(Game& g, const eng::ObjectPtr& part, float restY, float offset, double ms, double delayMs);

}  // namespace game
