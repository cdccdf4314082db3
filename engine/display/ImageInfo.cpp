// Reads only the few header bytes that give a picture's size.
#include "engine/display/ImageInfo.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace eng {

namespace {
// Finds a picture's pixel size and whether it may have alpha, without decoding it. readImageSize()
// loads the first 32 bytes, tells PNG from JPEG by their opening bytes, then reads fixed offsets
// for PNG or walks the segments for JPEG; both store numbers high byte first, hence the two
// helpers. withSuffix() only edits the path text and touches no file.
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const unsigned char* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
}  // namespace

std::optional<PixelSize> readImageSize(const std::string& fullPath) {
  std::ifstream f(fullPath, std::ios::binary);
  if (!f) return std::nullopt;
  // Zeroed because a file of 24 or 25 bytes passes the length check below, yet h[25] is still
  // read.
  unsigned char h[32] = {};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  if (f.gcount() < 24) return std::nullopt;
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::equal(png, png + 8, h)) {
    // The signature takes 8 bytes and the IHDR chunk's length and type 8 more, so width starts at
    // 16 and height at 20.
    const uint32_t w = be32(h + 16), hh = be32(h + 20);
    if (w == 0 || hh == 0 || w > 65535 || hh > 65535) return std::nullopt;
    const int colorType = h[25];
    // Colour types 4 and 6 carry alpha; others may still have a tRNS chunk, which we treat as alpha too.
    PixelSize s{static_cast<int>(w), static_cast<int>(hh), colorType == 4 || colorType == 6};
    if (!s.hasAlpha) {
      std::vector<char> rest((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      const std::string body(rest.begin(), rest.end());
      const auto idat = body.find("IDAT");
      const auto trns = body.find("tRNS");
      // A tRNS chunk must precede the image data; a match after IDAT may just be compressed bytes.
      if (trns != std::string::npos && (idat == std::string::npos || trns < idat)) s.hasAlpha = true;
    }
    return s;
  }
  if (h[0] == 0xFF && h[1] == 0xD8) {
    // A file shorter than 32 bytes left the stream in a failed state, which would make the seek
    // fail too.
    f.clear();
    f.seekg(2);
    for (int guard = 0; guard < 10000 && f; ++guard) {
      unsigned char m[4];
      if (!f.read(reinterpret_cast<char*>(m), 2)) break;
      if (m[0] != 0xFF) return std::nullopt;
      const unsigned char marker = m[1];
      if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xFF) {
        // A 0xFF here is padding and may itself open the next marker: for FF FF C0, stepping back
        // one byte reads FF C0 next.
        if (marker == 0xFF) f.seekg(-1, std::ios::cur);
        continue;
      }
      if (!f.read(reinterpret_cast<char*>(m), 2)) break;
      const uint16_t len = be16(m);
      // The length counts its own two bytes, so less than 2 is malformed and the skip below is len
      // - 2.
      if (len < 2) return std::nullopt;
      const bool sof =
          (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        unsigned char s[5];
        if (!f.read(reinterpret_cast<char*>(s), 5)) break;
        // s[0] is the sample precision; height comes before width.
        const int hh = be16(s + 1), w = be16(s + 3);
        if (w == 0 || hh == 0) return std::nullopt;
        return PixelSize{w, hh, false};
      }
      f.seekg(len - 2, std::ios::cur);
    }
  }
  return std::nullopt;
}

std::string withSuffix(const std::string& path, const std::string& suffix) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/c" with "-hd" becomes "a.b/c-hd".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace eng
