// The kit's full-screen language list: a tap on a language makes it the language of the game's texts and
// speech, stores it, and returns to the scene the list was opened from.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/scene/Scene.h"
#include "engine/widget/ScrollView.h"

namespace game {

class Game;

class SceneLanguages : public eng::Scene {
 public:
  static constexpr const char* kName = "common.scene-languages";
  static constexpr const char* kDefaultReturn = "scene-main-menu";
  static constexpr size_t kFirstColumnRows = 5;
  static constexpr float kRowGap = 45, kSecondColumnX = 225, kTextBox = 150;
  static constexpr float kMargin = 20;
  static constexpr double kSlideMs = 400;

  // A language's text: its native name shown, both names carried.
  struct Row {
    std::shared_ptr<eng::Text> text;
    std::string value;      // English name
    std::string lang_name;  // native name
  };

  explicit SceneLanguages(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;
  void destroy() override;

  // The scene a close or a choice leads to: the one asked for when this game has it, else the landing.
  const std::string& returnTarget() const { return target_; }
  const std::vector<Row>& rows() const { return rows_; }
  const std::shared_ptr<eng::Image>& checkMark() const { return check_; }
  const std::shared_ptr<eng::Image>& closeButton() const { return close_; }
  const std::shared_ptr<eng::Group>& list() const { return list_; }
  const std::shared_ptr<eng::ScrollView>& listView() const { return listView_; }

 private:
  void build(const eng::Value& params);
  void choose(size_t index);
  void leave(const std::string& scene, eng::SceneEffect effect);

  Game& g_;
  std::string target_;
  std::vector<Row> rows_;
  std::shared_ptr<eng::Image> check_, close_;
  std::shared_ptr<eng::Group> list_;
  std::shared_ptr<eng::ScrollView> listView_;
  bool backPushed_ = false;
};

void registerLanguagesScene(Game& g);

}  // namespace game
