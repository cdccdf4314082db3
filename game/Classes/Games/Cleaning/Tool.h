// What the four washing tools share: a group whose origin is the handle, pictures that burst in and out,
// an invisible sensor the game tests against the animal, and a drag that holds the tool 20 units up and
// left of the finger, animates it and plays its loop while it is held, and reports "picked", throttled
// "onMoved" and "released". Touches are taken from 700 ms after construction, so a tool cannot be grabbed
// while it bursts in. However a drag ends (a release, a touch the system cancels, the tool removed), the
// held animation and the loop sound stop first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/runtime/Scope.h"
#include "game/Assets/SheetModule.h"
#include "game/Classes/Games/Cleaning/Motion.h"
#include "game/common/comp_drag.h"

namespace game {
class Game;
}

namespace game::cleaning {

class Tool : public eng::Group {
 public:
  static constexpr const char* kPicked = "picked";
  static constexpr const char* kMoved = "onMoved";
  static constexpr const char* kReleased = "released";
  static constexpr double kTouchDelayMs = 700, kBurstMs = 400, kPulseMs = 300;
  // The tool sits this far up and to the left of where the finger took it.
  static constexpr float kHeldOffset = 20;
  static constexpr float kBurstScale = 1.5f, kOutGrowth = 1.2f;

  // The object tested against the animal's items.
  const std::shared_ptr<eng::DisplayObject>& sensor() const { return sensor_; }
  // Each picture grows from nothing; the main one's burst follows.
  virtual void explodeIn();
  // Each picture swells and fades; then the burst, and the main pictures hide.
  virtual void explodeOut();
  // Stops the touch handling for good; a drag under way ends still and silent, with no "released".
  void stopEvents();
  // The animation while held.
  virtual void animate() = 0;
  virtual void stopAnimate() = 0;

  const std::string& loopName() const { return loop_; }
  double window() const { return window_; }
  bool acceptsTouches() const { return drag_.isAttached(); }
  bool isDragging() const { return drag_.isDragging(); }
  // The channel of the loop sound while it plays (none while sounds are off).
  std::optional<int> loopChannel() const { return channel_; }
  // The pictures that burst, the main one first, and the scale each was given.
  struct Piece {
    std::shared_ptr<eng::Image> image;
    float base = 1;
    float restX = 0;
    // Hidden once the tool has burst out.
    bool hideAfterOut = true;
    // Where it moves while it bursts out.
    std::optional<float> outX;
  };
  const std::vector<Piece>& pieces() const { return pieces_; }
  // The latest burst sprite, while it exists.
  std::shared_ptr<eng::Sprite> lastBurst() const { return lastBurst_.lock(); }

 protected:
  Tool(Game& g, std::string loop, double windowMs);
  // A tool of type T, owned and started: its lifetime and the touch delay begin.
  template <class T>
  static std::shared_ptr<T> make(Game& g) {
    auto tool = std::make_shared<T>(g);
    tool->start();
    return tool;
  }
  // The object tested against the animal, invisible unless it is one of the pictures.
  void setSensor(std::shared_ptr<eng::DisplayObject> sensor, bool shows = false);
  Piece& addPiece(std::shared_ptr<eng::Image> image, float base, bool hideAfterOut = true);
  // Back to its resting look at a pick.
  virtual void rest();
  // Just before a reported move (the sponge's bubbles).
  virtual void beforeMoved() {}
  // A burst of the effects sheet in `parent` at (x, y), hidden after its first pass.
  void burst(eng::Group* parent, float x, float y, const std::string& tint = {});
  void burstHere() { burst(this, 0, 0); }

  // The pulse of pictures: each grows to its base plus a random lo..hi hundredths over 300 ms and shrinks
  // back over 300 ms, again and again with new draws. `onEdge` hears each start (0), turn (1) and end (2)
  // with the drawn growth.
  void pulse(std::vector<size_t> pieces, int lo, int hi);
  virtual void onPulseEdge(int edge, float growth) {
    (void)edge;
    (void)growth;
  }
  void stopPulse();

  int rnd(int lo, int hi);
  void sound(const std::string& effect);
  // Tags of the bursts (stopped at a pick) and of the held animation (stopped at the end of a drag).
  static constexpr const char* kBurstTag = "tool-burst";
  static constexpr const char* kPulseTag = "tool-pulse";

  Game& g_;
  LoadedSheet sheet_, fx_;
  std::vector<Piece> pieces_;
  std::shared_ptr<eng::DisplayObject> sensor_;
  eng::Scope life_;
  Drag drag_;

 private:
  void start();
  void pulseStep(bool growing, float growth);
  void pick();
  void release(DragEnd reason);
  void stopLoop();

  std::string loop_;
  double window_;
  std::optional<int> channel_;
  std::vector<size_t> pulsing_;
  int pulseLo_ = 0, pulseHi_ = 0;
  std::weak_ptr<eng::Sprite> lastBurst_;
};

// Where the four tools' particles fly: the tool's parent, where they outlive the tool.
eng::Group* particleLayer(const Tool& tool);

}  // namespace game::cleaning
