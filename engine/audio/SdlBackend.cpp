// SDL2_mixer backend. Numbered channels are mixer channels 1..32 (channel 0 stays unused); a stream is the
// mixer's one music, decoded as it plays, on whichever channel it was given. The mixer reports finished
// plays on its own thread; they wait under a mutex until the engine collects them.
#include "engine/audio/SdlBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/SilentBackend.h"
#include "engine/audio/SoundInfo.h"
#include "engine/core/Console.h"

namespace eng {
namespace {

// The mixer is one per process and its finished hook is a plain function, so the open backend is too.
std::atomic<SdlAudioBackend*> gOpenBackend{nullptr};

void channelFinished(int channel) {
  if (SdlAudioBackend* b = gOpenBackend.load()) b->onChannelFinished(channel);
}

void SDLCALL musicFinished() {
  if (SdlAudioBackend* b = gOpenBackend.load()) b->onMusicFinished();
}

// A sound is a decoded chunk, or a stream: music read from its file as it plays. A stream asked to play
// while the music is busy on another channel is decoded whole once, so both channels sound.
class SdlSound : public SoundBuffer {
 public:
  SdlSound(std::string path, double durationMs, Mix_Chunk* chunk)
      : SoundBuffer(std::move(path), durationMs, false), chunk_(chunk) {}
  SdlSound(std::string path, double durationMs, Mix_Music* music)
      : SoundBuffer(std::move(path), durationMs, true), music_(music) {}
  ~SdlSound() override {
    if (music_) Mix_FreeMusic(music_);
    if (chunk_) Mix_FreeChunk(chunk_);
  }
  Mix_Music* music() const { return music_; }
  // The decoded form; for a stream it is made on first use (null when the file no longer decodes).
  Mix_Chunk* chunk() const {
    if (!chunk_ && music_ && !decodeTried_) {
      decodeTried_ = true;
      chunk_ = Mix_LoadWAV(path().c_str());
    }
    return chunk_;
  }

 private:
  Mix_Music* music_ = nullptr;
  // Only the engine thread plays sounds, so the lazy decode needs no lock.
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool decodeTried_ = false;
};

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

SdlAudioBackend::SdlAudioBackend(bool ownsSubsystem, int bytesPerSecond)
    : ownsSubsystem_(ownsSubsystem), bytesPerSecond_(bytesPerSecond) {
  volumes_.fill(1.0);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
  if (gOpenBackend.load() != nullptr) {
    error = "the mixer is already open";
    return nullptr;
  }
  bool owns = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    owns = true;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // One spare below so the numbers 1..32 are the mixer's own.
  Mix_AllocateChannels(33);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const int bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(owns, bytesPerSecond));
  gOpenBackend.store(backend.get());
  Mix_ChannelFinished(channelFinished);
  Mix_HookMusicFinished(musicFinished);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Unhook first: the hook is swapped under the mixer's lock, so no call is under way afterwards.
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  gOpenBackend.store(nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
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
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    if (!music) {
      error = whyNotLoaded(path);
      return nullptr;
    }
    const double seconds = Mix_MusicDuration(music);
    return std::make_shared<SdlSound>(path, seconds > 0 ? seconds * 1000.0 : 0.0, music);
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    error = whyNotLoaded(path);
    return nullptr;
  }
  const double ms = bytesPerSecond_ > 0 ? chunk->alen * 1000.0 / bytesPerSecond_ : 0.0;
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
      Mix_VolumeMusic(mixVolume(volumes_[static_cast<size_t>(channel)]));
      // The mixer counts plays for music (0 and 1 both mean once), and plays after the first for chunks.
      const int plays = loops < 0 ? -1 : loops + 1;
      const int r =
          fadeInMs > 0 ? Mix_FadeInMusic(s->music(), plays, fadeInMs) : Mix_PlayMusic(s->music(), plays);
      if (r == 0) return true;
      const std::lock_guard lock(mutex_);
      if (musicChannel_ == channel) musicChannel_ = 0;
      return false;
    }
  }
  Mix_Chunk* chunk = s->chunk();
  if (!chunk) return false;
  const int used = fadeInMs > 0 ? Mix_FadeInChannelTimed(channel, chunk, loops, fadeInMs, -1)
                                : Mix_PlayChannel(channel, chunk, loops);
  return used == channel;
}

void SdlAudioBackend::stop(int channel, double /*nowMs*/) {
  // The mixer calls the finished hooks from inside the halt; that report is no natural end.
  if (musicChannel() == channel) Mix_HaltMusic();
  Mix_HaltChannel(channel);
  const std::lock_guard lock(mutex_);
  if (musicChannel_ == channel) musicChannel_ = 0;
  std::erase(finished_, channel);
}

void SdlAudioBackend::pause(int channel, double /*nowMs*/) {
  if (musicChannel() == channel) {
    Mix_PauseMusic();
  } else {
    Mix_Pause(channel);
  }
}
void SdlAudioBackend::resume(int channel, double /*nowMs*/) {
  if (musicChannel() == channel) {
    Mix_ResumeMusic();
  } else {
    Mix_Resume(channel);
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
  Mix_Volume(channel, mixVolume(volume));
  if (musicChannel() == channel) Mix_VolumeMusic(mixVolume(volume));
}

std::vector<int> SdlAudioBackend::takeFinished(double /*nowMs*/) {
  std::vector<int> out;
  const std::lock_guard lock(mutex_);
  out.swap(finished_);
  return out;
}

void SdlAudioBackend::loadingThreadEnds() {
  SDL_TLSCleanup();
}

std::unique_ptr<AudioBackend> openAudioBackend(Console& console) {
  return openAudioBackend(console, {"dummy"});
}

std::unique_ptr<AudioBackend> openAudioBackend(Console& console,
                                               const std::vector<std::string>& fallbackDrivers) {
  std::string error;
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
