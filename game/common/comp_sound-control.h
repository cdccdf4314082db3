// The one sound service of the game: named effects on rotating channels, looping effects, the music on
// channel 1, and the two user switches kept in the settings store as "on" and "off".
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/io/KeyValueStore.h"
#include "engine/runtime/Engine.h"

namespace game {

// A stored switch value is off when it is the text "off" or the boolean false.
bool switchIsOff(const eng::Value& stored);
bool switchIsOff(const std::optional<eng::Value>& stored);

// A running sequence of `play_effectseq`. cancel() stops whichever of its sounds plays and keeps the rest
// from starting; its `done` then runs as for a sequence cut short. Harmless once the sequence has ended.
class EffectSequence {
 public:
  void cancel();
  bool ended() const { return ended_; }

 private:
  friend class SoundControls;
  eng::Audio* audio_ = nullptr;
  int channel_ = 0;
  uint64_t play_ = 0;
  bool cancelled_ = false;
  bool ended_ = false;
};

class SoundControls {
 public:
  // Effect name to resource path ("Assets/Sound/cheer.mp3").
  using EffectTable = std::map<std::string, std::string>;
  // Resource path to the file to open.
  using PathFn = std::function<std::string(const std::string&)>;

  static constexpr int kMusicChannel = 1;
  static constexpr int kFirstLoopChannel = 2, kLastLoopChannel = 6;
  static constexpr int kFirstEffectChannel = 10, kLastEffectChannel = 30;
  static constexpr int kFirstSingleChannel = 8, kLastSingleChannel = 32;
  static constexpr int kSequenceChannel = 10;
  static constexpr double kEffectVolume = 0.9, kLowEffectVolume = 0.3, kMusicVolume = 0.5;
  static constexpr int kMusicFadeInMs = 5000;

  // Resource paths resolve through the engine's resource directory unless `resolve` is given. The
  // engine, the mixer and the store must outlive the service.
  SoundControls(eng::Engine& engine, eng::Audio& audio, eng::KeyValueStore& store, PathFn resolve = nullptr);
  ~SoundControls();
  SoundControls(const SoundControls&) = delete;
  SoundControls& operator=(const SoundControls&) = delete;

  void construct();
  void prepare_effect(const EffectTable& effects);
  void prepare_effect_local(const EffectTable& effects);
  // As prepare_effect, with the files read when the mixer reads later loads (at start-up, after the
  // first picture): a name played before its file is read is read there and then.
  void prepare_effect_later(const EffectTable& effects);

  void play_effect(const std::string& name);
  void play_effect_low(const std::string& name);
  void play_effect_single(const std::string& name);
  // The first name on the sequence channel, the second on any free channel once the first has ended.
  // No "onSoundComplete" comes of it; `done`, when given, runs once when the sequence has ended, been
  // cut short or could not start (at once while effects are off). The answer lets its owner stop it.
  std::shared_ptr<EffectSequence> play_effectseq(const std::vector<std::string>& names,
                                                 std::function<void()> done = nullptr);
  // The loop channel used, or nothing while effects are off.
  std::optional<int> play_loop(const std::string& name);
  void stop_loop(std::optional<int> channel);

  // loops: -1 forever, 0 once, n = n more times.
  void set_music(const std::string& path, std::optional<int> loops = std::nullopt);
  void play_music(const std::optional<std::string>& path = std::nullopt);
  void stop_music();
  void enable_music();
  void enable_sounds();
  void disable_sounds();
  bool has_sound_enabled() const;
  bool has_music_enabled() const;
  bool is_playing() const;
  int get_chanel() const;
  int get_channel() const;
  void decrease_music();
  void increase_music();
  void decrease_music_off();
  void dispose();

  // The service's own empty group; never drawn.
  void hide();
  void show();
  void position(float x, float y);
  void showToBack();
  void toFront() {}

  // "onSoundComplete" and any other event dispatched on the service.
  eng::ListenerId addEventListener(const std::string& name, eng::DisplayObject::EventFn fn);
  void removeEventListener(eng::ListenerId id);
  const std::shared_ptr<eng::Group>& group() const;

  // The game's `music` value: start-up sets it to the stored "music"; "off" (or false) keeps
  // `play_music` from starting anything.
  eng::Value music;

  // For tests and diagnostics.
  bool hasEffect(const std::string& name) const;
  const std::string& rememberedMusic() const;

 private:
  struct State;
  void prepare(const EffectTable& effects, bool later);
  void playRotating(const std::string& name, double volume);
  void startMusic();
  void save(const std::string& key, const char* value);

  eng::Engine& engine_;
  eng::Audio& audio_;
  eng::KeyValueStore& store_;
  PathFn resolve_;
  std::shared_ptr<State> state_;
};

}  // namespace game
