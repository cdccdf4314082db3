// The parents' area: four picture panels behind a tab bar (write to us, rate, our other apps, follow us),
// the privacy text and the way back to the landing screen. Every way out of the game asks the parental
// gate first.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/scene/Scene.h"

namespace game {

class Game;

class SceneParents : public eng::Scene {
 public:
  enum class Action { Mail, Rate, Store, Social };

  struct Zone {
    Action action = Action::Mail;
    std::shared_ptr<eng::Rect> rect;
  };
  struct Panel {
    std::shared_ptr<eng::Group> group;         // the whole panel, shown or hidden
    std::shared_ptr<eng::Group> pictureGroup;  // picture and zones, scaled to the screen
    eng::ObjectPtr picture;
    std::vector<Zone> zones;
  };
  struct Tab {
    std::shared_ptr<eng::Group> group;
    eng::ObjectPtr normal, selected;
    void on();
    void off();
  };
  // A tap zone over a picture, from the picture's top-left corner in its own units.
  struct ZoneSpec {
    std::string picture;
    Action action = Action::Mail;
    float x = 0, y = 0, w = 0, h = 0;
  };
  struct PanelArt {
    const char* tab;
    const char* picture;
    float width, height;
  };
  static const std::array<PanelArt, 4> kPanels;

  static constexpr const char* kZonesFile = "Assets/Data/parents_zones.json";
  static constexpr float kTabScale = 0.75f;
  static constexpr float kTabGap = 56;
  static constexpr float kThreshold = 15;

  explicit SceneParents(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;

  // 1 to 4.
  int currentTab() const { return current_; }
  const std::array<Panel, 4>& panels() const { return panels_; }
  const std::array<Tab, 4>& tabs() const { return tabs_; }
  const std::shared_ptr<eng::Group>& tabBar() const { return tabBar_; }
  const std::shared_ptr<eng::Image>& logo() const { return logo_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  const std::shared_ptr<eng::Text>& privacyText() const { return privacy_; }

  // The zones of the generated table, checked one by one; the artwork's own places when the table cannot
  // be read.
  static std::vector<ZoneSpec> loadZones(Game& g);
  // The side margin of the panels' pictures on a screen of this aspect ratio.
  static float panelMargin(double aspectRatio);
  // The item id of an action's analytics event.
  static std::string eventItem(Action action);

 private:
  void buildPanel(size_t index, const std::vector<ZoneSpec>& zones, float W, float H, float tabTop);
  void buildTabs(float W, float H);
  void buildBackButton();
  void select(int tab);
  void act(Action action);
  void goBack();

  Game& g_;
  std::array<Panel, 4> panels_;
  std::array<Tab, 4> tabs_;
  std::shared_ptr<eng::Group> tabBar_;
  std::shared_ptr<eng::Image> logo_, back_;
  std::shared_ptr<eng::Text> privacy_;
  int current_ = 1;
};

// Opens the link (or form) of an action of the parents' area, then records its analytics event with
// whether it opened. What the parental gate lets through.
bool openParentsLink(Game& g, SceneParents::Action action);

// "Scenes.scene-parents" with the grown-ups' other screens: the privacy overlay it opens and the more-apps
// screen.
void registerParentsScenes(Game& g);

}  // namespace game
