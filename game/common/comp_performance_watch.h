// A developer's meter in the screen's top-left corner: the frame rate, the heap the game's own code has in
// use and the texture memory, refreshed every so many frames.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/runtime/Scope.h"

namespace eng {
class Console;
}

namespace game {

class Game;

struct PerformanceOptions {
  struct Fps {
    std::string string = "%.02f";
    int countDelay = 20;
    bool multipleOf30 = false;
    bool ignoreMultipleUnder30 = true;
    std::string roundMode = "nearest";  // "down", "up", "nearest"; read once, when the meter is built
    bool capAt60 = true;
  } fps;
  struct Memory {
    std::string string = "%0.02f";
    int countDelay = 20;
    bool useMB = true;
  } memory;
};

class PerformanceWatch : public eng::Group {
 public:
  // Where the figures come from: the heap in use and the texture memory, both in bytes.
  struct Sources {
    std::function<double()> heapBytes;
    std::function<double()> textureBytes;
  };

  PerformanceWatch(Game& g, const PerformanceOptions& o, Sources sources);

  // Read at every update, `fps.roundMode` aside.
  PerformanceOptions options;

  // One frame of the meter; the engine calls it every frame.
  void update();

  std::shared_ptr<eng::RoundedRect> background;
  std::shared_ptr<eng::Text> fpsText, memText, texText;

 private:
  friend struct PerformanceWatchMaker;
  double snap(double rate) const;

  Game& game_;
  Sources sources_;
  std::string roundMode_;
  int memCount_ = 0, fpsCount_ = 0;
  double prevMs_ = 0;
  eng::Scope life_;  // its frame handler
};

namespace comp_performance_watch {
// The meter on the stage, updating itself every frame until it is removed or the game goes.
std::shared_ptr<PerformanceWatch> create(Game& g, const PerformanceOptions& options = {},
                                         PerformanceWatch::Sources sources = {});
// The heap in use by the process, in bytes: the allocator's count, or the data pages when the allocator
// keeps none (under a sanitizer's allocator).
double heapInUseBytes();
// `format` applied to one number when it is a single floating conversion ("%.02f", "%0.1f" ...);
// anything else is not trusted and `fallback` is used instead, after a console line.
std::string formatFigure(eng::Console& console, const std::string& format, double value,
                         const char* fallback);
}  // namespace comp_performance_watch

}  // namespace game
