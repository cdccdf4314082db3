// The habitat panel: its layers, the flash, the shake and the icon column.
#include "game/Classes/Games/Sorting/ImagePanel.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Builds a habitat panel out of layered images and plays its answers to a drop. `construct` fixes
// the size factor, the layers and the icon column, and `blink`, `no` and `addObject` then animate
// them through the engine's transitions. The owner must set `homeX` before `no` is called, since
// the shake is measured from it. Shake and flash each carry a tag of their own, so restarting one
// leaves the other running.
constexpr const char* kShakeTag = "sortingShake";
constexpr const char* kBlinkTag = "sortingBlink";
}  // namespace

std::shared_ptr<ImagePanel> ImagePanel::construct(Game& g, const SortingThemeMap&, const std::string& theme,
                                                  const std::string& side) {
  auto& d = g.engine.display();
  auto p = std::make_shared<ImagePanel>(g);
  p->name = theme;
  // Anything but "l" becomes "r", so the later tests need to look for "l" alone.
  p->side = side == "l" ? "l" : "r";
  // Kept in the panel because `iconHeight` needs it later. At 0.5 the holder is 331 by 206 and the
  // picture 274 by 208.
  const float k = p->k = sizeFactor(g.aspectRatio);
  const float holderW = kHolderW * k, holderH = kHolderH * k, pictureW = kPictureW * k,
              pictureH = kPictureH * k;

  p->holder = d.makeImage(p.get(), "Assets/Images/Games/Sorting/targetHolder.png", holderW, holderH);
  if (p->holder) p->holder->anchorX = p->holder->anchorY = 0;

  // The habitat through its rounded window; the mask's picture is the one drawn for the screen's density.
  const bool hd = g.engine.screen().imageSuffix() == "-hd";
  std::optional<eng::Mask> mask =
      d.makeMask(hd ? "Assets/Images/Games/Sorting/mask-hd.png" : "Assets/Images/Games/Sorting/mask.png");
  if (mask) {
    // At a factor of 0.5 the plain mask is drawn at scale 1 and the -hd one at 0.5.
    mask->xScale = mask->yScale = hd ? k : 2 * k;
    // The images are anchored at their corner, so the mask has to be moved by half the picture's
    // size to sit in its middle.
    mask->x = pictureW / 2;
    mask->y = pictureH / 2;
  }
  // At 0.5 a left panel's picture starts at 331 - 274 + 1.5 = 58.5, which leaves the outer edge to
  // the icons.
  const float pictureX = p->side == "l" ? holderW - pictureW + 1.5f : -1;
  const std::string file = "Assets/Images/Games/Sorting/panels/" + theme + ".png";
  // Both layers share file, place and mask, so the flash covers the picture exactly. It is made
  // second and so lies on top.
  for (auto* layer : {&p->picture, &p->flash}) {
    *layer = d.makeImage(p.get(), file, pictureW, pictureH);
    if (!*layer) continue;
    auto& img = **layer;
    img.anchorX = img.anchorY = 0;
    img.x = pictureX;
    img.y = -1;
    if (mask) img.mask = *mask;
  }
  if (p->flash) {
    p->flash->blendMode = eng::BlendMode::Screen;
    p->flash->alpha = 0;
  }

  p->column = d.makeGroup(p.get());
  p->column->x = p->side == "l" ? kColumnInset : holderW - kColumnW - kColumnInset;
  p->column->y = kColumnInset;
  // The column's width, marked at its top.
  auto strip = d.makeRect(p->column.get(), 0, 0, kColumnW, 1);
  // Gives the empty column a height of 1, so the first icon lands at 1 + 2.5 = 3.5. `iconHeight`
  // subtracts the same 1.
  strip->anchorX = strip->anchorY = 0;
  strip->isVisible = false;

  p->setScale(kPanelScale);
  return p;
}

void ImagePanel::blink(double delayMs) {
  if (!flash) return;
  auto& e = g_.engine;
  // Both halves of a flash bear this tag, so a new one stops the old whether it is rising or
  // fading.
  e.transitions().cancelTag(kBlinkTag, flash.get());
  eng::TransitionSpec up;
  up.alpha = 0.5f;
  up.timeMs = kBlinkMs;
  up.delayMs = delayMs;
  up.tag = kBlinkTag;
  Game* g = &g_;
  const eng::WeakObject weak = flash;
  up.onComplete = [g, weak] {
    auto o = weak.lock();
    if (!o) return;
    eng::TransitionSpec down;
    down.alpha = 0;
    down.timeMs = kBlinkMs;
    down.tag = kBlinkTag;
    g->engine.to(o, down);
  };
  e.to(flash, up);
}

void ImagePanel::shakeTo(float toX, double ms, double delayMs, std::function<void()> then) {
  eng::TransitionSpec s;
  s.x = toX;
  s.timeMs = ms;
  s.delayMs = delayMs;
  s.easing = eng::Easing::InSine;
  s.tag = kShakeTag;
  s.onComplete = std::move(then);
  g_.engine.to(self(), s);
}

void ImagePanel::no(double delayMs) {
  // A shake already under way gives way to this one; both swing about the same home.
  g_.engine.transitions().cancelTag(kShakeTag, this);
  const std::weak_ptr<ImagePanel> weak = std::static_pointer_cast<ImagePanel>(shared_from_this());
  auto step = [weak](float toX, double ms, double delay, std::function<void()> then) {
    // Each leg aims at an offset from `homeX`, not from the present x, so an interrupted shake
    // cannot shift the panel for good.
    if (auto p = weak.lock()) p->shakeTo(p->homeX + toX, ms, delay, std::move(then));
  };
  // Each leg starts the next on completion. With a home of 200 and no delay the panel goes to 190,
  // 210, 190 and 200 in 3 * 150 + 75 = 525 ms.
  step(-kShake, kShakeMs, delayMs, [step, delayMs] {
    step(kShake, kShakeMs, 0, [step, delayMs] {
      step(-kShake, kShakeMs, delayMs, [step] { step(0, kShakeBackMs, 0, nullptr); });
    });
  });
}

float ImagePanel::iconHeight() const {
  // At a factor of 0.5 this is (206 - 6 - 1 - 15) / 6, about 30.7 units.
  return (kHolderH * k - 2 * kColumnInset - 1 - kIconsPerColumn * kIconGap) / kIconsPerColumn;
}

std::shared_ptr<eng::Image> ImagePanel::addObject(double, const std::string& animal) {
  if (!column) return nullptr;
  auto& e = g_.engine;
  // Must be read before the icon is made: the icon is a child of the column and would count in its
  // bounds.
  const float below = column->localBounds().yMax;
  auto icon = e.display().makeImage(column.get(), sortingPictureOf(animal));
  if (!icon) return nullptr;
  // A picture 300 high would be 39 units at 0.13, so it gets about 0.102 instead. The test on the
  // height avoids a division by zero.
  icon->setScale(icon->height() > 0 ? std::min(kIconScale, iconHeight() / icon->height()) : kIconScale);
  icon->anchorX = 0.5f;
  icon->anchorY = 0;
  icon->x = kColumnW / 2;
  icon->y = below + kIconGap;
  icon->alpha = 0;

  eng::TransitionSpec fade;
  fade.alpha = 1;
  fade.timeMs = kIconFadeMs;
  fade.delayMs = kIconAfterMs;
  Game* g = &g_;
  const eng::WeakObject weakIcon = icon;
  const eng::WeakObject weakColumn = column;
  // Runs when the delay is over, so sounds and stars come with the fade. Nothing happens if the
  // icon or column has gone by then.
  fade.onStart = [g, weakIcon, weakColumn] {
    auto i = weakIcon.lock();
    auto c = std::dynamic_pointer_cast<eng::Group>(weakColumn.lock());
    if (!i || !c) return;
    if (g->sound_controls) {
      g->sound_controls->play_effect("place");
      g->sound_controls->play_effect("star");
    }
    const eng::Bounds b = i->localBounds();
    // Turns the middle of the icon's own bounds into column coordinates, where the stars are
    // inserted.
    const float cx = i->x + (b.xMin + b.xMax) / 2 * i->xScale, cy = i->y + (b.yMin + b.yMax) / 2 * i->yScale;
    c->insert(CartoonFX::emitMemoryStars(*g, cx, cy));
  };
  e.to(icon, fade);
  return icon;
}

}  // namespace game
