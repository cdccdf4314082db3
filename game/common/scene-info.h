// The kit's information scene: the maker's other apps, a rating prompt, an about page and a connect page
// behind four tabs, and an online apps list fed by the maker's web service that no path of the scene shows.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/net/Network.h"
#include "engine/scene/Scene.h"
#include "engine/widget/ScrollView.h"

namespace game {

class Game;
class SlideView;

class SceneInfo : public eng::Scene {
 public:
  static constexpr const char* kName = "common.scene-info";
  // Where home and back lead: the scene the kit names is not one of this game's.
  static constexpr const char* kHome = "scene-theme-select";
  static constexpr float kHotSpotSlop = 10;
  static constexpr float kRowWidth = 420, kRowHeight = 75;

  struct OtherApp {
    std::string image;
    std::string apk;
  };
  // The maker's own apps on the first tab, in their order.
  static const std::vector<OtherApp>& other_apps();

  struct Tab {
    std::shared_ptr<eng::Group> group;
    eng::ObjectPtr background, icon;
    std::shared_ptr<eng::Group> panel;
    std::string mode = "off";
  };

  explicit SceneInfo(Game& g);
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  // Tab i (from 1) on, the one that was on off, and its panel the one shown.
  void showTab(size_t index1);
  const std::array<Tab, 4>& tabs() const { return tabs_; }
  // The tab on now, from 1.
  size_t currentTab() const { return current_; }

  const eng::ObjectPtr& homeButton() const { return home_; }
  const std::shared_ptr<SlideView>& pager() const { return pager_; }
  const std::vector<eng::ObjectPtr>& cards() const { return cards_; }
  const eng::ObjectPtr& reviewPicture() const { return review_; }
  const eng::ObjectPtr& rateSpot() const { return rateSpot_; }
  const eng::ObjectPtr& aboutPicture() const { return about_; }
  const eng::ObjectPtr& aboutMailSpot() const { return aboutMail_; }
  const eng::ObjectPtr& connectPicture() const { return connect_; }
  const eng::ObjectPtr& connectMailSpot() const { return connectMail_; }
  const eng::ObjectPtr& socialSpot() const { return social_; }

  // The online apps list. Nothing in the scene runs these; each asks the web service only with a host set.
  // Asks for the list's update id; a new one fetches the list.
  void checkForUpdate();
  // Fetches the list and the pictures not yet in the temporary directory, then shows it. "updateID" (when
  // given) and "more_apps" are stored together once the list and all its pictures have come.
  void fetchList(std::optional<std::string> updateId = std::nullopt);
  // The list of `apps()` in its scroll view in `listPanel()`, which no tab shows.
  void showList();
  const eng::Value& apps() const { return apps_; }
  const std::shared_ptr<eng::Group>& listPanel() const { return listPanel_; }
  const std::shared_ptr<eng::ScrollView>& listView() const { return listView_; }
  // Requests and downloads of the list still under way.
  bool isFetching() const { return fetching_; }

 private:
  std::shared_ptr<eng::Group> makePanel();
  void buildOtherApps(const std::shared_ptr<eng::Group>& panel);
  void buildRate(const std::shared_ptr<eng::Group>& panel);
  void buildAbout(const std::shared_ptr<eng::Group>& panel);
  void buildConnect(const std::shared_ptr<eng::Group>& panel);
  eng::ObjectPtr hotSpot(eng::Group* parent, float x, float y, float w, float h,
                         std::function<void()> action);
  // Leaving the game: a grown-up answers the gate first.
  void leaveThroughGate(std::function<void()> action);
  void goHome();
  void mail();
  void openSocial();
  void downloadNext(std::shared_ptr<std::vector<std::pair<std::string, std::string>>> queue,
                    std::optional<std::string> updateId);
  void listDone(std::optional<std::string> updateId);
  bool wide() const;

  Game& g_;
  std::array<Tab, 4> tabs_;
  size_t current_ = 1;
  eng::ObjectPtr home_, review_, rateSpot_, about_, aboutMail_, connect_, connectMail_, social_;
  std::shared_ptr<SlideView> pager_;
  std::vector<eng::ObjectPtr> cards_;
  bool backPushed_ = false;

  eng::Value apps_ = eng::Value::array();
  std::shared_ptr<eng::Group> listPanel_;
  std::shared_ptr<eng::ScrollView> listView_;
  bool fetching_ = false;
};

void registerInfoScene(Game& g);
// The kit's scenes that no screen of this game opens: "common.scene-info" and "common.scene-languages".
void registerKitScenes(Game& g);

}  // namespace game
