// SDL2_mixer backend. Numbered channels are mixer channels 1..32 (channel 0 stays unused). The mixer
// reports finished channels on its own thread; they wait under a mutex until the engine collects them.
#include "engine/audio/SdlBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/RecordingBackend.h"
#include "engine/core/Console.h"

namespace eng {
namespace {

// The mixer is one per process and its finished hook is a plain function, so the open backend is too.
std::atomic<SdlAudioBackend*> gOpenBackend{nullptr};

void channelFinished(int channel) {
  if (SdlAudioBackend* b = gOpenBackend.load()) b->onChannelFinished(channel);
}

class SdlSound : public SoundBuffer {
 public:
  SdlSound(std::string path, double durationMs, bool stream, Mix_Chunk* chunk)
      : SoundBuffer(std::move(path), durationMs, stream), chunk_(chunk) {}
  ~SdlSound() override { Mix_FreeChunk(chunk_); }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
};

int mixVolume(double volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(bool ownsSubsystem, int bytesPerSecond)
    : ownsSubsystem_(ownsSubsystem), bytesPerSecond_(bytesPerSecond) {}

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
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Unhook first: the hook is swapped under the mixer's lock, so no call is under way afterwards.
  Mix_ChannelFinished(nullptr);
  gOpenBackend.store(nullptr);
  Mix_HaltChannel(-1);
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

std::shared_ptr<SoundBuffer> SdlAudioBackend::load(const std::string& path, bool stream, double /*nowMs*/,
                                                   std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = "no such file";
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  const double ms = bytesPerSecond_ > 0 ? chunk->alen * 1000.0 / bytesPerSecond_ : 0.0;
  return std::make_shared<SdlSound>(path, ms, stream, chunk);
}

bool SdlAudioBackend::play(int channel, const SoundBuffer& sound, int loops, int fadeInMs, double /*nowMs*/) {
  const auto* s = dynamic_cast<const SdlSound*>(&sound);
  if (!s) return false;
  const int used = fadeInMs > 0 ? Mix_FadeInChannelTimed(channel, s->chunk(), loops, fadeInMs, -1)
                                : Mix_PlayChannel(channel, s->chunk(), loops);
  return used == channel;
}

void SdlAudioBackend::stop(int channel, double /*nowMs*/) {
  // The mixer calls the finished hook from inside the halt; that report is no natural end.
  Mix_HaltChannel(channel);
  const std::lock_guard lock(mutex_);
  std::erase(finished_, channel);
}

void SdlAudioBackend::pause(int channel, double /*nowMs*/) {
  Mix_Pause(channel);
}
void SdlAudioBackend::resume(int channel, double /*nowMs*/) {
  Mix_Resume(channel);
}
void SdlAudioBackend::setVolume(int channel, double volume, double /*nowMs*/) {
  Mix_Volume(channel, mixVolume(volume));
}
void SdlAudioBackend::fadeTo(int /*channel*/, double /*volume*/, int /*ms*/, double /*nowMs*/) {}
void SdlAudioBackend::applyVolume(int channel, double volume) {
  Mix_Volume(channel, mixVolume(volume));
}

std::vector<int> SdlAudioBackend::takeFinished(double /*nowMs*/) {
  std::vector<int> out;
  const std::lock_guard lock(mutex_);
  out.swap(finished_);
  return out;
}

std::unique_ptr<AudioBackend> openAudioBackend() {
  return openAudioBackend({"dummy"});
}

std::unique_ptr<AudioBackend> openAudioBackend(const std::vector<std::string>& fallbackDrivers) {
  std::string error;
  if (auto b = SdlAudioBackend::open(error)) return b;
  for (const std::string& driver : fallbackDrivers) {
    Console::print("audio: no sound device (" + error + "); trying the \"" + driver + "\" driver");
    // An override beats SDL_AUDIODRIVER from the environment; dropped again once the device is open.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    auto b = SdlAudioBackend::open(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (b) return b;
  }
  Console::print("audio: no sound device (" + error + "); running silent");
  auto silent = std::make_unique<RecordingAudioBackend>();
  silent->setKeepLog(false);
  return silent;
}

}  // namespace eng
