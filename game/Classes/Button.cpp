// Image buttons and sheet buttons.
#include "game/Classes/Button.h"

#include "engine/core/Console.h"
#include "game/Classes/Text.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Builds plain picture buttons, labelled ones, and sheet buttons that stack their images and
// choose between them by visibility. The sheet maker adds the frames as children, then attaches
// one touch listener that swaps the released and pressed images. disable and enable swap the
// released and disabled images along with the flag, and do nothing on a button that has no
// disabled image.
void SheetButton::disable() {
  if (!disabled) return;
  if (off) off->isVisible = false;
  disabled->isVisible = true;
  enabled_ = false;
}

void SheetButton::enable() {
  if (!disabled) return;
  if (off) off->isVisible = true;
  disabled->isVisible = false;
  enabled_ = true;
}

void SheetButton::clean() {
  // Zero stands for no listener, so a second call removes nothing.
  if (touch_) removeListener(touch_);
  touch_ = 0;
}

// SheetButton names this struct as a friend, which lets it store the listener in the private
// touch_.
struct SheetButtonMaker {
  static std::shared_ptr<SheetButton> make(Game& g, const SheetButtonConfig& c) {
    auto& d = g.engine.display();
    auto b = std::make_shared<SheetButton>();
    if (c.parent)
      c.parent->insert(b);
    else
      d.stage().insert(b);
    const UiSheet* ui = g.findState<UiSheet>();
    auto frame = [&](const std::string& name) -> std::shared_ptr<eng::Image> {
      // Frame numbers start at 1, so 0 covers both an unknown name and absent sheet data, while an
      // index equal to frameCount is still valid.
      const size_t index = ui && ui->getFrameIndex ? ui->getFrameIndex(name) : 0;
      if (!ui || !ui->sheet || index == 0 || index > ui->sheet->frameCount()) {
        g.console().fault("Button: no frame '" + name + "' in the interface sheet");
        return nullptr;
      }
      auto img = d.makeFrameImage(b.get(), ui->sheet, index);
      if (c.sc == 1) img->setScale(1.35f);
      img->anchorX = c.ax;
      img->anchorY = c.ay;
      return img;
    };
    b->off = frame(c.off);
    b->on = frame(c.on);
    if (b->on) b->on->isVisible = false;
    if (c.disabled) {
      b->disabled = frame(*c.disabled);
      if (b->disabled) b->disabled->isVisible = false;
    }
    // The button owns its listener, so a strong reference captured there would form a cycle and
    // keep the button alive.
    std::weak_ptr<SheetButton> weak = b;
    SoundControls* sound = g.sound_controls.get();
    const bool latching = c.onClickedOver, silent = c.ignoreSound;
    auto show = [weak](bool pressed) {
      auto self = weak.lock();
      if (!self) return;
      if (self->on) self->on->isVisible = pressed;
      if (self->off) self->off->isVisible = !pressed;
    };
    // The flag must outlast a single event, and a non-mutable lambda cannot change its own copies,
    // so it is held through a shared pointer.
    auto began = std::make_shared<bool>(false);
    b->touch_ = b->addTouchListener([show, began, latching, silent, sound](const eng::TouchEvent& e) {
      const bool ending = e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled;
      if (latching) {
        if (e.phase == eng::TouchPhase::Began) *began = true;
        // A latching button changes only when a touch that began on it ends or is cancelled; it
        // then stays pressed and plays no sound here.
        if (ending && *began) show(true);
        return true;
      }
      if (e.phase == eng::TouchPhase::Began) show(true);
      if (ending) {
        show(false);
        if (!silent && sound) sound->play_effect("button");
      }
      return true;
    });
    return b;
  }
};

namespace Button {

std::shared_ptr<eng::Group> construct(Game& g, const ButtonConfig& c) {
  auto& d = g.engine.display();
  auto group = d.makeGroup(c.parent);
  if (auto img = d.makeImage(group.get(), c.file_on, c.w, c.h)) {
    img->anchorX = 0;
    img->anchorY = 0;
  }
  return group;
}

std::shared_ptr<eng::Group> constructWithLabel(Game& g, const ButtonConfig& c) {
  auto group = construct(g, c);
  TextStyleRecord style;
  style.color = "ffffff";
  auto label = Text::renderWithStyle(g, c.label, 20, style);
  group->insert(label);
  label->x = c.w / 2;
  // This places the label's y half its own height below the button's middle: a height of 60 and a
  // label of 24 give 42.
  label->y = (c.h + label->height()) / 2;
  return group;
}

std::shared_ptr<SheetButton> constructFromSheet(Game& g, const SheetButtonConfig& c) {
  return SheetButtonMaker::make(g, c);
}

}  // namespace Button
}  // namespace game
