// The software GL driver, loaded ahead. Where Mesa draws in software (no GPU's render node, or software
// asked for), the window's first context loads that driver, and LLVM with it, about 15 ms of a start; a
// thread loads them while SDL talks to the display instead, and the context finds them loaded.
#pragma once
#include <functional>
#include <string>
#include <thread>

namespace eng {

// What decides which driver a window's context loads.
struct GlMachine {
  std::function<const char*(const char*)> env;     // the environment
  std::function<bool(const std::string&)> exists;  // whether a file exists
  bool renderNode = false;                         // a GPU's render node (/dev/dri/renderD*) is there
  std::string driverDir;                           // the system's GL driver folder, as found at build
};
GlMachine thisMachine();
// The software driver's file when it is the one a window on X11 will load, else "" (another driver, no
// window on X11, or no such file).
std::string softwareGlDriver(const GlMachine& machine);

// Loads a library on a thread of its own; joined by wait or at the end.
class LibraryPreload {
 public:
  LibraryPreload() = default;
  ~LibraryPreload() { wait(); }
  LibraryPreload(const LibraryPreload&) = delete;
  LibraryPreload& operator=(const LibraryPreload&) = delete;

  // Nothing for "". The library stays loaded for the process.
  void start(const std::string& file);
  void wait();

 private:
  std::thread thread_;
};

}  // namespace eng
