// Texture atlas of the skeletal runtime: page images and the named rectangles cut from them, read from
// the atlas text format described in FORMAT.md.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Console;

struct AtlasPage {
  std::string name;  // as written in the atlas
  std::string file;  // full path of its image, as the resolver answered
  int width = 0, height = 0;
};

struct AtlasRegion {
  std::string name;
  size_t page = 0;  // index into pages()
  int x = 0, y = 0, width = 0, height = 0;
};

class Atlas {
 public:
  // Answers the full path of a page's image from the page name written in the atlas.
  using PageResolver = std::function<std::string(const std::string& pageName)>;

  // Reads an atlas file. Without a resolver, page images are looked for beside the atlas file. Nothing,
  // with a console line, when the file cannot be read; a bad line gets a console line and is skipped.
  static std::shared_ptr<const Atlas> load(Console& console, const std::string& path,
                                           const PageResolver& resolver = nullptr);
  // The same from the atlas text; `what` names the source in console lines.
  static std::shared_ptr<const Atlas> parse(Console& console, const std::string& text,
                                            const PageResolver& resolver, const std::string& what = "atlas");

  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }
  const AtlasRegion* findRegion(const std::string& name) const;
  const AtlasPage& pageOf(const AtlasRegion& region) const { return pages_[region.page]; }

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::map<std::string, size_t> byName_;
};

}  // namespace eng
