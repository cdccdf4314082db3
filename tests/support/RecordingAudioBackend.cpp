// The recording backend: the silent backend's model of which channel plays what until when, and a log of
// every call.
#include "support/RecordingAudioBackend.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace eng {
namespace {

// Whole values below 1e15 print without decimals or exponent; the others get the six significant
// digits of %g. So 1000 gives "1000", 0.9 gives "0.9" and 1234.5678 gives "1234.57".
std::string number(double v) {
  char buf[32];
  if (std::floor(v) == v && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%g", v);
  }
  return buf;
}

// Fills the fields common to the entries; loops, ms, volume and ok keep their defaults unless the
// caller sets them afterwards.
AudioCall call(double timeMs, std::string op, int channel = 0, std::string file = {}) {
  AudioCall c;
  c.timeMs = timeMs;
  c.op = std::move(op);
  c.channel = channel;
  c.file = std::move(file);
  return c;
}

}  // namespace

std::string AudioCall::text() const {
  std::string s = number(timeMs) + " " + op;
  if (channel != 0) s += " ch=" + std::to_string(channel);
  if (!file.empty()) s += " file=" + file;
  if (op == "play") s += " loops=" + std::to_string(loops);
  if (op == "play" && ms > 0) s += " fadeIn=" + std::to_string(ms);
  if (op == "volume" || op == "fade" || op == "play") s += " volume=" + number(volume);
  if (op == "fade") s += " ms=" + std::to_string(ms);
  if (!ok) s += " failed";
  return s;
}

void RecordingAudioBackend::record(AudioCall call) {
  // Loads may come from the audio's loading thread.
  const std::lock_guard lock(logLock_);
  // With the log off the entry is dropped here, while the overrides still drive the silent backend
  // as usual.
  if (keepLog_) log_.push_back(std::move(call));
}

std::shared_ptr<SoundBuffer> RecordingAudioBackend::load(const std::string& path, bool stream, double nowMs,
                                                         std::string& error) {
  // The load runs before it is logged, because its outcome is part of the entry: a null sound is
  // written down with ok = false.
  auto sound = SilentAudioBackend::load(path, stream, nowMs, error);
  AudioCall c = call(nowMs, "load", 0, path);
  c.ok = sound != nullptr;
  record(std::move(c));
  return sound;
}

bool RecordingAudioBackend::play(int channel, const SoundBuffer& sound, int loops, int fadeInMs,
                                 double nowMs) {
  // Channels run from 1 to 32; a play outside that range fails and leaves no entry.
  if (channel < 1 || channel > 32) return false;
  AudioCall c = call(nowMs, "play", channel, sound.path());
  c.loops = loops;
  c.ms = fadeInMs;
  c.volume = level(channel);
  // Logged before the silent backend acts, so the entry is there whatever that play returns, and
  // anything reported through ended() during the call comes after it.
  record(std::move(c));
  return SilentAudioBackend::play(channel, sound, loops, fadeInMs, nowMs);
}

void RecordingAudioBackend::stop(int channel, double nowMs) {
  record(call(nowMs, "stop", channel));
  SilentAudioBackend::stop(channel, nowMs);
}

void RecordingAudioBackend::pause(int channel, double nowMs) {
  record(call(nowMs, "pause", channel));
  SilentAudioBackend::pause(channel, nowMs);
}

void RecordingAudioBackend::resume(int channel, double nowMs) {
  record(call(nowMs, "resume", channel));
  SilentAudioBackend::resume(channel, nowMs);
}

void RecordingAudioBackend::setVolume(int channel, double volume, double nowMs) {
  AudioCall c = call(nowMs, "volume", channel);
  c.volume = volume;
  record(std::move(c));
  SilentAudioBackend::setVolume(channel, volume, nowMs);
}

// The entry holds the target level and the length of the fade. Unlike stop() or setVolume(), this
// passes nothing on to the silent backend.
void RecordingAudioBackend::fadeTo(int channel, double volume, int ms, double nowMs) {
  AudioCall c = call(nowMs, "fade", channel);
  c.ms = ms;
  c.volume = volume;
  record(std::move(c));
}

// An override through which the silent backend reports a finished play; the entry carries the time
// it is handed, atMs.
void RecordingAudioBackend::ended(int channel, double atMs, const std::string& file) {
  record(call(atMs, "end", channel, file));
}

// Matches the op exactly and returns copies, so the result stays valid after clearLog().
std::vector<AudioCall> RecordingAudioBackend::calls(const std::string& op) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : log_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

std::vector<std::string> RecordingAudioBackend::playedStems() const {
  std::vector<std::string> out;
  for (const AudioCall& c : log_)
    if (c.op == "play") out.push_back(std::filesystem::path(c.file).stem().string());
  return out;
}

size_t RecordingAudioBackend::countPlayed(const std::string& stem) const {
  size_t n = 0;
  // The comparison adds 0 or 1. Whole base names are compared, so "pop" does not count "pop2".
  for (const std::string& s : playedStems()) n += s == stem;
  return n;
}

std::vector<AudioCall> RecordingAudioBackend::playsEndingWith(const std::string& tail) const {
  std::vector<AudioCall> out;
  // The size check comes first because the unsigned subtraction would wrap for a path shorter than
  // the tail. For "res/snd/pop.mp3" (15 characters) and "pop.mp3" (7), the comparison starts at 8.
  // An empty tail matches each play.
  for (const AudioCall& c : log_)
    if (c.op == "play" && c.file.size() >= tail.size() &&
        c.file.compare(c.file.size() - tail.size(), tail.size(), tail) == 0)
      out.push_back(c);
  return out;
}

std::vector<double> RecordingAudioBackend::playTimesWith(const std::string& part) const {
  std::vector<double> out;
  // The part may lie anywhere in the path, directories included, so "snd" finds "res/snd/pop.mp3".
  for (const AudioCall& c : log_)
    if (c.op == "play" && c.file.find(part) != std::string::npos) out.push_back(c.timeMs);
  return out;
}

std::vector<double> RecordingAudioBackend::playTimesOf(const std::string& stem) const {
  std::vector<double> out;
  // The whole base name must be equal: "pop" skips "res/snd/pop2.mp3", which playTimesWith("pop")
  // would include.
  for (const AudioCall& c : log_)
    if (c.op == "play" && std::filesystem::path(c.file).stem() == stem) out.push_back(c.timeMs);
  return out;
}

}  // namespace eng
