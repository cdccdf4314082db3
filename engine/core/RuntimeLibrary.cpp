/*
 * Opens a library at construction, keeping the loader's message on failure; lookups then give
 * null.
 */
#include "engine/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace eng {

RuntimeLibrary::RuntimeLibrary(const char* file) : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) {
    const char* e = dlerror();
    openError_ = e ? e : std::string(file) + " cannot be loaded";
  }
}

void* RuntimeLibrary::symbol(const char* name) const {
  // On Linux, dlsym given a null handle would search the whole program.
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace eng
