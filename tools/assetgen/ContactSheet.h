// A contact sheet of every base picture under res/ (no "-hd"/"-ipadhd" twins), for looking at them all at once.
#pragma once
#include <string>

namespace assetgen {

// Returns the number of pictures placed; throws std::runtime_error when the sheet cannot be written.
int writeContactSheet(const std::string& resDir, const std::string& outPng);

}  // namespace assetgen
