// Channel bookkeeping over an AudioBackend: which sound each channel holds, its volume and fade, and the
// completions waiting for the next frame.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Console.h"

namespace eng {

const std::string& Sound::path() const {
  static const std::string none;
  return buffer_ ? buffer_->path() : none;
}

Audio::Audio(std::unique_ptr<AudioBackend> backend, Console& console)
    : backend_(std::move(backend)), console_(console) {}

Audio::~Audio() {
  // Callbacks are dropped, not run: their owners may be going down with the engine.
  for (int ch = 1; ch <= kChannels; ++ch) {
    if (at(ch).sound) backend_->stop(ch, now_);
  }
}

void Audio::update(double nowMs) {
  now_ = nowMs;
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = at(ch);
    if (!c.fade) continue;
    const Fade f = *c.fade;
    const double t = f.ms <= 0 ? 1.0 : std::clamp((now_ - f.startMs) / f.ms, 0.0, 1.0);
    c.volume = f.from + (f.to - f.from) * t;
    if (t >= 1.0) {
      c.volume = f.to;
      c.fade.reset();
    }
    backend_->applyVolume(ch, c.volume);
  }
}

void Audio::collectFinished() {
  for (const int ch : backend_->takeFinished(now_)) {
    if (valid(ch) && at(ch).sound) end(ch, true);
  }
}

void Audio::end(int channel, bool completed) {
  Channel& c = at(channel);
  if (c.onComplete) pending_.push_back({std::move(c.onComplete), channel, completed});
  c.onComplete = nullptr;
  c.sound.reset();
  c.play = 0;
  c.paused = false;
  c.suspended = false;
}

void Audio::deliverCompletions() {
  collectFinished();
  std::vector<Pending> due;
  due.swap(pending_);
  for (Pending& p : due) {
    // One failing listener must not swallow the completions after it, nor escape the frame.
    try {
      p.fn(p.channel, p.completed);
    } catch (const std::exception& e) {
      console_.fault(std::string("audio: a completion on channel ") + std::to_string(p.channel) +
                     " failed: " + e.what());
    } catch (...) {
      console_.fault("audio: a completion on channel " + std::to_string(p.channel) + " failed");
    }
  }
}

Sound Audio::load(const std::string& path, bool stream) {
  std::string error;
  auto buffer = backend_->load(path, stream, now_, error);
  if (!buffer) {
    console_.fault("audio: cannot load \"" + path + "\"" + (error.empty() ? "" : ": " + error));
    return {};
  }
  return Sound(std::move(buffer));
}

Sound Audio::loadSound(const std::string& path) {
  return load(path, false);
}
Sound Audio::loadStream(const std::string& path) {
  return load(path, true);
}
void Audio::dispose(Sound& sound) {
  sound.reset();
}

int Audio::play(const Sound& sound, PlayOptions options) {
  if (!sound) return 0;
  collectFinished();
  int ch = options.channel;
  if (ch == 0) {
    ch = findFreeChannel();
    if (ch == 0) return 0;
  } else if (!valid(ch)) {
    console_.fault("audio: no channel " + std::to_string(ch));
    return 0;
  }
  if (at(ch).sound) stop(ch);
  const int loops = std::max(options.loops, -1);
  if (!backend_->play(ch, *sound.buffer(), loops, std::max(options.fadeInMs, 0), now_)) {
    console_.fault("audio: cannot play \"" + sound.path() + "\" on channel " + std::to_string(ch));
    return 0;
  }
  Channel& c = at(ch);
  c.sound = sound;
  c.play = ++plays_;
  c.onComplete = std::move(options.onComplete);
  c.endMs = loops < 0 ? std::numeric_limits<double>::infinity()
                      : now_ + sound.durationMs() * static_cast<double>(loops + 1);
  return ch;
}

void Audio::stop(int channel) {
  if (!valid(channel)) return;
  collectFinished();
  if (!at(channel).sound) return;
  backend_->stop(channel, now_);
  end(channel, false);
}

uint64_t Audio::playOn(int channel) const {
  return valid(channel) && at(channel).sound ? at(channel).play : 0;
}

void Audio::stopPlay(int channel, uint64_t play) {
  if (!valid(channel) || play == 0) return;
  collectFinished();
  if (at(channel).play == play) stop(channel);
}

void Audio::stopAll() {
  for (int ch = 1; ch <= kChannels; ++ch) stop(ch);
}

void Audio::pause(int channel) {
  if (!valid(channel)) return;
  collectFinished();
  Channel& c = at(channel);
  if (!c.sound || c.paused) return;
  backend_->pause(channel, now_);
  c.paused = true;
  c.leftMs = c.endMs - now_;
}

void Audio::resume(int channel) {
  if (!valid(channel)) return;
  collectFinished();
  Channel& c = at(channel);
  if (!c.sound || !c.paused) return;
  backend_->resume(channel, now_);
  c.paused = false;
  c.suspended = false;
  c.endMs = now_ + c.leftMs;
}

void Audio::suspend() {
  collectFinished();
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = at(ch);
    if (c.sound && !c.paused) {
      pause(ch);
      c.suspended = true;
    }
  }
}

void Audio::resumeFromSuspend() {
  for (int ch = 1; ch <= kChannels; ++ch) {
    if (at(ch).suspended) resume(ch);
  }
}

void Audio::setVolume(int channel, double volume) {
  if (!valid(channel)) return;
  Channel& c = at(channel);
  c.volume = std::clamp(volume, 0.0, 1.0);
  c.fade.reset();
  backend_->setVolume(channel, c.volume, now_);
}

double Audio::volume(int channel) const {
  return valid(channel) ? at(channel).volume : 0.0;
}

void Audio::fade(int channel, double volume, int ms) {
  if (!valid(channel)) return;
  Channel& c = at(channel);
  const double to = std::clamp(volume, 0.0, 1.0);
  backend_->fadeTo(channel, to, ms, now_);
  if (ms <= 0) {
    c.volume = to;
    c.fade.reset();
    backend_->applyVolume(channel, to);
    return;
  }
  c.fade = Fade{c.volume, to, now_, static_cast<double>(ms)};
}

int Audio::findFreeChannel() {
  collectFinished();
  for (int ch = 1; ch <= kChannels; ++ch) {
    if (!at(ch).sound) return ch;
  }
  return 0;
}

bool Audio::isActive(int channel) {
  if (!valid(channel)) return false;
  collectFinished();
  return static_cast<bool>(at(channel).sound);
}

std::optional<double> Audio::nextWorkMs() const {
  // The backend tells of an end a little after the length says: frames run from shortly before it until
  // it has come, and after a while without it, now and then.
  constexpr double kBefore = 50, kWatch = 2000, kPoll = 250;
  if (!pending_.empty()) return now_;
  std::optional<double> next;
  for (const Channel& c : channels_) {
    if (c.fade) return now_;
    if (!c.sound || c.paused || !std::isfinite(c.endMs)) continue;
    double at = c.endMs - kBefore;
    if (at <= now_) at = now_ < c.endMs + kWatch ? now_ : now_ + kPoll;
    if (!next || at < *next) next = at;
  }
  return next;
}

bool Audio::isPaused(int channel) const {
  return valid(channel) && at(channel).paused;
}

}  // namespace eng
