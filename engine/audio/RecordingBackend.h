// A silent backend that writes down every call with the engine time, for tests to read ("file X played
// on channel 10"), and ends plays after the file's real length times its plays, or when the test says.
// It also stands in, without its log, when no audio device can be opened at all.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Backend.h"

namespace eng {

struct AudioCall {
  double timeMs = 0;
  std::string op;  // "load", "play", "stop", "pause", "resume", "volume", "fade", "end"
  int channel = 0;
  std::string file;
  int loops = 0;
  int ms = 0;         // fade-in of a play, length of a fade
  double volume = 0;  // set by "volume", aimed at by "fade", the channel's level at a "play"
  bool ok = true;     // false for a failed load
  // One line, e.g. "1000 play ch=10 file=res/snd/pop.mp3 loops=0 volume=0.9".
  std::string text() const;
};

class RecordingAudioBackend : public AudioBackend {
 public:
  RecordingAudioBackend() { levels_.fill(1.0); }

  std::string name() const override { return "recording"; }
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

  const std::vector<AudioCall>& log() const { return log_; }
  // The calls of one kind, in order.
  std::vector<AudioCall> calls(const std::string& op) const;
  void clearLog() { log_.clear(); }
  // Off for the silent stand-in of a long desktop run.
  void setKeepLog(bool keep) { keepLog_ = keep; }

  // Length used for a path instead of its header; also lets a load succeed with no file present.
  void setDuration(const std::string& path, double ms) { durations_[path] = ms; }
  // Off: plays never end by themselves, only through finishChannel.
  void setAutoComplete(bool on) { autoComplete_ = on; }
  // Ends the play on the channel as if it had run out; reported at the next collection.
  void finishChannel(int channel);

  bool isPlaying(int channel) const;
  // File of the play on the channel, or "" when idle.
  std::string fileOn(int channel) const;
  // The level the mixer would use now (the set volume, or a fade's latest step).
  double level(int channel) const;

 private:
  struct Play {
    std::string file;
    std::optional<double> endMs;  // none: loops forever or held
    double pausedAt = -1;         // >= 0 while paused
    bool finished = false;
  };
  void record(AudioCall call);
  Play* playOn(int channel);

  std::vector<AudioCall> log_;
  bool keepLog_ = true;
  bool autoComplete_ = true;
  std::map<std::string, double> durations_;
  std::array<std::optional<Play>, 33> plays_{};
  std::array<double, 33> levels_{};
};

}  // namespace eng
