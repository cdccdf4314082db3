// The adverts wrapper and analytics: when a full-screen advert may be shown (at most once a minute) and
// from which source, and the events recorded. In the simulator both are stubs that show and record nothing.
#pragma once
#include <string>

#include "game/plugin/library.h"

namespace game {

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void init() {}
  virtual void loadInterstitial() {}
  virtual bool hasInterstitial() { return false; }
  virtual bool canShowInterstitial() { return false; }
  virtual void showInterstitial() {}
  // Banner and panel calls the screens make; nothing shows them in this game.
  void show() {}
  void hide() {}
  void loadAds() {}
  void showAds() {}
  void hideAd() {}
  void loadPanel() {}
  void showPanel() {}
  void hidePanel() {}
  void loadRewarded() {}
  bool hasRewarded() { return false; }
  void showRewarded() {}
};

// The device's adverts, over the plug-in.
class PluginAds : public Ads {
 public:
  PluginAds(eng::Engine& engine, AdsPlugin& plugin)
      : engine_(engine), plugin_(plugin), lastShown_(engine.nowMs() - 65000) {}
  void init() override { plugin_.init(); }
  void loadInterstitial() override { requiestInters(); }
  bool hasInterstitial() override { return plugin_.hasInterstitial(); }
  bool canShowInterstitial() override { return engine_.nowMs() - lastShown_ > 60000; }
  void showInterstitial() override { showInters(); }

  void requiestInters();
  void showInters();

 private:
  eng::Engine& engine_;
  AdsPlugin& plugin_;
  double lastShown_;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(const std::string&, const std::string&, const std::string&) {}
  // One text: a "user_event" with that item.
  void logEvent(const std::string& item) { LogEvent("select_content", "user_event", item); }
  void logEvent(const std::string& name, const std::string& content_type, const std::string& item_id) {
    LogEvent(name, content_type, item_id);
  }
};

class PluginAnalytics : public Analytics {
 public:
  explicit PluginAnalytics(AdsPlugin& plugin) : plugin_(plugin) {}
  void ainit() { plugin_.ainit(); }
  void LogEvent(const std::string& name, const std::string& type, const std::string& item) override {
    plugin_.LogEvent(name, type, item);
  }

 private:
  AdsPlugin& plugin_;
};

}  // namespace game
