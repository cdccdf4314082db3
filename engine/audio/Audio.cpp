// Channel bookkeeping over an AudioBackend: which sound each channel holds, its volume and fade, and the
// completions waiting for the next frame.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/Console.h"

namespace eng {

const std::string& Sound::path() const {
  static const std::string none;
  return buffer_ ? buffer_->path() : none;
}

// ---- Later loads ----------------------------------------------------------------------------------------

// A sound whose file is read after the handle is given: by the loading thread, or by whichever use needs
// it first (a play, its length); a second reader waits for the first.
class LaterSound final : public SoundBuffer {
 public:
  LaterSound(std::string path, bool stream, std::weak_ptr<LaterLoads> loads)
      : SoundBuffer(std::move(path), 0, stream), loads_(std::move(loads)) {}

  // Blocks on the file when the sound is still unread; one that could not be read counts as 0 ms.
  double durationMs() const override {
    const SoundBuffer* r = real();
    return r ? r->durationMs() : 0.0;
  }
  bool isRead() const {
    const std::lock_guard g(m_);
    return state_ == State::Read;
  }
  // The sound read, read now unless it is (or is being) read already; null when the file cannot be read.
  const SoundBuffer* real() const;

 private:
  // Moves one way only. A failed read also ends in Read, with real_ null, so a bad file is tried
  // and reported once per handle.
  enum class State { Unread, Reading, Read };
  mutable std::mutex m_;
  mutable std::condition_variable readDone_;
  mutable State state_ = State::Unread;
  // Set once, before state_ becomes Read, and kept from then on, so the raw pointer real() hands
  // out lasts as long as this sound.
  mutable std::shared_ptr<SoundBuffer> real_;
  // Weak, because LaterLoads holds a reference to Audio's backend: a handle that outlives Audio
  // must find nothing to read with rather than keep that reference in use.
  std::weak_ptr<LaterLoads> loads_;
};

// The sounds waiting to be read, the thread that reads them in turn once started, and what failed, for
// the engine's thread to say (the console is that thread's alone).
class LaterLoads {
 public:
  explicit LaterLoads(AudioBackend& backend) : backend_(backend) {}
  ~LaterLoads() { stop(); }
  LaterLoads(const LaterLoads&) = delete;
  LaterLoads& operator=(const LaterLoads&) = delete;

  std::shared_ptr<SoundBuffer> read(const std::string& path, bool stream) {
    std::string error;
    auto buffer = backend_.load(path, stream, 0, error);
    if (!buffer) {
      const std::lock_guard g(m_);
      faults_.push_back("audio: cannot load \"" + path + "\"" + (error.empty() ? "" : ": " + error));
    }
    return buffer;
  }
  // A play asks for the front. The same sound may then be queued twice; the second turn finds it
  // read and returns at once.
  void add(const std::shared_ptr<const LaterSound>& sound, bool first) {
    const std::lock_guard g(m_);
    if (first)
      queue_.push_front(sound);
    else
      queue_.push_back(sound);
    wake_.notify_one();
  }
  void start() {
    const std::lock_guard g(m_);
    if (!thread_.joinable() && !stopping_) thread_ = std::thread([this] { run(); });
  }
  // Ends the thread once the sound it reads now is read; what waits stays unread (a use reads it).
  void stop() {
    {
      const std::lock_guard g(m_);
      stopping_ = true;
      wake_.notify_one();
    }
    // Joined with m_ released, since run() must take it again before it can see stopping_.
    if (thread_.joinable()) thread_.join();
  }
  // Entries whose handle was dropped, or whose sound a use has already read, do not count as
  // waiting though still queued.
  bool done() const {
    const std::lock_guard g(m_);
    return !reading_ && std::none_of(queue_.begin(), queue_.end(), [](const auto& w) {
      const auto s = w.lock();
      return s && !s->isRead();
    });
  }
  std::vector<std::string> takeFaults() {
    const std::lock_guard g(m_);
    std::vector<std::string> out;
    out.swap(faults_);
    return out;
  }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<const LaterSound> next;
      {
        std::unique_lock g(m_);
        wake_.wait(g, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        // A handle dropped before its turn is not read at all.
        next = queue_.front().lock();
        queue_.pop_front();
        // Set under the same lock as the pop, so done() cannot see a moment when the sound is
        // neither queued nor being read.
        reading_ = next != nullptr;
      }
      // Called without m_: a failed read locks it to record the fault, and m_ cannot be locked
      // twice by one thread.
      if (next) next->real();
      const std::lock_guard g(m_);
      reading_ = false;
    }
    backend_.loadingThreadEnds();
  }

  AudioBackend& backend_;
  mutable std::mutex m_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<const LaterSound>> queue_;
  std::vector<std::string> faults_;
  bool reading_ = false, stopping_ = false;
  std::thread thread_;
};

// The first caller to find the sound Unread does the read on its own thread; callers that come
// during it sleep until it ends, and later ones get the result at once, as the wait's condition
// already holds.
const SoundBuffer* LaterSound::real() const {
  std::unique_lock g(m_);
  if (state_ == State::Unread) {
    state_ = State::Reading;
    // Let go so isRead() can answer during the read, and for lock order: done() takes this lock
    // while holding the loads' one, so taking them the other way round in read() could deadlock.
    g.unlock();
    std::shared_ptr<SoundBuffer> buffer;
    if (const auto loads = loads_.lock()) buffer = loads->read(path(), isStream());
    g.lock();
    real_ = std::move(buffer);
    state_ = State::Read;
    readDone_.notify_all();
  } else {
    readDone_.wait(g, [this] { return state_ == State::Read; });
  }
  return real_.get();
}

namespace {
const LaterSound* laterOf(const Sound& sound) {
  return dynamic_cast<const LaterSound*>(sound.buffer().get());
}
}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend, Console& console)
    : backend_(std::move(backend)), console_(console) {}

Audio::~Audio() {
  // The loading thread ends before the backend it reads with; handles kept past here read nothing.
  if (later_) later_->stop();
  later_.reset();
  // Callbacks are dropped, not run: their owners may be going down with the engine.
  for (int ch = 1; ch <= kChannels; ++ch) {
    if (at(ch).sound && !at(ch).waiting) backend_->stop(ch, now_);
  }
}

void Audio::update(double nowMs) {
  now_ = nowMs;
  if (later_) {
    startWaitingPlays();
    sayLaterFaults();
  }
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = at(ch);
    if (!c.fade) continue;
    const Fade f = *c.fade;
    // Linear in elapsed time: a fade from 1.0 to 0.0 over 400 ms begun at 1000 gives t = 0.25 and
    // volume 0.75 at 1100. The clamp holds late frames at the target.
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

// The callback is only queued here, for deliverCompletions, so no game code runs in the middle of
// a stop or play. Volume and fade stay, as they belong to the channel and not to the play.
void Audio::end(int channel, bool completed) {
  Channel& c = at(channel);
  if (c.onComplete) pending_.push_back({std::move(c.onComplete), channel, completed});
  c.onComplete = nullptr;
  c.sound.reset();
  c.play = 0;
  c.paused = false;
  c.suspended = false;
  c.waiting = false;
}

void Audio::deliverCompletions() {
  collectFinished();
  std::vector<Pending> due;
  // Callbacks may play or stop sounds and so add to pending_; swapping it out first keeps the list
  // being walked unchanged.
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

Sound Audio::loadLater(const std::string& path, bool stream) {
  if (!loadLater_) return load(path, stream);
  if (!later_) later_ = std::make_shared<LaterLoads>(*backend_);
  std::shared_ptr<const LaterSound> sound = std::make_shared<LaterSound>(path, stream, later_);
  later_->add(sound, false);
  return Sound(std::move(sound));
}
Sound Audio::loadSoundLater(const std::string& path) {
  return loadLater(path, false);
}
Sound Audio::loadStreamLater(const std::string& path) {
  return loadLater(path, true);
}

void Audio::startBackgroundLoads() {
  if (!later_) later_ = std::make_shared<LaterLoads>(*backend_);
  later_->start();
}

bool Audio::backgroundLoadsDone() const {
  return !later_ || later_->done();
}

void Audio::sayLaterFaults() {
  if (!later_) return;
  for (const std::string& line : later_->takeFaults()) console_.fault(line);
}

// A stream still unread is left for a later frame, so this does not block on a file. One that is
// read starts with the loops and fade-in kept by play().
void Audio::startWaitingPlays() {
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = at(ch);
    if (!c.waiting) continue;
    const LaterSound* later = laterOf(c.sound);
    if (later && !later->isRead()) continue;
    c.waiting = false;
    const SoundBuffer* real = later ? later->real() : nullptr;
    if (!real || !backend_->play(ch, *real, c.loops, c.fadeInMs, now_)) {
      if (real)
        console_.fault("audio: cannot play \"" + c.sound.path() + "\" on channel " + std::to_string(ch));
      // It never played, as a play of no sound: no completion follows.
      c.onComplete = nullptr;
      end(ch, false);
      continue;
    }
    c.endMs = c.loops < 0 ? std::numeric_limits<double>::infinity()
                          : now_ + real->durationMs() * static_cast<double>(c.loops + 1);
    // A pause or suspend during the wait only set the flag. The play is started and paused at once
    // so that a resume has something to act on, and leftMs, infinite until now, gets the real
    // remainder.
    if (c.paused) {
      backend_->pause(ch, now_);
      c.leftMs = c.endMs - now_;
    }
  }
}
void Audio::dispose(Sound& sound) {
  sound.reset();
}

// Ends the backend has to report are collected first, so a play that ran out completes as true
// rather than as displaced, and its channel is free to pick.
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
  const int loops = std::max(options.loops, -1);
  const SoundBuffer* buffer = sound.buffer().get();
  if (const LaterSound* later = laterOf(sound)) {
    if (later->isStream() && !later->isRead()) {
      // Music waits on its channel for the loading thread, which reads it next.
      if (at(ch).sound) stop(ch);
      later_->add(std::static_pointer_cast<const LaterSound>(sound.buffer()), true);
      Channel& c = at(ch);
      c.sound = sound;
      // Numbers begin at 1, which leaves 0 to mean an idle channel.
      c.play = ++plays_;
      c.onComplete = std::move(options.onComplete);
      c.waiting = true;
      c.loops = loops;
      c.fadeInMs = std::max(options.fadeInMs, 0);
      c.endMs = std::numeric_limits<double>::infinity();
      return ch;
    }
    // Reads the file here if need be, or waits for the thread reading it. This comes before the
    // stop below, so a file that cannot be read leaves the play already on the channel alone.
    buffer = later->real();
    sayLaterFaults();
    if (!buffer) return 0;
  }
  if (at(ch).sound) stop(ch);
  if (!backend_->play(ch, *buffer, loops, std::max(options.fadeInMs, 0), now_)) {
    console_.fault("audio: cannot play \"" + sound.path() + "\" on channel " + std::to_string(ch));
    return 0;
  }
  Channel& c = at(ch);
  c.sound = sound;
  c.play = ++plays_;
  c.onComplete = std::move(options.onComplete);
  // With loops = 2, a 1500 ms sound started at 10000 is due to end at 10000 + 1500 * 3 = 14500.
  c.endMs = loops < 0 ? std::numeric_limits<double>::infinity()
                      : now_ + buffer->durationMs() * static_cast<double>(loops + 1);
  return ch;
}

void Audio::stop(int channel) {
  if (!valid(channel)) return;
  // A play that has just ended by itself is queued as completed here, and the stop then finds the
  // channel idle.
  collectFinished();
  if (!at(channel).sound) return;
  if (!at(channel).waiting) backend_->stop(channel, now_);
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
  if (!c.waiting) backend_->pause(channel, now_);
  c.paused = true;
  // A play due at 14500 and paused at 11000 keeps 3500 ms; resumed at 20000, it is due at 23500.
  // An endless or waiting play stays infinite through both.
  c.leftMs = c.endMs - now_;
}

void Audio::resume(int channel) {
  if (!valid(channel)) return;
  collectFinished();
  Channel& c = at(channel);
  if (!c.sound || !c.paused) return;
  if (!c.waiting) backend_->resume(channel, now_);
  c.paused = false;
  c.suspended = false;
  c.endMs = now_ + c.leftMs;
}

// Plays paused already are passed over and not marked, so they are still paused after the return.
// The mark is set after pause(), and resume() clears it.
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
  // Without this the next update would overwrite the new volume with a step of the old fade.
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
  // Starts from the volume as it stands, so a fade begun during another goes on from the last step
  // without a jump.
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
    // A waiting play needs every frame, because startWaitingPlays, run from update, is what
    // notices that its file has been read.
    if (c.fade || c.waiting) return now_;
    if (!c.sound || c.paused || !std::isfinite(c.endMs)) continue;
    double at = c.endMs - kBefore;
    // For an end due at 14500: before 14450 the answer is 14450; from there until 16500 it is the
    // current time; from then on it is 250 ms ahead, as 16750 at 16500.
    if (at <= now_) at = now_ < c.endMs + kWatch ? now_ : now_ + kPoll;
    if (!next || at < *next) next = at;
  }
  return next;
}

bool Audio::isPaused(int channel) const {
  return valid(channel) && at(channel).paused;
}

}  // namespace eng
