// The flag menu: its pieces, the entry (base, pole, then the flags unfolding) and the flags' taps.
#include "game/comp_ingame_menu.h"

#include "engine/core/Console.h"
#include "game/Ads.h"
#include "game/Game.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {

std::shared_ptr<eng::Image> piece(Game& g, eng::Group* parent, const std::string& name, float w, float h) {
  return g.engine.display().makeImage(parent, "Assets/Images/animated/Flag/" + name + ".png", w, h);
}

// Acts when a touch ends on a shown flag, unless the game is already on its way to another scene (a
// popup opened then would stay above the next one); every phase stops there.
void onFlagEnded(Game& g, const std::shared_ptr<eng::DisplayObject>& flag, std::function<void()> fn) {
  if (!flag) return;
  // The flag owns this listener, so it is held weakly here; a strong pointer would be a cycle that
  // keeps the flag alive.
  const eng::WeakObject weak = flag;
  flag->addTouchListener([&g, weak, fn = std::move(fn)](const eng::TouchEvent& e) {
    const auto f = weak.lock();
    if (e.phase == eng::TouchPhase::Ended && f && f->isVisible && !g.engine.scenes().isChanging()) fn();
    return true;
  });
  flag->addTapListener([](const eng::TapEvent&) { return true; });
}

TweenParams tween(double ms, const char* easing) {
  TweenParams t;
  t.time = ms;
  t.transition = easing;
  return t;
}

}  // namespace

// A friend of InGameMenu, so these functions can reach its private names, its leaving_ flag and
// whiteFlagTapped from this file.
struct InGameMenuBuilder {
  static void build(Game& g, const InGameMenuPtr& m);
  static void enter(Game& g, const InGameMenuPtr& m);
};

// Creates the pieces and wires the taps, leaving everything in its final place; enter then moves
// the pieces to their starting state. Any picture may fail to load, so each one is checked before
// it is used.
void InGameMenuBuilder::build(Game& g, const InGameMenuPtr& m) {
  const std::weak_ptr<InGameMenu> weak = m;
  // Made first because the choice of flags below asks it whether there is a video.
  m->facts = comp_facts::construct(g, m->animal_);

  m->pole = piece(g, m.get(), "stap", 13, 349);
  m->base = piece(g, m.get(), "dupka", 36, 7);
  if (m->base) {
    m->base->x = -4;
    m->base->y = 172;
  }
  // Each flag unfolds from the pole, so it is anchored at the pole's side.
  m->redFlag = piece(g, m.get(), "red", 89, 68);
  if (m->redFlag) {
    // With anchorX 1 the right edge stays at x, so the red flag opens to the left of the pole; the
    // white one, anchored at 0, opens to the right.
    m->redFlag->anchorX = 1;
    m->redFlag->anchorY = 0;
    m->redFlag->x = 2;
    m->redFlag->y = -170;
  }
  if (m->facts->hasVideo()) {
    m->blueFlag = piece(g, m.get(), "blue", 78, 60);
    if (m->blueFlag) {
      m->blueFlag->anchorX = 1;
      m->blueFlag->anchorY = 0;
      m->blueFlag->x = 1;
      m->blueFlag->y = -95;
    }
  }
  m->whiteGroup = g.engine.display().makeGroup(m.get());
  m->whiteFlag = piece(g, m->whiteGroup.get(), "white", 89, 71);
  if (m->whiteFlag) m->whiteFlag->anchorX = m->whiteFlag->anchorY = 0;
  // The name becomes part of a file path, so it is checked against the known animals first;
  // otherwise the white flag is shown without an icon.
  if (g.isAnimal(m->next_)) {
    m->icon = g.engine.display().makeImage(
        m->whiteGroup.get(), "Assets/Images/Puzzles/Puzzles/" + m->next_ + "/" + m->next_ + ".png");
  } else {
    g.console().fault("Flag menu: no puzzle picture for '" + m->next_ + "'");
  }
  if (m->icon) {
    // Sized before it is placed: its longer side of 70 then fits in the white flag's 89 by 71.
    comp_ingame_menu::fitIcon(*m->icon);
    m->icon->anchorX = m->icon->anchorY = 0;
    m->icon->x = 3;
    m->icon->y = 5;
  }
  // The pole in front of the flags' edges.
  if (m->pole) m->pole->toFront();
  if (m->base) m->base->toFront();
  m->setScale(0.9f);

  onFlagEnded(g, m->redFlag, [weak] {
    if (auto me = weak.lock(); me && me->facts && !me->leaving_) me->facts->showFacts("image");
  });
  onFlagEnded(g, m->blueFlag, [weak] {
    if (auto me = weak.lock(); me && me->facts && !me->leaving_) me->facts->showFacts("video");
  });
  // The listener sits on the group, so a touch on the icon counts as one on the flag.
  onFlagEnded(g, m->whiteGroup, [weak] {
    if (auto me = weak.lock()) me->whiteFlagTapped();
  });
}

// The entry is a chain: the base grows for 250 ms, the pole drops for 500 ms, then the flags
// unfold, about 750 ms after the start. The steps are defined last to first because each captures
// the one that follows it.
void InGameMenuBuilder::enter(Game& g, const InGameMenuPtr& m) {
  for (const auto& f : std::initializer_list<eng::ObjectPtr>{m->redFlag, m->blueFlag, m->whiteGroup})
    if (f) f->isVisible = false;
  if (m->pole) m->pole->y = -400;
  if (m->base) m->base->setScale(0.1f);
  if (g.sound_controls) g.sound_controls->play_effect("flagdrop");
  Tweens* tw = g.tweens.get();
  if (!tw) return;
  const std::weak_ptr<InGameMenu> weak = m;

  const auto unfold = [tw, weak] {
    // The menu may have been removed since the step before, so each step takes hold of it afresh
    // and stops when it is gone.
    auto me = weak.lock();
    if (!me) return;
    const std::pair<eng::ObjectPtr, double> flags[] = {
        {me->redFlag, 750}, {me->blueFlag, 1350}, {me->whiteGroup, 750}};
    for (const auto& [flag, ms] : flags) {
      if (!flag) continue;
      flag->isVisible = true;
      // Only the width grows, from a tenth to full, about the anchor at the pole; the height stays
      // as it is.
      flag->xScale = 0.1f;
      auto t = tween(ms, "outElastic");
      t.xScale = 1;
      tw->to(flag, t);
    }
  };
  const auto drop = [tw, weak, unfold] {
    auto me = weak.lock();
    if (!me) return;
    auto t = tween(500, "outCubic");
    t.onComplete = [unfold](const eng::ObjectPtr&) { unfold(); };
    if (me->pole) {
      t.y = 0;
      tw->to(me->pole, t);
    } else {
      // Without a pole there is no tween to wait for, so the flags follow at once; a missing base
      // is passed over in the same way below.
      unfold();
    }
  };
  auto grow = tween(250, "outCubic");
  grow.xScale = grow.yScale = 1;
  grow.onComplete = [drop](const eng::ObjectPtr&) { drop(); };
  if (m->base) {
    tw->to(m->base, grow);
  } else {
    drop();
  }
}

void InGameMenu::whiteFlagTapped() {
  // One way out: a second tap during the scene change would start a second one.
  if (leaving_) return;
  leaving_ = true;
  Game& g = game_;
  g.native().setFullScreenSystemUi();
  bool changed = false;
  // With an interstitial ready and allowed, the overlay opens first and receives the loader's name
  // and the next animal; otherwise the loader is opened directly with the same animal.
  if (g.ads && g.ads->hasInterstitial() && g.ads->canShowInterstitial()) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::CrossFade;
    o.timeMs = 0;
    o.params = eng::Value::object({{"next_scene", "scene-scene-loader"}, {"selected_object", next_}});
    changed = g.engine.scenes().showOverlay("transition-helper-ADS", std::move(o));
  } else {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::CrossFade;
    o.timeMs = kWhiteFlagFadeMs;
    o.params = eng::Value::object({{"selected_object", next_}});
    changed = g.engine.scenes().gotoScene("scene-scene-loader", std::move(o));
  }
  // A refused change gives the flags back their taps. After an accepted one leaving_ stays true,
  // which also stops the photo and video flags from opening a popup.
  if (!changed) leaving_ = false;
}

void InGameMenu::markRemoved() {
  const bool wasRemoved = isRemoved();
  Group::markRemoved();
  // The facts object is on the stage rather than among this group's children, so removing the
  // group alone would leave it there. The state read beforehand keeps this to the first removal.
  if (!wasRemoved && facts) facts->removeSelf();
}

namespace comp_ingame_menu {

// The menu is owned by a shared pointer before build runs, because the listeners and the entry
// steps take weak pointers to it.
InGameMenuPtr construct(Game& g, const std::string& animal, const std::string& next) {
  auto m = std::make_shared<InGameMenu>(g, animal, next);
  g.engine.stage().insert(m);
  InGameMenuBuilder::build(g, m);
  InGameMenuBuilder::enter(g, m);
  return m;
}

// A picture of 100 by 200 becomes 35 by 70, one of 200 by 100 becomes 70 by 35, and a square one
// 70 by 70. One without a positive size is left alone, which also avoids a division by zero.
void fitIcon(eng::DisplayObject& icon) {
  const float w = icon.width(), h = icon.height();
  if (w <= 0 || h <= 0) return;
  if (w < h) {
    icon.setSize(InGameMenu::kIconSide * w / h, InGameMenu::kIconSide);
  } else {
    icon.setSize(InGameMenu::kIconSide, InGameMenu::kIconSide * h / w);
  }
}

}  // namespace comp_ingame_menu

}  // namespace game
