// Files in the two directories the game knows: the read-only resource directory and the temporary
// directory it writes to. Names from outside input must go through here, which keeps them inside.
#pragma once
#include <optional>
#include <string>

namespace eng {

class Console;

enum class Dir { Resource, Temporary };

class Files {
 public:
  Files(std::string resourceRoot, std::string temporaryRoot, Console& console);

  // Full path of a name in a directory, or "" (with a console line) when the name is empty, absolute or
  // climbs out with a ".." segment.
  std::string path(const std::string& name, Dir dir) const;
  // The existence test the game uses: the file can be opened for reading.
  bool canOpen(const std::string& name, Dir dir) const;
  // The whole file in binary, or nothing when it cannot be read.
  std::optional<std::string> read(const std::string& name, Dir dir) const;
  // Writes the whole file under a temporary name and renames it over the target, so a reader sees the old
  // file or the new one, never half of one. The resource directory is read-only.
  bool write(const std::string& name, Dir dir, const std::string& data) const;
  bool copy(const std::string& fromName, Dir fromDir, const std::string& toName, Dir toDir) const;
  bool createEmpty(const std::string& name, Dir dir) const;

  const std::string& root(Dir dir) const { return dir == Dir::Resource ? resourceRoot_ : temporaryRoot_; }

  // True for a relative name with no ".." segment and no NUL byte.
  static bool isSafeName(const std::string& name);
  // Writes data to a fresh name beside `target`, flushes it to disk and renames it over `target`.
  bool writeAtomically(const std::string& target, const std::string& data) const;
  // A name beside `target` that no other writer of this process or another one uses.
  static std::string siblingTempName(const std::string& target);

 private:
  Console& console_;
  std::string resourceRoot_;
  std::string temporaryRoot_;
};

}  // namespace eng
