// Recording native services and their web view, which writes its calls into the same list.
#include "support/RecordingNative.h"

#include <cstdio>

#include "engine/native/Url.h"

namespace eng {
namespace {

// %g drops trailing zeros, so a width of 480 is logged as "480" and 0.5 as "0.5".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Joins the store names with commas, {"a", "b"} giving "a,b". An empty list gives an empty string,
// so the recorded call still has three arguments.
std::string storeArgs(const StoreRequest& r) {
  std::string stores;
  for (const std::string& s : r.stores) stores += (stores.empty() ? "" : ",") + s;
  return stores;
}

// A web view that loads no page: its calls go through note() into the owner's list, and removal is
// the state it keeps for its answers. Shared pointers to it can outlive the owner, so owner_ may
// be touched only after alive_ has been checked.
class RecordingWebView : public WebView {
 public:
  explicit RecordingWebView(RecordingNative& owner, std::weak_ptr<bool> alive)
      : owner_(owner), alive_(std::move(alive)) {}
  bool loadFile(const std::string& name, Dir dir) override {
    note("webView.loadFile", {name, dir == Dir::Resource ? "resource" : "temporary"});
    // A load after removal is still written down, but answers false.
    return !removed_;
  }
  void setRequestHandler(std::function<void(const std::string&)> handler) override {
    handler_ = std::move(handler);
    note("webView.setRequestHandler", {});
  }
  void remove() override {
    // A second remove() does nothing, so there is one entry and one notification. The flag is set
    // before notifyRemoved(), so code run by the notification already sees the view as removed.
    if (removed_) return;
    removed_ = true;
    note("webView.remove", {});
    notifyRemoved();
  }
  bool isRemoved() const override { return removed_; }

 private:
  void note(std::string name, std::vector<std::string> args) {
    // The page may outlive the services that made it (a test ending); then nothing is written.
    if (!alive_.expired()) owner_.record(std::move(name), std::move(args));
  }
  RecordingNative& owner_;
  // Watches the owner's alive_ without keeping it alive. That member is declared last in
  // RecordingNative, so it is destroyed first, before the call list that note() writes to.
  std::weak_ptr<bool> alive_;
  std::function<void(const std::string&)> handler_;
  bool removed_ = false;
};

}  // namespace

std::string NativeCall::text() const {
  std::string s = name + "(";
  // Arguments are joined unquoted, as in "makeWebView(0, 0, 480, 320)"; one that contains a comma
  // looks like two here, so compare args when that matters.
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
  return s + ")";
}

DeviceInfo RecordingNative::defaultInfo() {
  DeviceInfo d;
  d.pixelWidth = 960;
  d.pixelHeight = 640;
  return d;
}

void RecordingNative::record(std::string name, std::vector<std::string> args) {
  calls_.push_back({std::move(name), std::move(args)});
}

bool RecordingNative::answer(const std::string& url) const {
  // An answer set by the test wins over the link check. The optional keeps "set to false" apart
  // from "not set".
  return openResult_.value_or(isOpenableUrl(url));
}

void RecordingNative::setOpenURLResult(bool result) {
  openResult_ = result;
}

bool RecordingNative::openURL(const std::string& url) {
  record("openURL", {url});
  return answer(url);
}

bool RecordingNative::showMail(const std::string& recipient, const std::string& subject,
                               const std::string& body) {
  record("showMail", {recipient, subject, body});
  // The mail form is judged by the mailto link it would open, while the entry keeps the three
  // parts as they were given.
  return answer(mailtoUrl(recipient, subject, body));
}

bool RecordingNative::showAppStore(const StoreRequest& r) {
  record("showAppStore", {r.appleId, r.androidPackage, storeArgs(r)});
  // There is no link to check here, so the call succeeds unless the test has set an answer.
  return openResult_.value_or(true);
}

bool RecordingNative::showRateApp(const StoreRequest& r) {
  record("showRateApp", {r.appleId, r.androidPackage, storeArgs(r)});
  return openResult_.value_or(true);
}

void RecordingNative::setActivityIndicator(bool on) {
  indicator_ = on;
  record("setActivityIndicator", {on ? "true" : "false"});
}

void RecordingNative::setFullScreenSystemUi() {
  record("setFullScreenSystemUi", {});
}
void RecordingNative::hideStatusBar() {
  record("hideStatusBar", {});
}

void RecordingNative::requestExit() {
  exitRequested_ = true;
  record("requestExit", {});
}

std::shared_ptr<WebView> RecordingNative::makeWebView(float x, float y, float w, float h) {
  record("makeWebView", {number(x), number(y), number(w), number(h)});
  auto view = std::make_shared<RecordingWebView>(*this, alive_);
  // Held weakly, so the list does not keep a view alive after its users let it go.
  webViews_.push_back(view);
  return view;
}

std::vector<NativeCall> RecordingNative::callsNamed(const std::string& name) const {
  std::vector<NativeCall> out;
  for (const NativeCall& c : calls_) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}

size_t RecordingNative::openWebViews() const {
  size_t n = 0;
  for (const auto& w : webViews_) {
    // Views already freed fail to lock and are skipped: of three made, with one removed and one
    // released, one is counted.
    if (const auto v = w.lock(); v && !v->isRemoved()) ++n;
  }
  return n;
}

}  // namespace eng
