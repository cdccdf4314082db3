// The game dialogs' backdrop, panel and buttons.
#include "game/Classes/Games/GameDialog.h"

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/interface/GameDialogs.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Assembles a modal dialog in three steps whose order matters. The build step comes first, since
// the button row goes into its panel and is centred by its background's width; the fade comes
// last, since it moves only the buttons already recorded. A touch ending on a button leads to one
// shared press handler, which lets a single press through and reports its section as an event.
bool swallowTap(const eng::TapEvent&) {
  return true;
}
}  // namespace

GameDialog::GameDialog(Game& g) : g_(g), sheet_(loadSheet(g.engine.display(), sheets::GameDialogs())) {}

std::shared_ptr<eng::Image> GameDialog::button(std::string_view section) const {
  for (const Button& b : buttons_)
    if (b.section == section) return b.image;
  return nullptr;
}

void GameDialog::build(std::string_view background, std::string_view title, float share) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  alpha = 0;

  // Dark brown, three quarters at the centre and whole at the rim, multiplied into the game beneath.
  backdrop_ = d.makeRect(this, s.originX(), s.originY(), s.actualWidth(), s.actualHeight());
  backdrop_->anchorX = backdrop_->anchorY = 0;
  backdrop_->setFillColor(1, 1, 1);
  const auto brown = hex2rgb("4B3620");
  eng::RadialGradient shade;
  shade.inner = {brown[0], brown[1], brown[2], 0.75f};
  shade.outer = {brown[0], brown[1], brown[2], 1};
  shade.innerRadius = 0.5f;
  shade.outerRadius = 0.75f;
  backdrop_->gradient = shade;
  backdrop_->blendMode = eng::BlendMode::Multiply;
  // The dialog starts at alpha 0, so the backdrop is marked hit-testable to take touches before
  // the fade has made it visible.
  backdrop_->isHitTestable = true;
  backdrop_->addTouchListener([](const eng::TouchEvent&) { return true; });
  backdrop_->addTapListener(swallowTap);

  panel_ = d.makeGroup(this);
  const float k = static_cast<float>(g_.globalScale);
  panel_->setScale(k);
  background_ = sheet_.newImage(d, panel_.get(), background);
  // Without a background the size counts as 0, which puts the panel's left edge at the middle of
  // the screen.
  const float w = background_ ? background_->width() : 0, h = background_ ? background_->height() : 0;
  if (background_) {
    background_->anchorX = background_->anchorY = 0;
  }
  title_ = sheet_.newImage(d, panel_.get(), title);
  if (title_) {
    title_->x = w / 2;
    title_->y = 30;
  }
  panel_->x = s.originX() + (s.viewableWidth() - w * k) / 2;
  // With 320 visible, a panel 200 high after scaling and a share of 0.5, the top lands 60 below
  // the origin.
  panel_->y = s.originY() + (s.viewableHeight() - h * k) * share;
}

void GameDialog::addButtons(const std::vector<std::pair<std::string_view, std::string>>& frames, float rowY,
                            float gap) {
  auto& d = g_.engine.display();
  const float panelW = background_ ? background_->width() : 0;
  std::vector<std::shared_ptr<eng::Image>> made;
  float rowW = 0;
  for (const auto& [frame, section] : frames) {
    auto img = sheet_.newImage(d, panel_.get(), frame);
    made.push_back(img);
    if (img) rowW += img->width();
  }
  rowW += gap * static_cast<float>(frames.size() - 1);
  // In a panel 400 wide, two buttons of 80 with a gap of 20 make a row of 180, so x starts at 110
  // and the centres fall at 150 and 250.
  float x = (panelW - rowW) / 2;
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto& img = made[i];
    // A picture that failed to load gets no entry in `buttons_`, so the fade can use each entry's
    // image without a null check.
    if (!img) continue;
    img->x = x + img->width() / 2;
    img->y = rowY;
    img->alpha = 0;
    x += img->width() + gap;
    const std::string section = frames[i].second;
    // The button belongs to the dialog, so a strong pointer in its listener would keep the dialog
    // alive in a cycle.
    const eng::WeakObject dialog = weak();
    img->addTouchListener([dialog, section](const eng::TouchEvent& e) {
      if (e.phase != eng::TouchPhase::Ended) return true;
      if (auto d = dialog.lock()) static_cast<GameDialog&>(*d).press(section);
      return true;
    });
    img->addTapListener(swallowTap);
    buttons_.push_back({section, img, rowY});
  }
}

void GameDialog::press(const std::string& section) {
  if (pressed_ || isRemoved()) return;
  // Set before the event goes out, so a press arriving while the handlers run is already refused.
  pressed_ = true;
  dispatchEvent(kEvent, eng::Value::object({{"section", section}}));
  if (g_.sound_controls) g_.sound_controls->play_effect("button");
}

void GameDialog::fadeIn(double fadeMs, const std::vector<double>& buttonDelays) {
  auto& e = g_.engine;
  for (const Button& b : buttons_) {
    b.image->alpha = 0;
    b.image->y = b.restY + kRise;
  }
  eng::TransitionSpec in;
  in.alpha = 1;
  in.timeMs = fadeMs;
  in.easing = eng::Easing::OutExpo;
  Game* g = &g_;
  // The rows hold weak pointers and copies of the resting heights, so the completion step needs
  // neither the dialog nor its button list.
  std::vector<std::pair<std::weak_ptr<eng::Image>, float>> rows;
  for (const Button& b : buttons_) rows.emplace_back(b.image, b.restY);
  in.onComplete = [g, rows, buttonDelays] {
    for (size_t i = 0; i < rows.size(); ++i) {
      auto img = rows[i].first.lock();
      if (!img) continue;
      eng::TransitionSpec rise;
      rise.y = rows[i].second;
      rise.alpha = 1;
      rise.timeMs = 400;
      // Delays are matched by position among the buttons that loaded; a button beyond the end of
      // the list rises at once.
      rise.delayMs = i < buttonDelays.size() ? buttonDelays[i] : 0;
      rise.easing = eng::Easing::OutExpo;
      rise.onStart = [g] {
        if (g->sound_controls) g->sound_controls->play_effect("button-appearing");
      };
      g->engine.to(img, rise);
    }
  };
  e.to(self(), in);
}

}  // namespace game
