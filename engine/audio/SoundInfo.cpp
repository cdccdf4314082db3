// Header readers for sound lengths; every read is bounds-checked, a short or odd file gives no length.
#include "engine/audio/SoundInfo.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint32_t be32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}
uint8_t byteAt(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]);
}

std::optional<double> wavDuration(std::string_view b) {
  uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint64_t size = le32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      byteRate = le32(b, body + 8);
    } else if (id == "data") {
      if (byteRate == 0) return std::nullopt;
      // Streaming writers leave the size unset or too large; the bytes present are what plays.
      const uint64_t present = std::min<uint64_t>(size, b.size() - body);
      return static_cast<double>(present) * 1000.0 / byteRate;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

struct Mp3Frame {
  size_t length = 0;
  int samples = 0;
  int sampleRate = 0;
};

std::optional<Mp3Frame> mp3Frame(std::string_view b, size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  const uint8_t b1 = byteAt(b, at + 1), b2 = byteAt(b, at + 2);
  if (byteAt(b, at) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
  const int version = (b1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = 4 - ((b1 >> 1) & 3);
  const int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3;
  if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
    return std::nullopt;
  }
  static constexpr std::array<std::array<int, 15>, 5> kKbps{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG2 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG2 layers II, III
  }};
  static constexpr std::array<int, 3> kRates{44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const size_t table = mpeg1 ? static_cast<size_t>(layer - 1) : (layer == 1 ? 3 : 4);
  const int bitrate = kKbps[table][static_cast<size_t>(bitrateIndex)] * 1000;
  const int rate = kRates[static_cast<size_t>(rateIndex)] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
  const int samples = layer == 1 ? 384 : (layer == 3 && !mpeg1 ? 576 : 1152);
  const int padding = (b2 >> 1) & 1;
  Mp3Frame f;
  f.samples = samples;
  f.sampleRate = rate;
  f.length = static_cast<size_t>(samples / 8 * bitrate / rate + padding * (layer == 1 ? 4 : 1));
  return f;
}

std::optional<double> mp3Duration(std::string_view b) {
  size_t at = 0;
  if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
    const uint32_t size = (byteAt(b, 6) & 0x7F) << 21 | (byteAt(b, 7) & 0x7F) << 14 |
                          (byteAt(b, 8) & 0x7F) << 7 | (byteAt(b, 9) & 0x7F);
    at = 10 + size + ((byteAt(b, 5) & 0x10) ? 10 : 0);
  }
  // Some encoders leave a few stray bytes before the first frame. A frame counts as the first only when
  // another follows it (or the file ends there), so stray 0xFF bytes are not taken for audio.
  const auto startsFrames = [&](size_t p) {
    const auto f = mp3Frame(b, p);
    return f && (p + f->length == b.size() || mp3Frame(b, p + f->length));
  };
  const size_t searchEnd = std::min(b.size(), at + 4096);
  while (at < searchEnd && !startsFrames(at)) ++at;
  if (at >= searchEnd) return std::nullopt;
  const auto first = mp3Frame(b, at);

  // A Xing or Info frame states the count of audio frames and, from LAME, the encoder's delay and
  // padding that decoders trim.
  const std::string_view head = b.substr(at, std::min(first->length, b.size() - at));
  for (const char* tag : {"Xing", "Info"}) {
    const size_t x = head.find(tag);
    // The tag follows the frame header and side information (at most 36 bytes in), never later.
    if (x == std::string_view::npos || x > 40 || x + 12 > head.size()) continue;
    const uint32_t flags = be32(head, x + 4);
    if (!(flags & 1)) break;
    const double frames = be32(head, x + 8);
    double samples = frames * first->samples;
    size_t lame = x + 8;
    for (const uint32_t bit : {1u, 2u}) lame += (flags & bit) ? 4 : 0;
    lame += (flags & 4) ? 100 : 0;
    lame += (flags & 8) ? 4 : 0;
    if (lame + 24 <= head.size() && head.substr(lame, 4) == "LAME") {
      const uint32_t dp = static_cast<uint32_t>(byteAt(head, lame + 21)) << 16 |
                          static_cast<uint32_t>(byteAt(head, lame + 22)) << 8 | byteAt(head, lame + 23);
      samples -= static_cast<double>((dp >> 12) + (dp & 0xFFF));
    }
    return std::max(samples, 0.0) * 1000.0 / first->sampleRate;
  }

  double samples = 0;
  while (const auto f = mp3Frame(b, at)) {
    if (at + f->length > b.size()) break;
    samples += f->samples;
    at += f->length;
  }
  return samples * 1000.0 / first->sampleRate;
}

std::optional<double> oggDuration(std::string_view b) {
  // The identification header sits in the first page: "\x01vorbis", version, channels, rate.
  const size_t id = b.find("\x01vorbis");
  if (id == std::string_view::npos || id + 16 > b.size()) return std::nullopt;
  const uint32_t rate = le32(b, id + 12);
  if (rate == 0) return std::nullopt;
  const size_t last = b.rfind("OggS");
  if (last == std::string_view::npos || last + 14 > b.size()) return std::nullopt;
  const uint64_t granule =
      static_cast<uint64_t>(le32(b, last + 6)) | static_cast<uint64_t>(le32(b, last + 10)) << 32;
  if (granule == ~uint64_t{0}) return std::nullopt;
  return static_cast<double>(granule) * 1000.0 / rate;
}

}  // namespace

std::optional<double> soundDurationMs(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
    return wavDuration(bytes);
  }
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return oggDuration(bytes);
  return mp3Duration(bytes);
}

std::optional<double> soundFileDurationMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return soundDurationMs(bytes);
}

}  // namespace eng
