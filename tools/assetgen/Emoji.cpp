// Emoji and interface glyphs from the iconify sets, and the art of each animal (see Emoji.h).
#include "Emoji.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "SeaAnimals.h"
#include "engine/core/TextUtil.h"

namespace assetgen {

namespace {

struct LoadedSet {
  nlohmann::json json;
  std::string version;
  int width = 0, height = 0;
};

// Loads a set once per input directory and set, then serves it from the cache. The lock is held
// during the parsing too, so a second thread waits for the result and does not parse the same file
// again. The returned reference outlives the lock: a std::map does not move its elements when
// others are inserted, and nothing here erases or changes an entry. A failed load throws before
// anything is cached, so the next call tries again.
const LoadedSet& loadSet(const Context& ctx, IconSet set) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, int>, LoadedSet> cache;
  const std::string pkg = set == IconSet::Noto ? "noto" : "mdi";
  const std::scoped_lock lock(mutex);
  const auto key = std::make_pair(ctx.inputDir, int(set));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const std::string dir = ctx.inputDir + "/@iconify-json/" + pkg;
  std::ifstream in(dir + "/icons.json");
  if (!in)
    throw std::runtime_error("icon set missing: " + dir + "/icons.json (run npm ci in tools/assetgen)");
  LoadedSet loaded;
  // With exceptions switched off, a syntax error gives a discarded value, which the next line
  // turns into an error that names the file.
  loaded.json = nlohmann::json::parse(in, nullptr, false);
  if (loaded.json.is_discarded()) throw std::runtime_error("icon set unreadable: " + dir + "/icons.json");
  loaded.width = loaded.json.value("width", 16);
  loaded.height = loaded.json.value("height", 16);
  // A missing or broken package.json is tolerated: the parse then gives a discarded value, which
  // is not an object, and the version becomes "?".
  std::ifstream pj(dir + "/package.json");
  const nlohmann::json pkgJson = nlohmann::json::parse(pj, nullptr, false);
  loaded.version = pkgJson.is_object() ? pkgJson.value("version", "?") : "?";
  return cache.emplace(key, std::move(loaded)).first->second;
}

// Holds its own copy of the body, with the set's default size already filled in where the icon has
// none.
struct IconData {
  std::string body;
  int width, height;
};

// Finds an icon by name, following aliases to their parents. A real icon wins over an alias of the
// same name. Only the parent's name is read from an alias; the body and size come from the icon at
// the end of the chain. Throws std::runtime_error with the name first asked for, not the alias
// reached.
IconData findIcon(const Context& ctx, IconSet set, std::string_view name) {
  const LoadedSet& s = loadSet(ctx, set);
  const nlohmann::json& icons = s.json["icons"];
  // Indexing a const json object needs the key to exist, so a set without aliases is marked by a
  // null pointer here.
  const nlohmann::json* aliases = s.json.contains("aliases") ? &s.json["aliases"] : nullptr;
  std::string n(name);
  // The bound stops aliases that point at each other from looping for ever. Eight rounds allow
  // seven alias steps and then the round that finds the icon.
  for (int depth = 0; depth < 8; ++depth) {
    if (icons.contains(n)) {
      const nlohmann::json& icon = icons[n];
      return {icon.value("body", std::string()), icon.value("width", s.width),
              icon.value("height", s.height)};
    }
    if (aliases && aliases->contains(n)) {
      n = (*aliases)[n].value("parent", std::string());
      continue;
    }
    break;
  }
  throw std::runtime_error("icon not found: " + std::string(name));
}

// The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// One pass over the markup, so that a replacement colour is never replaced again by a later entry.
std::string recolored(const std::string& body, const ColorMap& map) {
  if (map.empty()) return body;
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size();) {
    if (body[i] == '#') {
      // Takes the whole run of hex digits, so that a map entry "#fff" does not match the start of
      // "#ffffff".
      size_t j = i + 1;
      while (j < body.size() && isHex(body[j])) ++j;
      std::string token = body.substr(i, j - i);
      // Only the token is lowered, so the keys of the map must be written in lower case to match.
      // If a key occurs twice, the first entry wins.
      token = eng::toLower(token);
      const auto it = std::find_if(map.begin(), map.end(), [&](const auto& p) { return p.first == token; });
      if (it != map.end()) {
        out += it->second;
        i = j;
        continue;
      }
    }
    // Without a match only the '#' is copied here and the digits follow one by one in later
    // rounds, which keeps their original case. References such as url(#a) pass through the same
    // way unless the map names them.
    out += body[i++];
  }
  return out;
}

// Does nothing when there is no error. Otherwise it takes ownership: the message is copied before
// the GError is freed, and then thrown.
void throwIfBad(GError* err, const char* what) {
  if (!err) return;
  const std::string msg = std::string(what) + ": " + err->message;
  g_error_free(err);
  throw std::runtime_error(msg);
}

}  // namespace

std::pair<int, int> iconSize(const Context& ctx, IconSet set, std::string_view name) {
  const IconData d = findIcon(ctx, set, name);
  return {d.width, d.height};
}

// Any std::runtime_error from the lookup counts as "no", so false also results when the set's file
// is missing or unreadable.
bool hasIcon(const Context& ctx, IconSet set, std::string_view name) {
  try {
    findIcon(ctx, set, name);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Paint order gives the extras their names: extraBelow is written before the icon's body and so
// lies under it, extraAbove after it and so lies on top. The colour map is applied to the body
// alone; the extras keep the colours they are written with.
std::string iconSvg(const Context& ctx, IconSet set, std::string_view name, const ColorMap& recolor,
                    std::string_view extraAbove, std::string_view extraBelow) {
  const IconData d = findIcon(ctx, set, name);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 "
         "0 "
      << d.width << ' ' << d.height << "\" width=\"" << d.width << "\" height=\"" << d.height << "\">"
      << extraBelow << recolored(d.body, recolor) << extraAbove << "</svg>";
  return svg.str();
}

// Renders a document into a new surface of w x h pixels. A parse error throws before the handle is
// used.
SurfacePtr renderSvg(const std::string& svg, int w, int h) {
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &err);
  throwIfBad(err, "svg parse");
  SurfacePtr out = makeSurface(w, h);
  {
    // The inner block ends the drawing context before the surface is flushed and handed out.
    CairoPtr cr = makeCairo(out.get());
    const RsvgRectangle viewport{0, 0, double(w), double(h)};
    rsvg_handle_render_document(handle, cr.get(), &viewport, &err);
  }
  // The handle is released before the error check, because that check may throw and would
  // otherwise leak it.
  g_object_unref(handle);
  throwIfBad(err, "svg render");
  cairo_surface_flush(out.get());
  return out;
}

SurfacePtr renderIcon(const Context& ctx, IconSet set, std::string_view name, int px,
                      const ColorMap& recolor) {
  return renderSvg(iconSvg(ctx, set, name, recolor), px, px);
}

// Wraps the glyph in a group that carries the colour, then replaces each currentColor in the
// document by it. That loop runs until the word is gone, so the colour passed in must not itself
// contain currentColor.
SurfacePtr renderGlyph(const Context& ctx, std::string_view name, int px, std::string_view color) {
  const IconData d = findIcon(ctx, IconSet::Mdi, name);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << d.width << ' ' << d.height
      << "\"><g fill=\"" << color << "\" color=\"" << color << "\">" << d.body << "</g></svg>";
  std::string doc = svg.str();
  // MDI glyphs paint with currentColor.
  for (size_t pos; (pos = doc.find("currentColor")) != std::string::npos;) doc.replace(pos, 12, color);
  return renderSvg(doc, px, px);
}

// Hashes the bytes of the npm lock file instead of the large icon sets, so the value changes when
// the lock file does, for instance with a newly locked package version. Each byte is xored in and
// the result multiplied, which makes the order of the bytes count. A file that cannot be opened
// reads as empty and gives the hash's start value.
std::string iconInputsFingerprint(const Context& ctx) {
  std::ifstream in(ctx.srcDir + "/package-lock.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return "icons:" + std::to_string(h);
}

std::string iconSetVersions(const Context& ctx) {
  return "noto " + loadSet(ctx, IconSet::Noto).version + ", mdi " + loadSet(ctx, IconSet::Mdi).version;
}

namespace {

// The outline of a part of an icon, for clipping added shapes to it: "{{d:#36b4e1}}" in the added markup
// becomes the path data of the icon's first path filled with that colour.
std::string pathOfColor(const std::string& body, const std::string& color) {
  // Searches for the exact attribute text, case included. For <path fill="#36b4e1" d="M0 0h4"/>
  // the fill is found at 6, the tag opens at 0, the d attribute starts at 20 and its closing quote
  // is at 30, so six characters from 24 are returned.
  const size_t fill = body.find("fill=\"" + color + "\"");
  if (fill == std::string::npos) return {};
  const size_t open = body.rfind('<', fill);
  const size_t close = body.find('>', fill);
  // The leading space keeps an id attribute from being taken for d. A match beyond the tag's end
  // belongs to a later element and is refused on the next line.
  const size_t d = body.find(" d=\"", open);
  if (open == std::string::npos || d == std::string::npos || d > close) return {};
  const size_t end = body.find('"', d + 4);
  return body.substr(d + 4, end - d - 4);
}

// Replaces the markers one after another. In "{{d:#36b4e1}}" the colour is the seven characters
// after the first four, and all thirteen are replaced. A colour that the icon lacks leaves empty
// path data, and a marker without its closing braces ends the loop and stays as it is.
std::string withPaths(std::string extra, const std::string& body) {
  for (size_t pos; (pos = extra.find("{{d:")) != std::string::npos;) {
    const size_t end = extra.find("}}", pos);
    if (end == std::string::npos) break;
    extra.replace(pos, end + 2 - pos, pathOfColor(body, extra.substr(pos + 4, end - pos - 4)));
  }
  return extra;
}

}  // namespace

// Builds the document from the animal's art entry: an entry without an icon name is drawn by
// drawnAnimalSvg, the others start from a Noto icon with recolouring and added shapes. Throws when
// the animal has no entry or its icon is not found.
std::string animalSvg(const Context& ctx, std::string_view animal) {
  const AnimalArt* art = animalArt(animal);
  if (!art) throw std::runtime_error("no art for animal " + std::string(animal));
  std::string doc;
  if (art->icon.empty()) {
    doc = drawnAnimalSvg(animal);
  } else {
    // This is the body before recolouring, so the markers in the extras must name the icon's
    // original colours.
    const std::string body = findIcon(ctx, IconSet::Noto, art->icon).body;
    doc = iconSvg(ctx, IconSet::Noto, art->icon, art->recolor, withPaths(art->extraAbove, body),
                  withPaths(art->extraBelow, body));
  }
  // Flips the picture by x -> 128 - x, so an eye at 34 moves to 94. This relies on a document 128
  // units wide. The group goes just inside the root element: after the first '>' and before the
  // last closing svg tag.
  if (art->mirror) {
    const size_t open = doc.find('>') + 1;
    const size_t close = doc.rfind("</svg>");
    doc = doc.substr(0, open) + "<g transform=\"translate(128 0) scale(-1 1)\">" +
          doc.substr(open, close - open) + "</g></svg>";
  }
  return doc;
}

// Renders twice: a coarse pass measures the art, and a second pass draws it from the vectors at
// the final scale, which stays sharper than resizing the first. The result is cropped to its
// visible pixels and its longer side is about boxPx, at most two more.
SurfacePtr renderAnimal(const Context& ctx, std::string_view animal, int boxPx) {
  const std::string svg = animalSvg(ctx, animal);
  // Find the art's own box first, so that the longer side of the art (not of the emoji's square) fills the
  // box.
  constexpr int probe = 512;
  SurfacePtr coarse = renderSvg(svg, probe, probe);
  const Rect b = alphaBox(coarse.get());
  // Fully transparent art has no box, and the division below needs a side greater than zero.
  if (b.empty()) throw std::runtime_error("empty art for " + std::string(animal));
  // With a box of 300 x 400 in the probe and boxPx 160, the scale is 0.4, the whole square becomes
  // 205 pixels wide, and the surface is 122 x 162, which includes a spare pixel on each side for
  // soft edges.
  const double scale = double(boxPx) / std::max(b.w, b.h);
  const int full = int(std::lround(probe * scale));
  const int w = std::min(boxPx + 2, int(std::ceil(b.w * scale)) + 2);
  const int h = std::min(boxPx + 2, int(std::ceil(b.h * scale)) + 2);
  SurfacePtr out = makeSurface(w, h);
  {
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &err);
    throwIfBad(err, "svg parse");
    CairoPtr cr = makeCairo(out.get());
    // The negative offset moves the art's corner, not the square's, to pixel (1, 1); the empty
    // surroundings fall outside the surface.
    const RsvgRectangle viewport{-b.x * scale + 1, -b.y * scale + 1, double(full), double(full)};
    rsvg_handle_render_document(handle, cr.get(), &viewport, &err);
    g_object_unref(handle);
    throwIfBad(err, "svg render");
  }
  cairo_surface_flush(out.get());
  // Measured again because rounding and soft edges can leave the spare border partly or wholly
  // empty.
  const Rect t = alphaBox(out.get());
  return crop(out.get(), t);
}

}  // namespace assetgen
