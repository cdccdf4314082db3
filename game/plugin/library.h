// The adverts-and-analytics plug-in: three interstitial sources (SAV, SAI, AMI) loaded, queried and shown,
// and analytics events recorded. On the desktop the interstitial is a full-screen card promoting the
// studio's other games, and events go to a local log file; tests use the fake.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"

namespace game {

class AdsPlugin {
 public:
  virtual ~AdsPlugin() = default;
  virtual void init() = 0;
  virtual void loadSAV() = 0;
  virtual void loadSAI() = 0;
  virtual void loadAMI() = 0;
  virtual bool hasSAV() = 0;
  virtual bool hasSAI() = 0;
  virtual bool hasInterstitial() = 0;
  virtual void showSAV() = 0;
  virtual void showSAI() = 0;
  virtual void showAMI() = 0;
  virtual void ainit() = 0;
  virtual void LogEvent(const std::string& name, const std::string& content_type,
                        const std::string& item_id) = 0;
};

// The desktop plug-in: an advert becomes ready a short while after it is asked for; showing it lays a
// card over the whole stage that a tap or the back key closes. The app is told it is away (suspend) when
// the card opens and back (resume) when it closes. Events are appended to a local log; nothing is sent.
class DesktopAdsPlugin : public AdsPlugin {
 public:
  DesktopAdsPlugin(eng::Engine& engine, std::string logPath);
  ~DesktopAdsPlugin() override;
  void init() override {}
  void loadSAV() override { load("SAV"); }
  void loadSAI() override { load("SAI"); }
  void loadAMI() override { load("AMI"); }
  bool hasSAV() override { return ready_["SAV"]; }
  bool hasSAI() override { return ready_["SAI"]; }
  bool hasInterstitial() override { return ready_["SAV"] || ready_["SAI"] || ready_["AMI"]; }
  void showSAV() override { show("SAV"); }
  void showSAI() override { show("SAI"); }
  void showAMI() override { show("AMI"); }
  void ainit() override {}
  void LogEvent(const std::string& name, const std::string& content_type,
                const std::string& item_id) override;

  static constexpr double kLoadMs = 1500;
  bool cardShown() const { return card_ != nullptr; }
  const std::shared_ptr<eng::Group>& card() const { return card_; }
  void closeCard();

 private:
  void load(const std::string& src);
  void show(const std::string& src);
  eng::Engine& engine_;
  std::string logPath_;
  std::map<std::string, bool> ready_;
  std::map<std::string, bool> loading_;
  std::shared_ptr<eng::Group> card_;
  unsigned shows_ = 0;
  eng::ListenerId keyListener_ = 0;
  eng::Scope life_;  // the load waits and the card's key listener
};

}  // namespace game
