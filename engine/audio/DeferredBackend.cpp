/*
 * Passes calls on to a backend that is made on first need. A load, a play or open() goes through
 * opened(), which makes it once under opening_ and hands it the volumes kept so far. The other
 * calls read the atomic real_ and, while it is null, do nothing or answer empty, except that
 * setVolume and applyVolume store the volume by channel.
 */
#include "engine/audio/DeferredBackend.h"

#include <utility>

#include "engine/audio/SilentBackend.h"

namespace eng {

DeferredAudioBackend::DeferredAudioBackend(Opener opener) : opener_(std::move(opener)) {}

void DeferredAudioBackend::open() {
  opened();
}

AudioBackend& DeferredAudioBackend::opened() {
  if (AudioBackend* r = real_.load()) return *r;
  const std::lock_guard lock(opening_);
  if (!owned_) {
    std::unique_ptr<AudioBackend> b = opener_ ? opener_() : nullptr;
    // An empty opener, or one that returns null, leaves the silent backend in place for good.
    if (!b) b = std::make_unique<SilentAudioBackend>();
    for (size_t ch = 0; ch < volumes_.size(); ++ch)
      if (volumes_[ch]) b->applyVolume(static_cast<int>(ch), *volumes_[ch]);
    owned_ = std::move(b);
    // Published last, so a thread that sees real_ set finds the kept volumes already handed on.
    real_.store(owned_.get());
  }
  return *owned_;
}

std::string DeferredAudioBackend::name() const {
  const AudioBackend* r = real_.load();
  return r ? r->name() : "deferred";
}

std::shared_ptr<SoundBuffer> DeferredAudioBackend::load(const std::string& path, bool stream, double nowMs,
                                                        std::string& error) {
  return opened().load(path, stream, nowMs, error);
}

bool DeferredAudioBackend::play(int channel, const SoundBuffer& sound, int loops, int fadeInMs,
                                double nowMs) {
  return opened().play(channel, sound, loops, fadeInMs, nowMs);
}

void DeferredAudioBackend::stop(int channel, double nowMs) {
  if (AudioBackend* r = real_.load()) r->stop(channel, nowMs);
}

void DeferredAudioBackend::pause(int channel, double nowMs) {
  if (AudioBackend* r = real_.load()) r->pause(channel, nowMs);
}

void DeferredAudioBackend::resume(int channel, double nowMs) {
  if (AudioBackend* r = real_.load()) r->resume(channel, nowMs);
}

void DeferredAudioBackend::setVolume(int channel, double volume, double nowMs) {
  if (AudioBackend* r = real_.load()) return r->setVolume(channel, volume, nowMs);
  applyVolume(channel, volume);
}

// Nothing is kept before the open, as Audio sends a fade's steps through applyVolume.
void DeferredAudioBackend::fadeTo(int channel, double volume, int ms, double nowMs) {
  if (AudioBackend* r = real_.load()) r->fadeTo(channel, volume, ms, nowMs);
}

void DeferredAudioBackend::applyVolume(int channel, double volume) {
  if (AudioBackend* r = real_.load()) return r->applyVolume(channel, volume);
  const std::lock_guard lock(opening_);
  // Looked at again under the lock: a volume stored after the open had handed the array on would
  // be lost.
  if (AudioBackend* r = real_.load()) return r->applyVolume(channel, volume);
  if (channel >= 0 && channel < static_cast<int>(volumes_.size()))
    volumes_[static_cast<size_t>(channel)] = volume;
}

std::vector<int> DeferredAudioBackend::takeFinished(double nowMs) {
  AudioBackend* r = real_.load();
  return r ? r->takeFinished(nowMs) : std::vector<int>{};
}

void DeferredAudioBackend::loadingThreadEnds() {
  if (AudioBackend* r = real_.load()) r->loadingThreadEnds();
}

}  // namespace eng
