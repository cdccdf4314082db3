// Tidies the resource tree after a run: what an older generator made and this one no longer makes goes.
#include "Tidy.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// "name.tmp<pid>_<n>": what a write leaves when the generator is stopped between writing and renaming.
bool isLeftTemporary(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return false;
  const std::string rest = name.substr(at + 4);
  const size_t bar = rest.find('_');
  if (bar == 0 || bar == std::string::npos || bar + 1 == rest.size()) return false;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != bar && !std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  return true;
}

// What a file is, by its extension: a picture or a sound in any of the forms the generator writes counts
// as one kind, so a picture now made as a JPEG replaces the PNG an older generator made.
std::string kindOf(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "picture";
  if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") return "sound";
  return ext;
}

// `pattern` with '*' standing for any run of characters other than '/'.
bool matchesPattern(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0;; ++skip) {
      if (matchesPattern(pattern.substr(1), text.substr(skip))) return true;
      if (skip == text.size() || text[skip] == '/') return false;
    }
  }
  return !text.empty() && text[0] == pattern[0] && matchesPattern(pattern.substr(1), text.substr(1));
}

// True when `path` (made of `root` and a relative part) stays inside `root` once links are followed.
bool staysInside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const auto [end, _] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return end == root.end();
}

}  // namespace

std::vector<std::string> removeUnlisted(const TaskList& tasks, const Context& ctx) {
  std::set<std::string> listed;
  std::vector<std::string> patterns;
  std::map<std::string, std::set<std::string>> kindsByFolder;  // the kinds made in each folder
  auto relative = [](const std::string& o) {
    const fs::path rel = fs::path(o).lexically_normal();
    // A path that leaves res/ or names it whole is no folder of ours to tidy.
    return rel.empty() || rel.is_absolute() || *rel.begin() == ".." ? fs::path() : rel;
  };
  for (const Task& t : tasks) {
    for (const std::string& o : t.outputs) {
      const fs::path rel = relative(o);
      if (rel.empty()) continue;
      listed.insert(rel.generic_string());
      if (const std::string kind = kindOf(rel); !kind.empty())
        kindsByFolder[rel.parent_path().generic_string()].insert(kind);
    }
    for (const std::string& p : t.alsoMakes)
      if (const fs::path rel = relative(p); !rel.empty()) patterns.push_back(rel.generic_string());
  }
  std::error_code ec;
  const fs::path root = fs::canonical(ctx.resDir, ec);
  if (ec) return {};
  std::vector<std::string> doomed;
  for (const auto& [folder, kinds] : kindsByFolder) {
    const fs::path dir = root / folder;
    if (!staysInside(root, dir) || !fs::is_directory(fs::symlink_status(dir, ec))) continue;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code entryEc;
      if (it->is_symlink(entryEc) || !it->is_regular_file(entryEc)) continue;
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      const std::string rel = (fs::path(folder) / name).lexically_normal().generic_string();
      if (listed.count(rel) || std::any_of(patterns.begin(), patterns.end(),
                                           [&](const std::string& p) { return matchesPattern(p, rel); }))
        continue;
      if (kinds.count(kindOf(name)) || isLeftTemporary(name)) doomed.push_back(rel);
    }
  }
  std::sort(doomed.begin(), doomed.end());
  std::vector<std::string> removed;
  for (const std::string& rel : doomed) {
    if (fs::remove(root / rel, ec) && !ec) {
      std::printf("assetgen: removed %s (no longer made)\n", rel.c_str());
      removed.push_back(rel);
    } else {
      std::fprintf(stderr, "assetgen: cannot remove %s: %s\n", rel.c_str(), ec.message().c_str());
    }
  }
  std::fflush(stdout);
  return removed;
}

}  // namespace assetgen
