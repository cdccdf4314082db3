// What the completed and pause dialogs share: a darkened backdrop that takes every touch from the moment
// the dialog is built, a panel cut from the dialogs' sheet, and round buttons that report the press with
// "onButtonSelected" {section}. A press counts when a touch ends over a button, wherever it began, and
// only the first press of a dialog acts, so two quick presses never start two scene changes.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/SheetModule.h"

namespace game {

class Game;

class GameDialog : public eng::Group {
 public:
  static constexpr const char* kEvent = "onButtonSelected";
  // Buttons rise from this far below their places as they fade in.
  static constexpr float kRise = 40;

  struct Button {
    std::string section;  // "Home", "Replay", "Resume"
    std::shared_ptr<eng::Image> image;
    float restY = 0;  // its place in the panel
  };

  const std::shared_ptr<eng::Rect>& backdrop() const { return backdrop_; }
  const std::shared_ptr<eng::Group>& panel() const { return panel_; }
  const std::shared_ptr<eng::Image>& panelBackground() const { return background_; }
  const std::shared_ptr<eng::Image>& title() const { return title_; }
  const std::vector<Button>& buttons() const { return buttons_; }
  // The button of a section, or null.
  std::shared_ptr<eng::Image> button(std::string_view section) const;
  // Some press has acted.
  bool pressed() const { return pressed_; }

 protected:
  explicit GameDialog(Game& g);
  // The backdrop, then the panel of `background` with `title`, centred across the screen and with its top
  // at `share` of the height the panel leaves free (0.5: centred). The dialog starts fully transparent.
  void build(std::string_view background, std::string_view title, float share);
  // A row of buttons `rowY` below the panel's top, centred across it, `gap` apart; each starts transparent.
  void addButtons(const std::vector<std::pair<std::string_view, std::string>>& frames, float rowY, float gap);
  // Fades the dialog in over `fadeMs`; then each button rises to its place and fades in over 400 ms after
  // its delay, with "button-appearing".
  void fadeIn(double fadeMs, const std::vector<double>& buttonDelays);

  Game& g_;
  LoadedSheet sheet_;

 private:
  void press(const std::string& section);

  std::shared_ptr<eng::Rect> backdrop_;
  std::shared_ptr<eng::Group> panel_;
  std::shared_ptr<eng::Image> background_, title_;
  std::vector<Button> buttons_;
  bool pressed_ = false;
};

}  // namespace game
