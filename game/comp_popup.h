// The facts popup: the screen dims, an info board swings in and shows the animal's photos one at a time
// with its facts as captions, fetched through a photo cache; it closes by its button, a tap beside it or
// the back key. Its video kind shows a page instead (behind the parental gate on Android).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/Native.h"
#include "game/common/comp_easingx.h"
#include "game/comp_cache.h"

namespace game {

class Game;

class Popup : public eng::Group {
 public:
  // The board's layout box and the photo inside it.
  static constexpr float kBoxW = 494, kBoxH = 290.5f;
  static constexpr float kPhotoW = 439, kPhotoH = 243.5f;
  static constexpr float kButtonW = 39.5f, kButtonH = 33.5f;
  static constexpr double kEntryMs = 3000, kFallMs = 1000;

  enum class Phase { Entering, Shown, Falling, Ended };

  Popup(Game& g, std::string kind, std::vector<std::string> items, std::vector<std::string> texts);
  ~Popup() override;

  // Closes the board (the dimmer and the close button); only the first close request counts.
  void removeBoard();
  // The back key's way to close: the stack removes this popup's entry itself.
  void removeBoardOnBack();

  const std::string& kind() const { return kind_; }
  size_t index() const { return index_; }  // 1-based
  Phase phase() const { return phase_; }
  // Whether this popup's entry is still on the back-key stack.
  bool hasBackEntry() const { return backEntry_; }

  std::shared_ptr<eng::Rect> dimmer;
  std::shared_ptr<eng::Group> board, photoArea;
  std::shared_ptr<eng::Image> frame, photo, notice, nextButton, prevButton, closeButton;
  std::shared_ptr<eng::Rect> captionBand;
  std::shared_ptr<eng::Text> caption;
  std::shared_ptr<eng::WebView> webView;
  CachePtr cache;

 protected:
  void markRemoved() override;

 private:
  friend struct PopupBuilder;
  struct BackEntry;
  void step(int delta);
  void showCurrent();
  void showFile(const std::string& filename);
  void showChecked(const std::string& filename);
  void showNotice();
  void downloadEnded(const std::string& filename, bool ok);
  void setIndicator(bool on);
  // Takes a photo or notice off the board, its picture with it.
  void letGo(eng::DisplayObject& o);
  void fall(bool popAtEnd);
  void ended(bool popAtEnd);
  bool ownsTopBackEntry() const;
  void dropBackEntry();

  Game& game_;
  std::string kind_;
  std::vector<std::string> items_, texts_;
  size_t index_ = 1;
  Phase phase_ = Phase::Entering;
  bool closing_ = false;
  bool backEntry_ = false;
  bool indicatorOn_ = false;
  bool buttonsHidden_ = false;
  // The cache files whose downloads this popup is waiting for.
  std::set<std::string> waiting_;
  std::optional<float> pressX_;
  TweenPtr entryTween_;  // stopped when the board falls
  // The popup may outlive the game at the top of the display; the cache registry goes with the game.
  std::weak_ptr<CacheState> gameAlive_;
};

using PopupPtr = std::shared_ptr<Popup>;

// Where the photo board rests on a W x H content area: its own layout where it fits, scaled down and
// centred, with its arrows and close button whole, where it does not.
struct BoardFit {
  float scale = 1, x = 0, restY = 0;
};

namespace comp_popup {
BoardFit fitImageBoard(float W, float H);
// Builds and opens the popup in `parent` (the stage when null). Kind "image": items are photo URLs and
// texts their captions (possibly fewer); kind "video": items are the video names.
PopupPtr construct(Game& g, eng::Group* parent, const std::string& kind, std::vector<std::string> items,
                   std::vector<std::string> texts);
// The web page's file name for a video name: only letters, digits, '-' and '_' kept, ".html" appended.
std::string videoPageName(const std::string& videoName);
// Shows the parental gate in `parent`; once it is passed (true) or cancelled (false) it is cleared and
// removed, then `done` runs. False when no gate could be shown.
bool openParentalGate(Game& g, const std::shared_ptr<eng::Group>& parent,
                      std::function<void(bool passed)> done);
}  // namespace comp_popup

}  // namespace game
