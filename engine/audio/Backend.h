// The seam between the channel logic of Audio and whatever makes the noise (SDL_mixer on the desktop,
// a silent one that keeps time). Audio keeps all channel state; a backend only carries out what it is told
// and reports plays that ended by themselves. Its calls never overlap, but a load may come from Audio's
// loading thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Short name for console lines and tests ("sdl", "silent").
  virtual std::string name() const = 0;
  // Loads a whole file into memory. Null on failure, with the reason in `error`.
  virtual std::shared_ptr<SoundBuffer> load(const std::string& path, bool stream, double nowMs,
                                            std::string& error) = 0;
  // Starts a play on an idle channel (1..32). loops: -1 forever, 0 once, n = n more.
  virtual bool play(int channel, const SoundBuffer& sound, int loops, int fadeInMs, double nowMs) = 0;
  // Ends a play without reporting it as finished.
  virtual void stop(int channel, double nowMs) = 0;
  virtual void pause(int channel, double nowMs) = 0;
  virtual void resume(int channel, double nowMs) = 0;
  // A volume set by the caller (0..1).
  virtual void setVolume(int channel, double volume, double nowMs) = 0;
  // A fade asked by the caller. Audio drives the steps through applyVolume; this is the backend's notice.
  virtual void fadeTo(int channel, double volume, int ms, double nowMs) = 0;
  // One step of a running fade.
  virtual void applyVolume(int channel, double volume) = 0;
  // Channels whose play ended by itself since the last call, in the order they ended.
  virtual std::vector<int> takeFinished(double nowMs) = 0;
  // Called on Audio's loading thread as it ends, for what the backend's loads keep per thread.
  virtual void loadingThreadEnds() {}
};

}  // namespace eng
