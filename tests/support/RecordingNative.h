// The tests' native services: every call written down with its arguments, answers set by the test.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/native/Native.h"

namespace eng {

struct NativeCall {
  std::string name;               // "openURL", "showMail", "makeWebView", "webView.loadFile" ...
  std::vector<std::string> args;  // as text, in call order
  std::string text() const;       // "openURL(market://details?id=x)"
};

class RecordingNative : public Native {
 public:
  bool openURL(const std::string& url) override;
  bool showMail(const std::string& recipient, const std::string& subject, const std::string& body) override;
  bool showAppStore(const StoreRequest& request) override;
  bool showRateApp(const StoreRequest& request) override;
  void setActivityIndicator(bool on) override;
  void setFullScreenSystemUi() override;
  void hideStatusBar() override;
  void requestExit() override;
  DeviceInfo deviceInfo() const override { return info_; }
  std::shared_ptr<WebView> makeWebView(float x, float y, float w, float h) override;

  const std::vector<NativeCall>& calls() const { return calls_; }
  // The calls of one name, in order.
  std::vector<NativeCall> callsNamed(const std::string& name) const;
  void clearCalls() { calls_.clear(); }

  // Answer of openURL (and of the mail form and store pages, which open links). By default a link is
  // opened when it is one a desktop would open (http, https, mailto).
  void setOpenURLResult(bool result);
  void setDeviceInfo(DeviceInfo info) { info_ = std::move(info); }
  bool activityIndicatorOn() const { return indicator_; }
  bool exitRequested() const { return exitRequested_; }
  // The web views made and not yet removed.
  size_t openWebViews() const;

  void record(std::string name, std::vector<std::string> args);

 private:
  static DeviceInfo defaultInfo();
  bool answer(const std::string& url) const;

  std::vector<NativeCall> calls_;
  std::optional<bool> openResult_;
  DeviceInfo info_ = defaultInfo();
  bool indicator_ = false;
  bool exitRequested_ = false;
  std::vector<std::weak_ptr<WebView>> webViews_;
  // Web views check it before writing, as they may outlive these services.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
