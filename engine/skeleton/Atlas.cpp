// The atlas text reader: one page or region per line, bad lines reported and skipped.
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Console.h"

namespace eng {

namespace {

// Page and region sizes beyond this are taken for corrupt numbers (no GPU holds such a texture).
constexpr long kMaxPixels = 1 << 16;

// Stripping the carriage return lets files with Windows line ends read the same as others. A line
// of blanks alone gives an empty string.
std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads `count` whole numbers separated by blanks from `pos`, leaving `pos` at the text after them.
bool readInts(const std::string& line, size_t& pos, int* out, int count) {
  for (int i = 0; i < count; ++i) {
    // from_chars does not skip blanks, so they are passed here; running out of text means a number
    // is missing. On failure pos and out may be partly changed, so callers must drop the line.
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return false;
    long v = 0;
    const char* begin = line.data() + pos;
    const char* end = line.data() + line.size();
    const auto [p, ec] = std::from_chars(begin, end, v);
    // The number has to end at a blank or the end of the line, which turns down "64x" and "1.5".
    if (ec != std::errc() || p == begin || (p != end && *p != ' ' && *p != '\t')) return false;
    // The upper limit also keeps later sums within an int: 65536 + 65536 is 131072.
    if (v < 0 || v > kMaxPixels) return false;
    out[i] = static_cast<int>(v);
    pos = static_cast<size_t>(p - line.data());
  }
  return true;
}

// Keeps the slash, so "ui/hero.atlas" gives "ui/" and a page name can be appended directly. A bare
// file name gives an empty folder.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::shared_ptr<const Atlas> Atlas::load(Console& console, const std::string& path,
                                         const PageResolver& resolver) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    console.fault("atlas: cannot read " + path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (resolver) return parse(console, text.str(), resolver, path);
  const std::string folder = folderOf(path);
  return parse(
      console, text.str(), [folder](const std::string& page) { return folder + page; }, path);
}

// Returns an atlas even if every line was bad; it is then empty, not null.
std::shared_ptr<const Atlas> Atlas::parse(Console& console, const std::string& text,
                                          const PageResolver& resolver, const std::string& what) {
  auto atlas = std::make_shared<Atlas>();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool havePage = false;  // regions follow the page above them; none after a bad page line
  auto bad = [&](const std::string& why) {
    console.fault(what + ":" + std::to_string(lineNo) + ": " + why + "; line skipped");
  };
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so reported numbers match the file.
    ++lineNo;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t sp = line.find_first_of(" \t");
    const std::string word = line.substr(0, sp);
    // A line with one word leaves pos at its end, where readInts fails and the line is reported.
    size_t pos = sp == std::string::npos ? line.size() : sp;
    if (word == "page") {
      // Cleared before the checks: after a bad page line, the regions below must not land on the
      // page before it.
      havePage = false;
      int wh[2];
      if (!readInts(line, pos, wh, 2) || wh[0] == 0 || wh[1] == 0) {
        bad("a page needs its width and height in pixels");
        continue;
      }
      AtlasPage page;
      // The name is the rest of the line, so it may contain blanks, as in "page 512 256 my
      // hero.png".
      page.name = trim(line.substr(pos));
      if (page.name.empty()) {
        bad("a page needs the name of its image");
        continue;
      }
      page.width = wh[0];
      page.height = wh[1];
      page.file = resolver ? resolver(page.name) : page.name;
      // An unreadable image is only reported; the page and its regions are kept.
      if (!std::ifstream(page.file)) console.fault(what + ": page image " + page.file + " cannot be read");
      atlas->pages_.push_back(std::move(page));
      havePage = true;
    } else if (word == "region") {
      if (!havePage) {
        bad("a region without a page above it");
        continue;
      }
      int r[4];
      if (!readInts(line, pos, r, 4) || r[2] == 0 || r[3] == 0) {
        bad("a region needs x, y, width and height in pixels");
        continue;
      }
      const AtlasPage& page = atlas->pages_.back();
      // Touching the edge is allowed: on a page 512 wide, x = 448 with width 64 fits and x = 449
      // does not.
      if (r[0] + r[2] > page.width || r[1] + r[3] > page.height) {
        bad("the region reaches outside its page");
        continue;
      }
      AtlasRegion region;
      region.name = trim(line.substr(pos));
      if (region.name.empty()) {
        bad("a region needs a name");
        continue;
      }
      // Names are unique across all pages, and the first region with a name wins.
      if (atlas->byName_.count(region.name)) {
        bad("a second region named \"" + region.name + "\"");
        continue;
      }
      region.page = atlas->pages_.size() - 1;
      region.x = r[0];
      region.y = r[1];
      region.width = r[2];
      region.height = r[3];
      // The index is taken before the push, so it is the slot the region is about to fill, and the
      // name is read before the move empties it.
      atlas->byName_[region.name] = atlas->regions_.size();
      atlas->regions_.push_back(std::move(region));
    } else {
      bad("unknown line kind \"" + word + "\"");
    }
  }
  return atlas;
}

// The pointer leads into the atlas's own list, so it is good only while the atlas is held.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace eng
