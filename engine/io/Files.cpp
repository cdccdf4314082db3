// Whole-file reads and writes in the resource and temporary directories.
#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"

namespace eng {
namespace {

// Turns names into paths inside one of two root directories and reads or writes whole files there.
// Names are resolved by path(), where a refused name becomes an empty string that the callers
// treat as failure. A write to the temporary directory hands its full path to writeAtomically(),
// which fills a sibling file, flushes it and renames it over the target; copy() and createEmpty()
// end in that same route. Roots lose their trailing slashes once, in the constructor, because
// path() puts in its own; a lone "/" is kept.
std::string withoutTrailingSlash(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // The system may take fewer bytes than asked, so each round goes on from done; EINTR means a
    // signal came before any byte was written, and the same piece is tried again.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Files::Files(std::string resourceRoot, std::string temporaryRoot, Console& console)
    : console_(console),
      resourceRoot_(withoutTrailingSlash(std::move(resourceRoot))),
      temporaryRoot_(withoutTrailingSlash(std::move(temporaryRoot))) {}

bool Files::isSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
  // Backslashes count as separators too, so a name made for another system cannot sneak a ".." past.
  // Every picture made asks, so the segments are read in place.
  size_t start = 0;
  // Runs one step past the last character so that the final segment is checked too: in "a/.." the
  // end at i = 4 closes a segment of length 2 that started at 2.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '/' && name[i] != '\\') continue;
    if (i - start == 2 && name[start] == '.' && name[start + 1] == '.') return false;
    start = i + 1;
  }
  return true;
}

std::string Files::path(const std::string& name, Dir dir) const {
  if (!isSafeName(name)) {
    console_.fault("files: refused the name \"" + name + "\" (it must stay inside its directory)");
    return "";
  }
  const std::string& r = root(dir);
  std::string full;
  full.reserve(r.size() + 1 + name.size());
  full.append(r).append(1, '/').append(name);
  return full;
}

bool Files::canOpen(const std::string& name, Dir dir) const {
  const std::string full = path(name, dir);
  // Passing ec keeps a failed lookup from throwing; it then counts as no file.
  std::error_code ec;
  // A directory opens too on this system, but it is no file to read.
  if (full.empty() || !std::filesystem::is_regular_file(full, ec)) return false;
  std::FILE* f = std::fopen(full.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

std::optional<std::string> Files::read(const std::string& name, Dir dir) const {
  const std::string full = path(name, dir);
  std::error_code ec;
  if (full.empty() || !std::filesystem::is_regular_file(full, ec)) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // Copying nothing sets the fail bit on out, which is not looked at, so an empty file comes back
  // as an empty string and not as nothing.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::string Files::siblingTempName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

bool Files::writeAtomically(const std::string& target, const std::string& data) const {
  const std::string temp = siblingTempName(target);
  // O_EXCL makes the open fail on a name that already exists, and a name beside the target keeps
  // the rename within one directory.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    console_.fault("files: cannot write " + target + " (" + std::strerror(errno) + ")");
    return false;
  }
  // The data must be on disk before the rename, or a power cut could leave the target's name on an
  // incomplete file.
  const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
  // Closing may change errno, so the write's error is kept for the message; a rename error is read
  // straight from errno.
  const int savedErrno = errno;
  ::close(fd);
  if (!written || std::rename(temp.c_str(), target.c_str()) != 0) {
    console_.fault("files: cannot write " + target + " (" + std::strerror(written ? errno : savedErrno) +
                   ")");
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk only with its directory.
  const auto slash = target.rfind('/');
  // "/tmp/a" gives "/tmp", "/a" gives "/", and a bare name gives ".".
  const std::string parent = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a directory that cannot be opened or synced does not
  // make the write fail.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool Files::write(const std::string& name, Dir dir, const std::string& data) const {
  if (dir == Dir::Resource) {
    console_.fault("files: the resource directory is read-only (" + name + ")");
    return false;
  }
  const std::string full = path(name, dir);
  return !full.empty() && writeAtomically(full, data);
}

bool Files::copy(const std::string& fromName, Dir fromDir, const std::string& toName, Dir toDir) const {
  const auto data = read(fromName, fromDir);
  if (!data) {
    console_.fault("files: cannot read " + fromName + " to copy it");
    return false;
  }
  return write(toName, toDir, *data);
}

bool Files::createEmpty(const std::string& name, Dir dir) const {
  return write(name, dir, "");
}

}  // namespace eng
