// The privacy overlay and the copy of the privacy text it shows.
#include "game/common/scene-privacy.h"

#include "engine/core/Console.h"
#include "engine/runtime/Scope.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"

namespace game {

// The checks run in a fixed order (source readable, destination usable, source not empty, write
// done) and each failure prints its own line, so the console tells which step stopped the copy.
// Nothing is written before the first three have passed.
bool copyFile(eng::Console& console, const eng::Files& files, const std::string& fromName, eng::Dir fromDir,
              const std::string& toName, eng::Dir toDir) {
  const auto data = files.read(fromName, fromDir);
  if (!data) {
    console.fault("copyFile: \"" + fromName + "\" cannot be opened");
    return false;
  }
  // The resource directory is refused as a destination whatever the name; an empty path means the
  // other directories gave no place for the file.
  if (toDir == eng::Dir::Resource || files.path(toName, toDir).empty()) {
    console.fault("writeFileName open error!");
    return false;
  }
  if (data->empty()) {
    console.fault("read error!");
    return false;
  }
  if (!files.write(toName, toDir, *data)) {
    console.fault("write error!");
    return false;
  }
  return true;
}

// True means a copy is there to show, not that it was rewritten: an equal copy, or any existing
// copy when the shipped text cannot be read, also counts. A copy that exists but cannot be read
// falls through and is written again.
bool ScenePrivacy::refreshCopy(Game& g) {
  const auto& files = g.engine.files();
  if (g.fileExists(kCopy, eng::Dir::Temporary)) {
    const auto source = files.read(kSource, eng::Dir::Resource);
    const auto copy = files.read(kCopy, eng::Dir::Temporary);
    // Without the shipped text there is nothing better to show than the copy already there.
    if (!source || (copy && *copy == *source)) return true;
  }
  return copyFile(g.console(), files, kSource, eng::Dir::Resource, kCopy, eng::Dir::Temporary);
}

void ScenePrivacy::create(const eng::Value&) {
  auto& d = g_.engine.display();
  const auto& s = g_.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  eng::Group* v = view().get();

  backdrop_ = d.makeRect(v, 0, 0, W, H);
  backdrop_->anchorX = backdrop_->anchorY = 0;
  backdrop_->setFillColor(0, 0, 0);
  backdrop_->alpha = kBackdropAlpha;
  backdrop_->isHitTestable = true;
  // Returning true ends the touch here, so nothing under the overlay reacts while it is open; the
  // tap listener below does the same for taps.
  backdrop_->addTouchListener([](const eng::TouchEvent&) { return true; });
  backdrop_->addTapListener([](const eng::TapEvent&) { return true; });

  // Has to come before loadFile below, which reads the file this call brings up to date.
  refreshCopy(g_);

  web_ = g_.native().makeWebView(10, 20, W - 50, H - 40);
  if (web_) {
    // The page is the game's own text: whatever it links to stays where it is.
    web_->setRequestHandler([&g = g_](const std::string& url) {
      g.console().print("privacy: the page's link \"" + url + "\" is not followed");
    });
    web_->loadFile(kCopy, eng::Dir::Temporary);
  }

  const float side = 30 * static_cast<float>(g_.globalScale);
  close_ = d.makeImage(v, kClose, side, side);
  if (close_) {
    close_->x = W - 20;
    close_->y = 40;
    onTap(*close_, [this] { close(true); });
  } else {
    g_.console().fault("privacy: no close button; the back key still closes the page");
  }

  // entryHeld_ is set only when a push was made, so close never pops an entry this overlay does
  // not own.
  if (g_.backbutton) {
    g_.backbutton->push(visit().guard([this] {
      entryHeld_ = false;  // the stack drops it once this returns
      close(false);
    }));
    entryHeld_ = true;
  }
}

void ScenePrivacy::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
}

// Reached from close, exit and destroy, so it may run several times for one view; web_ is null
// when no view could be made and is released only in destroy.
void ScenePrivacy::removeWebView() {
  if (web_) web_->remove();
}

// closing_ is never reset, so a second tap, or the back key after a tap, returns at once and
// cannot pop or hide twice.
void ScenePrivacy::close(bool popEntry) {
  if (closing_) return;
  closing_ = true;
  removeWebView();
  // After a back-key run entryHeld_ is already false; popping then would take an entry that
  // belongs to someone else.
  if (popEntry && entryHeld_ && g_.backbutton) g_.backbutton->pop();
  entryHeld_ = false;
  // The scene is gone once this returns.
  g_.engine.scenes().hideOverlay(true);
}

// Covers a departure that did not go through close, so the page does not stay over the next scene.
void ScenePrivacy::exit() {
  removeWebView();
}

void ScenePrivacy::destroy() {
  removeWebView();
  web_.reset();
}

void registerPrivacyScene(Game& g) {
  g.engine.scenes().registerScene("common.scene-privacy", [&g] { return std::make_unique<ScenePrivacy>(g); });
}

}  // namespace game
