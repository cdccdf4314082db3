// The more-apps screen: a pager of cards, one per app of the maker, each leading (through the parental
// gate) to that app's page in the store; back to the landing screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"

namespace game {

class Game;
class SlideView;

struct OtherApp {
  std::string image;
  std::string apk;
  bool operator==(const OtherApp&) const = default;
};

class SceneMoreApps : public eng::Scene {
 public:
  static constexpr const char* kAppsFile = "Assets/Data/other_apps.json";
  static constexpr const char* kCountKey = "more_apps_count";
  static constexpr float kCardWidth = 358.4f, kCardHeight = 175;
  static constexpr float kCardThreshold = 10;
  static constexpr float kBackThreshold = 15;

  explicit SceneMoreApps(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;

  // The fixed list `other_apps`, from the generated table; entries that are not a card picture of the
  // apps folder with a package identifier are left out.
  static std::vector<OtherApp> other_apps(Game& g);
  // The store page of a package.
  static std::string storeLink(const Game& g, const std::string& apk);

  // The list in the order shown on this visit.
  const std::vector<OtherApp>& apps() const { return apps_; }
  const std::vector<eng::ObjectPtr>& cards() const { return cards_; }
  const std::shared_ptr<SlideView>& pager() const { return pager_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  const std::shared_ptr<eng::Image>& logo() const { return logo_; }

 private:
  void buildCards(float W, float H);
  void buildBackButton();
  void openApp(const std::string& apk);
  void goBack();

  Game& g_;
  std::vector<OtherApp> apps_;
  std::vector<eng::ObjectPtr> cards_;
  std::shared_ptr<SlideView> pager_;
  std::shared_ptr<eng::Image> back_, logo_;
};

// "Scenes.scene-more-apps".
void registerMoreAppsScenes(Game& g);

}  // namespace game
