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
  // Waits until the driver has done everything sent to the shared context, its GL thread included. A
  // process that made the context calls this before it returns from main: the exit handlers that run
  // after main tear down what the driver's threads use (the shader compiler among them), and a GL thread
  // still at work then crashes the process or hangs it.
  static void drain();
  // The same for whatever context is current on this thread (a window's), before it is deleted.
  static void finishCurrent();
  // Whether the current context offers the GL extension `name`.
  static bool hasExtension(const char* name);
};

}  // namespace eng
