// The settings drop-down: a button that unrolls a small panel with the Sound and Music switches and the
// list of languages, closed again by its close button, a touch anywhere outside it or the back key.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/runtime/Scope.h"
#include "engine/widget/ScrollView.h"

namespace game {

class Game;
struct Tween;

struct TextFormat {
  float x = 0, y = 0;
  std::string font = "RobotoCondensed-Regular";
  float size = 13;
  eng::TextAlign align = eng::TextAlign::Left;
};

// The two pictures of a switch: files with their size, or two ready objects (`isImage`).
struct RadioImages {
  std::string on, off;
  float w = 0, h = 0;
  bool isImage = false;
  eng::ObjectPtr onObject, offObject;
};

// A two-state switch. Every press says "onChange" {state, index} with the switch as the event's target.
class Radio : public eng::Group {
 public:
  eng::ObjectPtr on, off;
  std::string state = "on";
  std::optional<int> index;
  // While set, a press leaves the state as it is (and still says "onChange").
  bool lockOn = false;
  std::shared_ptr<eng::Text> label;

  void setOn();
  void setOff();
};

// One language of the list: its band, its text, and the names it stands for.
class LanguageRow : public eng::Group {
 public:
  std::shared_ptr<eng::Rect> band;
  // What the row says: the English name, and the native one in parentheses when it differs.
  std::string label;
  // The runs of text it is drawn in: one text, or three when the native name is in another script than
  // the English one (a text takes one font and one direction, and no single one draws both names well).
  std::vector<std::shared_ptr<eng::Text>> texts;
  std::string value;      // English name
  std::string lang_name;  // native name
  bool isMarked() const { return marked_; }
  void setMarked(bool marked);

 private:
  bool marked_ = false;
};

class SettingsMenu : public eng::Group {
 public:
  // Where the panel sits in `content` while closed, and `content` while open.
  static constexpr float kRollDistance = 250;
  static constexpr double kRollMs = 250;
  static constexpr float kPanelWidth = 160, kPanelHeight = 260;
  static constexpr float kListTop = 85, kListHeight = 170, kRowHeight = 20;
  static constexpr float kBarHeight = 30;
  // The lowest the bar goes, in the panel's units: clear of the close button, whose top lies 10 units
  // above the drop-down's origin, 240 below the panel's top.
  static constexpr float kBarTrackBottom = kRollDistance - 10 - 4;
  // A row hands its touch to the list once the finger has gone farther than this from where it began.
  static constexpr float kRowSlop = 10;

  explicit SettingsMenu(Game& g);

  std::shared_ptr<eng::Group> content, panel;
  std::shared_ptr<eng::Rect> panelBackground;
  std::shared_ptr<eng::Group> settingsButton;
  eng::ObjectPtr closeButton;
  std::shared_ptr<Radio> soundToggle, musicToggle;
  std::shared_ptr<eng::Group> languages;  // the languages block
  std::shared_ptr<eng::ScrollView> langList;
  std::shared_ptr<eng::Group> rowsGroup;
  std::shared_ptr<eng::RoundedRect> scrollBar;
  std::vector<std::shared_ptr<LanguageRow>> rows;

  TextFormat getTextFormat() const { return {}; }
  std::shared_ptr<Radio> generateRadio(const std::optional<std::string>& label,
                                       const std::optional<RadioImages>& images, std::optional<int> index);
  std::shared_ptr<eng::Group> generateLangMenu();
  // Stops the scroll bar's frame handler; the owner calls it when its screen goes. (The panel's roll goes
  // with the panel.)
  void clean();

  // The panel is open, or opening.
  bool isOpen() const { return open_; }
  // The invisible full-screen catcher of an open panel, or null.
  const std::shared_ptr<eng::Rect>& closeCatcher() const { return catcher_; }
  std::shared_ptr<LanguageRow> markedRow() const { return marked_.lock(); }
  bool isScrollBarRunning() const { return frameListener_ != 0 && !life_.ended(); }

  void open();
  // The close the back key runs: it does not touch the back-key stack.
  void close();
  // Places the bar for the list's scroll position now; the frame handler calls it.
  void updateScrollBar();

 private:
  friend struct SettingsMenuMaker;
  void closeByTouch();
  // Scrolls the list to the marked row, so a reopened panel shows the language in use.
  void showMarkedRow();
  void select(const std::shared_ptr<LanguageRow>& row);
  void stopTweens();

  Game& game_;
  bool open_ = false;
  std::shared_ptr<eng::Rect> catcher_;
  std::weak_ptr<LanguageRow> marked_;
  // The roll under way, stopped when the panel turns back.
  std::vector<std::shared_ptr<Tween>> tweens_;
  eng::Scope life_;
  eng::ListenerId frameListener_ = 0;
};

namespace comp_settings_menu {
// The drop-down in its closed state, its switches showing the sound service's, its list running.
std::shared_ptr<SettingsMenu> construct(Game& g);
}  // namespace comp_settings_menu

}  // namespace game
