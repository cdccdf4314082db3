// The process-wide GL ES 3 context for headless rendering: a hidden window on SDL's offscreen driver
// (EGL on Mesa's software GL). Made once and kept until the process ends.
#pragma once

namespace eng {

class Console;

class GlContext {
 public:
  // Makes the shared context current, creating it on first use; false when no GL ES 3 context can be had.
  // It is never destroyed: unloading Mesa's driver at exit shows up as leaks no suppression can name.
  static bool ensureOffscreen(Console& console);
};

}  // namespace eng
