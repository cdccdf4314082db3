// A backend opened after the handle to it is given: the desktop's first picture does not wait for the
// sound device. Until it opens, nothing can play (every sound is loaded through it, and a load opens it):
// volumes are kept and handed on at the open, stops and pauses have nothing to act on, and no play ends.
#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/audio/Backend.h"

namespace eng {

class DeferredAudioBackend : public AudioBackend {
 public:
  using Opener = std::function<std::unique_ptr<AudioBackend>()>;
  explicit DeferredAudioBackend(Opener opener);

  // Opens the backend now unless it is open. The opener runs on the caller's thread: call it (or load a
  // sound) on the engine's thread first, before any other thread loads.
  void open();
  bool isOpen() const { return real_.load() != nullptr; }

  // The open backend's name; "deferred" until it opens.
  std::string name() const override;
  std::shared_ptr<SoundBuffer> load(const std::string& path, bool stream, double nowMs,
                                    std::string& error) override;
  bool play(int channel, const SoundBuffer& sound, int loops, int fadeInMs, double nowMs) override;
  void stop(int channel, double nowMs) override;
  void pause(int channel, double nowMs) override;
  void resume(int channel, double nowMs) override;
  void setVolume(int channel, double volume, double nowMs) override;
  void fadeTo(int channel, double volume, int ms, double nowMs) override;
  void applyVolume(int channel, double volume) override;
  std::vector<int> takeFinished(double nowMs) override;
  void loadingThreadEnds() override;

 private:
  AudioBackend& opened();

  Opener opener_;
  std::mutex opening_;
  std::unique_ptr<AudioBackend> owned_;  // set once, under opening_
  std::atomic<AudioBackend*> real_{nullptr};
  std::array<std::optional<double>, 33> volumes_{};  // set before the open, by channel
};

}  // namespace eng
