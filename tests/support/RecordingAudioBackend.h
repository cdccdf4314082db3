// The tests' audio backend: silent, keeping time as the silent one does, and writing down every call with
// the engine time for tests to read ("file X played on channel 10"); plays can also be given a length or
// ended when the test says.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/SilentBackend.h"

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

class RecordingAudioBackend : public SilentAudioBackend {
 public:
  std::string name() const override { return "recording"; }
  std::shared_ptr<SoundBuffer> load(const std::string& path, bool stream, double nowMs,
                                    std::string& error) override;
  bool play(int channel, const SoundBuffer& sound, int loops, int fadeInMs, double nowMs) override;
  void stop(int channel, double nowMs) override;
  void pause(int channel, double nowMs) override;
  void resume(int channel, double nowMs) override;
  void setVolume(int channel, double volume, double nowMs) override;
  void fadeTo(int channel, double volume, int ms, double nowMs) override;

  const std::vector<AudioCall>& log() const { return log_; }
  // The calls of one kind, in order.
  std::vector<AudioCall> calls(const std::string& op) const;
  // What was played, as the tests ask it: every play's file by its base name ("pop" for
  // "res/snd/pop.mp3"), in order; how often one base name was played; the plays of files whose path ends
  // with `tail`; the times of the plays of files whose path contains `part`.
  std::vector<std::string> playedStems() const;
  size_t countPlayed(const std::string& stem) const;
  std::vector<AudioCall> playsEndingWith(const std::string& tail) const;
  std::vector<double> playTimesWith(const std::string& part) const;
  std::vector<double> playTimesOf(const std::string& stem) const;
  void clearLog() { log_.clear(); }
  // Off for long runs that read no log (benchmarks).
  void setKeepLog(bool keep) { keepLog_ = keep; }

  // Length used for a path instead of its header; also lets a load succeed with no file present.
  void setDuration(const std::string& path, double ms) { durations_[path] = ms; }
  // Off: plays never end by themselves, only through finishChannel.
  void setAutoComplete(bool on) { autoComplete_ = on; }
  // Ends the play on the channel as if it had run out; reported at the next collection.
  void finishChannel(int channel) { finish(channel); }

 protected:
  void ended(int channel, double atMs, const std::string& file) override;

 private:
  void record(AudioCall call);

  std::mutex logLock_;
  std::vector<AudioCall> log_;
  bool keepLog_ = true;
};

}  // namespace eng
