// The desktop's audio: SDL2_mixer with one mixer channel per numbered channel and streams as its music, and
// the start-up that falls back to SDL's silent "dummy" driver, then to a silent backend that keeps time, when
// no device opens.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Backend.h"

namespace eng {

class Console;

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the mixer on the current SDL audio driver; null when it cannot, with the reason in `error`.
  static std::unique_ptr<SdlAudioBackend> open(std::string& error);
  ~SdlAudioBackend() override;

  std::string name() const override { return "sdl"; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy" ...).
  std::string driver() const;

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
  // SDL keeps per-thread data (its error text) for every thread that calls it.
  void loadingThreadEnds() override;

  // Called by the mixer's channel-finished hook, on SDL's audio thread.
  void onChannelFinished(int channel);
  // Called by the mixer's music-finished hook: the channel holding the music has ended.
  void onMusicFinished();
  // The channel whose play is the mixer's music; 0 when none.
  int musicChannel();
  // Channels playing a sound held as one side while idle, for tests of release.
  size_t oneSidedPlays() const;

 private:
  SdlAudioBackend(bool ownsSubsystem, int bytesPerSecond, bool stereo16);

  bool ownsSubsystem_;
  int bytesPerSecond_;
  bool stereo16_;  // the device takes 16-bit stereo: chunks with two like sides are held as one
  // Per numbered channel, the sound held as one side that it plays; only the engine thread touches them,
  // and a play ends for good only once the mixer has stopped reading it (stopped, ended, or displaced by
  // the next play). Held here, the sound cannot go while the mixer reads it.
  std::array<std::shared_ptr<const SoundBuffer>, 33> oneSided_;
  void endOneSided(int channel);
  std::array<double, 33> volumes_{};  // per numbered channel, set by the engine thread
  std::mutex mutex_;
  std::vector<int> finished_;  // guarded by mutex_
  int musicChannel_ = 0;       // guarded by mutex_
};

// Loads the mixer library now, unless it is loaded: false when it cannot be. Safe on any thread, so a
// thread may load it ahead of the first open.
bool loadAudioLibrary();

// The engine's audio backend: SDL_mixer on the default driver, else on "dummy" (silent), else the silent
// backend (also when the mixer library cannot be loaded). Prints one console line for each fallback taken.
std::unique_ptr<AudioBackend> openAudioBackend(Console& console);
// As above, with the drivers tried after the default one.
std::unique_ptr<AudioBackend> openAudioBackend(Console& console,
                                               const std::vector<std::string>& fallbackDrivers);

}  // namespace eng
