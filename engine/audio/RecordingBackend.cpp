// The recording backend: a log of calls and a model of which channel plays what until when.
#include "engine/audio/RecordingBackend.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/SoundInfo.h"

namespace eng {
namespace {

// Plays no sound: it logs calls and keeps, per channel, the file, end time and pause state of the
// current play, driven by the nowMs the caller passes in. play() works out the end time, resume()
// moves it by the length of a pause, and takeFinished() compares it with the present, frees the
// channels that have run out and returns them. A play past its end therefore still counts as
// playing until takeFinished() runs.
std::string number(double v) {
  char buf[32];
  // Whole values print without a decimal point, so 1000.0 gives "1000"; the rest, NaN and infinity
  // included, go through %g, which keeps six significant digits: 1234.5678 becomes "1234.57".
  if (std::floor(v) == v && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%g", v);
  }
  return buf;
}

// The per-channel arrays have 33 slots so that a channel number is its own index; slot 0 stays
// unused, and this check must come before the indexing.
bool valid(int channel) {
  return channel >= 1 && channel <= 32;
}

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
  if (keepLog_) log_.push_back(std::move(call));
}

RecordingAudioBackend::Play* RecordingAudioBackend::playOn(int channel) {
  if (!valid(channel)) return nullptr;
  auto& p = plays_[static_cast<size_t>(channel)];
  return p ? &*p : nullptr;
}

std::shared_ptr<SoundBuffer> RecordingAudioBackend::load(const std::string& path, bool stream, double nowMs,
                                                         std::string& error) {
  std::optional<double> duration;
  // A preset length wins and the disk is not touched, so such a load works for a path that does
  // not exist.
  if (const auto it = durations_.find(path); it != durations_.end()) {
    duration = it->second;
  } else {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      error = "no such file";
    } else {
      duration = soundFileDurationMs(path);
      if (!duration) error = "not a sound file";
    }
  }
  AudioCall c = call(nowMs, "load", 0, path);
  c.ok = duration.has_value();
  record(std::move(c));
  if (!duration) return nullptr;
  return std::make_shared<SoundBuffer>(path, *duration, stream);
}

bool RecordingAudioBackend::play(int channel, const SoundBuffer& sound, int loops, int fadeInMs,
                                 double nowMs) {
  if (!valid(channel)) return false;
  AudioCall c = call(nowMs, "play", channel, sound.path());
  c.loops = loops;
  c.ms = fadeInMs;
  c.volume = levels_[static_cast<size_t>(channel)];
  record(std::move(c));
  Play p;
  p.file = sound.path();
  // loops counts repeats after the first pass: a 400 ms sound started at 1000 with loops 2 ends at
  // 1000 + 400 * 3 = 2200. A negative count leaves endMs empty, so time alone never ends the play.
  if (loops >= 0) p.endMs = nowMs + sound.durationMs() * (loops + 1);
  plays_[static_cast<size_t>(channel)] = p;
  return true;
}

void RecordingAudioBackend::stop(int channel, double nowMs) {
  record(call(nowMs, "stop", channel));
  if (valid(channel)) plays_[static_cast<size_t>(channel)].reset();
}

void RecordingAudioBackend::pause(int channel, double nowMs) {
  record(call(nowMs, "pause", channel));
  // A second pause keeps the first time; overwriting it would make resume() add too little.
  if (Play* p = playOn(channel); p && p->pausedAt < 0) p->pausedAt = nowMs;
}

void RecordingAudioBackend::resume(int channel, double nowMs) {
  record(call(nowMs, "resume", channel));
  Play* p = playOn(channel);
  if (!p || p->pausedAt < 0) return;
  // An end at 2200, paused at 1200 and resumed at 1700, moves to 2700.
  if (p->endMs) *p->endMs += nowMs - p->pausedAt;
  p->pausedAt = -1;
}

void RecordingAudioBackend::setVolume(int channel, double volume, double nowMs) {
  AudioCall c = call(nowMs, "volume", channel);
  c.volume = volume;
  record(std::move(c));
  if (valid(channel)) levels_[static_cast<size_t>(channel)] = volume;
}

// Only logs the request; the stored level follows when applyVolume() is called, and those calls
// are not logged.
void RecordingAudioBackend::fadeTo(int channel, double volume, int ms, double nowMs) {
  AudioCall c = call(nowMs, "fade", channel);
  c.ms = ms;
  c.volume = volume;
  record(std::move(c));
}

void RecordingAudioBackend::applyVolume(int channel, double volume) {
  if (valid(channel)) levels_[static_cast<size_t>(channel)] = volume;
}

void RecordingAudioBackend::finishChannel(int channel) {
  if (Play* p = playOn(channel)) p->finished = true;
}

std::vector<int> RecordingAudioBackend::takeFinished(double nowMs) {
  // Ends are reported in the order they happened; a channel finished by the test counts as now.
  std::vector<std::pair<double, int>> ended;
  for (int ch = 1; ch <= 32; ++ch) {
    const Play* p = playOn(ch);
    if (!p) continue;
    const bool timeUp = autoComplete_ && p->endMs && p->pausedAt < 0 && *p->endMs <= nowMs;
    // A channel marked by finishChannel() ends even while paused or looping, or with auto-complete
    // off.
    if (p->finished || timeUp) ended.emplace_back(p->finished ? nowMs : *p->endMs, ch);
  }
  std::stable_sort(ended.begin(), ended.end());
  std::vector<int> channels;
  for (const auto& [at, ch] : ended) {
    // Logged with the end's own time: an end due at 2200 but collected at 2210 reads 2200, and so
    // can follow entries with later times. The file must be read before the reset below.
    record(call(at, "end", ch, plays_[static_cast<size_t>(ch)]->file));
    plays_[static_cast<size_t>(ch)].reset();
    channels.push_back(ch);
  }
  return channels;
}

std::vector<AudioCall> RecordingAudioBackend::calls(const std::string& op) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : log_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

bool RecordingAudioBackend::isPlaying(int channel) const {
  return valid(channel) && plays_[static_cast<size_t>(channel)].has_value();
}

std::string RecordingAudioBackend::fileOn(int channel) const {
  return isPlaying(channel) ? plays_[static_cast<size_t>(channel)]->file : std::string();
}

double RecordingAudioBackend::level(int channel) const {
  return valid(channel) ? levels_[static_cast<size_t>(channel)] : 0.0;
}

}  // namespace eng
