// The textures of picture files. A picture the walk meets for the first time gets its texture name and
// size (from the file's header) at once; its pixels are decoded after the walk, all new pictures of the
// frame together on a few threads, and uploaded before the frame is drawn. Memory is given back three
// ways: textures over a byte budget go least recently drawn first; after a scene purge every texture whose
// picture no object uses any more goes; and, now and then, so does one that no object has used for a while
// (a photo replaced, a celebration over). None ever takes a picture drawn in the current frame. A picture
// given back is read again the next time it is drawn. A big picture that stays hidden under an opaque one
// (a backdrop under a scene's own) gives back its pixels while it stays hidden, and is read again in the
// frame that shows it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display/ImageInfo.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PictureDecoder.h"

namespace eng {

class Console;

// Where texture names and pixels live (GL; a recording double in tests).
class TextureBackend {
 public:
  virtual ~TextureBackend() = default;
  virtual uint32_t create() = 0;
  virtual void upload(uint32_t id, const DecodedPicture& picture, bool repeat) = 0;
  // Storage for a picture whose rows come in bands (uploadRows), from the top, instead of whole.
  virtual void allocate(uint32_t id, int width, int height, bool repeat) = 0;
  virtual void uploadRows(uint32_t id, int y0, int width, int rows, const uint8_t* pixels) = 0;
  virtual void destroy(uint32_t id) = 0;
};

class TextureCache {
 public:
  static constexpr uint64_t kNoBudget = UINT64_MAX;

  // `console` hears of pictures that cannot be read.
  TextureCache(TextureBackend& backend, Console& console) : backend_(backend), console_(console) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A new frame: what `picture` is asked from now on counts as drawn in it.
  void beginFrame() { ++frame_; }
  // The texture of a picture, counted as drawn in this frame. A picture that cannot be read says so on
  // the console once and gets name 0.
  TexInfo picture(const std::string& file, bool repeat);
  // Decodes and uploads every picture met since the last call whose pixels are not there yet. Returns the
  // names of those that failed (each mapped to whether it was a tiled picture); they are given back.
  std::unordered_map<uint32_t, bool> loadMet();
  // The same for those of them whose texture is in `needed`; the others wait until a frame needs them.
  std::unordered_map<uint32_t, bool> loadMet(const std::unordered_set<uint32_t>& needed);

  // Pictures decoded ahead are taken from `ahead` (nullptr: none) instead of being decoded again.
  void setAhead(PicturesAhead* ahead) { ahead_ = ahead; }

  void setBudget(uint64_t bytes) { budget_ = bytes; }
  uint64_t budget() const { return budget_; }
  // While over the budget, gives back the least recently drawn texture not drawn in this frame.
  void trim();
  // Gives back every texture whose picture is not in `inUse` and that was last drawn more than
  // `idleFrames` frames ago (0: any frame but this one).
  void releaseExcept(const std::unordered_set<std::string>& inUse, uint64_t idleFrames = 0);
  // Gives back the textures of the pictures in `files` not drawn in this frame (and their tiled twins).
  void releaseOnly(const std::unordered_set<std::string>& files);
  // Pictures of at least `minBytes` that this frame met but does not draw (they are not in `needed`,
  // an opaque picture hides them), and that were so at `calls` calls in a row, give back their pixels.
  // Each gets a new texture name at once (a hidden draw's texture changes no pixel), whose pixels the
  // first `loadMet` whose `needed` holds it reads again.
  void releaseCovered(const std::unordered_set<uint32_t>& needed, unsigned calls, uint64_t minBytes);
  void clear();

  // Of a picture's texture, the longest run of wholly opaque texels in each row, from the top (rows past
  // the end have none); nothing for a texture that is not a plain picture of this cache.
  const SolidTexels* solidTexels(uint32_t tex) const {
    const auto it = solid_.find(tex);
    return it == solid_.end() ? nullptr : &it->second;
  }

  // The pixel size of the picture whose texture is `tex` (from its file's header while its pixels are
  // still to be read), or nothing for a texture that is not a picture of this cache.
  std::optional<PixelSize> sizeOf(uint32_t tex) const {
    for (const auto& [key, e] : entries_)
      if (e.tex.id == tex && e.state != State::Failed) return PixelSize{e.tex.w, e.tex.h};
    return std::nullopt;
  }

  uint64_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }
  bool holds(const std::string& file, bool repeat = false) const {
    return entries_.count(keyOf(file, repeat)) > 0;
  }

 private:
  enum class State : uint8_t { Pending, Ready, Failed };
  struct Entry {
    std::string file;
    bool repeat = false;
    State state = State::Pending;
    TexInfo tex;
    uint64_t drawnFrame = 0;
    unsigned coveredCalls = 0;  // calls of releaseCovered in a row that found it hidden
    uint64_t bytes() const { return state == State::Ready ? uint64_t(tex.w) * uint64_t(tex.h) * 4 : 0; }
  };
  static std::string keyOf(const std::string& file, bool repeat) {
    return repeat ? file + "\x01repeat" : file;
  }
  void store(Entry& e, const DecodedPicture& d);
  std::unordered_map<uint32_t, bool> load(const std::unordered_set<uint32_t>* needed);
  void release(std::unordered_map<std::string, Entry>::iterator it);

  TextureBackend& backend_;
  Console& console_;
  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> met_;                     // keys of pending entries, in the order met
  std::unordered_map<uint32_t, SolidTexels> solid_;  // of the plain pictures uploaded
  uint64_t frame_ = 1;
  uint64_t bytes_ = 0;
  uint64_t budget_ = kNoBudget;
  PicturesAhead* ahead_ = nullptr;
  uint64_t uploads_ = 0;  // versions: a picture read again is new content to a frame comparing commands
};

}  // namespace eng
