// The engine's sound mixer as the game sees it: 32 numbered channels, sounds played on a given or a free
// channel, per-channel volume and fades, and completion callbacks delivered on the engine's thread.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Backend.h"
#include "engine/audio/Sound.h"

namespace eng {

// Called once per play: completed is true when the play ran to its end (all loops), false when it was
// stopped or displaced by another play on its channel.
using SoundCompletion = std::function<void(int channel, bool completed)>;

struct PlayOptions {
  int channel = 0;  // 1..32; 0 = the first free channel
  int loops = 0;    // -1 forever, 0 once, n = n more times
  int fadeInMs = 0;
  SoundCompletion onComplete;
};

class Console;
class LaterLoads;

class Audio {
 public:
  static constexpr int kChannels = 32;

  Audio(std::unique_ptr<AudioBackend> backend, Console& console);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Sets the time stamped on the calls that follow and steps running fades. The engine calls it at the
  // start of each frame with the frame's time.
  void update(double nowMs);
  // Runs the completion callbacks of plays that ended or were stopped. Once per frame; callbacks that
  // arise while these run wait for the next call.
  void deliverCompletions();
  // When update or deliverCompletions next has work, on the clock update is given: now while a fade runs
  // or a completion waits; else a little before the first play is due to end by its length (and every
  // frame from then until its end comes); nothing while nothing plays or only endless loops and paused
  // plays do.
  std::optional<double> nextWorkMs() const;

  // A failed load prints one console line and gives an empty Sound.
  Sound loadSound(const std::string& path);
  // Music: the backend may decode it as it plays; it plays on a numbered channel with the same rules.
  Sound loadStream(const std::string& path);

  // Loads that need not hold up what the engine is doing now. Unless loading in the background is on,
  // these are loadSound and loadStream. With it on, the handle comes at once (never empty) and its file is
  // read by a thread of its own once startBackgroundLoads is called; a sound that is not read yet when it
  // is played is read there and then (waiting for the thread if it is reading it), and a stream's play
  // starts on its channel as soon as the thread has read it (the channel counts as playing meanwhile).
  // A file that cannot be read says so on the console and plays nothing.
  Sound loadSoundLater(const std::string& path);
  Sound loadStreamLater(const std::string& path);
  // On for the desktop program, before its first picture; off (the default) for tests and tools.
  void setLoadingInBackground(bool on) { loadLater_ = on; }
  // Starts the thread on every later load asked for so far and after.
  void startBackgroundLoads();
  // Whether no later load is waiting or being read.
  bool backgroundLoadsDone() const;
  // Drops the handle; the data is freed once no channel plays it any more.
  void dispose(Sound& sound);

  // Returns the channel used, or 0 when nothing was played (empty sound, bad channel, none free).
  // A play on a busy channel first stops the play there.
  int play(const Sound& sound, PlayOptions options = {});
  void stop(int channel);
  // Which play holds the channel: a number given to each play, 0 while the channel is idle. An owner
  // stops its own play with stopPlay, never one that has displaced it since.
  uint64_t playOn(int channel) const;
  void stopPlay(int channel, uint64_t play);
  void stopAll();
  void pause(int channel);
  void resume(int channel);
  // Pauses what plays while the app is away, and resumes exactly those on return.
  void suspend();
  void resumeFromSuspend();

  // Volume in 0..1, per channel; 1.0 until set, kept across plays. A set cancels a running fade.
  void setVolume(int channel, double volume);
  double volume(int channel) const;
  // Moves the channel's volume linearly to `volume` over `ms`, whatever plays on it meanwhile.
  void fade(int channel, double volume, int ms);

  // Lowest-numbered channel neither playing nor paused; 0 when all are busy.
  int findFreeChannel();
  // Playing or paused.
  bool isActive(int channel);
  bool isPaused(int channel) const;

  double nowMs() const { return now_; }
  AudioBackend& backend() { return *backend_; }

 private:
  struct Fade {
    double from, to, startMs, ms;
  };
  struct Channel {
    Sound sound;  // held while active so a replaced handle keeps playing
    uint64_t play = 0;
    SoundCompletion onComplete;
    bool paused = false;
    bool suspended = false;
    double volume = 1.0;
    std::optional<Fade> fade;
    double endMs = 0;   // when the play should end by its length; infinite for an endless loop
    double leftMs = 0;  // while paused: what was left of it
    // A stream whose file is still being read: the play the backend starts once it is.
    bool waiting = false;
    int loops = 0, fadeInMs = 0;
  };
  struct Pending {
    SoundCompletion fn;
    int channel;
    bool completed;
  };

  static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
  Channel& at(int channel) { return channels_[static_cast<size_t>(channel - 1)]; }
  const Channel& at(int channel) const { return channels_[static_cast<size_t>(channel - 1)]; }
  Sound load(const std::string& path, bool stream);
  Sound loadLater(const std::string& path, bool stream);
  // Starts the plays of streams read since the last frame; says what could not be read.
  void startWaitingPlays();
  void sayLaterFaults();
  // Takes the backend's natural ends into the pending list, so channel state is current.
  void collectFinished();
  void end(int channel, bool completed);

  std::unique_ptr<AudioBackend> backend_;
  Console& console_;
  bool loadLater_ = false;
  std::shared_ptr<LaterLoads> later_;  // made on the first later load in the background
  std::array<Channel, kChannels> channels_{};
  std::vector<Pending> pending_;
  uint64_t plays_ = 0;
  double now_ = 0;
};

}  // namespace eng
