// Audio channels over the recording backend (exact engine times), the SDL_mixer backend on the silent
// driver (real time), header lengths of sound files, and the fallbacks when no device opens.
#include "engine/audio/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/DeferredBackend.h"
#include "engine/audio/SdlBackend.h"
#include "engine/audio/SoundInfo.h"
#include "engine/core/Console.h"
#include "support/RecordingAudioBackend.h"
#include "support/TestConsole.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Writes the low byte first, as RIFF and Ogg fields need whatever the host's byte order: 0x1234
// becomes 34 12.
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Low half first, so the four bytes come out little-endian too.
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

// A 16-bit PCM sine tone; `declaredData` overrides the data chunk's size field (streaming writers).
std::string sineWav(double ms, int rate = 22050, int channels = 1, int64_t declaredData = -1) {
  // Rounded to whole frames: 100 ms at 22050 Hz gives 2205 frames, which in mono are 4410 data
  // bytes.
  const auto frames = static_cast<uint32_t>(std::lround(ms * rate / 1000.0));
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36. The whole header is therefore 44 bytes, which other tests
  // count on.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<uint16_t>(channels));
  put32(s, static_cast<uint32_t>(rate));
  put32(s, static_cast<uint32_t>(rate * channels * 2));
  put16(s, static_cast<uint16_t>(channels * 2));
  put16(s, 16);
  s += "data";
  // The parameter is 64 bits wide so that 0xFFFFFFFF can be declared while a negative value still
  // means "use the true size". Only this field is overridden; the RIFF size and the samples stay
  // true.
  put32(s, declaredData >= 0 ? static_cast<uint32_t>(declaredData) : dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
    // The same sample goes to every channel, so a stereo tone has two identical sides unless a
    // test changes a byte afterwards.
    for (int c = 0; c < channels; ++c) put16(s, static_cast<uint16_t>(v));
  }
  return s;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, no padding: 417 bytes and 1152 samples each.
std::string mp3Frames(int count) {
  // The frame length is 144 * 128000 / 44100 = 417.96, cut to 417 because no frame is padded. The
  // body stays zero, as only the header matters for the length.
  std::string frame(417, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFB';
  frame[2] = '\x90';
  frame[3] = '\x64';
  std::string s;
  for (int i = 0; i < count; ++i) s += frame;
  return s;
}

// Two Ogg pages: the first carries the Vorbis identification header, the last the final granule.
std::string oggVorbis(uint32_t rate, uint64_t lastGranule) {
  std::string s = "OggS";
  s += std::string(22, '\0');
  s += "\x01vorbis";
  put32(s, 0);
  s += '\x02';
  put32(s, rate);
  s += std::string(40, '\0');
  s += "OggS";
  s += '\0';
  s += '\x04';
  // The granule position is 64 bits, low half first. It counts samples to the end of the stream,
  // so the length is granule over rate: 88200 / 44100 = 2 s.
  put32(s, static_cast<uint32_t>(lastGranule));
  put32(s, static_cast<uint32_t>(lastGranule >> 32));
  s += std::string(20, '\0');
  return s;
}

// A scratch folder named after the process id. Two of these alive in one process would share the
// folder, and the first to go would delete the other's files, so a test must hold only one at a
// time.
class TempDir {
 public:
  TempDir() : path_(fs::temp_directory_path() / ("audio_test_" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, which a destructor must not do.
    fs::remove_all(path_, ec);
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path p = path_ / name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed out.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Only builds the path and creates nothing, which is how tests name files that are missing.
  std::string path(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// One delivered callback. The time is the fixture's clock in the frame that delivered it, so it
// can lie up to a frame after the sound's real end.
struct Completion {
  int channel;
  bool completed;
  double atMs;
};

// Audio on the recording backend, driven frame by frame like the engine does.
class AudioTest : public ::testing::Test {
 protected:
  test::TestConsole console;
  AudioTest() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // The raw pointer is taken before the backend moves into the Audio, which owns it from then
    // on. It is valid only as long as that Audio lives.
    rec = backend.get();
    audio = std::make_unique<Audio>(std::move(backend), console);
    shortWav = dir.write("short.wav", sineWav(100));
    midWav = dir.write("mid.wav", sineWav(250));
    longWav = dir.write("long.wav", sineWav(1000));
  }

  // Frames of 16 ms up to and including `untilMs`.
  void runTo(double untilMs) {
    // The clock carries on from the last call and stops on the first frame past the limit:
    // runTo(200) from 0 runs the frames 0 to 192 and leaves `now` at 208, while the audio last
    // heard 192. A limit already passed runs no frame.
    for (; now <= untilMs; now += 16) {
      audio->update(now);
      audio->deliverCompletions();
    }
  }

  // The callback keeps a reference to the vector, so the vector must outlive any delivery that can
  // still reach it.
  SoundCompletion recordInto(std::vector<Completion>& out) {
    return [this, &out](int ch, bool completed) { out.push_back({ch, completed, now}); };
  }

  // The loop count is the number of repeats after the first play: 0 plays once, -1 plays forever.
  PlayOptions on(int channel, int loops = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    return o;
  }

  TempDir dir;
  std::string shortWav, midWav, longWav;
  RecordingAudioBackend* rec = nullptr;
  std::unique_ptr<Audio> audio;
  // The fake engine time. A test that calls update() itself must move this along too, or the next
  // runTo() would hand the audio an earlier time.
  double now = 0;
};

TEST(SoundInfo, LengthsFromHeaders) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<double> ms;
  };
  std::string id3 = "ID3\x03";
  // The length is given explicitly because the literal holds zero bytes, at which the string would
  // otherwise end. With the four bytes before it this makes the 10-byte tag header.
  id3 += std::string("\0\0\0\0\0\x0A", 6);  // flags, then a synchsafe size of 10
  id3 += std::string(10, 'x');
  // The awkward rows each test one rule: an unset data size falls back to the bytes really
  // present, a header cut at 30 of its 44 bytes gives no length, and a lone 0xFF among stray bytes
  // is not taken for a frame's start.
  const Case cases[] = {
      {"mono wav", sineWav(100), 100.0},
      {"stereo wav 44.1 kHz", sineWav(250, 44100, 2), 250.0},
      {"wav with an unset data size", sineWav(200, 22050, 1, 0xFFFFFFFF), 200.0},
      {"wav cut inside its header", sineWav(100).substr(0, 30), std::nullopt},
      {"mp3 frames", mp3Frames(10), 10 * 1152 * 1000.0 / 44100},
      {"mp3 after an ID3 tag", id3 + mp3Frames(4), 4 * 1152 * 1000.0 / 44100},
      {"mp3 after stray bytes", std::string("\xFF\x00junk", 6) + mp3Frames(3), 3 * 1152 * 1000.0 / 44100},
      {"ogg vorbis", oggVorbis(44100, 88200), 2000.0},
      {"ogg with no vorbis header", std::string("OggS") + std::string(60, '\0'), std::nullopt},
      {"text", "this is not a sound at all", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto ms = soundDurationMs(c.bytes);
    // Asserted rather than expected: once both sides agree on having a value, the dereferences
    // below are valid.
    ASSERT_EQ(ms.has_value(), c.ms.has_value()) << c.what;
    if (ms) {
      EXPECT_NEAR(*ms, *c.ms, 0.1) << c.what;
    }
  }
  // A file that cannot be opened gives no length, the same answer as unreadable content.
  EXPECT_FALSE(soundFileDurationMs("/nonexistent/file.wav"));
}

TEST_F(AudioTest, FreeChannelIsTheLowestNeitherPlayingNorPaused) {
  const Sound s = audio->loadSound(longWav);
  EXPECT_EQ(audio->play(s), 1);
  EXPECT_EQ(audio->play(s), 2);
  EXPECT_EQ(audio->play(s), 3);
  audio->pause(1);
  audio->stop(2);
  // Channel 1 is paused and 3 is playing, so the stopped 2 is the lowest one free.
  EXPECT_EQ(audio->findFreeChannel(), 2);
  EXPECT_EQ(audio->play(s), 2);
  EXPECT_EQ(audio->play(s), 4);
  // Channels 1 to 4 are taken by now, so naming 5 to 32 fills the rest.
  for (int ch = 5; ch <= 32; ++ch) audio->play(s, on(ch));
  EXPECT_EQ(audio->findFreeChannel(), 0);
  EXPECT_EQ(audio->play(s), 0) << "all 32 busy: nothing plays";
  // 3 plays at first, 2 more after the stop and 28 to fill up make 33; the refused play never
  // reached the backend.
  EXPECT_EQ(rec->calls("play").size(), 33u);
  // Channels outside the range are refused with 0 and are not replaced by a free one.
  EXPECT_EQ(audio->play(s, on(33)), 0);
  EXPECT_EQ(audio->play(s, on(-1)), 0);
  // A channel whose play ran out is free again without anyone stopping it.
  runTo(1100);
  EXPECT_EQ(audio->findFreeChannel(), 2) << "channel 1 is paused, so it never ran out";
  audio->stop(1);
  EXPECT_EQ(audio->findFreeChannel(), 1);
}

TEST_F(AudioTest, PlayOnABusyChannelStopsTheEarlierPlayFirst) {
  const Sound a = audio->loadSound(longWav), b = audio->loadSound(shortWav);
  std::vector<Completion> first, second;
  PlayOptions o = on(10);
  o.onComplete = recordInto(first);
  EXPECT_EQ(audio->play(a, o), 10);
  // Leaves the first sound 800 ms short of its end, so the second play has something to displace.
  runTo(200);
  o.onComplete = recordInto(second);
  EXPECT_EQ(audio->play(b, o), 10);
  EXPECT_TRUE(first.empty()) << "callbacks wait for the frame's delivery";
  runTo(2000);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].channel, 10);
  EXPECT_FALSE(first[0].completed);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].completed);
  // The second play is asked for when the clock stands at 208 and lasts 100 ms; one frame of 16 ms
  // is allowed for its delivery.
  EXPECT_NEAR(second[0].atMs, 208 + 100, 16);

  std::vector<std::string> ops;
  // Loads are left out, which leaves the order on the channel: the stop must come before the new
  // play, and only the second play ends by itself.
  for (const AudioCall& c : rec->log()) {
    if (c.op != "load") ops.push_back(c.op + " " + std::to_string(c.channel));
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"play 10", "stop 10", "play 10", "end 10"}));
}

TEST_F(AudioTest, LoopCountsEndAfterEveryPlayAndReportOnce) {
  struct Case {
    int loops;
    std::optional<double> endMs;  // none: plays forever
  };
  // The sound lasts 250 ms and plays loops + 1 times, so 3 loops end after 4 * 250 = 1000 ms.
  const Case cases[] = {{0, 250.0}, {1, 500.0}, {3, 1000.0}, {-1, std::nullopt}};
  const Sound s = audio->loadSound(midWav);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    std::vector<Completion> done;
    PlayOptions o = on(5, c.loops);
    o.onComplete = recordInto(done);
    const double start = now;
    // Brings the audio's clock up to `now` before the play. Without it the play would count from
    // the last frame run, 16 ms earlier, and the lower bound below would fail.
    audio->update(now);
    ASSERT_EQ(audio->play(s, o), 5);
    EXPECT_EQ(rec->calls("play").back().loops, c.loops);
    runTo(start + 3000);
    if (c.endMs) {
      ASSERT_EQ(done.size(), 1u);
      EXPECT_TRUE(done[0].completed);
      EXPECT_EQ(done[0].channel, 5);
      // The end is told in the first frame at or after it, hence a window of exactly one frame.
      EXPECT_GE(done[0].atMs, start + *c.endMs);
      EXPECT_LT(done[0].atMs, start + *c.endMs + 16);
      EXPECT_FALSE(audio->isActive(5));
    } else {
      EXPECT_TRUE(done.empty());
      EXPECT_TRUE(audio->isActive(5));
      // The endless play is ended by hand, so the channel is free for any later case and its
      // callback runs while `done` still exists.
      audio->stop(5);
      runTo(now + 100);
      ASSERT_EQ(done.size(), 1u);
      EXPECT_FALSE(done[0].completed);
    }
  }
}

TEST_F(AudioTest, CallbacksMayChainPlaysAndRunOnlyOnDelivery) {
  const Sound a = audio->loadSound(shortWav), b = audio->loadSound(midWav);
  std::vector<std::string> events;
  PlayOptions first = on(10);
  // Runs inside the delivery. The inner play names no channel and gets 1, the lowest free one, and
  // its own callback has to wait for a later frame.
  first.onComplete = [&](int ch, bool completed) {
    events.push_back("first " + std::to_string(ch) + (completed ? " done" : " cut"));
    PlayOptions next;
    next.onComplete = [&](int ch2, bool c2) {
      events.push_back("second " + std::to_string(ch2) + (c2 ? " done" : " cut"));
    };
    events.push_back("second on " + std::to_string(audio->play(b, next)));
  };
  audio->play(a, first);
  // Time passes without delivery: nothing is called, however late.
  audio->update(5000);
  EXPECT_TRUE(events.empty());
  now = 5000;
  runTo(5600);
  EXPECT_EQ(events, (std::vector<std::string>{"first 10 done", "second on 1", "second 1 done"}));
}

TEST_F(AudioTest, FailedLoadsGiveNoSoundThatPlaysNothing) {
  const std::string text = dir.write("notes.wav", "not a sound");
  const std::string empty = dir.write("empty.mp3", "");
  // Three ways to fail: no file, text under a sound's name, and a file with no bytes. Each must
  // give an empty handle and one console line naming the path.
  for (const std::string& path : {dir.path("missing.mp3"), text, empty}) {
    SCOPED_TRACE(path);
    console.clear();
    const Sound s = audio->loadSound(path);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(console.lines().size(), 1u);
    EXPECT_TRUE(console.contains(path));
    bool called = false;
    PlayOptions o = on(3);
    o.onComplete = [&](int, bool) { called = true; };
    // An empty handle is refused with 0 both on a named channel and when a free one is asked for,
    // and its callback is dropped.
    EXPECT_EQ(audio->play(s, o), 0);
    EXPECT_EQ(audio->play(s), 0);
    runTo(now + 500);
    EXPECT_FALSE(called);
    EXPECT_EQ(console.lines().size(), 1u) << "playing no sound says nothing";
  }
  EXPECT_TRUE(rec->calls("play").empty());
  EXPECT_TRUE(audio->loadStream(dir.path("missing.mp3")).empty());
}

TEST_F(AudioTest, ASoundReplacedWhilePlayingPlaysToItsEnd) {
  Sound named = audio->loadSound(longWav);
  // A weak pointer watches the buffer without keeping it alive, so its expiry shows when the last
  // real owner has let go.
  const std::weak_ptr<const SoundBuffer> old = named.buffer();
  std::vector<Completion> done;
  PlayOptions o = on(7);
  o.onComplete = recordInto(done);
  audio->play(named, o);
  named = audio->loadSound(shortWav);  // loaded again under the same name
  runTo(500);
  EXPECT_FALSE(old.expired()) << "the channel still holds it";
  EXPECT_EQ(rec->fileOn(7), longWav);
  // The long sound ends at 1000 ms, inside this run, and the channel then gives up its hold on the
  // old buffer.
  runTo(1100);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_TRUE(old.expired()) << "released once its play ended";
  EXPECT_EQ(audio->play(named, on(7)), 7);
  EXPECT_EQ(rec->fileOn(7), shortWav);

  // Disposing the only handle of a playing sound does not cut it short either.
  Sound music = audio->loadStream(longWav);
  EXPECT_TRUE(music.isStream());
  const std::weak_ptr<const SoundBuffer> m = music.buffer();
  audio->play(music, on(1));
  // Disposing empties the caller's handle only; the channel has its own share of the buffer and
  // keeps playing.
  audio->dispose(music);
  EXPECT_TRUE(music.empty());
  EXPECT_FALSE(m.expired());
  EXPECT_TRUE(audio->isActive(1));
}

TEST_F(AudioTest, VolumeDefaultsToOneAndPersistsAcrossPlays) {
  // All channels are checked because the volume belongs to the channel and not to the sound.
  for (int ch = 1; ch <= Audio::kChannels; ++ch) ASSERT_EQ(audio->volume(ch), 1.0) << ch;
  const Sound s = audio->loadSound(shortWav);
  audio->setVolume(1, 0.5);
  audio->play(s, on(1));
  // Long enough for the first play to end, so the second shows that the volume outlives a play.
  runTo(300);
  audio->play(s, on(1));
  EXPECT_EQ(audio->volume(1), 0.5);
  EXPECT_EQ(rec->calls("play").back().volume, 0.5) << "each play hears the channel's volume";
  EXPECT_EQ(rec->level(1), 0.5);
  struct Case {
    double set, read;
  };
  // Values outside 0 to 1 are clamped to the nearer bound, not refused.
  for (const Case c : {Case{1.5, 1.0}, Case{-0.2, 0.0}, Case{0.9, 0.9}}) {
    audio->setVolume(12, c.set);
    EXPECT_EQ(audio->volume(12), c.read) << c.set;
  }
  const auto volumes = rec->calls("volume");
  // One set on channel 1 and three on channel 12: clamped values are handed to the backend as
  // well.
  ASSERT_EQ(volumes.size(), 4u);
  EXPECT_EQ(volumes[0].channel, 1);
  EXPECT_EQ(volumes[0].volume, 0.5);
  // A channel that does not exist reads as 0, not as the default of 1.
  EXPECT_EQ(audio->volume(0), 0.0);
  EXPECT_EQ(audio->volume(33), 0.0);
}

TEST_F(AudioTest, FadesMoveTheVolumeOverTimeAndASetCancelsThem) {
  audio->update(1000);
  now = 1000;
  audio->setVolume(1, 0.5);
  audio->fade(1, 0.05, 500);
  struct Step {
    double atMs, volume;
  };
  // From 0.5 to 0.05 in 500 ms, the halfway point at 1250 is (0.5 + 0.05) / 2 = 0.275. Past its
  // end the fade holds its target.
  for (const Step st : {Step{1000, 0.5}, Step{1250, 0.275}, Step{1500, 0.05}, Step{2000, 0.05}}) {
    audio->update(st.atMs);
    EXPECT_NEAR(audio->volume(1), st.volume, 1e-9) << st.atMs;
    EXPECT_NEAR(rec->level(1), st.volume, 1e-9) << st.atMs;
  }
  const auto fades = rec->calls("fade");
  // The backend gets the fade as a single call with target and duration, not as a volume for each
  // frame.
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].text(), "1000 fade ch=1 volume=0.05 ms=500");

  audio->fade(2, 0.0, 750);
  // The fade began at 2000, so this is half of its 750 ms and the volume is halfway from 1 to 0.
  audio->update(2375);
  EXPECT_NEAR(audio->volume(2), 0.5, 1e-9);
  audio->setVolume(2, 0.8);
  // The fade would have reached 0 at 2750, so a volume still at 0.8 shows that the set cancelled
  // it.
  audio->update(3000);
  EXPECT_EQ(audio->volume(2), 0.8);
  // A fade of no length takes effect at once, with no update needed.
  audio->fade(3, 0.25, 0);
  EXPECT_EQ(audio->volume(3), 0.25);
}

TEST_F(AudioTest, PausedPlaysHoldTheirRemainingTime) {
  const Sound s = audio->loadSound(longWav);
  std::vector<Completion> done;
  PlayOptions o = on(1);
  o.onComplete = recordInto(done);
  audio->play(s, o);
  runTo(400);
  audio->pause(1);
  EXPECT_TRUE(audio->isPaused(1));
  // A paused channel still counts as active, which keeps it from being handed out as free.
  EXPECT_TRUE(audio->isActive(1));
  runTo(3000);
  EXPECT_TRUE(done.empty());
  audio->resume(1);
  runTo(3700);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  // The pause came with the clock at 416 and the resume at 3008, so 1000 - 416 = 584 ms were left
  // and the end falls at about 3592.
  EXPECT_NEAR(done[0].atMs, 3008 + 1000 - 416, 16);

  // Suspend pauses what plays and brings back only that.
  audio->play(s, on(2));
  audio->play(s, on(3));
  // Paused by the caller before the suspend, so the return from it must leave this channel alone.
  audio->pause(3);
  audio->suspend();
  EXPECT_TRUE(audio->isPaused(2));
  audio->resumeFromSuspend();
  EXPECT_FALSE(audio->isPaused(2));
  EXPECT_TRUE(audio->isPaused(3));
}

TEST_F(AudioTest, TheTestDecidesWhenHeldPlaysEnd) {
  const Sound s = audio->loadSound(shortWav);
  // With this off the recorder ends no play by its length; only finishChannel() does.
  rec->setAutoComplete(false);
  std::vector<Completion> done;
  PlayOptions o = on(20);
  o.onComplete = recordInto(done);
  audio->play(s, o);
  runTo(5000);
  EXPECT_TRUE(done.empty());
  // Marks the play as ended, but the callback still waits for the delivery in the next frame.
  rec->finishChannel(20);
  runTo(5016);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);

  // A length set by the test stands for a file that need not exist.
  rec->setAutoComplete(true);
  rec->setDuration("res/snd/virtual.mp3", 40);
  const Sound v = audio->loadSound("res/snd/virtual.mp3");
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.durationMs(), 40);
  EXPECT_EQ(audio->play(v, on(9)), 9);
  // The entry carries the time of the last update, 5008, although the fixture's clock already
  // stands at 5024.
  EXPECT_EQ(rec->calls("play").back().text(), "5008 play ch=9 file=res/snd/virtual.mp3 loops=0 volume=1");
}

TEST_F(AudioTest, AThrowingCompletionLeavesTheOthersToRun) {
  const Sound s = audio->loadSound(shortWav);
  std::vector<int> heard;
  PlayOptions bad = on(1);
  // Both sounds end in the same frame, so this throw happens in the same delivery that must still
  // reach the second callback.
  bad.onComplete = [](int, bool) { throw std::runtime_error("listener broke"); };
  PlayOptions good = on(2);
  good.onComplete = [&](int ch, bool) { heard.push_back(ch); };
  audio->play(s, bad);
  audio->play(s, good);
  EXPECT_NO_THROW(runTo(200));
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_TRUE(console.contains("listener broke"));
}

TEST_F(AudioTest, CompletionsOfADestroyedAudioNeverRun) {
  bool called = false;
  PlayOptions o = on(4);
  o.onComplete = [&](int, bool) { called = true; };
  audio->play(audio->loadSound(shortWav), o);
  // The stop leaves a completion waiting, and the Audio goes before any delivery. Its destructor
  // must drop the callback, whose captures may be gone by then.
  audio->stop(4);
  audio.reset();
  EXPECT_FALSE(called);
}

// Later loads: the handle at once, the file read by the loading thread once it is started, or by a play
// that comes first.
class LaterLoadTest : public AudioTest {
 protected:
  // From here on the "later" loads only register their files; each test decides when reading
  // starts.
  LaterLoadTest() { audio->setLoadingInBackground(true); }

  // Real time: the loading thread reads while the test waits.
  bool waitForLoads() {
    // Gives up after about 5 seconds, so a stuck loading thread fails the test instead of hanging
    // it.
    for (int i = 0; i < 5000 && !audio->backgroundLoadsDone(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return audio->backgroundLoadsDone();
  }
  size_t loadsOf(const std::string& path) const {
    size_t n = 0;
    // Adds the comparison's result, 1 for a match. Failed reads count too, because the recorder
    // logs the attempt.
    for (const AudioCall& c : rec->calls("load")) n += c.file == path;
    return n;
  }
  std::vector<AudioCall> playsOn(int channel) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : rec->calls("play"))
      if (c.channel == channel) out.push_back(c);
    return out;
  }
};

TEST_F(LaterLoadTest, PlaysAskedBeforeTheirSoundIsReadStillSound) {
  const Sound fx = audio->loadSoundLater(shortWav);
  const Sound tune = audio->loadStreamLater(longWav);
  const Sound lost = audio->loadSoundLater(dir.path("lost.mp3"));
  const Sound lostTune = audio->loadStreamLater(dir.path("lost-tune.mp3"));
  // Whether the file can be read is not known yet, so even the missing ones get a handle that is
  // not empty.
  EXPECT_TRUE(fx && tune && lost && lostTune) << "a later load always gives a handle";
  EXPECT_TRUE(tune.isStream());
  EXPECT_TRUE(rec->calls("load").empty()) << "nothing is read before the loading starts";

  // An effect played first is read there and then, and plays at once.
  std::vector<Completion> fxDone, tuneDone, lostDone;
  PlayOptions o = on(10);
  o.onComplete = recordInto(fxDone);
  EXPECT_EQ(audio->play(fx, o), 10);
  ASSERT_EQ(playsOn(10).size(), 1u);
  EXPECT_EQ(playsOn(10)[0].file, shortWav);
  // Music waits on its channel, which counts as playing, and keeps the frames coming.
  o = on(1);
  // The fade-in has to be kept with the waiting play and reach the backend when the music finally
  // starts.
  o.fadeInMs = 5000;
  o.onComplete = recordInto(tuneDone);
  EXPECT_EQ(audio->play(tune, o), 1);
  o = on(2);
  o.onComplete = recordInto(lostDone);
  EXPECT_EQ(audio->play(lostTune, o), 2);
  EXPECT_TRUE(audio->isActive(1));
  // Channels 1 and 2 hold only waiting streams and are still not offered.
  EXPECT_EQ(audio->findFreeChannel(), 3);
  runTo(300);
  // A waiting stream asks for work at once, so the loop does not sleep past the moment its file
  // has been read.
  ASSERT_TRUE(audio->nextWorkMs());
  EXPECT_LE(*audio->nextWorkMs(), now);
  EXPECT_TRUE(playsOn(1).empty()) << "not read yet";
  ASSERT_EQ(fxDone.size(), 1u);
  EXPECT_TRUE(fxDone[0].completed);

  audio->startBackgroundLoads();
  ASSERT_TRUE(waitForLoads());
  const double startedAt = now;
  runTo(now + 16);
  ASSERT_EQ(playsOn(1).size(), 1u) << "the music starts once it is read";
  EXPECT_EQ(playsOn(1)[0].file, longWav);
  EXPECT_EQ(playsOn(1)[0].ms, 5000);
  EXPECT_TRUE(playsOn(2).empty());
  EXPECT_FALSE(audio->isActive(2)) << "a stream that cannot be read frees its channel";
  EXPECT_TRUE(console.contains(dir.path("lost-tune.mp3")));
  // The 1000 ms count from when the music really started, not from when it was asked for at the
  // beginning.
  runTo(startedAt + 1100);
  ASSERT_EQ(tuneDone.size(), 1u);
  EXPECT_TRUE(tuneDone[0].completed);
  // A stream that could not be read drops its callback; compare a waiting stream that is stopped,
  // which does report a cut.
  EXPECT_TRUE(lostDone.empty()) << "what never played reports no end";

  // An unreadable effect is said when the thread finds it so, and plays nothing, saying no more.
  EXPECT_TRUE(console.contains(dir.path("lost.mp3")));
  console.clear();
  // The failure is remembered, so another play neither reads the file again nor repeats the
  // message.
  EXPECT_EQ(audio->play(lost, on(11)), 0);
  EXPECT_EQ(audio->play(lost, on(11)), 0);
  EXPECT_TRUE(console.lines().empty());
  // Every file was read once.
  for (const std::string& path : {shortWav, longWav, dir.path("lost.mp3"), dir.path("lost-tune.mp3")})
    EXPECT_EQ(loadsOf(path), 1u) << path;
}

TEST_F(LaterLoadTest, AWaitingStreamStoppedOrPausedKeepsTheChannelRules) {
  const Sound tune = audio->loadStreamLater(midWav);
  std::vector<Completion> stopped;
  PlayOptions o = on(1);
  o.onComplete = recordInto(stopped);
  audio->play(tune, o);
  audio->stop(1);
  // The same handle waits on a second channel. The pause that follows is noted on the channel, as
  // the mixer has no play to pause yet.
  audio->play(tune, on(3));
  audio->pause(3);
  runTo(100);
  // The caller hears of the stop although the backend never started the play.
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_FALSE(stopped[0].completed);
  EXPECT_TRUE(rec->calls("stop").empty()) << "nothing to stop in the mixer yet";

  audio->startBackgroundLoads();
  ASSERT_TRUE(waitForLoads());
  runTo(now + 16);
  EXPECT_TRUE(playsOn(1).empty()) << "a stopped play never starts";
  ASSERT_EQ(playsOn(3).size(), 1u);
  EXPECT_TRUE(audio->isPaused(3));
  // The stream is started and then paused in the backend, so the earlier pause is not lost.
  ASSERT_EQ(rec->calls("pause").size(), 1u);
  runTo(now + 1000);
  EXPECT_TRUE(audio->isActive(3)) << "paused, so it does not run out";
  audio->resume(3);
  // The stream lasts 250 ms and none of it ran during the pause, so 300 ms are enough to finish
  // it.
  runTo(now + 300);
  EXPECT_FALSE(audio->isActive(3));
}

TEST_F(LaterLoadTest, PlaysWhileTheThreadReadsEachSoundOnceAndAClosedAudioReadsNoMore) {
  std::vector<Sound> sounds;
  for (int i = 0; i < 48; ++i)
    sounds.push_back(audio->loadSoundLater(dir.write("fx" + std::to_string(i) + ".wav", sineWav(20 + i))));
  audio->startBackgroundLoads();
  // The engine thread plays them from the last while the loading thread reads them from the first.
  for (int i = 47; i >= 0; --i) EXPECT_NE(audio->play(sounds[static_cast<size_t>(i)], on(1 + i % 32)), 0);
  ASSERT_TRUE(waitForLoads());
  // The two threads meet somewhere in the middle, and a sound wanted by both must still be read
  // only once.
  EXPECT_EQ(rec->calls("load").size(), 48u);
  for (int i = 0; i < 48; ++i) {
    EXPECT_EQ(loadsOf(dir.path("fx" + std::to_string(i) + ".wav")), 1u) << i;
    EXPECT_NEAR(sounds[static_cast<size_t>(i)].durationMs(), 20 + i, 1) << i;
  }

  // Closed while its thread reads: the thread ends, and handles kept read nothing more.
  std::vector<Sound> more;
  for (int i = 0; i < 48; ++i)
    more.push_back(audio->loadSoundLater(dir.path("fx" + std::to_string(i) + ".wav")));
  audio->startBackgroundLoads();
  audio.reset();
  for (const Sound& s : more) {
    // A handle may outlive its Audio. It was either read before the close, and then lasts at least
    // 20 ms, or it stays unread with length 0.
    const double ms = s.durationMs();
    EXPECT_TRUE(ms == 0 || ms > 19) << ms;
  }
}

// The desktop's order: the landing sets volumes, asks for its music and stops channels before the device
// is open; the device opens after the first picture, and only then are sounds read.
TEST_F(AudioTest, ADeferredBackendOpensWhenToldOrAtTheFirstLoadAndHandsOnWhatWasSetBefore) {
  RecordingAudioBackend* opened = nullptr;
  int opens = 0;
  auto makeDeferred = [&] {
    return std::make_unique<DeferredAudioBackend>([&]() -> std::unique_ptr<AudioBackend> {
      // Counts the openings, so the test can show that the device is opened late and once only.
      ++opens;
      auto b = std::make_unique<RecordingAudioBackend>();
      opened = b.get();
      return b;
    });
  };
  auto deferred = makeDeferred();
  DeferredAudioBackend* d = deferred.get();
  // This destroys the fixture's first Audio together with its recorder, so `rec` must not be used
  // in this test; `opened` takes its place.
  audio = std::make_unique<Audio>(std::move(deferred), console);
  audio->setLoadingInBackground(true);
  audio->setVolume(1, 0.25);
  const Sound tune = audio->loadStreamLater(longWav);
  EXPECT_EQ(audio->play(tune, on(1)), 1);
  // Channel 5 has never played. Stopping it, like the pause and resume of the waiting music, must
  // be settled without the device.
  audio->stop(5);
  audio->pause(1);
  audio->resume(1);
  runTo(100);
  EXPECT_EQ(opens, 0) << "nothing before the open needs the device";
  EXPECT_FALSE(d->isOpen());
  EXPECT_EQ(d->name(), "deferred");

  d->open();
  // A second open does nothing, as the count below confirms.
  d->open();
  ASSERT_EQ(opens, 1);
  EXPECT_EQ(d->name(), "recording");
  EXPECT_DOUBLE_EQ(opened->level(1), 0.25) << "a volume set before the open holds after it";
  EXPECT_DOUBLE_EQ(opened->level(2), 1.0);
  audio->startBackgroundLoads();
  for (int i = 0; i < 5000 && !audio->backgroundLoadsDone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  runTo(now + 16);
  ASSERT_EQ(opened->calls("play").size(), 1u) << "the music asked before the open starts once read";
  EXPECT_EQ(opened->calls("play")[0].file, longWav);
  EXPECT_DOUBLE_EQ(opened->calls("play")[0].volume, 0.25);
  std::vector<Completion> done;
  PlayOptions o = on(1);
  o.onComplete = recordInto(done);
  // Channel 1 is still playing the earlier request. That play had no callback, so the one
  // completion counted below belongs to this play.
  audio->play(tune, o);
  runTo(now + 1100);
  EXPECT_EQ(done.size(), 1u) << "plays end through the opened backend";

  // A sound wanted at once opens the device there and then, once.
  opens = 0;
  auto again = makeDeferred();
  d = again.get();
  audio = std::make_unique<Audio>(std::move(again), console);
  // A plain load has to read its file now, so it cannot wait for open() and opens the device
  // itself.
  EXPECT_EQ(audio->play(audio->loadSound(shortWav), on(3)), 3);
  EXPECT_TRUE(d->isOpen());
  d->open();
  EXPECT_EQ(opens, 1);
  // `opened` points at the second recorder by now, so the plays of the first are not counted.
  EXPECT_EQ(opened->calls("play").size(), 1u);

  // An opener that gives nothing leaves a silent backend that still keeps time.
  audio = std::make_unique<Audio>(std::make_unique<DeferredAudioBackend>(nullptr), console);
  EXPECT_EQ(audio->play(audio->loadSound(shortWav), on(2)), 2);
  EXPECT_EQ(audio->backend().name(), "silent");
}

// The SDL_mixer backend on the silent driver: real time, so the checks poll with a generous limit.
class SdlAudioTest : public ::testing::Test {
 protected:
  test::TestConsole console;
  // Done here rather than in a constructor because a skip set in SetUp() keeps the test body from
  // running with a null `audio`.
  void SetUp() override {
    std::string error;
    auto backend = SdlAudioBackend::open(error);
    if (!backend) GTEST_SKIP() << "no SDL audio: " << error;
    sdl = backend.get();
    audio = std::make_unique<Audio>(std::move(backend), console);
  }

  // Delivers completions until `done` holds or `limitMs` of real time pass.
  template <typename Pred>
  bool pollUntil(Pred done, int limitMs = 3000) {
    // The limit is counted in sleeps of 5 ms. A predicate that is never true turns this into a
    // plain wait that keeps delivering.
    for (int i = 0; i < limitMs / 5 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      audio->update(i * 5.0);
      audio->deliverCompletions();
    }
    return done();
  }

  TempDir dir;
  SdlAudioBackend* sdl = nullptr;
  std::unique_ptr<Audio> audio;
};

TEST_F(SdlAudioTest, PlaysEndAndReportOnceOnTheEngineThread) {
  EXPECT_EQ(sdl->name(), "sdl");
  const Sound s = audio->loadSound(dir.write("tone.wav", sineWav(60, 22050, 1)));
  ASSERT_FALSE(s.empty());
  EXPECT_NEAR(s.durationMs(), 60, 1);
  const std::thread::id engineThread = std::this_thread::get_id();
  std::vector<std::pair<int, bool>> done;
  bool onEngineThread = true;
  PlayOptions o;
  o.channel = 32;
  o.loops = 1;
  // The mixer may notice the end on its own audio thread, so the callback checks that it was
  // carried over to the thread that delivers.
  o.onComplete = [&](int ch, bool completed) {
    onEngineThread = onEngineThread && std::this_thread::get_id() == engineThread;
    done.emplace_back(ch, completed);
  };
  ASSERT_EQ(audio->play(s, o), 32);
  EXPECT_TRUE(audio->isActive(32));
  ASSERT_TRUE(pollUntil([&] { return !done.empty(); }));
  // One entry for a sound played twice: a loop's turn is not reported as an end.
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{32, true}}));
  EXPECT_TRUE(onEngineThread);
  EXPECT_EQ(audio->findFreeChannel(), 1);

  // A long play displaced by another: one "cut" for it, and the new one plays on.
  done.clear();
  const Sound longer = audio->loadSound(dir.write("long.wav", sineWav(3000)));
  o.loops = 0;
  audio->play(longer, o);
  audio->play(longer, o);
  // Far shorter than the 3000 ms sound, so only the displaced play can report here.
  pollUntil([] { return false; }, 300);
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{32, false}}));
  EXPECT_TRUE(audio->isActive(32));
  audio->stop(32);
  pollUntil([] { return false; }, 100);
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{32, false}, {32, false}}));
}

// The mixer reads music and effects on the loading thread while the engine's thread plays: the music
// waits on its channel and starts as the mixer's music once read; effects played meanwhile sound at once.
TEST_F(SdlAudioTest, SoundsReadOnTheLoadingThreadPlayAsTheirOwn) {
  audio->setLoadingInBackground(true);
  const Sound tune = audio->loadStreamLater(dir.write("tune.wav", sineWav(200, 44100, 2)));
  std::vector<Sound> effects;
  for (int i = 0; i < 12; ++i)
    effects.push_back(audio->loadSoundLater(dir.write("fx" + std::to_string(i) + ".wav", sineWav(40 + i))));
  std::vector<std::pair<int, bool>> done;
  PlayOptions o;
  o.channel = 1;
  o.onComplete = [&](int ch, bool completed) { done.emplace_back(ch, completed); };
  ASSERT_EQ(audio->play(tune, o), 1);
  EXPECT_EQ(sdl->musicChannel(), 0) << "not read yet";
  audio->startBackgroundLoads();
  // Played from the last to the first, against the order in which they were registered, while the
  // loading thread may be reading the same list.
  for (int i = 11; i >= 0; --i) {
    PlayOptions fx;
    fx.channel = 20 + i;
    EXPECT_EQ(audio->play(effects[static_cast<size_t>(i)], fx), 20 + i);
  }
  ASSERT_TRUE(pollUntil([&] { return sdl->musicChannel() == 1; }));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  ASSERT_TRUE(pollUntil([&] { return !done.empty(); }));
  // The effects have no callback, so the only report is the music's.
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, true}}));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(effects[static_cast<size_t>(i)].durationMs(), 40 + i, 1) << i;
  EXPECT_TRUE(audio->backgroundLoadsDone());
}

// Streams are the mixer's one music, read as they play, yet keep the channel rules of any sound.
TEST_F(SdlAudioTest, StreamsPlayAsMusicOnTheirChannel) {
  const Sound tune = audio->loadStream(dir.write("tune.wav", sineWav(200, 44100, 2)));
  ASSERT_TRUE(tune.isStream());
  EXPECT_NEAR(tune.durationMs(), 200, 5);
  std::vector<std::pair<int, bool>> done;
  PlayOptions o;
  o.channel = 7;
  o.loops = 1;
  o.onComplete = [&](int ch, bool completed) { done.emplace_back(ch, completed); };
  audio->setVolume(7, 0.25);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(audio->play(tune, o), 7);
  EXPECT_EQ(sdl->musicChannel(), 7);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // An argument of -1 asks the mixer for the music volume without changing it.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  audio->setVolume(7, 0.5);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(audio->findFreeChannel(), 1);
  ASSERT_TRUE(pollUntil([&] { return !done.empty(); }));
  // Two plays last 400 ms; the bound of 300 clears a single play of 200 and leaves room for
  // buffering.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "two plays, not one";
  // Waits on after the first report, so that a second one for the same play would be caught below.
  pollUntil([] { return false; }, 100);
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{7, true}}));
  EXPECT_FALSE(audio->isActive(7));
  EXPECT_EQ(sdl->musicChannel(), 0);

  // Displaced on its channel, paused and resumed, then stopped: one "cut" for each play.
  done.clear();
  const Sound song = audio->loadStream(dir.write("song.wav", sineWav(3000)));
  o.loops = 0;
  audio->play(song, o);
  audio->play(song, o);
  audio->pause(7);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio->resume(7);
  EXPECT_EQ(Mix_PausedMusic(), 0);

  // A second stream while the music is busy elsewhere still sounds, on its own channel.
  o.channel = 3;
  ASSERT_EQ(audio->play(song, o), 3);
  EXPECT_EQ(sdl->musicChannel(), 7);
  // The mixer has only one music, and channel 7 holds it, so this stream sounds on an ordinary
  // mixer channel.
  EXPECT_EQ(Mix_Playing(3), 1);
  audio->stop(7);
  audio->stop(3);
  pollUntil([] { return false; }, 100);
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{7, false}, {7, false}, {3, false}}));
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(sdl->musicChannel(), 0);
}

// Sounds whose two sides are alike on the stereo device (mono files among them) are held as one side while
// idle: a play sounds the very samples the mixer makes of the file, in one form shared by every channel
// playing it, and the sound is one side again once its plays have ended, been stopped or been displaced.
// A sound with differing sides is held as the mixer reads it.
TEST_F(SdlAudioTest, SoundsWithLikeSidesAreHeldAsOneAndPlayTheMixersOwnSamples) {
  std::string differing = sineWav(80, 44100, 2);
  // The header takes 44 bytes and each frame 4, so this is byte 44 + 40 + 2 = 86. One flipped bit
  // in one sample is enough to make the sides differ.
  differing[44 + 2 * 2 * 10 + 2] ^= 0x40;  // the right side of the 11th frame
  const struct {
    const char* name;
    std::string wav;
    bool oneSide;
  } cases[] = {{"mono.wav", sineWav(80, 22050, 1), true},
               {"alike.wav", sineWav(80, 44100, 2), true},
               {"differing.wav", differing, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.name, c.wav);
    const Sound s = audio->loadSound(path);
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s.durationMs(), 80, 1);
    bool ended = false;
    PlayOptions o;
    o.channel = 5;
    o.onComplete = [&](int, bool completed) { ended = completed; };
    ASSERT_EQ(audio->play(s, o), 5);
    EXPECT_EQ(sdl->oneSidedPlays(), c.oneSide ? 1u : 0u);
    // The mixer's own reading of the file is the reference. The test owns this chunk and frees it;
    // the playing one belongs to the backend.
    Mix_Chunk* own = Mix_LoadWAV(path.c_str());
    ASSERT_NE(own, nullptr);
    const Mix_Chunk* playing = Mix_GetChunk(5);
    ASSERT_NE(playing, nullptr);
    ASSERT_EQ(playing->alen, own->alen);
    // Compares every byte, so a copy rebuilt from one side must match exactly and not just sound
    // alike.
    EXPECT_EQ(std::memcmp(playing->abuf, own->abuf, own->alen), 0);
    EXPECT_EQ(playing->volume, own->volume);
    Mix_FreeChunk(own);
    ASSERT_TRUE(pollUntil([&] { return ended; }));
    // By the time the end is told, the two-sided form made for the play has been given up.
    EXPECT_EQ(sdl->oneSidedPlays(), 0u);
  }
  const Sound longer = audio->loadSound(dir.write("long.wav", sineWav(3000)));
  PlayOptions o;
  o.channel = 7;
  ASSERT_EQ(audio->play(longer, o), 7);
  // Displaces the play above. Its late report from the mixer must not release the form that the
  // new play on the same channel uses.
  ASSERT_EQ(audio->play(longer, o), 7);
  o.channel = 8;
  ASSERT_EQ(audio->play(longer, o), 8);
  pollUntil([] { return false; }, 100);
  EXPECT_EQ(sdl->oneSidedPlays(), 2u) << "the displaced play's report leaves the new play its sound";
  EXPECT_EQ(Mix_Playing(7), 1);
  EXPECT_EQ(Mix_GetChunk(7), Mix_GetChunk(8)) << "one form for both channels";
  audio->stop(7);
  // The count falls with the stop itself, before any delivery.
  EXPECT_EQ(sdl->oneSidedPlays(), 1u);
  pollUntil([] { return false; }, 50);
  EXPECT_EQ(Mix_Playing(8), 1) << "the other channel plays on";
  audio->stop(8);
  EXPECT_EQ(sdl->oneSidedPlays(), 0u);
}

TEST_F(SdlAudioTest, MissingAndCorruptFilesLoadAsNoSound) {
  console.clear();
  EXPECT_TRUE(audio->loadSound(dir.path("missing.wav")).empty());
  const std::string bad = dir.write("bad.mp3", std::string(500, 'x'));
  EXPECT_TRUE(audio->loadSound(bad).empty());
  EXPECT_TRUE(audio->loadStream(bad).empty());
  // One line for each failed load; the second and third are about the corrupt file, loaded once as
  // a sound and once as a stream.
  ASSERT_EQ(console.lines().size(), 3u);
  // The line names the file and says what it is, not which decoder the mixer tried last.
  for (size_t i : {1u, 2u}) {
    const std::string& line = console.lines()[i];
    EXPECT_NE(line.find(bad), std::string::npos) << line;
    EXPECT_NE(line.find("not a sound file"), std::string::npos) << line;
    EXPECT_EQ(line.find("ModPlug"), std::string::npos) << line;
  }
}

TEST_F(SdlAudioTest, HeaderLengthOfAnEncodedMp3MatchesTheDecodedOne) {
  // Needs an outside encoder, so a machine without it skips the test and does not fail it.
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  const std::string wav = dir.write("speech.wav", sineWav(1500, 44100, 1));
  const std::string mp3 = dir.path("speech.mp3");
  ASSERT_EQ(std::system(("lame --quiet -b 64 '" + wav + "' '" + mp3 + "'").c_str()), 0);
  const Sound decoded = audio->loadSound(mp3);
  ASSERT_FALSE(decoded.empty());
  const auto header = soundFileDurationMs(mp3);
  ASSERT_TRUE(header);
  // An MP3 holds whole frames of 1152 samples, about 26 ms at 44.1 kHz, and encoders pad the ends,
  // so the lengths agree only to within about a frame.
  EXPECT_NEAR(*header, decoded.durationMs(), 30);
  EXPECT_NEAR(*header, 1500, 30);
}

// SDL_AUDIODRIVER naming a driver that does not exist, as on a machine with no sound card.
class NoDeviceTest : public ::testing::Test {
 protected:
  test::TestConsole console;
  // The old value is kept as an optional, because a variable that was unset must be unset again
  // and not left empty.
  void SetUp() override {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    if (old) saved_ = old;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  // Runs after a failed test too; otherwise the made-up driver would stay in force for later tests
  // in this process.
  void TearDown() override {
    if (saved_) {
      setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(NoDeviceTest, FallsBackToTheSilentDriver) {
  auto backend = openAudioBackend(console);
  ASSERT_EQ(backend->name(), "sdl");
  // The cast is valid only because the assertion above has stopped the test for any other backend.
  EXPECT_EQ(static_cast<SdlAudioBackend&>(*backend).driver(), "dummy");
  EXPECT_TRUE(console.contains("dummy"));
  Audio audio(std::move(backend), console);
  TempDir dir;
  EXPECT_EQ(audio.play(audio.loadSound(dir.write("t.wav", sineWav(50)))), 1);
}

TEST_F(NoDeviceTest, RunsOnARecorderWhenNoDriverOpens) {
  // The list names the drivers to fall back on. With none of them real either, the silent backend
  // is what remains.
  auto backend = openAudioBackend(console, {"no-such-driver-either"});
  EXPECT_EQ(backend->name(), "silent");
  EXPECT_TRUE(console.contains("running silent"));
  Audio audio(std::move(backend), console);
  TempDir dir;
  bool done = false;
  PlayOptions o;
  o.onComplete = [&](int, bool completed) { done = completed; };
  EXPECT_EQ(audio.play(audio.loadSound(dir.write("t.wav", sineWav(50))), o), 1);
  // One step past the 50 ms length is enough, since the silent backend ends plays by the time it
  // is given.
  audio.update(100);
  audio.deliverCompletions();
  EXPECT_TRUE(done) << "plays still end, so sequences go on";
}

}  // namespace

// When the loop must wake for the audio: a little before a play ends by its length and every frame until
// its end is told, at once while a fade runs or a completion waits; never for an endless loop or a pause.
TEST_F(AudioTest, NextWorkComesBeforeAPlaysEndAndNeverForEndlessOrPausedPlays) {
  const Sound s = audio->loadSound(longWav);
  runTo(0);
  EXPECT_FALSE(audio->nextWorkMs()) << "nothing plays";
  std::vector<Completion> ends;
  PlayOptions once = on(1);
  once.onComplete = recordInto(ends);
  audio->play(s, once);
  ASSERT_TRUE(audio->nextWorkMs());
  // The play began at 0 and lasts 1000 ms, so the loop is asked back 50 ms earlier, at 950.
  EXPECT_NEAR(*audio->nextWorkMs(), 950, 1) << "50 ms before its length runs out";
  runTo(400);
  audio->pause(1);
  EXPECT_FALSE(audio->nextWorkMs()) << "paused";
  runTo(1400);
  audio->resume(1);
  const double resumed = now;
  ASSERT_TRUE(audio->nextWorkMs());
  // 400 ms were played before the pause, which leaves 600. The tolerance covers the frame between
  // the audio's last update and `now`.
  EXPECT_NEAR(*audio->nextWorkMs(), now + 600 - 50, 20) << "what was left, from the resume";
  PlayOptions forever = on(2, -1);
  forever.onComplete = recordInto(ends);
  audio->play(s, forever);
  EXPECT_NEAR(*audio->nextWorkMs(), now + 600 - 50, 20) << "an endless loop adds nothing";
  // Inside the last 50 ms but before the end at about 600, so nothing is reported yet and each
  // frame is wanted.
  runTo(resumed + 570);
  ASSERT_EQ(ends.size(), 0u);
  ASSERT_TRUE(audio->nextWorkMs());
  EXPECT_LE(*audio->nextWorkMs(), now) << "every frame from shortly before the end until it is told";
  runTo(resumed + 1000);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FALSE(audio->nextWorkMs()) << "only the endless loop is left";
  audio->stop(2);
  EXPECT_TRUE(audio->nextWorkMs() && *audio->nextWorkMs() <= now) << "a stop's completion waits";
  // Runs exactly one frame, enough to deliver the stop's completion and leave nothing to wake for.
  runTo(now);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_FALSE(audio->nextWorkMs());
}
