// WAV files, tool processes and MP3 encoding for the sound tasks; see AudioIo.h.
#include "sound/AudioIo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

// Moves sample buffers between memory, WAV files and MP3 files, and runs the outside programs that
// do the encoding. The two process wrappers share one spawn helper, which drains the child's
// output, reaps it and hands back an exit code; a nonzero code becomes a SoundError. MP3 encoding
// chains these parts: a WAV in a scratch folder, lame run over it, then a copy beside the target
// and a rename. The WAV reader walks chunks and keeps channels interleaved, and the mono reader
// averages its result.
extern char** environ;

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

// Little-endian whatever the host's byte order: 0x1234 is stored as 34 12.
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The caller must make sure that at + 3 is inside the string. The unsigned cast matters, since a
// byte such as 0xFF would otherwise sign-extend and overwrite the higher bytes.
uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

uint16_t get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               (static_cast<unsigned char>(s[at + 1]) << 8));
}

// Runs argv with stdout into a pipe; stderr joins stdout when `mergeStderr`, else goes to /dev/null.
int spawnAndRead(const std::vector<std::string>& argv, bool mergeStderr, std::string& out) {
  int fds[2];
  // With O_CLOEXEC the child loses both original ends at exec and keeps just the dup2 copies. A
  // write end inherited by some other process would hold back the end of file that the read loop
  // waits for.
  if (pipe2(fds, O_CLOEXEC) != 0) throw SoundError("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (mergeStderr) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // A tool that tries to read its input gets end of file at once instead of waiting on a terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below. argv
  // must hold at least the program name.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the loop, or read would never report end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw SoundError("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  char buf[8192];
  // The pipe is drained before waitpid: a child that fills the pipe blocks until someone reads, so
  // waiting first could hang both sides.
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit code; 128 keeps the result nonzero so that the callers
  // throw.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string joined(const std::vector<std::string>& argv) {
  std::string s;
  for (const auto& a : argv) s += (s.empty() ? "" : " ") + a;
  return s;
}

}  // namespace

void writeWav(const fs::path& path, const Buffer& b, int rate, int channels) {
  std::string s;
  s.reserve(44 + b.size() * 2);
  const auto dataBytes = static_cast<uint32_t>(b.size() * 2);
  s += "RIFF";
  // The RIFF size leaves out its own 8 bytes, so the 44-byte header counts as 36.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<uint16_t>(channels));
  put32(s, static_cast<uint32_t>(rate));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  put32(s, static_cast<uint32_t>(rate * 2 * channels));
  put16(s, static_cast<uint16_t>(2 * channels));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (float v : b) {
    // Clamping comes before the cast because 1.2 would scale to about 39320, beyond int16_t. The
    // ends map to 32767 and -32767, so -32768 is not produced.
    const auto q = static_cast<int16_t>(std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0));
    put16(s, static_cast<uint16_t>(q));
  }
  if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(s.data(), static_cast<std::streamsize>(s.size()));
  if (!f) throw SoundError("cannot write " + path.string());
}

// Walks the chunks from offset 12 and stops at the first data chunk. `channelsOut` must not be
// null, while `rate` may be. A file that cannot be opened reads as empty and fails the first
// check.
Buffer readWavInterleaved(const fs::path& path, int* channelsOut, int* rate) {
  std::ifstream f(path, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
    throw SoundError("not a WAV file: " + path.string());
  int channels = 0, bits = 0, format = 0, sampleRate = 0;
  size_t pos = 12;
  Buffer out;
  while (pos + 8 <= s.size()) {
    const std::string id = s.substr(pos, 4);
    // espeak-ng writes to a pipe-friendly stream and leaves the data size at its maximum.
    size_t size = get32(s, pos + 4);
    const size_t body = pos + 8;
    // The loop condition keeps body within the file, so the subtraction cannot wrap. A declared
    // 0xFFFFFFFF with body at 44 in a 1044-byte file becomes 1000.
    if (size > s.size() - body) size = s.size() - body;
    if (id == "fmt " && size >= 16) {
      format = get16(s, body);
      channels = get16(s, body + 2);
      sampleRate = static_cast<int>(get32(s, body + 4));
      bits = get16(s, body + 14);
      // 0xFFFE marks the extensible header, whose real format code is the first two bytes of the
      // subformat at offset 24.
      if (format == 0xFFFE && size >= 26) format = get16(s, body + 24);
    } else if (id == "data") {
      if (channels < 1) throw SoundError("WAV data before its format: " + path.string());
      const size_t bytesPer = static_cast<size_t>(bits / 8);
      // Must stay ahead of the division below, since fewer than 8 bits would make bytesPer zero.
      if (!((format == 3 && bits == 32) || (format == 1 && bits == 16)))
        throw SoundError("unsupported WAV encoding in " + path.string());
      // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
      const size_t samples = size / bytesPer / static_cast<size_t>(channels) * static_cast<size_t>(channels);
      out.resize(samples);
      for (size_t i = 0; i < samples; ++i) {
        const size_t at = body + i * bytesPer;
        if (format == 3) {
          float v;
          std::memcpy(&v, s.data() + at, 4);
          out[i] = v;
        } else {
          out[i] = static_cast<float>(static_cast<int16_t>(get16(s, at)) / 32768.0);
        }
      }
      break;
    }
    // Chunks are padded to an even length, so a body of 5 bytes at 20 puts the next chunk at 26.
    pos = body + size + (size & 1);
  }
  if (sampleRate == 0) throw SoundError("WAV without a format: " + path.string());
  if (rate) *rate = sampleRate;
  *channelsOut = channels;
  return out;
}

Buffer readWav(const fs::path& path, int* rate) {
  int channels = 1;
  const Buffer all = readWavInterleaved(path, &channels, rate);
  if (channels == 1) return all;
  Buffer mono(all.size() / static_cast<size_t>(channels));
  for (size_t i = 0; i < mono.size(); ++i) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += all[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    mono[i] = static_cast<float>(sum / channels);
  }
  return mono;
}

void run(const std::vector<std::string>& argv) {
  std::string out;
  const int rc = spawnAndRead(argv, true, out);
  if (rc != 0) throw SoundError(joined(argv) + " failed (" + std::to_string(rc) + "): " + out.substr(0, 400));
}

std::string capture(const std::vector<std::string>& argv) {
  std::string out;
  const int rc = spawnAndRead(argv, false, out);
  if (rc != 0) throw SoundError(joined(argv) + " failed (" + std::to_string(rc) + ")");
  return out;
}

Scratch::Scratch(const std::string& tag) {
  static std::atomic<unsigned> counter{0};
  std::string safe;
  // "yes 2.mp3" becomes "yes_2_mp3"; the process id and counter before it keep equal tags apart.
  for (char c : tag) safe.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  dir_ = fs::temp_directory_path() / ("assetgen-sound-" + std::to_string(getpid()) + "-" +
                                      std::to_string(counter.fetch_add(1)) + "-" + safe);
  fs::create_directories(dir_);
}

Scratch::~Scratch() {
  // The error_code form does not throw on a failed delete, which in a destructor would end the
  // program.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

namespace {

void encode(const fs::path& out, const Buffer& b, const Mp3Options& opts, int channels) {
  // Being a local, the folder goes away on a throw from lame or the copy as well.
  Scratch scratch(out.filename().string());
  const auto wav = scratch.file("in.wav");
  const auto mp3 = scratch.file("out.mp3");
  writeWav(wav, b, opts.rate, channels);
  std::vector<std::string> argv = {"lame", "--quiet", "--noreplaygain", "-m", channels == 1 ? "m" : "j"};
  if (opts.kbps > 0) {
    argv.insert(argv.end(), {"--cbr", "-b", std::to_string(opts.kbps)});
  } else {
    argv.insert(argv.end(), {"-V", std::to_string(opts.vbrQuality)});
  }
  argv.insert(argv.end(), {wav.string(), mp3.string()});
  run(argv);
  fs::create_directories(out.parent_path());
  // Written beside and renamed, so an interrupted build never leaves a half file that looks done.
  const fs::path tmp = out.string() + ".part";
  // Copied rather than renamed straight from the scratch folder, because a rename fails across
  // file systems and the temp folder may be on another one.
  fs::copy_file(mp3, tmp, fs::copy_options::overwrite_existing);
  fs::rename(tmp, out);
}

}  // namespace

void writeMp3(const fs::path& out, const Buffer& b, const Mp3Options& opts) {
  encode(out, b, opts, 1);
}

void writeMp3Stereo(const fs::path& out, const Buffer& frames, const Mp3Options& opts) {
  encode(out, frames, opts, 2);
}

void writeLoopWav(const fs::path& out, const Buffer& b) {
  const fs::path tmp = out.string() + ".part";
  writeWav(tmp, b, kRate);
  fs::rename(tmp, out);
}

std::string toolVersions() {
  // Built once per process, on the first call, so later calls start no tools.
  static const std::string versions = [] {
    const auto firstLine = [](const std::vector<std::string>& argv) {
      try {
        const std::string s = capture(argv);
        return s.substr(0, s.find('\n'));
      } catch (const SoundError&) {
        // A missing tool yields "?" instead of stopping the build, and the string changes once the
        // tool is installed.
        return std::string("?");
      }
    };
    return firstLine({"espeak-ng", "--version"}) + "|" + firstLine({"lame", "--version"}) + "|" +
           firstLine({"sox", "--version"}) + "|" + firstLine({"fluidsynth", "--version"});
  }();
  return versions;
}

}  // namespace assetgen::sound
