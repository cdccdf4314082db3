// What the game asks of the device around it: links, the e-mail form, store pages, web views, the
// activity indicator, system bars, exit, and the device record. The desktop and the tests each have one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Files.h"

namespace eng {

struct DeviceInfo {
  std::string model = "Desktop";
  std::string environment = "device";  // "device" or "simulator"
  int pixelWidth = 0, pixelHeight = 0;
  bool highPrecisionShaders = true;  // OpenGL ES 3 fragment shaders always have highp
  int64_t textureMemory = 0;         // bytes
  bool isSimulator() const { return environment == "simulator"; }
};

// The app as the stores know it.
struct StoreRequest {
  std::string appleId;
  std::string androidPackage;
  std::vector<std::string> stores;  // "google", "samsung", "amazon"
};

// A page showing a document from a file. Requests the page would make (links) go to the handler, which
// may ignore them; the page never follows them itself.
class WebView {
 public:
  virtual ~WebView() = default;
  // False (and a console line) when the file cannot be read.
  virtual bool loadFile(const std::string& name, Dir dir) = 0;
  virtual void setRequestHandler(std::function<void(const std::string& url)> handler) = 0;
  // Idempotent. The page is not removed with any scene: its owner removes it.
  virtual void remove() = 0;
  virtual bool isRemoved() const = 0;
  // Runs once when the page goes, closed by its own button or by remove(): an owner hangs its clean-up
  // here instead of asking isRemoved() every frame.
  void setRemovedHandler(std::function<void()> fn) { removedHandler_ = std::move(fn); }

 protected:
  // Implementations call it last in remove().
  void notifyRemoved() {
    if (auto fn = std::exchange(removedHandler_, nullptr)) fn();
  }

 private:
  std::function<void()> removedHandler_;
};

class Native {
 public:
  virtual ~Native() = default;

  // Answers whether the link could be opened. Only http, https and mailto links are opened.
  virtual bool openURL(const std::string& url) = 0;
  // The e-mail form, as a mailto link.
  virtual bool showMail(const std::string& recipient, const std::string& subject,
                        const std::string& body) = 0;
  virtual bool showAppStore(const StoreRequest& request) = 0;
  virtual bool showRateApp(const StoreRequest& request) = 0;
  // A spinner above everything while on.
  virtual void setActivityIndicator(bool on) = 0;
  // System bars hidden, back briefly when swiped in. Safe to ask again and again.
  virtual void setFullScreenSystemUi() = 0;
  virtual void hideStatusBar() = 0;
  virtual void requestExit() = 0;
  virtual DeviceInfo deviceInfo() const = 0;
  // A page at x, y (top left), w x h in content units, above the display tree.
  virtual std::shared_ptr<WebView> makeWebView(float x, float y, float w, float h) = 0;
};

// No native services at all: nothing opens, no page shows, the device is a plain one; an exit is handed
// to `onExit`.
class NoNative : public Native {
 public:
  explicit NoNative(std::function<void()> onExit = nullptr) : onExit_(std::move(onExit)) {}
  bool openURL(const std::string&) override { return false; }
  bool showMail(const std::string&, const std::string&, const std::string&) override { return false; }
  bool showAppStore(const StoreRequest&) override { return false; }
  bool showRateApp(const StoreRequest&) override { return false; }
  void setActivityIndicator(bool) override {}
  void setFullScreenSystemUi() override {}
  void hideStatusBar() override {}
  void requestExit() override {
    if (onExit_) onExit_();
  }
  DeviceInfo deviceInfo() const override { return {}; }
  std::shared_ptr<WebView> makeWebView(float, float, float, float) override { return nullptr; }

 private:
  std::function<void()> onExit_;
};

}  // namespace eng
