// Length of a sound file read from its headers, without decoding or an audio device: WAV (RIFF PCM),
// MP3 (frame headers, Xing/LAME tag when present) and Ogg Vorbis (last granule position).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Milliseconds of one play of the file's bytes; empty when the bytes are no sound we know.
std::optional<double> soundDurationMs(std::string_view bytes);
// The same for a file; empty when it cannot be read.
std::optional<double> soundFileDurationMs(const std::string& path);

}  // namespace eng
