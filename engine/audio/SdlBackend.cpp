// SDL2_mixer backend. Numbered channels are mixer channels 1..32 (channel 0 stays unused); a stream is the
// mixer's one music, decoded as it plays, on whichever channel it was given. The mixer reports finished
// plays on its own thread; they wait under a mutex until the engine collects them. The mixer library (and
// the dozen decoder and synth libraries it brings) is loaded when the first backend opens, not with the
// program, so that start-up does not wait for it.
#include "engine/audio/SdlBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/SilentBackend.h"
#include "engine/audio/SoundInfo.h"
#include "engine/core/Console.h"
#include "engine/core/RuntimeLibrary.h"

namespace eng {
namespace {

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The functions of SDL2_mixer used here, from the library loaded at run time.
struct MixerApi {
  decltype(&::Mix_Init) init;
  decltype(&::Mix_Quit) quit;
  decltype(&::Mix_OpenAudio) openAudio;
  decltype(&::Mix_CloseAudio) closeAudio;
  decltype(&::Mix_QuerySpec) querySpec;
  decltype(&::Mix_AllocateChannels) allocateChannels;
  decltype(&::Mix_ChannelFinished) channelFinished;
  decltype(&::Mix_HookMusicFinished) hookMusicFinished;
  decltype(&::Mix_LoadWAV_RW) loadWavRw;
  decltype(&::Mix_LoadMUS_RW) loadMusRw;
  decltype(&::Mix_FreeChunk) freeChunk;
  decltype(&::Mix_FreeMusic) freeMusic;
  decltype(&::Mix_MusicDuration) musicDuration;
  decltype(&::Mix_PlayChannelTimed) playChannelTimed;
  decltype(&::Mix_FadeInChannelTimed) fadeInChannelTimed;
  decltype(&::Mix_PlayMusic) playMusic;
  decltype(&::Mix_FadeInMusic) fadeInMusic;
  decltype(&::Mix_HaltChannel) haltChannel;
  decltype(&::Mix_HaltMusic) haltMusic;
  decltype(&::Mix_Playing) playing;
  decltype(&::Mix_Pause) pause;
  decltype(&::Mix_Resume) resume;
  decltype(&::Mix_PauseMusic) pauseMusic;
  decltype(&::Mix_ResumeMusic) resumeMusic;
  decltype(&::Mix_Volume) volume;
  decltype(&::Mix_VolumeMusic) volumeMusic;
};

// Loaded once for the process, and kept: the API, or nothing with why in `error`. Safe on any thread.
const MixerApi* loadMixer(std::string& error) {
  return loadLibraryOnce<MixerApi>(kMixerLibrary, error, [](RuntimeLibrary& lib, MixerApi& a) -> std::string {
    lib.get(a.init, "Mix_Init");
    lib.get(a.quit, "Mix_Quit");
    lib.get(a.openAudio, "Mix_OpenAudio");
    lib.get(a.closeAudio, "Mix_CloseAudio");
    lib.get(a.querySpec, "Mix_QuerySpec");
    lib.get(a.allocateChannels, "Mix_AllocateChannels");
    lib.get(a.channelFinished, "Mix_ChannelFinished");
    lib.get(a.hookMusicFinished, "Mix_HookMusicFinished");
    lib.get(a.loadWavRw, "Mix_LoadWAV_RW");
    lib.get(a.loadMusRw, "Mix_LoadMUS_RW");
    lib.get(a.freeChunk, "Mix_FreeChunk");
    lib.get(a.freeMusic, "Mix_FreeMusic");
    lib.get(a.musicDuration, "Mix_MusicDuration");
    lib.get(a.playChannelTimed, "Mix_PlayChannelTimed");
    lib.get(a.fadeInChannelTimed, "Mix_FadeInChannelTimed");
    lib.get(a.playMusic, "Mix_PlayMusic");
    lib.get(a.fadeInMusic, "Mix_FadeInMusic");
    lib.get(a.haltChannel, "Mix_HaltChannel");
    lib.get(a.haltMusic, "Mix_HaltMusic");
    lib.get(a.playing, "Mix_Playing");
    lib.get(a.pause, "Mix_Pause");
    lib.get(a.resume, "Mix_Resume");
    lib.get(a.pauseMusic, "Mix_PauseMusic");
    lib.get(a.resumeMusic, "Mix_ResumeMusic");
    lib.get(a.volume, "Mix_Volume");
    lib.get(a.volumeMusic, "Mix_VolumeMusic");
    if (!lib.complete())
      return std::string(kMixerLibrary) + " is too old (it lacks Mix_MusicDuration or another function used)";
    return "";
  });
}

// The API of a backend that is open: the library is loaded by then.
const MixerApi& mix() {
  std::string unused;
  return *loadMixer(unused);
}

// The mixer is one per process and its finished hook is a plain function, so the open backend is too.
std::atomic<SdlAudioBackend*> gOpenBackend{nullptr};

void channelFinished(int channel) {
  if (SdlAudioBackend* b = gOpenBackend.load()) b->onChannelFinished(channel);
}

void SDLCALL musicFinished() {
  if (SdlAudioBackend* b = gOpenBackend.load()) b->onMusicFinished();
}

// A sound is a decoded chunk, or a stream: music read from its file as it plays. A stream asked to play
// while the music is busy on another channel is decoded whole once, so both channels sound. A chunk whose
// two sides are the same throughout (a mono file on the stereo device) is held as one side while no
// channel plays it: the first play makes the device's form in its place, shared by every channel playing
// it, and the last play's end makes it one side again (a few microseconds a second of sound each way).
class SdlSound : public SoundBuffer, public std::enable_shared_from_this<SdlSound> {
 public:
  SdlSound(std::string path, double durationMs, Mix_Chunk* chunk)
      : SoundBuffer(std::move(path), durationMs, false), chunk_(chunk) {}
  SdlSound(std::string path, double durationMs, std::vector<int16_t> oneSide)
      : SoundBuffer(std::move(path), durationMs, false), samples_(std::move(oneSide)), oneSided_(true) {}
  SdlSound(std::string path, double durationMs, Mix_Music* music)
      : SoundBuffer(std::move(path), durationMs, true), music_(music) {}
  ~SdlSound() override {
    if (music_) mix().freeMusic(music_);
    if (chunk_) mix().freeChunk(chunk_);
  }
  Mix_Music* music() const { return music_; }
  // The decoded form; for a stream it is made on first use (null when the file no longer decodes).
  Mix_Chunk* chunk() const {
    if (!chunk_ && music_ && !decodeTried_) {
      decodeTried_ = true;
      chunk_ = mix().loadWavRw(SDL_RWFromFile(path().c_str(), "rb"), 1);
    }
    return chunk_;
  }
  bool oneSided() const { return oneSided_; }
  // For a sound held as one side: a play begins, and gets the device's form; a play has ended for good.
  Mix_Chunk* beginPlay() const {
    if (plays_++ == 0) {
      std::vector<int16_t> both(2 * samples_.size());
      for (size_t i = 0; i < samples_.size(); ++i) both[2 * i] = both[2 * i + 1] = samples_[i];
      samples_.swap(both);
      stereo_.allocated = 0;
      stereo_.abuf = reinterpret_cast<Uint8*>(samples_.data());
      stereo_.alen = static_cast<Uint32>(samples_.size() * sizeof(int16_t));
      stereo_.volume = MIX_MAX_VOLUME;
    }
    return &stereo_;
  }
  void endPlay() const {
    if (plays_ == 0 || --plays_ > 0) return;
    std::vector<int16_t> one(samples_.size() / 2);
    for (size_t i = 0; i < one.size(); ++i) one[i] = samples_[2 * i];
    samples_.swap(one);
    stereo_ = {};
  }

 private:
  Mix_Music* music_ = nullptr;
  // Only the engine thread plays sounds and ends plays, so neither the lazy decode nor the change of form
  // needs a lock; the mixer reads the device's form only while a channel plays it.
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool decodeTried_ = false;
  mutable std::vector<int16_t> samples_;  // one side, or both while it plays
  mutable Mix_Chunk stereo_{};
  mutable int plays_ = 0;
  bool oneSided_ = false;
};

// One side of a stereo 16-bit chunk whose sides are the same at every frame; empty when they differ.
std::vector<int16_t> sameSides(const Mix_Chunk& c) {
  const size_t frames = c.alen / (2 * sizeof(int16_t));
  std::vector<int16_t> mono;
  if (frames == 0) return mono;
  const auto* in = reinterpret_cast<const int16_t*>(c.abuf);
  for (size_t i = 0; i < frames; ++i)
    if (in[2 * i] != in[2 * i + 1]) return mono;
  mono.resize(frames);
  for (size_t i = 0; i < frames; ++i) mono[i] = in[2 * i];
  return mono;
}

int mixVolume(double volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// The mixer names whichever decoder it tried last ("unknown WAVE format" for a damaged MP3); a file that
// holds no sound we know is said to be no sound at all.
std::string whyNotLoaded(const std::string& path) {
  const std::string mixer = Mix_GetError();
  if (!soundFileDurationMs(path)) return "not a sound file (no MP3, Ogg or WAV data in it)";
  return mixer;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(bool ownsSubsystem, int bytesPerSecond, bool stereo16)
    : ownsSubsystem_(ownsSubsystem), bytesPerSecond_(bytesPerSecond), stereo16_(stereo16) {
  volumes_.fill(1.0);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
  if (gOpenBackend.load() != nullptr) {
    error = "the mixer is already open";
    return nullptr;
  }
  const MixerApi* mixer = loadMixer(error);
  if (!mixer) return nullptr;
  bool owns = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    owns = true;
  }
  mixer->init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (mixer->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    mixer->quit();
    if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // One spare below so the numbers 1..32 are the mixer's own.
  mixer->allocateChannels(33);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  mixer->querySpec(&frequency, &format, &channels);
  const int bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  const bool stereo16 = channels == 2 && format == AUDIO_S16SYS;
  auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(owns, bytesPerSecond, stereo16));
  gOpenBackend.store(backend.get());
  mix().channelFinished(channelFinished);
  mix().hookMusicFinished(musicFinished);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Unhook first: the hook is swapped under the mixer's lock, so no call is under way afterwards.
  mix().channelFinished(nullptr);
  mix().hookMusicFinished(nullptr);
  gOpenBackend.store(nullptr);
  mix().haltChannel(-1);
  mix().haltMusic();
  mix().closeAudio();
  mix().quit();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::driver() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

void SdlAudioBackend::onChannelFinished(int channel) {
  const std::lock_guard lock(mutex_);
  finished_.push_back(channel);
}

void SdlAudioBackend::onMusicFinished() {
  const std::lock_guard lock(mutex_);
  if (musicChannel_ == 0) return;
  finished_.push_back(musicChannel_);
  musicChannel_ = 0;
}

int SdlAudioBackend::musicChannel() {
  const std::lock_guard lock(mutex_);
  return musicChannel_;
}

std::shared_ptr<SoundBuffer> SdlAudioBackend::load(const std::string& path, bool stream, double /*nowMs*/,
                                                   std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = "no such file";
    return nullptr;
  }
  if (stream) {
    // Opening music reads only the file's header, so long music costs nothing until it plays.
    Mix_Music* music = mix().loadMusRw(rw, 1);
    if (!music) {
      error = whyNotLoaded(path);
      return nullptr;
    }
    const double seconds = mix().musicDuration(music);
    return std::make_shared<SdlSound>(path, seconds > 0 ? seconds * 1000.0 : 0.0, music);
  }
  Mix_Chunk* chunk = mix().loadWavRw(rw, 1);
  if (!chunk) {
    error = whyNotLoaded(path);
    return nullptr;
  }
  const double ms = bytesPerSecond_ > 0 ? chunk->alen * 1000.0 / bytesPerSecond_ : 0.0;
  if (stereo16_ && chunk->volume == MIX_MAX_VOLUME) {
    std::vector<int16_t> mono = sameSides(*chunk);
    if (!mono.empty()) {
      mix().freeChunk(chunk);
      return std::make_shared<SdlSound>(path, ms, std::move(mono));
    }
  }
  return std::make_shared<SdlSound>(path, ms, chunk);
}

bool SdlAudioBackend::play(int channel, const SoundBuffer& sound, int loops, int fadeInMs, double /*nowMs*/) {
  const auto* s = dynamic_cast<const SdlSound*>(&sound);
  if (!s || channel < 1 || channel >= static_cast<int>(volumes_.size())) return false;
  if (s->music()) {
    bool musicFree = false;
    {
      // Claimed before the start, so even a play that ends at once is reported on this channel.
      const std::lock_guard lock(mutex_);
      musicFree = musicChannel_ == 0;
      if (musicFree) musicChannel_ = channel;
    }
    if (musicFree) {
      mix().volumeMusic(mixVolume(volumes_[static_cast<size_t>(channel)]));
      // The mixer counts plays for music (0 and 1 both mean once), and plays after the first for chunks.
      const int plays = loops < 0 ? -1 : loops + 1;
      const int r =
          fadeInMs > 0 ? mix().fadeInMusic(s->music(), plays, fadeInMs) : mix().playMusic(s->music(), plays);
      if (r == 0) return true;
      const std::lock_guard lock(mutex_);
      if (musicChannel_ == channel) musicChannel_ = 0;
      return false;
    }
  }
  // The play a channel had before ends for good once the new one has started in its place.
  const auto c = static_cast<size_t>(channel);
  std::shared_ptr<const SoundBuffer> earlier = std::move(oneSided_[c]);
  Mix_Chunk* chunk = nullptr;
  if (s->oneSided()) {
    chunk = s->beginPlay();
    oneSided_[c] = s->shared_from_this();
  } else {
    chunk = s->chunk();
  }
  const int used = !chunk         ? -1
                   : fadeInMs > 0 ? mix().fadeInChannelTimed(channel, chunk, loops, fadeInMs, -1)
                                  : mix().playChannelTimed(channel, chunk, loops, -1);
  if (used != channel) {
    endOneSided(channel);
    // Still sounding if the mixer did not start the new play.
    if (earlier && mix().playing(channel)) oneSided_[c] = std::move(earlier);
  }
  if (earlier) static_cast<const SdlSound&>(*earlier).endPlay();
  return used == channel;
}

void SdlAudioBackend::stop(int channel, double /*nowMs*/) {
  // The mixer calls the finished hooks from inside the halt; that report is no natural end.
  if (musicChannel() == channel) mix().haltMusic();
  mix().haltChannel(channel);
  endOneSided(channel);
  const std::lock_guard lock(mutex_);
  if (musicChannel_ == channel) musicChannel_ = 0;
  std::erase(finished_, channel);
}

void SdlAudioBackend::pause(int channel, double /*nowMs*/) {
  if (musicChannel() == channel) {
    mix().pauseMusic();
  } else {
    mix().pause(channel);
  }
}
void SdlAudioBackend::resume(int channel, double /*nowMs*/) {
  if (musicChannel() == channel) {
    mix().resumeMusic();
  } else {
    mix().resume(channel);
  }
}
void SdlAudioBackend::setVolume(int channel, double volume, double /*nowMs*/) {
  applyVolume(channel, volume);
}
void SdlAudioBackend::fadeTo(int /*channel*/, double /*volume*/, int /*ms*/, double /*nowMs*/) {}
void SdlAudioBackend::applyVolume(int channel, double volume) {
  if (channel < 1 || channel >= static_cast<int>(volumes_.size())) return;
  // Kept per channel so music started later on this channel plays at its channel's volume.
  volumes_[static_cast<size_t>(channel)] = volume;
  mix().volume(channel, mixVolume(volume));
  if (musicChannel() == channel) mix().volumeMusic(mixVolume(volume));
}

std::vector<int> SdlAudioBackend::takeFinished(double /*nowMs*/) {
  std::vector<int> out;
  {
    const std::lock_guard lock(mutex_);
    out.swap(finished_);
  }
  // A play that ended by itself ends for good, unless its channel plays again already (a play displaced
  // by the next is reported too).
  for (const int channel : out)
    if (mix().playing(channel) == 0) endOneSided(channel);
  return out;
}

void SdlAudioBackend::endOneSided(int channel) {
  if (channel < 1 || channel >= static_cast<int>(oneSided_.size())) return;
  auto& held = oneSided_[static_cast<size_t>(channel)];
  if (!held) return;
  static_cast<const SdlSound&>(*held).endPlay();
  held.reset();
}

size_t SdlAudioBackend::oneSidedPlays() const {
  return static_cast<size_t>(
      std::count_if(oneSided_.begin(), oneSided_.end(), [](const auto& c) { return c != nullptr; }));
}

void SdlAudioBackend::loadingThreadEnds() {
  SDL_TLSCleanup();
}

std::unique_ptr<AudioBackend> openAudioBackend(Console& console) {
  return openAudioBackend(console, {"dummy"});
}

bool loadAudioLibrary() {
  std::string error;
  return loadMixer(error) != nullptr;
}

std::unique_ptr<AudioBackend> openAudioBackend(Console& console,
                                               const std::vector<std::string>& fallbackDrivers) {
  std::string error;
  if (!loadMixer(error)) {
    console.print("audio: no mixer (" + error + "); running silent");
    return std::make_unique<SilentAudioBackend>();
  }
  if (auto b = SdlAudioBackend::open(error)) return b;
  for (const std::string& driver : fallbackDrivers) {
    console.print("audio: no sound device (" + error + "); trying the \"" + driver + "\" driver");
    // An override beats SDL_AUDIODRIVER from the environment; dropped again once the device is open.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    auto b = SdlAudioBackend::open(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (b) return b;
  }
  console.print("audio: no sound device (" + error + "); running silent");
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace eng
