// Picture sizes read from file headers (PNG, JPEG), so layout works without a GPU.
#pragma once
#include <optional>
#include <string>

namespace eng {

struct PixelSize {
  int width = 0, height = 0;
  bool hasAlpha = true;
};

// The pixel size of a PNG or JPEG file, or nothing when it cannot be read.
std::optional<PixelSize> readImageSize(const std::string& fullPath);

// "a/b.png" + "-hd" -> "a/b-hd.png".
std::string withSuffix(const std::string& path, const std::string& suffix);

}  // namespace eng
