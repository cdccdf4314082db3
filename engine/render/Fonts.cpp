// Fonts by name and script, line breaking, measuring and rasterising over SDL_ttf.
#include "engine/render/Fonts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {

// Turns a font name and a text into a face, then lines, then either sizes or coverage bytes. The
// constructor starts SDL_ttf and reads the font map, which every later lookup relies on. Choosing
// a face tries the map first and the installed fonts after it, and checks that the glyphs exist;
// opened fonts, coverage answers and warnings already given are remembered between calls.
// Measuring and rasterising share one layout step, which is what makes their line breaks agree at
// the same scale.
const char* const kSys = "/usr/share/fonts/";

// A name may have several rows: named() takes the first whose file exists, so the preferred file
// comes first. Names carry no extension because they are compared after stripExtension().
struct SystemFace {
  const char* name;  // lower case
  const char* file;  // under /usr/share/fonts/
};
// Used when the resource tree has no font map (or lacks a name): the installed fonts nearest each name.
const SystemFace kSystemFaces[] = {
    {"roboto-bold", "truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"},
    {"robotocondensed-regular", "truetype/roboto/unhinted/RobotoCondensed-Regular.ttf"},
    {"doctorsoosbold", "opentype/comic-neue/ComicNeue-Bold.otf"},
    {"doctorsoosbold", "truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"arial", "truetype/liberation2/LiberationSans-Regular.ttf"},
    {"helvetica", "truetype/liberation2/LiberationSans-Regular.ttf"},
    {"courier new bold", "truetype/liberation2/LiberationMono-Bold.ttf"},
    {"system", "truetype/dejavu/DejaVuSans.ttf"},
};

struct SystemFallback {
  Script script;
  bool bold;
  const char* file;
  // The face inside a .ttc collection, handed to TTF_OpenFontIndex; 0 for files with a single
  // font.
  int index;
};
const SystemFallback kSystemFallbacks[] = {
    {Script::Arabic, false, "truetype/noto/NotoSansArabic-Regular.ttf", 0},
    {Script::Arabic, true, "truetype/noto/NotoSansArabic-Bold.ttf", 0},
    {Script::Cjk, false, "opentype/noto/NotoSansCJK-Regular.ttc", 2},  // SC face
    {Script::Cjk, true, "opentype/noto/NotoSansCJK-Bold.ttc", 2},
    {Script::Japanese, false, "opentype/noto/NotoSansCJK-Regular.ttc", 0},  // JP face
    {Script::Japanese, true, "opentype/noto/NotoSansCJK-Bold.ttc", 0},
    {Script::Korean, false, "opentype/noto/NotoSansCJK-Regular.ttc", 1},  // KR face
    {Script::Korean, true, "opentype/noto/NotoSansCJK-Bold.ttc", 1},
    {Script::Latin, false, "truetype/dejavu/DejaVuSans.ttf", 0},
    {Script::Latin, true, "truetype/dejavu/DejaVuSans-Bold.ttf", 0},
};

std::string stripExtension(const std::string& s) {
  for (const char* ext : {".ttf", ".otf", ".ttc"}) {
    const size_t n = std::strlen(ext);
    // Only the comparison ignores case, the rest of the name keeps its own: "Arial.TTF" gives
    // "Arial". A name that is nothing but an extension stays whole, so the result is not emptied.
    if (s.size() > n && toLower(s.substr(s.size() - n)) == ext) return s.substr(0, s.size() - n);
  }
  return s;
}

bool exists(const std::string& f) {
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  std::error_code ec;
  return !f.empty() && std::filesystem::is_regular_file(f, ec);
}

// Decodes one UTF-8 sequence at `i`; malformed bytes count as one replacement character each.
uint32_t decode(const std::string& s, size_t& i) {
  // Needs `i` inside the string. Each way out moves `i` forward, so the loops that call this until
  // the end of the string finish.
  const auto c = static_cast<unsigned char>(s[i]);
  int n = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte gives the number of bytes to follow and the top bits. E4 B8 AD: n = 2 and cp =
  // 4, then 0x138, then 0x4E2D.
  if ((c & 0xE0) == 0xC0)
    n = 1, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    n = 2, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    n = 3, cp = c & 0x07;
  else {
    ++i;
    return 0xFFFD;
  }
  // The sequence would run past the end: all that is left of the string goes into one replacement
  // character.
  if (i + static_cast<size_t>(n) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc & 0xC0) != 0x80) {
      // Stops on the byte that does not continue the sequence, without consuming it, so a valid
      // character starting there is still read.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

bool isArabic(uint32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool isHangul(uint32_t c) {
  // Syllables and both sets of jamo. They are not in isHanOrKana(), so Korean text breaks at its
  // spaces, not between syllables.
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}
// Han, kana and CJK punctuation: a line may break before or after any of them.
bool isHanOrKana(uint32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xF900 && c <= 0xFAFF);
}

int textWidth(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  // A text that cannot be measured counts as 0 wide, which breakParagraph() takes as fitting.
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Greedy breaking of one paragraph: at spaces, around Han and kana, and inside a word too long for a line.
void breakParagraph(TTF_Font* f, const std::string& p, int maxW, std::vector<std::string>& out) {
  // A `maxW` of 0 means no box. An empty paragraph passes here too and gives one empty line, so
  // blank lines keep their height.
  if (maxW <= 0 || textWidth(f, p) <= maxW) {
    out.push_back(p);
    return;
  }
  size_t lineStart = 0;
  size_t breakEnd = 0,
         breakNext = 0;  // best break so far: the line ends at breakEnd, the next starts at breakNext
  bool haveBreak = false;
  bool prevCjk = false;
  size_t i = 0;
  while (i < p.size()) {
    const size_t b = i;
    const uint32_t cp = decode(p, i);
    const bool cjk = isHanOrKana(cp);
    if (cp == ' ') {
      // A space at the very start of a line is no break, or an empty line would come out. Spaces
      // are not measured here, so one hanging past the edge does not force a break by itself.
      if (b > lineStart) haveBreak = true, breakEnd = b, breakNext = i;
      prevCjk = false;
      continue;
    }
    // Nothing is dropped at such a break: the line ends and the next one starts at the same byte.
    if ((cjk || prevCjk) && b > lineStart) haveBreak = true, breakEnd = b, breakNext = b;
    prevCjk = cjk;
    // A character alone on its line stays even when wider than the box; without that the loop
    // would never advance. With 10-pixel letters and `maxW` 80, "red wagon" overflows at the "n"
    // (90), goes back to the break at the space, and gives "red" and "wagon".
    if (textWidth(f, p.substr(lineStart, i - lineStart)) <= maxW || b == lineStart) continue;
    if (haveBreak) {
      out.push_back(p.substr(lineStart, breakEnd - lineStart));
      lineStart = breakNext;
    } else {
      // No break on this line: the word is cut before the character that overflowed. `b` is past
      // `lineStart` here, so the piece is not empty.
      out.push_back(p.substr(lineStart, b - lineStart));
      lineStart = b;
    }
    haveBreak = false;
    // Re-read from the new line's start so the characters already passed are measured on it.
    i = lineStart;
    prevCjk = false;
  }
  if (lineStart < p.size()) out.push_back(p.substr(lineStart));
}

}  // namespace

Script detectScript(const std::string& s) {
  // Han alone does not settle the answer, since kana or Hangul may follow: in "中の" the first
  // character only sets this and the second returns Japanese.
  bool han = false;
  size_t i = 0;
  while (i < s.size()) {
    const uint32_t c = decode(s, i);
    if (isArabic(c)) return Script::Arabic;
    if (isHangul(c)) return Script::Korean;
    if (c >= 0x3040 && c <= 0x30FF) return Script::Japanese;
    // The ideographic space (0x3000) is in the Han range but says nothing about the script.
    if (isHanOrKana(c) && c != 0x3000) han = true;
  }
  return han ? Script::Cjk : Script::Latin;
}

Fonts::Fonts(std::string resourceDir, Console& console) : resDir_(std::move(resourceDir)), console_(console) {
  // A failure is reported and not thrown: open() then gets no font, and layouts come out empty.
  if (!TTF_WasInit() && TTF_Init() != 0)
    console_.fault(std::string("WARNING: fonts unavailable: ") + TTF_GetError());
  loadMap();
}

Fonts::~Fonts() {
  // Fonts handed out by open() belong to this map and live until here. Failed opens are kept as
  // null, hence the test.
  for (auto& [k, f] : open_)
    if (f) TTF_CloseFont(f);
}

void Fonts::loadMap() {
  const std::string path = resDir_ + "/fonts.json";
  std::ifstream in(path);
  // Having no map is normal and gives no warning; the lookups then go to the installed fonts.
  if (!in) return;
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    console_.fault("WARNING: " + path + " is not a font map; using the system's fonts");
    return;
  }
  // Keys are lowered because lookups use lower-case names. Whether a file exists is asked at each
  // lookup, not here.
  auto read = [&](const char* key, std::map<std::string, std::string>& into) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return;
    for (const auto& [k, v] : it->items())
      if (v.is_string()) into[toLower(k)] = resDir_ + "/" + v.get<std::string>();
  };
  read("names", names_);
  read("fallbacks", fallbacks_);
}

void Fonts::warnMissing(const std::string& what, const std::string& file, const std::string& instead) {
  // The prefix keeps these entries apart from the "open:" ones and the plain font names in the
  // same set.
  if (!warned_.insert("missing:" + file).second) return;
  console_.fault("WARNING: " + what + " is not in the resources (" + file + " is missing); using " +
                 (instead.empty() ? std::string("no font at all") : instead) + " instead");
}

Fonts::FaceRef Fonts::named(const std::string& name) {
  const std::string key = toLower(name.empty() ? std::string("system") : name);
  const std::string bare = stripExtension(key);
  std::string missing;  // the resource file the map names, when it is not there
  // "Roboto-Bold.otf" is looked up as "roboto-bold.otf", "roboto-bold" and "roboto-bold.ttf", so
  // the map may list a font with or without its extension.
  for (const std::string& k : {key, bare, bare + ".ttf"}) {
    auto it = names_.find(k);
    if (it == names_.end()) continue;
    if (exists(it->second)) return {it->second, 0};
    if (missing.empty()) missing = it->second;
  }
  for (const auto& sf : kSystemFaces)
    if (bare == sf.name && exists(std::string(kSys) + sf.file)) {
      if (!missing.empty()) warnMissing("the font '" + name + "'", missing, std::string(kSys) + sf.file);
      return {std::string(kSys) + sf.file, 0};
    }
  // The map knows the name but its file is absent, and no installed font stands in for it: the
  // default is used, and the warning names the absent file.
  if (!missing.empty()) {
    auto sys = names_.find("system");
    const FaceRef def = sys != names_.end() && exists(sys->second)
                            ? FaceRef{sys->second, 0}
                            : fallback(Script::Latin, key.find("bold") != std::string::npos);
    warnMissing("the font '" + name + "'", missing, def.file);
    return def;
  }
  // These names ask for the default font, so getting it is no reason to warn.
  if (key != "system" && key != "native.systemfont" && key != "native.systemfontbold" &&
      warned_.insert(key).second)
    console_.fault("WARNING: font '" + name + "' not found; using the default font");
  auto sys = names_.find("system");
  if (sys != names_.end() && exists(sys->second)) return {sys->second, 0};
  return fallback(Script::Latin, key.find("bold") != std::string::npos);
}

// The map's font wins whatever `bold` says; the weight only chooses among installed fonts. The
// result has an empty file when nothing is found, which callers must allow for.
Fonts::FaceRef Fonts::fallback(Script script, bool bold) {
  const char* key = script == Script::Arabic     ? "arabic"
                    : script == Script::Japanese ? "japanese"
                    : script == Script::Korean   ? "korean"
                                                 : "cjk";
  std::string missing;
  if (script == Script::Latin) {
    auto sys = names_.find("system");
    if (sys != names_.end() && exists(sys->second)) return {sys->second, 0};
    if (sys != names_.end()) missing = sys->second;
  } else {
    auto it = fallbacks_.find(key);
    // Japanese without a font of its own is drawn with the Chinese one, which has kana too.
    if ((it == fallbacks_.end() || !exists(it->second)) && script == Script::Japanese)
      it = fallbacks_.find("cjk");
    if (it != fallbacks_.end() && exists(it->second)) return {it->second, 0};
    if (it != fallbacks_.end()) missing = it->second;
  }
  FaceRef found;
  // The first pass wants the asked weight, the second takes either: bold Arabic with only the
  // regular file installed still gets that file.
  for (int pass = 0; pass < 2 && found.file.empty(); ++pass)
    for (const auto& f : kSystemFallbacks)
      if (f.script == script && (pass == 1 || f.bold == bold) && exists(std::string(kSys) + f.file)) {
        found = {std::string(kSys) + f.file, f.index};
        break;
      }
  if (!missing.empty())
    warnMissing(std::string("the ") + (script == Script::Latin ? "system" : key) + " font", missing,
                found.file);
  return found;
}

bool Fonts::covers(const FaceRef& face, const std::string& text) {
  auto key = std::make_pair(face, text);
  auto it = coverage_.find(key);
  if (it != coverage_.end()) return it->second;
  // Which glyphs a font has does not depend on the size, so one size serves for all questions.
  TTF_Font* f = open(face, 16, Script::Latin);
  bool all = f != nullptr;
  size_t i = 0;
  while (all && i < text.size()) {
    const uint32_t c = decode(text, i);
    if (c > ' ' && !TTF_GlyphIsProvided32(f, c)) all = false;
  }
  // Texts that keep changing, such as counters, would grow the cache without end; it is simply
  // emptied and filled again.
  if (coverage_.size() > 4096) coverage_.clear();
  coverage_[key] = all;
  return all;
}

Fonts::FaceRef Fonts::faceFor(const std::string& name, const std::string& text) {
  const FaceRef base = named(name);
  const Script script = detectScript(text);
  const bool bold = toLower(name).find("bold") != std::string::npos;
  if (script == Script::Latin) {
    // Cyrillic or accented letters the named font lacks come from the system font.
    if (covers(base, text)) return base;
    const FaceRef sys = fallback(Script::Latin, bold);
    // The system font replaces the named one only if it has every character; otherwise the asked
    // look is kept.
    return !sys.file.empty() && covers(sys, text) ? sys : base;
  }
  FaceRef fb = fallback(script, bold);
  // A cut-down fallback may lack a character: the system's full font then serves, when installed.
  if (!fb.file.empty() && !covers(fb, text)) {
    // With the map's fallbacks emptied, fallback() goes straight to the installed fonts. They must
    // be put back before anything else looks them up.
    const auto saved = fallbacks_;
    fallbacks_.clear();
    FaceRef sys = fallback(script, bold);
    fallbacks_ = saved;
    if (!sys.file.empty() && covers(sys, text)) fb = sys;
  }
  return fb.file.empty() ? base : fb;
}

TTF_Font* Fonts::open(const FaceRef& face, int pixelSize, Script script) {
  // The script is part of the key because the settings made below stay on the font object: Latin
  // text must not get one set right-to-left.
  const Key key{face, pixelSize, script};
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* f = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  if (!f) {
    if (warned_.insert("open:" + face.file).second)
      console_.fault("WARNING: cannot open font '" + face.file + "': " + TTF_GetError());
    const FaceRef def = fallback(Script::Latin, false);
    // The default is not tried again when it is the very face that just failed.
    if (!(def.file == face.file && def.index == face.index) && !def.file.empty())
      f = TTF_OpenFontIndex(def.file.c_str(), pixelSize, def.index);
  }
  if (f && script == Script::Arabic) {
    // Joined forms and right-to-left order come from HarfBuzz only when the font is told the script.
    TTF_SetFontScriptName(f, "Arab");
    TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
  }
  // Stored under the face asked for, even when the default was opened or nothing was: a bad file
  // is not tried again on each call.
  open_[key] = f;
  return f;
}

Fonts::Layout Fonts::layout(const TextStyle& st, float scale) {
  Layout l;
  if (st.size <= 0 || scale <= 0) return l;
  const Script script = detectScript(st.text);
  const FaceRef face = faceFor(st.font, st.text);
  // Lines are broken with the font at the density they are drawn at: hinted glyphs and whole pixel sizes
  // do not scale linearly, so a line broken at another size may not fit its box once drawn.
  l.font = open(face, std::max(1, static_cast<int>(std::lround(st.size * scale))), script);
  if (!l.font) return l;
  // Rounded down so that a broken line does not exceed the box: 50.5 units at scale 1.5 are 75.75
  // pixels, and lines are held to 75.
  const int maxW = st.boxWidth > 0 ? static_cast<int>(std::floor(st.boxWidth * scale)) : 0;
  size_t start = 0;
  while (true) {
    const size_t nl = st.text.find('\n', start);
    breakParagraph(l.font, st.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                   maxW, l.lines);
    // Checked after the paragraph is added, so a text ending in a newline has a last, empty line.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  l.lineSkip = TTF_FontLineSkip(l.font);
  for (const auto& line : l.lines) {
    l.widths.push_back(textWidth(l.font, line));
    l.width = std::max(l.width, l.widths.back());
  }
  l.height = l.lineSkip * static_cast<int>(l.lines.size());
  return l;
}

TextSize Fonts::measure(const TextStyle& st) {
  const float k = pixelScale_;
  const Layout l = layout(st, k);
  TextSize s{static_cast<float>(l.width) / k, static_cast<float>(l.height) / k};
  if (l.font) {
    // The glyphs' boxes from the font, line by line, against the line's baseline.
    const int ascent = TTF_FontAscent(l.font);
    // Start values the wrong way round: if no glyph leaves ink, `bottom` stays at or above `top`
    // and the ink fields are left as they were.
    int top = l.height, bottom = 0;
    for (size_t n = 0; n < l.lines.size(); ++n) {
      const std::string& line = l.lines[n];
      size_t i = 0;
      while (i < line.size()) {
        const uint32_t c = decode(line, i);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (c <= ' ' || TTF_GlyphMetrics32(l.font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        if (maxy <= miny) continue;
        // Glyph heights go up from the baseline, the layout goes down. With a line skip of 20 and
        // an ascent of 15, the second line's baseline is at 35; a glyph from -3 to 11 covers 24 to
        // 38.
        const int base = static_cast<int>(n) * l.lineSkip + ascent;
        top = std::min(top, base - maxy);
        bottom = std::max(bottom, base - miny);
      }
    }
    if (bottom > top) {
      s.inkTop = static_cast<float>(top) / k;
      s.inkBottom = static_cast<float>(bottom) / k;
    }
  }
  // A box sets the reported size, but the ink extents above still come from the glyphs.
  if (st.boxWidth > 0) s.width = st.boxWidth;
  if (st.boxHeight > 0) s.height = st.boxHeight;
  return s;
}

TextBitmap Fonts::rasterize(const TextStyle& st, float scale) {
  TextBitmap bm;
  if (scale <= 0) return bm;
  const Layout l = layout(st, scale);
  if (!l.font || l.height <= 0) return bm;
  bm.width = st.boxWidth > 0 ? std::max(1, static_cast<int>(std::lround(st.boxWidth * scale)))
                             : std::max(1, l.width);
  bm.height = l.height;
  if (st.boxHeight > 0) bm.height = std::max(1, static_cast<int>(std::lround(st.boxHeight * scale)));
  bm.coverage.assign(static_cast<size_t>(bm.width) * static_cast<size_t>(bm.height), 0);
  // Only the alpha of the rendered text is kept; the colour comes from the vertices when the text
  // is drawn.
  const SDL_Color white{255, 255, 255, 255};
  for (size_t n = 0; n < l.lines.size(); ++n) {
    if (l.lines[n].empty()) continue;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(l.font, l.lines[n].c_str(), white);
    if (!raw) continue;
    // Brings the pixels to a known layout, so that alpha is the top byte of each 32-bit value read
    // below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) continue;
    int x0 = 0;
    // A line of 60 pixels in a bitmap of 100 starts at 20, or at 40 when aligned right. A wider
    // line gives a negative start, and the bounds checks below cut it.
    if (st.align == TextAlign::Center) x0 = (bm.width - s->w) / 2;
    if (st.align == TextAlign::Right) x0 = bm.width - s->w;
    const int y0 = static_cast<int>(n) * l.lineSkip;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      const int ty = y0 + y;
      if (ty < 0 || ty >= bm.height) continue;
      // Rows are found by the pitch, in bytes, since a surface may pad them.
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const int tx = x0 + x;
        if (tx < 0 || tx >= bm.width) continue;
        const auto a = static_cast<uint8_t>(row[x] >> 24);
        auto& dst =
            bm.coverage[static_cast<size_t>(ty) * static_cast<size_t>(bm.width) + static_cast<size_t>(tx)];
        // A line's surface can be taller than the line skip and reach into its neighbour; the
        // larger value keeps its empty rows from wiping glyphs already there.
        dst = std::max(dst, a);
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  return bm;
}

}  // namespace eng
