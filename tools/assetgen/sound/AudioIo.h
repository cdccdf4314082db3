// Files and tools around the synthesiser: WAV in and out, running Debian's audio tools (espeak-ng, sox,
// lame, fluidsynth) without a shell, and the MP3 encodings the game's sounds use.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/Synth.h"

namespace assetgen::sound {

// Thrown by a sound task; the runner reports it with the task's name.
struct SoundError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// 16-bit PCM, clipped to -1..1 (the generator normalises below full scale, so nothing clips); samples
// interleaved when `channels` is 2.
void writeWav(const std::filesystem::path& path, const Buffer& b, int rate = kRate, int channels = 1);
// Reads 16-bit or 32-bit float PCM WAV (as espeak-ng, sox and fluidsynth write it), mixing to mono.
Buffer readWav(const std::filesystem::path& path, int* rate = nullptr);
// Same, keeping the channels interleaved.
Buffer readWavInterleaved(const std::filesystem::path& path, int* channels, int* rate = nullptr);

// Runs a program found on PATH with the given arguments; throws with its stderr when it fails.
void run(const std::vector<std::string>& argv);
// Same, answering what the program printed on stdout.
std::string capture(const std::vector<std::string>& argv);

// A private scratch folder for one task, removed when the object goes.
class Scratch {
 public:
  explicit Scratch(const std::string& tag);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_;
};

struct Mp3Options {
  int rate = kRate;
  // Constant bit rate in kbps, or 0 for variable quality `vbrQuality`.
  int kbps = 96;
  int vbrQuality = 4;
};

// Encodes with lame into `out` (folders made as needed). lame writes no dates or paths, so the same
// samples always give the same bytes.
void writeMp3(const std::filesystem::path& out, const Buffer& b, const Mp3Options& opts);
// Interleaved left and right samples, joint stereo.
void writeMp3Stereo(const std::filesystem::path& out, const Buffer& frames, const Mp3Options& opts);
// Writes the WAV the game loops from (the loops stay PCM so that they join without encoder padding).
void writeLoopWav(const std::filesystem::path& out, const Buffer& b);

// Versions of the tools, for fingerprints: an upgraded tool may change the bytes.
std::string toolVersions();

}  // namespace assetgen::sound
