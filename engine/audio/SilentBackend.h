// A backend that makes no sound but keeps time as if it did: a play ends after its file's length times
// its plays, read from the file's header. It stands in when no audio device can be opened at all, and
// test doubles build on it.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Backend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
 public:
  SilentAudioBackend() { levels_.fill(1.0); }

  std::string name() const override { return "silent"; }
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

  bool isPlaying(int channel) const;
  // File of the play on the channel, or "" when idle.
  std::string fileOn(int channel) const;
  // The level the mixer would use now (the set volume, or a fade's latest step).
  double level(int channel) const;

 protected:
  // Hooks for a double built on this one: lengths given by path instead of headers (which also lets a
  // load succeed with no file), plays that end only when told, and a notice of each end.
  std::map<std::string, double> durations_;
  bool autoComplete_ = true;
  void finish(int channel);
  virtual void ended(int channel, double atMs, const std::string& file) {
    (void)channel, (void)atMs, (void)file;
  }

 private:
  struct Play {
    std::string file;
    std::optional<double> endMs;  // none: loops forever or held
    double pausedAt = -1;         // >= 0 while paused
    bool finished = false;
  };
  Play* playOn(int channel);

  std::array<std::optional<Play>, 33> plays_{};
  std::array<double, 33> levels_{};
};

}  // namespace eng
