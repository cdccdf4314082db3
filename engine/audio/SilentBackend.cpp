// The silent backend: which channel plays what until when, with no sound.
#include "engine/audio/SilentBackend.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/audio/SoundInfo.h"

namespace eng {
namespace {
// Keeps time for plays without making sound: an accepted play stores its file and computed end on
// a channel, and resuming after a pause moves that end. The caller supplies the clock through
// nowMs, so a play that has run out holds its channel until takeFinished() collects it. That call
// frees the channel, passes the end to ended() and returns the channel numbers in order of ending.
bool valid(int channel) {
  return channel >= 1 && channel <= 32;
}
}  // namespace

SilentAudioBackend::Play* SilentAudioBackend::playOn(int channel) {
  if (!valid(channel)) return nullptr;
  auto& p = plays_[static_cast<size_t>(channel)];
  return p ? &*p : nullptr;
}

std::shared_ptr<SoundBuffer> SilentAudioBackend::load(const std::string& path, bool stream, double,
                                                      std::string& error) {
  std::optional<double> duration;
  // A length found in durations_ is used without looking at the disk; error is written only when
  // no length is found.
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
  if (!duration) return nullptr;
  return std::make_shared<SoundBuffer>(path, *duration, stream);
}

bool SilentAudioBackend::play(int channel, const SoundBuffer& sound, int loops, int, double nowMs) {
  if (!valid(channel)) return false;
  Play p;
  p.file = sound.path();
  // The end covers the passes together: 250 ms with loops 3 from 500 ends at 1500. Negative loops
  // store no end.
  if (loops >= 0) p.endMs = nowMs + sound.durationMs() * (loops + 1);
  plays_[static_cast<size_t>(channel)] = p;
  return true;
}

void SilentAudioBackend::stop(int channel, double) {
  if (valid(channel)) plays_[static_cast<size_t>(channel)].reset();
}

void SilentAudioBackend::pause(int channel, double nowMs) {
  if (Play* p = playOn(channel); p && p->pausedAt < 0) p->pausedAt = nowMs;
}

void SilentAudioBackend::resume(int channel, double nowMs) {
  Play* p = playOn(channel);
  if (!p || p->pausedAt < 0) return;
  // The time spent paused is added to the end; a play without one just loses its paused mark.
  if (p->endMs) *p->endMs += nowMs - p->pausedAt;
  p->pausedAt = -1;
}

void SilentAudioBackend::setVolume(int channel, double volume, double) {
  if (valid(channel)) levels_[static_cast<size_t>(channel)] = volume;
}

// A fade request leaves the level alone; setVolume() and applyVolume() store it.
void SilentAudioBackend::fadeTo(int, double, int, double) {}

void SilentAudioBackend::applyVolume(int channel, double volume) {
  if (valid(channel)) levels_[static_cast<size_t>(channel)] = volume;
}

void SilentAudioBackend::finish(int channel) {
  if (Play* p = playOn(channel)) p->finished = true;
}

std::vector<int> SilentAudioBackend::takeFinished(double nowMs) {
  // Ends are reported in the order they happened; a channel finished by hand counts as now.
  std::vector<std::pair<double, int>> ended;
  for (int ch = 1; ch <= 32; ++ch) {
    const Play* p = playOn(ch);
    if (!p) continue;
    const bool timeUp = autoComplete_ && p->endMs && p->pausedAt < 0 && *p->endMs <= nowMs;
    if (p->finished || timeUp) ended.emplace_back(p->finished ? nowMs : *p->endMs, ch);
  }
  // Ties in time are settled by channel number, lowest first.
  std::stable_sort(ended.begin(), ended.end());
  std::vector<int> channels;
  for (const auto& [at, ch] : ended) {
    auto& slot = plays_[static_cast<size_t>(ch)];
    const std::string file = slot->file;
    // The file is copied and the slot emptied before ended() runs, so isPlaying() is already false
    // there; resetting afterwards would wipe a play that ended() had started on this channel.
    slot.reset();
    this->ended(ch, at, file);
    channels.push_back(ch);
  }
  return channels;
}

bool SilentAudioBackend::isPlaying(int channel) const {
  return valid(channel) && plays_[static_cast<size_t>(channel)].has_value();
}

std::string SilentAudioBackend::fileOn(int channel) const {
  return isPlaying(channel) ? plays_[static_cast<size_t>(channel)]->file : std::string();
}

double SilentAudioBackend::level(int channel) const {
  return valid(channel) ? levels_[static_cast<size_t>(channel)] : 0.0;
}

}  // namespace eng
