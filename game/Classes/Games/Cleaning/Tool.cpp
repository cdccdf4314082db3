// The washing tools' shared drag, bursts and pulse.
#include "game/Classes/Games/Cleaning/Tool.h"

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Fx/FX.h"
#include "game/Assets/Images/Games/Cleaning/Cleaning.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game::cleaning {

namespace {
constexpr const char* kTouchWait = "tool-touch";
}  // namespace

// Particles go beside the tool and not inside it. A removed tool gives null, and callers must then
// emit nothing.
eng::Group* particleLayer(const Tool& tool) {
  return tool.isRemoved() ? nullptr : tool.parent();
}

// The drag drives everything: its begin goes to pick(), its throttled moves to beforeMoved() and
// then the kMoved event, its end to release(). `windowMs` is the least time between two reported
// moves, so it also paces what a tool does in beforeMoved().
Tool::Tool(Game& g, std::string loop, double windowMs)
    : g_(g),
      sheet_(loadSheet(g.engine.display(), sheets::Cleaning())),
      fx_(loadSheet(g.engine.display(), sheets::FX())),
      life_(g.engine),
      drag_(g.engine),
      loop_(std::move(loop)),
      window_(windowMs) {
  drag_.options.throttleMs = windowMs;
  drag_.options.offsetX = drag_.options.offsetY = -kHeldOffset;
  drag_.options.claimStray = false;
  drag_.onBegin = [this](const DragEvent&) { pick(); };
  drag_.onMoved = [this](const DragEvent&) {
    beforeMoved();
    dispatchEvent(kMoved);
  };
  drag_.onEnd = [this](const DragEvent& e) { release(e.reason); };
}

void Tool::start() {
  // Whatever removes the tool, its loop goes with it.
  onRemoved([this] { stopLoop(); });
  life_.endWith(self());
  // The drag is attached only after the delay. The wait is tagged so that stopEvents() can call it
  // off before touches begin.
  life_.waitOn(
      self(), kTouchDelayMs, [this] { drag_.attach(self()); }, kTouchWait);
}

// Position the image first, since its x is recorded here as the place rest() returns to. A null
// image still takes a slot, so the indexes used by pulse() and the accessors stay right. The
// returned reference is good only until the next call.
Tool::Piece& Tool::addPiece(std::shared_ptr<eng::Image> image, float base, bool hideAfterOut) {
  Piece p;
  p.image = std::move(image);
  p.base = base;
  if (p.image) {
    p.image->setScale(base);
    p.restX = p.image->x;
  }
  p.hideAfterOut = hideAfterOut;
  pieces_.push_back(std::move(p));
  return pieces_.back();
}

int Tool::rnd(int lo, int hi) {
  return g_.engine.random().intIn(lo, hi);
}

void Tool::sound(const std::string& effect) {
  if (g_.sound_controls) g_.sound_controls->play_effect(effect);
}

void Tool::setSensor(std::shared_ptr<eng::DisplayObject> sensor, bool shows) {
  sensor_ = std::move(sensor);
  if (sensor_ && !shows) sensor_->isVisible = false;
}

// Touch handling.

void Tool::stopEvents() {
  g_.engine.cancelWait(this, kTouchWait);
  // A drag cut off here ends as any other does: still and silent, but nobody is told of a release.
  const bool held = drag_.isDragging();
  drag_.detach();
  if (held) {
    stopAnimate();
    stopLoop();
  }
}

// A tool can be taken while it is still bursting in. rest() puts it at full size at once, and the
// burst moves are cancelled so they can't pull it back. Both the tool and its pieces are covered,
// because a subclass may burst as a whole. The old loop is stopped before its channel is
// overwritten, or it could no longer be stopped.
void Tool::pick() {
  rest();
  g_.engine.transitions().cancelTag(kBurstTag, this);
  for (const Piece& p : pieces_)
    if (p.image) g_.engine.transitions().cancelTag(kBurstTag, p.image.get());
  animate();
  dispatchEvent(kPicked);
  stopLoop();
  if (g_.sound_controls) channel_ = g_.sound_controls->play_loop(loop_);
}

// The event goes out last, so listeners find the tool already still and silent. A tool that has
// been removed reports no release.
void Tool::release(DragEnd reason) {
  stopAnimate();
  stopLoop();
  if (reason != DragEnd::Removed && !isRemoved()) dispatchEvent(kReleased);
}

// Can be called repeatedly: the channel is forgotten at the first stop, so the later calls from
// release, removal or stopEvents() do nothing.
void Tool::stopLoop() {
  if (!channel_) return;
  const auto channel = channel_;
  channel_.reset();
  if (g_.sound_controls) g_.sound_controls->stop_loop(channel);
}

// Restores scale, alpha and x, but not visibility: a piece hidden by explodeOut() stays hidden.
void Tool::rest() {
  for (const Piece& p : pieces_) {
    if (!p.image) continue;
    p.image->setScale(p.base);
    p.image->alpha = 1;
    p.image->x = p.restX;
  }
}

// Bursts.

void Tool::burst(eng::Group* parent, float bx, float by, const std::string& tint) {
  if (!parent || parent->isRemoved()) return;
  auto sprite = fx_.newSprite(g_.engine.display(), parent);
  if (!sprite) return;
  sprite->setSequence(sheets::explodeOut().name);
  sprite->setScale(kBurstScale);
  sprite->x = bx;
  sprite->y = by;
  if (!tint.empty()) {
    const auto c = hex2rgb(tint);
    sprite->setFillColor(c[0], c[1], c[2]);
  }
  // One pass only, although the sequence repeats: hidden and still at its first wrap.
  auto id = std::make_shared<eng::ListenerId>(0);
  *id = sprite->addSpriteListener([weak = std::weak_ptr<eng::Sprite>(sprite), id](const eng::SpriteEvent& e) {
    if (e.phase != eng::SpritePhase::Loop) return;
    if (auto s = weak.lock()) {
      s->isVisible = false;
      s->pause();
      s->removeSpriteListener(*id);
    }
  });
  sprite->play(g_.engine.nowMs());
  lastBurst_ = sprite;
}

// Pieces grow from a thousandth of their base scale; hidden ones are left alone. Only the first
// piece's end fires the burst, so several pieces still give a single one.
void Tool::explodeIn() {
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!p.image || !p.image->isVisible) continue;
    p.image->setScale(p.base * 0.001f);
    p.image->alpha = 0;
    eng::TransitionSpec s = motion(kBurstMs, eng::Easing::InExpo);
    s.withScale(p.base);
    s.alpha = 1;
    s.tag = kBurstTag;
    if (i == 0) s.onComplete = [this] { burstHere(); };
    life_.to(p.image, std::move(s));
  }
}

// The first piece's end stands for all: it fires the burst and hides every piece that is to be
// hidden.
void Tool::explodeOut() {
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!p.image) continue;
    eng::TransitionSpec s = motion(kBurstMs, eng::Easing::InExpo);
    s.withScale(p.base * kOutGrowth);
    s.alpha = 0;
    if (p.outX) s.x = *p.outX;
    s.tag = kBurstTag;
    if (i == 0)
      s.onComplete = [this] {
        burstHere();
        for (const Piece& q : pieces_)
          if (q.image && q.hideAfterOut) q.image->isVisible = false;
      };
    life_.to(p.image, std::move(s));
  }
}

// The pulse.

void Tool::pulse(std::vector<size_t> pieces, int lo, int hi) {
  pulsing_ = std::move(pieces);
  pulseLo_ = lo;
  pulseHi_ = hi;
  pulseStep(true, 0);
}

// One half of a pulse, which starts the other half when it ends, until stopPulse(). With limits 7
// and 15 the growth is 0.07 to 0.15, added to the base: 0.5 with a growth of 0.1 goes to 0.6 and
// back. Edge 0 is the start of growing, 1 the peak, 2 the return. Only the first listed piece
// carries the chain, or each piece would start its own next half.
void Tool::pulseStep(bool growing, float growth) {
  if (pulsing_.empty()) return;
  if (growing) {
    growth = static_cast<float>(rnd(pulseLo_, pulseHi_)) / 100;
    onPulseEdge(0, growth);
  }
  for (size_t k = 0; k < pulsing_.size(); ++k) {
    const Piece& p = pieces_[pulsing_[k]];
    if (!p.image) continue;
    eng::TransitionSpec s = motion(kPulseMs, eng::Easing::Linear);
    s.withScale(growing ? p.base + growth : p.base);
    s.tag = kPulseTag;
    if (k == 0)
      s.onComplete = [this, growing, growth] {
        onPulseEdge(growing ? 1 : 2, growth);
        pulseStep(!growing, growth);
      };
    life_.to(p.image, std::move(s));
  }
}

// Cancelling the moves also breaks the chain that would start the next half. Pieces stay at the
// size they had reached until rest() at the next pick.
void Tool::stopPulse() {
  for (const Piece& p : pieces_)
    if (p.image) g_.engine.transitions().cancelTag(kPulseTag, p.image.get());
}

}  // namespace game::cleaning
