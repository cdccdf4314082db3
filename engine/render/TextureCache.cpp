// Picture textures: read ahead, kept within a budget, given back when no object uses them.
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/display/ImageInfo.h"

namespace eng {

TexInfo TextureCache::picture(const std::string& file, bool repeat) {
  // Plain pictures are keyed by their file name itself: asking costs no copy of it.
  auto it = repeat ? entries_.find(keyOf(file, true)) : entries_.find(file);
  if (it != entries_.end()) {
    it->second.drawnFrame = frame_;
    return it->second.tex;
  }
  std::string key = keyOf(file, repeat);
  Entry e;
  e.file = file;
  e.repeat = repeat;
  e.drawnFrame = frame_;
  // PNG and JPEG give their size in the header; the pixels follow after the walk. Anything else, or a
  // header that cannot be read, is decoded now, so its line (if it fails) comes where the walk meets it.
  const auto size = decodableAhead(file) ? readImageSize(file) : std::nullopt;
  if (size && size->width > 0 && size->height > 0) {
    e.tex = {backend_.create(), size->width, size->height, ++uploads_};
    met_.push_back(key);
  } else {
    store(e, decodePicture(file));
  }
  const TexInfo t = e.tex;
  bytes_ += e.bytes();
  entries_.emplace(std::move(key), std::move(e));
  return t;
}

void TextureCache::store(Entry& e, const DecodedPicture& d) {
  if (!d.ok()) {
    console_.fault("WARNING: cannot load picture '" + e.file + "': " + d.error);
    if (e.tex.id) {
      solid_.erase(e.tex.id);
      backend_.destroy(e.tex.id);
    }
    e.state = State::Failed;
    e.tex = {};
    return;
  }
  if (!e.tex.id) e.tex = {backend_.create(), 0, 0, ++uploads_};
  if (d.banded) {
    // Its rows are uploaded already.
    e.tex.w = d.width;
    e.tex.h = d.height;
  } else {
    backend_.upload(e.tex.id, d, e.repeat);
    e.tex.w = d.surface->w;
    e.tex.h = d.surface->h;
  }
  // A tiled picture shows its texels anywhere along a stroke; a plain one only inside its visible part,
  // widened by the texel that filtering reaches on each side.
  if (!e.repeat) {
    const float w = static_cast<float>(e.tex.w), h = static_cast<float>(e.tex.h);
    e.tex.visU0 = std::max(0.f, static_cast<float>(d.visibleX0 - 1) / w);
    e.tex.visU1 = std::min(1.f, static_cast<float>(d.visibleX1 + 1) / w);
    e.tex.visV0 = std::max(0.f, static_cast<float>(d.visibleY0 - 1) / h);
    e.tex.visV1 = std::min(1.f, static_cast<float>(d.visibleY1 + 1) / h);
    if (d.visibleX0 >= d.visibleX1) e.tex.visU0 = e.tex.visU1 = e.tex.visV0 = e.tex.visV1 = 0;
    if (d.solid.empty())
      solid_.erase(e.tex.id);
    else
      solid_[e.tex.id] = {e.tex.w, e.tex.h, d.solid};
  }
  e.state = State::Ready;
}

std::unordered_map<uint32_t, bool> TextureCache::loadMet() {
  return load(nullptr);
}

std::unordered_map<uint32_t, bool> TextureCache::loadMet(const std::unordered_set<uint32_t>& needed) {
  return load(&needed);
}

std::unordered_map<uint32_t, bool> TextureCache::load(const std::unordered_set<uint32_t>* needed) {
  std::unordered_map<uint32_t, bool> failed;
  if (met_.empty()) return failed;
  std::vector<std::string> keys, later;
  for (auto& k : met_) {
    const auto it = entries_.find(k);
    if (it == entries_.end() || it->second.state != State::Pending) continue;
    if (needed && !needed->count(it->second.tex.id))
      later.push_back(std::move(k));
    else
      keys.push_back(std::move(k));
  }
  met_.swap(later);
  const auto ready = [&](const std::string& key, const DecodedPicture& d) {
    Entry& e = entries_.at(key);
    const uint32_t id = e.tex.id;
    store(e, d);
    if (e.state == State::Failed) failed.emplace(id, e.repeat);
    bytes_ += e.bytes();
  };
  std::vector<std::string> files, rest;
  files.reserve(keys.size());
  for (auto& k : keys) {
    const std::string& file = entries_.at(k).file;
    if (ahead_)
      if (auto d = ahead_->take(file)) {
        ready(k, *d);
        continue;
      }
    files.push_back(file);
    rest.push_back(std::move(k));
  }
  // Those read in bands are uploaded band by band, so no whole decoded copy of them is held.
  std::vector<int> widths(rest.size());
  PictureBands bands;
  bands.begin = [&](size_t i, int w, int h) {
    widths[i] = w;
    const Entry& e = entries_.at(rest[i]);
    backend_.allocate(e.tex.id, w, h, e.repeat);
  };
  bands.rows = [&](size_t i, int y0, int n, const uint8_t* pixels) {
    backend_.uploadRows(entries_.at(rest[i]).tex.id, y0, widths[i], n, pixels);
  };
  decodeAll(
      files, [&](size_t i, DecodedPicture&& d) { ready(rest[i], d); }, &bands);
  return failed;
}

void TextureCache::release(std::unordered_map<std::string, Entry>::iterator it) {
  bytes_ -= it->second.bytes();
  if (it->second.tex.id) {
    solid_.erase(it->second.tex.id);
    backend_.destroy(it->second.tex.id);
  }
  entries_.erase(it);
}

void TextureCache::trim() {
  if (bytes_ <= budget_) return;
  std::vector<std::pair<uint64_t, std::string>> old;
  for (const auto& [k, e] : entries_)
    if (e.state == State::Ready && e.drawnFrame != frame_) old.emplace_back(e.drawnFrame, k);
  std::sort(old.begin(), old.end());
  for (const auto& [drawn, k] : old) {
    if (bytes_ <= budget_) break;
    release(entries_.find(k));
  }
}

void TextureCache::releaseExcept(const std::unordered_set<std::string>& inUse, uint64_t idleFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    const Entry& e = it->second;
    if (e.drawnFrame != frame_ && frame_ - e.drawnFrame > idleFrames && !inUse.count(e.file)) release(it);
    it = next;
  }
}

void TextureCache::releaseOnly(const std::unordered_set<std::string>& files) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    const Entry& e = it->second;
    if (e.drawnFrame != frame_ && files.count(e.file)) release(it);
    it = next;
  }
}

void TextureCache::releaseCovered(const std::unordered_set<uint32_t>& needed, unsigned calls,
                                  uint64_t minBytes) {
  for (auto& [key, e] : entries_) {
    if (e.state != State::Ready || e.bytes() < minBytes) continue;
    if (e.drawnFrame != frame_ || needed.count(e.tex.id)) {
      e.coveredCalls = 0;
      continue;
    }
    if (++e.coveredCalls < calls) continue;
    // The driver lets go of a texture's pixels only when its name goes.
    e.coveredCalls = 0;
    bytes_ -= e.bytes();
    solid_.erase(e.tex.id);
    backend_.destroy(e.tex.id);
    e.tex.id = backend_.create();
    e.tex.version = ++uploads_;
    e.state = State::Pending;
    met_.push_back(key);
  }
}

void TextureCache::clear() {
  for (auto& [k, e] : entries_)
    if (e.tex.id) backend_.destroy(e.tex.id);
  entries_.clear();
  solid_.clear();
  met_.clear();
  bytes_ = 0;
}

}  // namespace eng
