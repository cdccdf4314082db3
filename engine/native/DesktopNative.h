// Native services on the desktop: links through the desktop's handler, store pages from settings, and,
// once a display is attached, web views as in-game text pages and a spinner for the activity indicator.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/Native.h"

namespace eng {

class Console;
class Display;
class Group;
class Screen;
class WebPage;

struct DesktopNativeSettings {
  std::string storePageUrl;  // the app's page in a web store
  std::string ratePageUrl;   // where a rating is given; the store page when empty
  DeviceInfo device;
};

class DesktopNative : public Native {
 public:
  // Hands an accepted link to the desktop; answers whether it could.
  using Launcher = std::function<bool(const std::string& url)>;

  DesktopNative(DesktopNativeSettings settings, const Files& files, Console& console,
                std::function<void()> onExit);
  ~DesktopNative() override;

  // Web views and the spinner draw on this display, at the top of its stage.
  void attachDisplay(Display& display, const Screen& screen);
  // Keeps pages and the spinner above what the game made since, and turns the spinner; the engine calls it
  // each frame.
  void update(double nowMs);
  // Whether update has work: a page or the spinner shows.
  bool busy() const { return spinner_ != nullptr || !pages_.empty(); }
  void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
  void setPixelSize(int w, int h);
  void setTextureMemory(int64_t bytes) { settings_.device.textureMemory = bytes; }

  bool openURL(const std::string& url) override;
  bool showMail(const std::string& recipient, const std::string& subject, const std::string& body) override;
  bool showAppStore(const StoreRequest& request) override;
  bool showRateApp(const StoreRequest& request) override;
  void setActivityIndicator(bool on) override;
  void setFullScreenSystemUi() override {}
  void hideStatusBar() override {}
  void requestExit() override;
  DeviceInfo deviceInfo() const override { return settings_.device; }
  std::shared_ptr<WebView> makeWebView(float x, float y, float w, float h) override;

  bool activityIndicatorOn() const { return spinner_ != nullptr; }

  // SDL's desktop opener, off the engine's thread so a browser that stays in the foreground never
  // holds a frame. False when the desktop has no opener.
  static bool launchWithDesktop(const std::string& url);

 private:
  DesktopNativeSettings settings_;
  const Files& files_;
  Console& console_;
  std::function<void()> onExit_;
  Launcher launcher_;
  Display* display_ = nullptr;
  const Screen* screen_ = nullptr;
  std::shared_ptr<Group> spinner_;
  std::shared_ptr<Group> ring_;  // the turning part of the spinner
  std::vector<std::weak_ptr<WebPage>> pages_;
};

}  // namespace eng
