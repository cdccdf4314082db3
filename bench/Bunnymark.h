// The peers' sprite scene in a real window: see bunnymark.cpp.
#pragma once
#include <string>

namespace eng::bench {

struct BunnymarkOptions {
  int sprites = 10000;
  long frames = 0;  // 0: until the window closes
  int report = 60;  // a line every this many frames
  bool glThread = true;
};

// Runs the scene with its pictures in `dir`; the exit status.
int runBunnymark(const BunnymarkOptions& options, const std::string& dir);

}  // namespace eng::bench
