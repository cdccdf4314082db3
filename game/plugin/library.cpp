// The desktop adverts card and the local analytics log.
#include "game/plugin/library.h"

#include <fstream>

#include "engine/core/Console.h"

namespace game {

DesktopAdsPlugin::DesktopAdsPlugin(eng::Engine& engine, std::string logPath)
    : engine_(engine), logPath_(std::move(logPath)), life_(engine) {}

// Callbacks made through life_ capture this object, so it is ended before anything else goes. An
// open card is removed directly, not through closeCard, so no Resume event is sent.
DesktopAdsPlugin::~DesktopAdsPlugin() {
  life_.end();
  if (card_) card_->removeSelf();
}

// Only a timer stands behind a load: after kLoadMs the source is marked ready. A request for a
// source already loading or ready changes nothing.
void DesktopAdsPlugin::load(const std::string& src) {
  if (ready_[src] || loading_[src]) return;
  loading_[src] = true;
  life_.after(kLoadMs, [this, src](int) {
    loading_[src] = false;
    ready_[src] = true;
  });
}

// Readiness is used up before the check for an open card, so a call made while one shows also
// means that source must be loaded again.
void DesktopAdsPlugin::show(const std::string& src) {
  ready_[src] = false;
  if (card_) return;
  auto& d = engine_.display();
  const auto& scr = engine_.screen();
  const float W = scr.actualWidth(), H = scr.actualHeight();
  card_ = d.makeGroup(nullptr);
  auto shade = d.makeRect(card_.get(), W / 2, H / 2, W, H);
  shade->setFillColor(0.05f, 0.18f, 0.40f, 0.96f);
  auto panel = d.makeRoundedRect(card_.get(), W / 2, H / 2, W * 0.8f, H * 0.78f, 18);
  panel->setFillColor(1, 0.97f, 0.88f);
  panel->stroke.width = 4;
  panel->setStrokeColor(1, 0.72f, 0.1f);
  // One of the studio's other games, in turn.
  static const char* const kCards[] = {"farm-friends", "ocean-jigsaw", "dino-puzzle", "busy-trucks"};
  // The counter moves on with each card shown, and the remainder wraps it: after "busy-trucks"
  // comes "farm-friends".
  const std::string card = std::string("common/Images/scene-info/appdata/") + kCards[shows_++ % 4] + ".jpg";
  if (auto pic = d.makeImage(card_.get(), card, H * 0.4f * 2.05f, H * 0.4f)) {
    pic->x = W / 2;
    pic->y = H / 2 - 6;
  }
  auto title = d.makeText(card_.get(), "More games from our studio", W / 2, H * 0.2f, "Roboto-Bold.ttf", 22);
  title->setFillColor(0.1f, 0.3f, 0.6f);
  auto hint = d.makeText(card_.get(), "Tap to go back to the game", W / 2, H * 0.8f, "Roboto-Bold.ttf", 14);
  hint->setFillColor(0.4f, 0.4f, 0.4f);
  // The card goes with the plugin, and its listeners with it.
  shade->addTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) closeCard();
    return true;
  });
  // Taps are answered apart from touches, so they too are swallowed here and do not reach the
  // scene below.
  shade->addTapListener([](const eng::TapEvent&) { return true; });
  keyListener_ = life_.onKey([this](const eng::KeyEvent& k) {
    if (!card_) return false;
    // The card closes when the back key is released, but the press is claimed too, so the game
    // does not act on it. Other keys pass through.
    if (k.keyName == "back" && k.phase == eng::KeyPhase::Up) closeCard();
    return k.keyName == "back";
  });
  // The game is told to suspend while the card covers it; closeCard sends the matching Resume.
  engine_.systemEvent(eng::SystemEventType::Suspend);
}

// The guard makes a second call harmless, so one Suspend gets one Resume.
void DesktopAdsPlugin::closeCard() {
  if (!card_) return;
  card_->removeSelf();
  card_.reset();
  life_.removeListener(keyListener_);
  keyListener_ = 0;
  engine_.systemEvent(eng::SystemEventType::Resume);
}

// Appends one tab-separated line per event, opening and closing the file each time. An empty path
// turns logging off; a file that cannot be opened is reported and the event dropped.
void DesktopAdsPlugin::LogEvent(const std::string& name, const std::string& type, const std::string& item) {
  if (logPath_.empty()) return;
  std::ofstream f(logPath_, std::ios::app);
  if (!f) {
    engine_.console().fault("analytics: cannot write " + logPath_);
    return;
  }
  f << engine_.clock().wallSeconds() << '\t' << name << '\t' << type << '\t' << item << '\n';
}

}  // namespace game
