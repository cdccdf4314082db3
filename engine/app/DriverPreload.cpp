/*
 * Works out from the environment, the render nodes and the driver folders which software GL file a
 * window would load, then opens it on a thread. The choice sees the machine only through
 * GlMachine, so a made-up one can stand in.
 */
#include "engine/app/DriverPreload.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace eng {

GlMachine thisMachine() {
  GlMachine m;
  m.env = [](const char* name) -> const char* { return getenv(name); };
  m.exists = [](const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
  };
  std::error_code ec;
  // Without /dev/dri, `ec` is set instead of an exception thrown, and renderNode stays false.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("renderD", 0) == 0) m.renderNode = true;
#ifdef GAME_GL_DRIVER_DIR
  m.driverDir = GAME_GL_DRIVER_DIR;
#endif
  return m;
}

std::string softwareGlDriver(const GlMachine& m) {
  const auto set = [&m](const char* name) {
    const char* v = m.env(name);
    return v && *v;
  };
  if (set("SDL_VIDEODRIVER") && std::strcmp(m.env("SDL_VIDEODRIVER"), "x11") != 0) return "";
  if (!set("DISPLAY")) return "";
  // Any non-empty value but "0" counts, so "1" continues the search even with a render node.
  const bool software = set("LIBGL_ALWAYS_SOFTWARE") && std::strcmp(m.env("LIBGL_ALWAYS_SOFTWARE"), "0") != 0;
  if (m.renderNode && !software) return "";
  // Mesa looks in the folders of LIBGL_DRIVERS_PATH instead of its own when it is set.
  std::istringstream dirs(set("LIBGL_DRIVERS_PATH") ? m.env("LIBGL_DRIVERS_PATH") : m.driverDir);
  // "/a::/b" tries /a, skips the empty entry, then tries /b; the first file found wins.
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const std::string file = dir + "/swrast_dri.so";
    if (m.exists(file)) return file;
  }
  return "";
}

void LibraryPreload::start(const std::string& file) {
  // Assigning over a thread not yet joined would terminate the program.
  if (file.empty() || thread_.joinable()) return;
  // As Mesa's loader opens its drivers; its own open then finds this one.
  thread_ = std::thread([file] { dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL); });
}

void LibraryPreload::wait() {
  // Joining leaves the thread unjoinable, so the destructor's later call does nothing.
  if (thread_.joinable()) thread_.join();
}

}  // namespace eng
