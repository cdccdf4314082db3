// Desktop native services. Only links the desktop can show safely leave the game: http, https, mailto.
#include "engine/native/DesktopNative.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/Console.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/display/Display.h"
#include "engine/native/Url.h"
#include "engine/native/WebPage.h"

namespace eng {
namespace {

#ifdef __linux__
// Empty PATH entries, which a shell would take as the current directory, are skipped.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  for (const std::string& dir : split(path, ':')) {
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}
#endif

// Also the number of steps in a full turn, so each step moves a dot exactly onto the next dot's
// place.
constexpr int kSpinnerDots = 10;

}  // namespace

DesktopNative::DesktopNative(DesktopNativeSettings settings, const Files& files, Console& console,
                             std::function<void()> onExit)
    : settings_(std::move(settings)),
      files_(files),
      console_(console),
      onExit_(std::move(onExit)),
      launcher_(launchWithDesktop) {}

DesktopNative::~DesktopNative() {
  // Releasing the pointer would only give up this object's share of the group, so it is taken off
  // the display explicitly. The ring goes with it as its child.
  if (spinner_) spinner_->removeSelf();
}

bool DesktopNative::launchWithDesktop(const std::string& url) {
#ifdef __linux__
  // SDL opens links with xdg-open and waits for it, which can last as long as the browser does.
  if (!onPath("xdg-open")) return false;
  // The link is captured by copy because the detached thread can outlive the caller's string. True
  // therefore means only that the attempt was started; SDL's own result is dropped.
  std::thread([url] { SDL_OpenURL(url.c_str()); }).detach();
  return true;
#else
  return SDL_OpenURL(url.c_str()) == 0;
#endif
}

// Only the addresses are kept, so both objects must outlive their use here. Until this is called,
// turning the activity indicator on does nothing.
void DesktopNative::attachDisplay(Display& display, const Screen& screen) {
  display_ = &display;
  screen_ = &screen;
}

void DesktopNative::setPixelSize(int w, int h) {
  settings_.device.pixelWidth = w;
  settings_.device.pixelHeight = h;
}

bool DesktopNative::openURL(const std::string& url) {
  // Checked before the launcher runs, so a launcher given through setLauncher also sees accepted
  // links only.
  if (!isOpenableUrl(url)) {
    console_.print("native: not opening \"" + url + "\" on the desktop");
    return false;
  }
  if (!launcher_ || !launcher_(url)) {
    console_.print("native: the desktop could not open \"" + url + "\"");
    return false;
  }
  return true;
}

bool DesktopNative::showMail(const std::string& recipient, const std::string& subject,
                             const std::string& body) {
  return openURL(mailtoUrl(recipient, subject, body));
}

bool DesktopNative::showAppStore(const StoreRequest& /*request*/) {
  if (settings_.storePageUrl.empty()) {
    console_.fault("native: no store page is set");
    return false;
  }
  return openURL(settings_.storePageUrl);
}

bool DesktopNative::showRateApp(const StoreRequest& request) {
  if (settings_.ratePageUrl.empty()) return showAppStore(request);
  return openURL(settings_.ratePageUrl);
}

void DesktopNative::requestExit() {
  if (onExit_) onExit_();
}

void DesktopNative::setActivityIndicator(bool on) {
  if (!on) {
    if (spinner_) spinner_->removeSelf();
    spinner_.reset();
    ring_.reset();
    return;
  }
  // A second "on" keeps the spinner that is already showing.
  if (spinner_ || !display_ || !screen_) return;
  // A ring of dots fading around, turned a step at a time like a phone's spinner, on a dark square so it
  // shows over any picture.
  spinner_ = display_->makeGroup(nullptr);
  spinner_->x = screen_->centerX();
  spinner_->y = screen_->centerY();
  spinner_->name = "activityIndicator";
  auto backdrop = display_->makeRoundedRect(spinner_.get(), 0, 0, 72, 72, 12);
  backdrop->setFillColor(0, 0, 0, 0.6f);
  // A group of its own, so that turning the dots leaves the backdrop still.
  ring_ = display_->makeGroup(spinner_.get());
  for (int i = 0; i < kSpinnerDots; ++i) {
    // Dot 0 sits at (0, -22) and dot 5 opposite it at (0, 22).
    const double a = 2 * M_PI * i / kSpinnerDots;
    auto dot = display_->makeCircle(ring_.get(), static_cast<float>(22 * std::sin(a)),
                                    static_cast<float>(-22 * std::cos(a)), 4.5f);
    // Opacity climbs evenly from 0.2 at dot 0 to 1 at dot 9, hence the division by one less than
    // the count.
    dot->setFillColor(1, 1, 1, 0.2f + 0.8f * static_cast<float>(i) / (kSpinnerDots - 1));
  }
  spinner_->toFront();
}

void DesktopNative::update(double nowMs) {
  // Pages that were released or removed are dropped first, which also lets busy() turn false
  // again.
  std::erase_if(pages_, [](const std::weak_ptr<WebPage>& w) {
    const auto page = w.lock();
    return !page || page->isRemoved();
  });
  // Raised in order of creation, so the newest page ends up above the older ones; the spinner is
  // raised after them all.
  for (const auto& w : pages_) {
    if (const auto page = w.lock(); page && page->panel()) page->panel()->toFront();
  }
  if (!spinner_) return;
  // The step comes from the clock and not from a frame count, so the speed is the same at any
  // frame rate. A turn takes 800 ms: at 1000 ms the step is 12 % 10 = 2, which is 72 degrees.
  const int step = static_cast<int>(nowMs / 80.0) % kSpinnerDots;
  ring_->rotation = 360.0f * static_cast<float>(step) / kSpinnerDots;
  spinner_->toFront();
}

std::shared_ptr<WebView> DesktopNative::makeWebView(float x, float y, float w, float h) {
  auto page = std::make_shared<WebPage>(display_, files_, console_, x, y, w, h);
  // Held weakly: the list does not keep a page alive, so the caller must hold on to the returned
  // pointer.
  pages_.push_back(page);
  return page;
}

}  // namespace eng
