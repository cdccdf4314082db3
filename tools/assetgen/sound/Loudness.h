// Loudness as a listener hears it (ITU-R BS.1770 integrated loudness, in LUFS), and the finishing of cries
// around it: the same loudness as the spoken names, enough sound above a small speaker's low cut, and an
// end where the sound itself ends.
#pragma once
#include "sound/Synth.h"

namespace assetgen::sound {

// Integrated loudness of a mono buffer (K-weighted, 400 ms blocks gated at -70 LUFS and 10 LU below the
// ungated level); a sound shorter than a block is one block. -inf for silence.
double loudnessLufs(const Buffer& b, int rate = kRate);

// How many dB of the sound's energy a high-pass at 400 Hz (a phone's or a tablet's small speaker) takes
// away.
double lossBelow400HzDb(const Buffer& b, int rate = kRate);

// Adds overtones above 400 Hz (a gently saturated copy, high-passed) to a sound that is mostly below it,
// until a small speaker loses at most `maxLossDb` of it.
void brighten(Buffer& b, double maxLossDb, int rate = kRate);

// Ends a sound longer than `seconds` at its quietest moment in the last 40 % before that length, with a
// short fade, instead of cutting it mid-sound.
void endNaturally(Buffer& b, double seconds, int rate = kRate);

// Scales to the loudness `lufs`; peaks that would pass `ceilingDb` are rounded off by a soft limiter.
void normaliseLoudness(Buffer& b, double lufs, double ceilingDb, int rate = kRate);

}  // namespace assetgen::sound
