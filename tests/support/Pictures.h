// Pictures made by the tests: a PNG header that claims any size, a real one-colour PNG, and a JPEG with
// damaged scan data, for the checks that outside pictures go through.
#pragma once
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace game::test {

inline uint32_t crc32Of(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (const unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline std::string bigEndian32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG that says it is w x h and holds no pixels: what a header check must refuse unread.
inline std::string pngHeaderOnly(uint32_t w, uint32_t h) {
  auto chunk = [](const std::string& type, const std::string& data) {
    return bigEndian32(static_cast<uint32_t>(data.size())) + type + data + bigEndian32(crc32Of(type + data));
  };
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         chunk("IHDR", bigEndian32(w) + bigEndian32(h) + std::string("\x08\x02\0\0\0", 5)) +
         chunk("IEND", "");
}

// A real PNG of w x h, one colour.
inline std::string pngOf(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 160, 90, 255));
  static int counter = 0;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("test-png-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                               .string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

// The JPEG with a run of its scan data overwritten: a decoder reads on, with a warning.
inline std::string damagedJpeg(std::string jpeg) {
  const size_t sos = jpeg.find("\xFF\xDA");
  if (sos == std::string::npos) return jpeg;
  const size_t at = sos + (jpeg.size() - sos) / 2;
  for (size_t i = at; i < at + 48 && i + 2 < jpeg.size(); ++i)
    jpeg[i] = static_cast<char>(i % 2 ? 0xFF : 0xD9);
  return jpeg;
}

}  // namespace game::test
