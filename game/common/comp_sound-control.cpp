// The sound service: effect and loop channel rotation, the two-sound sequence, music with its switch,
// and "onSoundComplete" on the service's own group.
#include "game/common/comp_sound-control.h"

#include <utility>

#include "engine/core/Console.h"

namespace game {

bool switchIsOff(const eng::Value& stored) {
  return (stored.isText() && stored.asText() == "off") || (stored.isBool() && !stored.asBool());
}

bool switchIsOff(const std::optional<eng::Value>& stored) {
  return stored && switchIsOff(*stored);
}

struct SoundControls::State {
  std::map<std::string, eng::Sound> effects;
  std::shared_ptr<eng::Group> group = std::make_shared<eng::Group>();
  bool effectsOn = true;
  bool musicFlag = true;
  bool playing = false;
  std::string musicFile;  // empty: none remembered
  bool changed = false;
  int musicLoops = -1;
  int effectCounter = kFirstEffectChannel;
  int loopCounter = kFirstLoopChannel;
  std::optional<std::string> lastSingle;
  eng::Sound musicStream;

  const eng::Sound* find(const std::string& name) const {
    const auto it = effects.find(name);
    return it == effects.end() ? nullptr : &it->second;
  }
  void completed() {
    // Hold the group: a listener may dispose the service while the event runs.
    auto g = group;
    g->dispatchEvent(eng::Event("onSoundComplete"));
  }
};

SoundControls::SoundControls(eng::Engine& engine, eng::Audio& audio, eng::KeyValueStore& store,
                             PathFn resolve)
    : engine_(engine),
      audio_(audio),
      store_(store),
      resolve_(std::move(resolve)),
      state_(std::make_shared<State>()) {
  if (!resolve_) {
    resolve_ = [&files = engine_.files()](const std::string& name) {
      return files.path(name, eng::Dir::Resource);
    };
  }
}

SoundControls::~SoundControls() = default;

void SoundControls::construct() {
  state_->effects.clear();
  state_->group = std::make_shared<eng::Group>();
  state_->playing = false;
}

void SoundControls::prepare(const EffectTable& effects, bool later) {
  for (const auto& [name, resource] : effects) {
    // A failed load leaves the name silent: the sound it had before is dropped too.
    state_->effects.erase(name);
    const std::string file = resolve_(resource);
    if (file.empty()) continue;
    eng::Sound sound = later ? audio_.loadSoundLater(file) : audio_.loadSound(file);
    if (sound) state_->effects.emplace(name, std::move(sound));
  }
}

void SoundControls::prepare_effect(const EffectTable& effects) {
  prepare(effects, false);
}

void SoundControls::prepare_effect_later(const EffectTable& effects) {
  prepare(effects, true);
}

void SoundControls::prepare_effect_local(const EffectTable& effects) {
  prepare_effect(effects);
}

void SoundControls::playRotating(const std::string& name, double volume) {
  State& s = *state_;
  const int channel = s.effectCounter;
  audio_.setVolume(channel, volume);
  if (const eng::Sound* sound = s.find(name)) {
    eng::PlayOptions options;
    options.channel = channel;
    options.onComplete = [weak = std::weak_ptr<State>(state_)](int, bool) {
      if (auto st = weak.lock()) st->completed();
    };
    audio_.play(*sound, std::move(options));
  }
  if (++s.effectCounter > kLastEffectChannel) s.effectCounter = kFirstEffectChannel;
}

void SoundControls::play_effect(const std::string& name) {
  if (!state_->effectsOn) {
    state_->completed();
    return;
  }
  playRotating(name, kEffectVolume);
}

void SoundControls::play_effect_low(const std::string& name) {
  if (!state_->effectsOn) {
    state_->completed();
    return;
  }
  playRotating(name, kLowEffectVolume);
}

void SoundControls::play_effect_single(const std::string& name) {
  State& s = *state_;
  if (!s.effectsOn || s.lastSingle == name) return;
  const int channel = s.effectCounter;
  audio_.setVolume(channel, kEffectVolume);
  if (const eng::Sound* sound = s.find(name)) {
    eng::PlayOptions options;
    options.channel = channel;
    options.onComplete = [weak = std::weak_ptr<State>(state_)](int, bool) {
      if (auto st = weak.lock()) {
        st->lastSingle.reset();
        st->completed();
      }
    };
    // Only a sound that plays is remembered: a silent name would otherwise block itself for good, since
    // no completion ever clears it.
    if (audio_.play(*sound, std::move(options)) != 0) s.lastSingle = name;
  }
  if (++s.effectCounter > kLastSingleChannel) s.effectCounter = kFirstSingleChannel;
}

void EffectSequence::cancel() {
  if (cancelled_ || ended_) return;
  cancelled_ = true;
  if (audio_) audio_->stopPlay(channel_, play_);
}

std::shared_ptr<EffectSequence> SoundControls::play_effectseq(const std::vector<std::string>& names,
                                                              std::function<void()> done) {
  State& s = *state_;
  auto seq = std::make_shared<EffectSequence>();
  seq->audio_ = &audio_;
  // Shared by both plays' completions, so that it runs once whichever way the sequence ends.
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  const std::weak_ptr<EffectSequence> weakSeq = seq;
  auto end = [finish, weakSeq] {
    if (auto q = weakSeq.lock()) {
      q->ended_ = true;
      q->play_ = 0;
    }
    if (!*finish) return;
    auto fn = std::move(*finish);
    *finish = nullptr;
    fn();
  };
  if (!s.effectsOn || names.empty()) {
    end();
    return seq;
  }
  audio_.stop(kSequenceChannel);
  const eng::Sound* first = s.find(names[0]);
  const eng::Sound* second = names.size() > 1 ? s.find(names[1]) : nullptr;
  const eng::Sound next = second ? *second : eng::Sound();
  auto playLast = [&audio = audio_, end, weakSeq](const eng::Sound& sound) {
    eng::PlayOptions last;
    last.onComplete = [end](int, bool) { end(); };
    const int ch = audio.play(sound, std::move(last));
    if (ch == 0) {
      end();
      return;
    }
    if (auto q = weakSeq.lock()) {
      q->channel_ = ch;
      q->play_ = audio.playOn(ch);
    }
  };
  if (!first) {
    // A silent first sound takes no time; the second still follows.
    if (next)
      playLast(next);
    else
      end();
    return seq;
  }
  eng::PlayOptions options;
  options.channel = kSequenceChannel;
  options.onComplete = [weak = std::weak_ptr<State>(state_), next, playLast, end, weakSeq](int,
                                                                                           bool completed) {
    auto st = weak.lock();
    const auto q = weakSeq.lock();
    // A first sound cut short (another sequence took its channel, or its owner cancelled it) ends its
    // sequence there.
    if (!st || !completed || !st->effectsOn || !next || (q && q->cancelled_)) {
      end();
      return;
    }
    playLast(next);
  };
  const int ch = audio_.play(*first, std::move(options));
  if (ch == 0) {
    end();
    return seq;
  }
  seq->channel_ = ch;
  seq->play_ = audio_.playOn(ch);
  return seq;
}

std::optional<int> SoundControls::play_loop(const std::string& name) {
  State& s = *state_;
  if (!s.effectsOn) return std::nullopt;
  if (++s.loopCounter > kLastLoopChannel) s.loopCounter = kFirstLoopChannel;
  if (const eng::Sound* sound = s.find(name)) {
    eng::PlayOptions options;
    options.channel = s.loopCounter;
    options.loops = -1;
    audio_.play(*sound, std::move(options));
  }
  return s.loopCounter;
}

void SoundControls::stop_loop(std::optional<int> channel) {
  if (channel) audio_.stop(*channel);
}

void SoundControls::set_music(const std::string& path, std::optional<int> loops) {
  State& s = *state_;
  if (path != s.musicFile) {
    s.musicFile = path;
    s.changed = true;
  }
  s.musicLoops = loops.value_or(-1);
}

void SoundControls::play_music(const std::optional<std::string>& path) {
  if (switchIsOff(music)) return;
  State& s = *state_;
  // A path given here is remembered without the changed mark: music already playing goes on.
  if (path) s.musicFile = *path;
  if (s.musicFile.empty()) return;
  // Stopped music starts again from the beginning; music that plays goes on unless the file changed.
  if (s.changed || !s.playing) startMusic();
}

void SoundControls::startMusic() {
  State& s = *state_;
  audio_.stop(kMusicChannel);
  // The stream it replaces is released here, not left to the end of the run.
  audio_.dispose(s.musicStream);
  const std::string file = resolve_(s.musicFile);
  // Opening it may wait for the start-up's first picture; its play starts once it is open.
  if (!file.empty()) s.musicStream = audio_.loadStreamLater(file);
  audio_.setVolume(kMusicChannel, kMusicVolume);
  if (s.musicStream) {
    eng::PlayOptions options;
    options.channel = kMusicChannel;
    options.loops = s.musicLoops;
    options.fadeInMs = kMusicFadeInMs;
    audio_.play(s.musicStream, std::move(options));
  }
  s.musicFlag = true;
  s.playing = true;
  save("music", "on");
  s.changed = false;
}

void SoundControls::stop_music() {
  State& s = *state_;
  audio_.pause(kMusicChannel);
  s.musicFlag = false;
  s.playing = false;
  save("music", "off");
  // The file stays remembered, so switching the music on again on the same screen brings it back.
  music = "off";
}

void SoundControls::enable_music() {
  music = "on";
  state_->musicFlag = true;
  save("music", "on");
}

void SoundControls::enable_sounds() {
  state_->effectsOn = true;
  save("sound", "on");
}

void SoundControls::disable_sounds() {
  state_->effectsOn = false;
  save("sound", "off");
}

bool SoundControls::has_sound_enabled() const {
  return state_->effectsOn;
}

bool SoundControls::has_music_enabled() const {
  return state_->musicFlag;
}

bool SoundControls::is_playing() const {
  return state_->playing;
}

int SoundControls::get_chanel() const {
  return state_->effectCounter + 1;
}

int SoundControls::get_channel() const {
  return state_->loopCounter;
}

void SoundControls::decrease_music() {
  if (state_->effectsOn) audio_.fade(kMusicChannel, 0.05, 500);
}

void SoundControls::increase_music() {
  audio_.fade(kMusicChannel, 0.4, 500);
}

void SoundControls::decrease_music_off() {
  audio_.fade(kMusicChannel, 0.0, 750);
  state_->playing = false;
  state_->musicFile.clear();
  music = "off";
}

void SoundControls::dispose() {
  State& s = *state_;
  audio_.stop(kMusicChannel);
  audio_.dispose(s.musicStream);
  for (auto& [name, sound] : s.effects) audio_.dispose(sound);
  s.effects.clear();
  s.group->removeSelf();
}

void SoundControls::hide() {
  state_->group->isVisible = false;
}

void SoundControls::show() {
  state_->group->isVisible = true;
}

void SoundControls::position(float x, float y) {
  state_->group->x = x;
  state_->group->y = y;
}

void SoundControls::showToBack() {
  state_->group->toBack();
}

eng::ListenerId SoundControls::addEventListener(const std::string& name, eng::DisplayObject::EventFn fn) {
  return state_->group->addEventListener(name, std::move(fn));
}

void SoundControls::removeEventListener(eng::ListenerId id) {
  state_->group->removeListener(id);
}

const std::shared_ptr<eng::Group>& SoundControls::group() const {
  return state_->group;
}

bool SoundControls::hasEffect(const std::string& name) const {
  return state_->find(name) != nullptr;
}

const std::string& SoundControls::rememberedMusic() const {
  return state_->musicFile;
}

void SoundControls::save(const std::string& key, const char* value) {
  const eng::Value v(value);
  // Each start stores the switches again; a value already stored costs no write (nor its wait for the disk).
  if (store_.get(key) == v) return;
  if (!store_.save(key, v)) engine_.console().fault("sound: could not store \"" + key + "\"");
}

}  // namespace game
