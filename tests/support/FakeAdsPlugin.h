// The tests' adverts plug-in: every call written down, readiness set by the test.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/plugin/library.h"

namespace game {

// Records every call; readiness is set by the test. A show can send the system events an advert causes.
class FakeAdsPlugin : public AdsPlugin {
 public:
  explicit FakeAdsPlugin(eng::Engine* engine = nullptr) : engine_(engine) {}
  void init() override { calls.push_back("init"); }
  void loadSAV() override { calls.push_back("loadSAV"); }
  void loadSAI() override { calls.push_back("loadSAI"); }
  void loadAMI() override { calls.push_back("loadAMI"); }
  bool hasSAV() override { return ready["SAV"]; }
  bool hasSAI() override { return ready["SAI"]; }
  bool hasInterstitial() override { return ready["SAV"] || ready["SAI"] || ready["AMI"]; }
  void showSAV() override { show("SAV"); }
  void showSAI() override { show("SAI"); }
  void showAMI() override { show("AMI"); }
  void ainit() override { calls.push_back("ainit"); }
  void LogEvent(const std::string& name, const std::string& type, const std::string& item) override {
    events.push_back({name, type, item});
  }

  struct LoggedEvent {
    std::string name, content_type, item_id;
  };
  std::map<std::string, bool> ready;
  std::vector<std::string> calls;
  std::vector<std::string> shown;
  std::vector<LoggedEvent> events;
  // When set, a show sends a suspend at once (the advert covering the app).
  bool sendSuspendOnShow = false;

 private:
  void show(const std::string& src) {
    calls.push_back("show" + src);
    shown.push_back(src);
    ready[src] = false;
    if (sendSuspendOnShow && engine_) engine_->systemEvent(eng::SystemEventType::Suspend);
  }
  eng::Engine* engine_;
};

}  // namespace game
