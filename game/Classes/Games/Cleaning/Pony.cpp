// The washing animal: its items, the checks and transformations, the auto-removal and the happy hops.
#include "game/Classes/Games/Cleaning/Pony.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Json.h"
#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Cleaning/Cleaning.h"
#include "game/Classes/Games/Cleaning/Motion.h"
#include "game/Classes/Util/Collision.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game::cleaning {

namespace {

// Keeps the dirt on the animal as four kinds, each with its live pictures, a count of what remains
// and a total. The spots file supplies stains and leaves; foam comes from removed stains and drops
// from removed foam. Both the tool's moves, through check, and the timer, through doTimedAction,
// take items away by way of remove, which starts the matching animation and reports progress. The
// end of a kind is announced by check alone, so after the timer takes the last item the phase
// waits for another move.
constexpr const char* kDrip = "drip";
constexpr const char* kHop = "hop";

int rnd(Game& g, int lo, int hi) {
  return g.engine.random().intIn(lo, hi);
}

// Removes the object when its motion ends; a motion cut short leaves it where it stopped.
void removeAtEnd(eng::TransitionSpec& s, const eng::ObjectPtr& o) {
  s.onComplete = [weak = eng::WeakObject(o)] {
    if (auto obj = weak.lock()) obj->removeSelf();
  };
}

void sound(Game& g, const std::string& effect, bool single = false) {
  if (!g.sound_controls) return;
  if (single)
    g.sound_controls->play_effect_single(effect);
  else
    g.sound_controls->play_effect(effect);
}

// Entries without a numeric x and y are passed over without a message, so the result can be
// shorter than the list.
std::vector<SpotRow::Point> points(const eng::Value& list) {
  std::vector<SpotRow::Point> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const eng::Value& p = list.at(i);
    if (p["x"].isNumber() && p["y"].isNumber())
      out.push_back({static_cast<float>(p["x"].asNumber()), static_cast<float>(p["y"].asNumber())});
  }
  return out;
}

// A drop drips for ever: down by 20 to 70 from where it starts, then back beside its blob's place.
void drip(Game& g, const std::shared_ptr<eng::Image>& drop, float fromX, float fromY) {
  // Starts again from the blob's place and not from where the last fall ended, so the drop does
  // not wander. With fromY = 100 it starts at 101 or 102 and falls to somewhere between 121 and
  // 172.
  drop->x = fromX + static_cast<float>(rnd(g, -2, 2));
  drop->y = fromY + static_cast<float>(rnd(g, 1, 2));
  eng::TransitionSpec s = motion(rnd(g, 1000, 2000), eng::Easing::InQuad);
  s.y = drop->y + static_cast<float>(rnd(g, 20, 70));
  s.tag = kDrip;
  // The weak pointer lets the chain of falls stop once the drop is gone; a shared one would keep
  // it alive from fall to fall.
  s.onComplete = [&g, weak = std::weak_ptr<eng::Image>(drop), fromX, fromY] {
    if (auto d = weak.lock(); d && !d->isRemoved()) drip(g, d, fromX, fromY);
  };
  g.engine.to(drop, std::move(s));
}

}  // namespace

// Reads the file afresh on each call. An unreadable file or a wrong top level gives an empty map,
// while a bad row costs just that animal.
WashSpots washSpots(Game& g) {
  WashSpots out;
  const auto text = g.engine.files().read(kSpotsFile, eng::Dir::Resource);
  if (!text) {
    g.engine.console().fault(std::string("Washing: cannot read ") + kSpotsFile + "; the animals stay clean");
    return out;
  }
  const auto doc = eng::json::decode(g.engine.console(), *text, kSpotsFile);
  if (!doc || !doc->isObject()) {
    if (doc) g.engine.console().fault(std::string("Washing: ") + kSpotsFile + " is not an object");
    return out;
  }
  for (const auto& [name, row] : doc->asObject()) {
    if (!row["stains"].isArray() || !row["leafs"].isArray()) {
      g.engine.console().fault("Washing: the spots of " + name + " are not two lists; left out");
      continue;
    }
    out[name] = {points(row["stains"]), points(row["leafs"])};
  }
  return out;
}

// Makes the same choice as Pony::construct, so a caller can learn beforehand which animal will be
// washed. The default is returned without checking that it has spots itself.
std::string washingAnimal(Game& g, const std::string& name) {
  const WashSpots spots = washSpots(g);
  if (spots.count(name)) return name;
  g.engine.console().fault("Washing: no spots for '" + name + "'; washing the " +
                           eng::toLower(kDefaultAnimal));
  return kDefaultAnimal;
}

// Leaves.

std::shared_ptr<eng::Image> Leaf::construct(Game& g, const LoadedSheet& sheet, eng::Group* parent) {
  auto leaf = sheet.newImage(g.engine.display(), parent, kFrames[static_cast<size_t>(rnd(g, 1, 9) - 1)]);
  if (!leaf) return nullptr;
  leaf->rotation = static_cast<float>(rnd(g, -90, 90));
  leaf->setScale(0.6f);
  return leaf;
}

void Leaf::fly(Game& g, const std::shared_ptr<eng::Image>& leaf) {
  if (!leaf || leaf->isRemoved()) return;
  sound(g, "leaf-detach");
  // A double, so that d / 5 below is not cut to whole milliseconds.
  const double d = rnd(g, 3000, 5000);
  eng::TransitionSpec drift = motion(d, eng::Easing::InSine);
  drift.x = leaf->x - 300;
  drift.withScale(0.2f);
  drift.alpha = 0.1f;
  drift.rotation = static_cast<float>(rnd(g, -180, 180));
  removeAtEnd(drift, leaf);
  g.engine.to(leaf, std::move(drift));
  // Read once, so the five bobs swing around one height instead of adding up.
  const float restY = leaf->y;
  const float bob[] = {10, -10, 10, -10, 10};
  for (int k = 0; k < 5; ++k) {
    // The bobs move y and the drift everything else, so they can run together. With d = 4000 they
    // start at 0, 800, 1600, 2400 and 3200 ms, and the last ends with the drift, when the leaf is
    // removed.
    eng::TransitionSpec s = motion(d / 5, eng::Easing::OutSine, k * d / 5);
    s.y = restY + bob[k];
    g.engine.to(leaf, std::move(s));
  }
}

// The animal.

Pony::Pony(Game& g) : g_(g), sheet_(loadSheet(g.engine.display(), sheets::Cleaning())) {}

std::shared_ptr<Pony> Pony::construct(Game& g, const std::string& animal) {
  const WashSpots spots = washSpots(g);
  auto row = spots.find(animal);
  if (row != spots.end()) return construct(g, animal, row->second);
  g.engine.console().fault("Washing: no spots for '" + animal + "'; washing the " +
                           eng::toLower(kDefaultAnimal));
  row = spots.find(kDefaultAnimal);
  // If even the default has no row, the animal gets no spots. Its counts are then 0, and the first
  // check of a kind ends it.
  return construct(g, kDefaultAnimal, row != spots.end() ? row->second : SpotRow{});
}

std::shared_ptr<Pony> Pony::construct(Game& g, const std::string& animal, SpotRow spots) {
  auto pony = std::make_shared<Pony>(g);
  pony->animal_ = animal;
  pony->spots_ = std::move(spots);
  pony->picture_ = g.engine.display().makeImage(pony.get(), kPictures + animal + "/" + animal + ".png");
  pony->addStains();
  pony->addLeaves();
  // The spots are in the animal's own coordinates, so scaling the group moves and sizes them along
  // with the picture.
  pony->setScale(static_cast<float>(g.globalScale));
  return pony;
}

void Pony::addStains() {
  // Shuffles a copy, so spots_ keeps its order. Shuffling the frame numbers as well gives each
  // stain a picture and a place of its own.
  auto spots = spots_.stains;
  g_.shuffle(spots);
  std::vector<int> frames(kStains);
  std::iota(frames.begin(), frames.end(), 1);
  g_.shuffle(frames);
  Kind& k = state(Dirt::Stains);
  const size_t n = std::min<size_t>(kStains, spots.size());
  for (size_t i = 0; i < n; ++i) {
    auto stain = sheet_.newImage(g_.engine.display(), this, "stain" + std::to_string(frames[i]));
    if (!stain) continue;
    stain->x = spots[i].x;
    stain->y = spots[i].y;
    stain->setScale(0.7f);
    stain->alpha = 0.9f;
    k.live.push_back(stain);
  }
  // Counts the pictures actually made, not n: a skipped one could never be removed, and remaining
  // would not get down to 0.
  k.remaining = k.total = static_cast<int>(k.live.size());
}

void Pony::addLeaves() {
  auto spots = spots_.leafs;
  g_.shuffle(spots);
  Kind& k = state(Dirt::Leaves);
  const size_t n = std::min<size_t>(kLeaves, spots.size());
  for (size_t i = 0; i < n; ++i) {
    auto leaf = Leaf::construct(g_, sheet_, this);
    if (!leaf) continue;
    // On top of the 0.6 from Leaf::construct, which makes 0.54.
    leaf->scale(0.9f, 0.9f);
    leaf->x = spots[i].x;
    leaf->y = spots[i].y;
    k.live.push_back(leaf);
  }
  k.remaining = k.total = static_cast<int>(k.live.size());
}

// Checks and removals.

void Pony::check(Dirt kind, const eng::DisplayObject* sensor) {
  // Takes away at most one item per call, and announces the end on a later call than the one that
  // removed the last item.
  Kind& k = state(kind);
  if (k.remaining > 0) {
    for (const auto& item : k.live)
      if (Collision::hasCollided(sensor, item.get())) {
        remove(kind, item);
        // Has to leave the loop here, since remove has just erased from the list being walked.
        return;
      }
    return;
  }
  if (k.ended) return;
  // Set before the event, so a listener that calls check again does not cause a second one.
  k.ended = true;
  dispatchEvent(kEndEvents[static_cast<size_t>(kind)]);
}

void Pony::remove(Dirt kind, const std::shared_ptr<eng::Image>& item) {
  Kind& k = state(kind);
  const auto at = std::find(k.live.begin(), k.live.end(), item);
  // An item already taken is ignored, so it is not counted twice.
  if (at == k.live.end()) return;
  const std::shared_ptr<eng::Image> it = *at;  // the set's hold goes with the erase
  k.live.erase(at);
  switch (kind) {
    case Dirt::Leaves:
      Leaf::fly(g_, it);
      break;
    case Dirt::Stains:
      dirtToFoam(it);
      break;
    case Dirt::Foam:
      fall(it);
      break;
    case Dirt::Drops:
      dropToVapor(it->x, it->y);
      // Stops the endless dripping before the drop goes.
      g_.engine.transitions().cancelObject(it.get());
      it->removeSelf();
      break;
  }
  k.remaining = std::max(0, k.remaining - 1);
  // With 8 in total and 5 remaining this gives 1 - 5 / 8 = 0.375. A kind with no total counts as
  // done.
  const double value = k.total > 0 ? 1.0 - static_cast<double>(k.remaining) / k.total : 1.0;
  dispatchEvent(kProgress, eng::Value::object({{"value", value}}));
}

void Pony::add(Dirt kind, std::shared_ptr<eng::Image> item) {
  Kind& k = state(kind);
  k.live.push_back(std::move(item));
  ++k.remaining;
  // The total grows with the items while the kind is being produced in the phase before its own,
  // so later removals are measured against the full number.
  k.total = k.remaining;
}

void Pony::dirtToFoam(const std::shared_ptr<eng::Image>& stain) {
  if (!stain) return;
  auto& d = g_.engine.display();
  for (int i = 1; i <= kFoamPerStain; ++i) {
    auto blob = sheet_.newImage(d, this, "foam" + std::to_string(rnd(g_, 1, 9)));
    if (!blob) continue;
    // The spread widens with i: up to 6 units either way for the first blob, 18 for the third. The
    // growth is staggered by 100 ms in the same way.
    blob->x = stain->x + static_cast<float>(rnd(g_, -6 * i, 6 * i));
    blob->y = stain->y + static_cast<float>(rnd(g_, -6 * i, 6 * i));
    blob->setScale(0.01f);
    blob->alpha = 0;
    eng::TransitionSpec grow = motion(rnd(g_, 300, 500), eng::Easing::OutQuart, i * 100.0);
    grow.alpha = 0.9f;
    // The cast comes before the division, which in whole numbers would give 0; the result lies
    // between about 0.54 and 0.92.
    grow.withScale(static_cast<float>(rnd(g_, 7, 12)) / 13);
    g_.engine.to(blob, std::move(grow));
    // Counts at once, although the blob is still transparent and waiting to grow.
    add(Dirt::Foam, blob);
  }
  stain->removeSelf();
}

// A rinsed blob leaves a drop (or not) and sinks to near the bottom of the screen, fading and turning.
void Pony::fall(const std::shared_ptr<eng::Image>& blob) {
  foamToDrops(blob);
  const auto& s = g_.engine.screen();
  float cx = 0, cy = 0, lx = 0, ly = 0;
  // The bottom of the screen is known in content coordinates but the motion runs in the animal's,
  // so the point goes out, gets its new height and comes back. On a 320-unit screen with its
  // origin at 0 that height is 288.
  localToContent(blob->x, blob->y, cx, cy);
  contentToLocal(cx, s.originY() + 0.9f * s.actualHeight(), lx, ly);
  eng::TransitionSpec sink = motion(1000, eng::Easing::OutSine);
  sink.y = ly;
  sink.alpha = 0.1f;
  sink.rotation = static_cast<float>(rnd(g_, -90, 90));
  removeAtEnd(sink, blob);
  g_.engine.to(blob, std::move(sink));
}

void Pony::foamToDrops(const std::shared_ptr<eng::Image>& blob) {
  // 7 to 10 leave nothing, so a blob yields a drop 6 times in 10.
  if (!blob || rnd(g_, 1, 10) >= 7) return;
  auto drop = sheet_.newImage(g_.engine.display(), this, rnd(g_, 1, 2) == 1 ? "rain-drop1" : "rain-drop2");
  if (!drop) return;
  drop->setScale(0.5f);
  drop->alpha = 0.5f;
  add(Dirt::Drops, drop);
  drip(g_, drop, blob->x, blob->y);
}

void Pony::dropToVapor(float x, float y) {
  auto& d = g_.engine.display();
  for (int i = 0; i < 3; ++i) {
    auto puff = sheet_.newImage(d, this, "blow-p" + std::to_string(rnd(g_, 1, 3)));
    if (!puff) continue;
    puff->x = x;
    puff->y = y;
    puff->rotation = 90;
    puff->anchorY = 1;
    puff->blendMode = eng::BlendMode::Add;
    puff->setScale(0.75f);
    sound(g_, rnd(g_, 1, 2) == 1 ? "water_fire1" : "water_fire2", true);
    eng::TransitionSpec rise = motion(rnd(g_, 1000, 2500), eng::Easing::OutQuart);
    // Rises by 101 to 150 units: from y = 200 it ends between 99 and 50.
    rise.y = y - 100 - static_cast<float>(rnd(g_, 1, 50));
    rise.alpha = 0;
    rise.yScale = 1;
    removeAtEnd(rise, puff);
    g_.engine.to(puff, std::move(rise));
  }
}

// Auto-removal.

void Pony::startTimedAction(std::string_view kind, std::optional<double> periodMs) {
  for (size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == kind) return startTimedAction(static_cast<Dirt>(i), periodMs);
  g_.engine.console().fault("Washing: no kind '" + std::string(kind) + "' to take away");
}

void Pony::startTimedAction(Dirt kind, std::optional<double> periodMs) {
  timedKind_ = kind;
  // Without a period, the one used last stays in force.
  if (periodMs) periodMs_ = *periodMs;
  delayMs_ = kFirstDelayMs;
  // Cancels a wait still pending, so that two timers do not run side by side.
  stopTimedAction();
  doTimedAction();
}

void Pony::stopTimedAction() {
  g_.engine.cancelWait(this, kTimer);
}

void Pony::doTimedAction() {
  if (!timedKind_ || isRemoved()) return;
  g_.engine.waitOn(
      self(), delayMs_ + periodMs_,
      [this] {
        if (!timedKind_) return;
        Kind& k = state(*timedKind_);
        if (k.remaining > 0 && !k.live.empty()) {
          const auto pick = k.live[static_cast<size_t>(rnd(g_, 1, static_cast<int>(k.live.size())) - 1)];
          remove(*timedKind_, pick);
        }
        delayMs_ = 0;
        // Renews the wait even when nothing was left to take, so the timer goes on until
        // stopTimedAction.
        doTimedAction();
      },
      kTimer);
}

// Between phases.

void Pony::happy() {
  const float restY = y;
  if (g_.sound_controls) {
    g_.sound_controls->prepare_effect_local(
        {{"object_sound", "Assets/Sound/Sounds/" + eng::toLower(animal_) + ".mp3"}});
    g_.sound_controls->play_effect("object_sound");
  }
  g_.engine.transitions().cancelTag(kHop, this);
  for (int hop = 0; hop < 3; ++hop) {
    // A hop is 250 ms up and 250 ms down, so the second rises at 500 and sinks at 750, and all
    // three are over after 1500 ms, before the next tool comes.
    eng::TransitionSpec up = motion(250, eng::Easing::OutQuad, hop * 500.0);
    up.y = restY - static_cast<float>(rnd(g_, 5, 10));
    up.rotation = static_cast<float>(rnd(g_, -5, 5));
    up.tag = kHop;
    g_.engine.to(self(), std::move(up));
    eng::TransitionSpec down = motion(250, eng::Easing::OutQuad, hop * 500.0 + 250);
    down.y = restY;
    down.rotation = 0;
    down.tag = kHop;
    g_.engine.to(self(), std::move(down));
  }
}

}  // namespace game::cleaning
