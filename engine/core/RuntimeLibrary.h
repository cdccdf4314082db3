// A shared library loaded when it is first needed rather than with the program: its functions looked up
// by name into a table of pointers, once for the process, and why it cannot be used kept for every later
// caller.
#pragma once

#include <string>

namespace eng {

// An opened library (dlopen, RTLD_NOW | RTLD_LOCAL) whose functions are looked up one by one. It is never
// closed: the pointers taken from it stay valid for the process.
class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* file);
  bool opened() const { return handle_ != nullptr; }
  // Why it did not open: the loader's words.
  const std::string& openError() const { return openError_; }

  // Points `fn` at the function `name`, or at nothing; one missing leaves the library incomplete.
  template <class Fn>
  void get(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(symbol(name));
    complete_ = complete_ && fn;
  }
  // Every function asked for by get was found.
  bool complete() const { return complete_; }

 private:
  void* symbol(const char* name) const;

  void* handle_ = nullptr;
  std::string openError_;
  bool complete_ = true;
};

// The table `Api` of the library `file`, loaded by the first caller and kept for the process, or nothing
// with why in `error`. `bind(RuntimeLibrary&, Api&)` fills the table and returns "" or why the library
// cannot be used (one too old, a set-up that failed); it runs once, and only when the library opened.
// Safe on any thread: later callers wait for the first.
template <class Api, class Bind>
const Api* loadLibraryOnce(const char* file, std::string& error, Bind bind) {
  static std::string why;
  static const Api* const api = [&]() -> const Api* {
    RuntimeLibrary lib(file);
    if (!lib.opened()) {
      why = lib.openError();
      return nullptr;
    }
    static Api table{};
    why = bind(lib, table);
    return why.empty() ? &table : nullptr;
  }();
  error = why;
  return api;
}

}  // namespace eng
