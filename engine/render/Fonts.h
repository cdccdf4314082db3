// The font library: font names the game uses mapped to files (res/fonts.json, else the system's fonts),
// a font chosen per script (SDL_ttf has no fallback), line breaking in a box, measuring in content units
// and rasterising at the screen's pixel density. Needs no GL.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Console;

enum class Script { Latin, Arabic, Cjk, Japanese, Korean };

// The script a text needs a font for: the first Arabic, Hangul or Han character decides; kana anywhere
// makes Han text Japanese.
Script detectScript(const std::string& utf8);

// Glyph coverage of a laid-out text, one byte per pixel, top row first.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
};

class Fonts : public TextMeasurer {
 public:
  // Reads `resourceDir`/fonts.json when there is one.
  Fonts(std::string resourceDir, Console& console);
  ~Fonts() override;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Laid out at the pixel scale last set (1 until then), in content units.
  TextSize measure(const TextStyle& style) override;
  void setPixelScale(float scale) override { pixelScale_ = scale > 0 ? scale : 1; }
  // Lays the text out with `pixelScale` pixels per content unit, as `measure` does at that scale: the same
  // line breaks and, divided by the scale, the same size.
  TextBitmap rasterize(const TextStyle& style, float pixelScale);

  // The file (and face in a collection) a font name resolves to for a script; for tests and logs.
  struct FaceRef {
    std::string file;
    int index = 0;
    bool operator<(const FaceRef& o) const { return file != o.file ? file < o.file : index < o.index; }
  };
  FaceRef faceFor(const std::string& name, const std::string& text);

 private:
  struct Layout {
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineSkip = 0, width = 0, height = 0;
  };
  Layout layout(const TextStyle& style, float pixelScale);
  TTF_Font* open(const FaceRef& face, int pixelSize, Script script);
  FaceRef named(const std::string& name);
  FaceRef fallback(Script script, bool bold);
  bool covers(const FaceRef& face, const std::string& text);
  // Once per file: a font the resources' map names is not there, and what is used instead.
  void warnMissing(const std::string& what, const std::string& file, const std::string& instead);
  void loadMap();

  std::string resDir_;
  Console& console_;
  float pixelScale_ = 1;
  std::map<std::string, std::string> names_;      // lower-cased name -> file
  std::map<std::string, std::string> fallbacks_;  // "arabic", "cjk", "japanese", "korean" -> file
  struct Key {
    FaceRef face;
    int size;
    Script script;
    bool operator<(const Key& o) const {
      if (face.file != o.face.file) return face.file < o.face.file;
      if (face.index != o.face.index) return face.index < o.face.index;
      if (size != o.size) return size < o.size;
      return script < o.script;
    }
  };
  std::map<Key, TTF_Font*> open_;
  std::map<std::pair<FaceRef, std::string>, bool> coverage_;
  std::set<std::string> warned_;
};

}  // namespace eng
