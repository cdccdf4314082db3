// A damaged copy of a resource tree for a test: links to every file of the real tree, except the files the
// test replaces, removes or empties. Cheap to make (no file is copied) and removed with the object.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace game::test {

class ResourceOverlay {
 public:
  // `changes`: a path under the tree and its new bytes; nothing removes it; a path ending in '/' becomes
  // an empty folder.
  ResourceOverlay(const std::string& base, const std::map<std::string, std::optional<std::string>>& changes)
      : base_(base) {
    namespace fs = std::filesystem;
    static int counter = 0;
    dir_ = (fs::temp_directory_path() /
            ("res-overlay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    linkChildren("");
    for (const auto& [path, bytes] : changes) {
      const bool folder = !path.empty() && path.back() == '/';
      const fs::path rel = folder ? path.substr(0, path.size() - 1) : path;
      fs::path parent;
      for (const auto& part : rel.parent_path()) {
        parent /= part;
        materialize(parent.string());
      }
      const fs::path at = fs::path(dir_) / rel;
      fs::remove_all(at);
      if (folder)
        fs::create_directories(at);
      else if (bytes)
        std::ofstream(at, std::ios::binary) << *bytes;
    }
  }
  ~ResourceOverlay() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ResourceOverlay(const ResourceOverlay&) = delete;
  ResourceOverlay& operator=(const ResourceOverlay&) = delete;

  const std::string& dir() const { return dir_; }

 private:
  void linkChildren(const std::string& rel) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(fs::path(base_) / rel))
      fs::create_symlink(e.path(), fs::path(dir_) / rel / e.path().filename());
  }
  // A linked folder becomes a real one holding links, so one of its files can be changed.
  void materialize(const std::string& rel) {
    namespace fs = std::filesystem;
    const fs::path at = fs::path(dir_) / rel;
    if (!fs::is_symlink(at)) return;
    fs::remove(at);
    fs::create_directory(at);
    linkChildren(rel);
  }

  std::string base_;
  std::string dir_;
};

}  // namespace game::test
