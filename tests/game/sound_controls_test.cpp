// The sound service over the recording mixer: channel rotation, loop channels, the two-sound sequence,
// the silent names, "onSoundComplete", and the music switch with what it stores.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/io/KeyValueStore.h"
#include "engine/runtime/Engine.h"
#include "game/common/comp_sound-control.h"
#include "support/RecordingAudioBackend.h"

namespace {

using game::SoundControls;

// Remembers every buffer it hands out, so a test can see when one is let go.
class TrackingBackend : public eng::RecordingAudioBackend {
 public:
  // Passes the load on to the recording mixer and notes a successful result under its path. A
  // failed load leaves no entry, so that path never counts as released.
  std::shared_ptr<eng::SoundBuffer> load(const std::string& path, bool stream, double nowMs,
                                         std::string& error) override {
    auto b = RecordingAudioBackend::load(path, stream, nowMs, error);
    if (b) loaded[path].push_back(b);
    return b;
  }
  // True only when the path was loaded at least once and each buffer handed out for it is gone. A
  // path that was never loaded gives false, so a mistyped path fails a test instead of passing it.
  bool released(const std::string& path) const {
    const auto it = loaded.find(path);
    if (it == loaded.end()) return false;
    for (const auto& w : it->second)
      if (!w.expired()) return false;
    return true;
  }
  // Weak pointers, because a shared one held here would keep the buffer alive and released() could
  // never become true.
  std::map<std::string, std::vector<std::weak_ptr<eng::SoundBuffer>>> loaded;
};

// The service is given resource paths, while the mixer records them under "res/":
// "Assets/Sound/roar.mp3" is recorded as "res/Assets/Sound/roar.mp3".
std::string full(const std::string& resource) {
  return "res/" + resource;
}

// A service wired to a real engine loop and a recording mixer. Time moves only through
// engine.advance(), so sound ends and their events come at moments the test picks.
struct Fixture {
  eng::Engine engine{eng::EngineConfig{}};
  // Not owned: it points into the mixer that audio holds, so it is valid only while audio lives.
  TrackingBackend* rec = nullptr;
  std::unique_ptr<eng::Audio> audio;
  eng::MemoryKeyValueStore store{engine.console()};
  std::unique_ptr<SoundControls> sc;
  int completions = 0;

  Fixture() {
    auto backend = std::make_unique<TrackingBackend>();
    // Taken before the move below, which leaves the local pointer empty.
    rec = backend.get();
    audio = std::make_unique<eng::Audio>(std::move(backend), engine.console());
    // Sounds progress at the start of a frame, and their ends are delivered separately in the
    // completion pump. Without both hooks no effect would ever report its end.
    engine.addFrameStart([this](double now) { audio->update(now); });
    engine.addCompletionPump([this](double) { audio->deliverCompletions(); });
    sc = std::make_unique<SoundControls>(engine, *audio, store);
    sc->construct();
    sc->addEventListener("onSoundComplete", [this](const eng::Event&) {
      ++completions;
      return false;
    });
  }
  // The service was built on a reference to *audio, so it goes first. Resetting it again after a
  // test has already done so is harmless.
  ~Fixture() {
    sc.reset();
    audio.reset();
  }
  // Loads effects that last `ms` each, from "Assets/Sound/<name>.mp3".
  void load(const std::vector<std::string>& names, double ms = 300) {
    SoundControls::EffectTable table;
    for (const auto& n : names) {
      const std::string res = "Assets/Sound/" + n + ".mp3";
      // The length has to be known before prepare_effect() below, which is where the file gets
      // loaded.
      rec->setDuration(full(res), ms);
      table[n] = res;
    }
    sc->prepare_effect(table);
  }
  // Only sets the length and returns the resource path; naming and playing are left to the test.
  // The default minute outlasts every advance made in the music tests, so a track never ends by
  // itself.
  std::string music(const std::string& name, double ms = 60000) {
    const std::string res = "Assets/Sound/music/" + name + ".mp3";
    rec->setDuration(full(res), ms);
    return res;
  }
  // Channels in the order the plays happened. Effects, loops and music all land in the same
  // record, so a test that mixes them sees them all.
  std::vector<int> playChannels() const {
    std::vector<int> out;
    for (const auto& c : rec->calls("play")) out.push_back(c.channel);
    return out;
  }
  // Reads the store itself, not the service's own copy, so it shows what would be found at a next
  // start; "nil" means nothing was written.
  std::string stored(const std::string& key) const {
    const auto v = store.get(key);
    return v ? v->toString() : "nil";
  }
};

TEST(SoundControls, EffectsRotateOverChannelsTenToThirty) {
  Fixture f;
  f.load({"pop1"});
  std::vector<int> expected;
  for (int i = 0; i < 22; ++i) {
    f.sc->play_effect("pop1");
    // Twenty-one channels in turn: i = 0 gives 10, i = 20 gives 30, and i = 21 gives 10 again.
    expected.push_back(10 + i % 21);
  }
  EXPECT_EQ(f.playChannels(), expected);  // the 22nd is on channel 10 again
  // The reading is one ahead of the channel the next effect would take: the 22nd play used 10, the
  // next would use 11, and this gives 12.
  EXPECT_EQ(f.sc->get_chanel(), 12);
  // Has to run before the low play below, whose volume of 0.3 would break it.
  for (const auto& v : f.rec->calls("volume")) EXPECT_DOUBLE_EQ(v.volume, 0.9) << v.text();
  f.sc->play_effect_low("pop1");
  EXPECT_DOUBLE_EQ(f.rec->calls("volume").back().volume, 0.3);
}

TEST(SoundControls, SinglePlaysReachChannelsThirtyOneToThirtyTwoThenWrapToEight) {
  Fixture f;
  f.load({"a", "b"});
  // The names alternate because a single play of the name just played is dropped while it still
  // sounds. Channels 10 to 32 take 23 plays, so the 24th is the one that wraps to 8.
  for (int i = 0; i < 24; ++i) f.sc->play_effect_single(i % 2 ? "b" : "a");
  std::vector<int> expected;
  for (int ch = 10; ch <= 32; ++ch) expected.push_back(ch);
  expected.push_back(8);
  EXPECT_EQ(f.playChannels(), expected);
  // An ordinary effect after the wrap goes on from 9.
  f.sc->play_effect("a");
  EXPECT_EQ(f.playChannels().back(), 9);
}

TEST(SoundControls, SinglePlayOfTheSameNameWaitsForItsEnd) {
  Fixture f;
  f.load({"sponge", "bubble"}, 200);
  f.sc->play_effect_single("sponge");
  f.sc->play_effect_single("sponge");
  EXPECT_EQ(f.playChannels().size(), 1u);
  f.sc->play_effect_single("bubble");
  f.sc->play_effect_single("sponge");  // another name in between lets it play at once
  EXPECT_EQ(f.playChannels().size(), 3u);
  // Past the 200 ms length, so all three sounds that started have ended. The dropped second play
  // sends no event, hence three and not four.
  f.engine.advance(250);
  EXPECT_EQ(f.completions, 3);
  // The same name as the last single play, but that one is over now, so it is heard.
  f.sc->play_effect_single("sponge");
  EXPECT_EQ(f.playChannels().size(), 4u);
}

TEST(SoundControls, CompletionArrivesWhenTheEffectEnds) {
  Fixture f;
  f.load({"click"}, 200);
  f.sc->play_effect("click");
  f.engine.advance(150);
  EXPECT_EQ(f.completions, 0);
  // 250 ms in all, past the effect's 200; the check before it stood at 150.
  f.engine.advance(100);
  EXPECT_EQ(f.completions, 1);
}

TEST(SoundControls, EffectCutShortByTheRotationStillReportsItsEnd) {
  // With 21 channels in turn only a long effect is still playing when its channel comes round again;
  // the newer play takes the channel, and a listener waiting for the older one is not left hanging.
  Fixture f;
  f.load({"long"}, 60000);
  // Plays 1 to 21 fill channels 10 to 30, and the 22nd takes channel 10 from the first.
  for (int i = 0; i < 22; ++i) f.sc->play_effect("long");
  // Far short of the minute each sound lasts, so the single completion can only come from the
  // displaced play.
  f.engine.advance(20);
  EXPECT_EQ(f.completions, 1);
  EXPECT_TRUE(f.rec->isPlaying(10));
}

class SilentName : public ::testing::TestWithParam<const char*> {};

TEST_P(SilentName, PlaysNothingSendsNothingButAdvancesTheCounter) {
  Fixture f;
  f.load({"cheer", "click"});
  f.sc->play_effect(GetParam());
  f.sc->play_effect_single(GetParam());
  f.engine.advance(1000);
  EXPECT_TRUE(f.rec->calls("play").empty());
  EXPECT_EQ(f.completions, 0);
  // Both silent calls moved the counter on, from 10 to 12, and the reading is one ahead of that.
  EXPECT_EQ(f.sc->get_chanel(), 13);
}

INSTANTIATE_TEST_SUITE_P(GameNames, SilentName,
                         ::testing::Values("aplause", "buttons-click", "kcheer", "panel-in", "panel-out",
                                           "place", "pop", "swipe"));

TEST(SoundControls, EffectsOffSendOneCompletionAtOnceFromPlayEffectOnly) {
  Fixture f;
  f.load({"cheer"});
  f.sc->disable_sounds();
  EXPECT_EQ(f.stored("sound"), "off");
  f.sc->play_effect("cheer");
  EXPECT_EQ(f.completions, 1);  // before returning
  // With effects off the name is not even looked at for a sound: an unknown one is answered with a
  // completion too, so a caller waiting for the end goes on.
  f.sc->play_effect("never-loaded");
  EXPECT_EQ(f.completions, 2);
  f.sc->play_effect_single("cheer");
  f.sc->play_effectseq({"cheer", "cheer"});
  EXPECT_FALSE(f.sc->play_loop("cheer").has_value());
  // Callers may hand back whatever play_loop() gave them, including the empty result from the line
  // above.
  f.sc->stop_loop(std::nullopt);
  // Time for a late event to show up; the single play and the sequence must stay silent for good,
  // not just at first.
  f.engine.advance(1000);
  EXPECT_EQ(f.completions, 2);
  EXPECT_TRUE(f.rec->calls("play").empty());
  // Unlike the silent names, effects that are switched off leave the counter at its start of 10,
  // which reads as 11.
  EXPECT_EQ(f.sc->get_chanel(), 11);
  EXPECT_FALSE(f.sc->has_sound_enabled());
  f.sc->enable_sounds();
  EXPECT_EQ(f.stored("sound"), "on");
  EXPECT_TRUE(f.sc->has_sound_enabled());
}

TEST(SoundControls, LoopsTakeChannelsThreeToSixThenTwo) {
  Fixture f;
  f.load({"blower"});
  std::vector<int> got;
  // A refused loop would be recorded as 0, which is no loop channel, so the comparison below would
  // fail.
  for (int i = 0; i < 5; ++i) got.push_back(f.sc->play_loop("blower").value_or(0));
  EXPECT_EQ(got, (std::vector<int>{3, 4, 5, 6, 2}));
  for (const auto& c : f.rec->calls("play")) EXPECT_EQ(c.loops, -1);
  // This is the loops' counter, separate from get_chanel() for effects, and it names the loop
  // channel taken last.
  EXPECT_EQ(f.sc->get_channel(), 2);
  f.sc->stop_loop(4);
  EXPECT_FALSE(f.rec->isPlaying(4));
  EXPECT_TRUE(f.rec->isPlaying(5));
}

TEST(SoundControls, SequencePlaysTheSecondAfterTheFirstWithoutAnEvent) {
  Fixture f;
  f.load({"name", "roar"}, 400);
  f.sc->play_effectseq({"name", "roar"});
  ASSERT_EQ(f.playChannels(), (std::vector<int>{10}));
  EXPECT_TRUE(f.rec->calls("volume").empty());  // the channel's own volume
  // The first sound lasts 400 ms: at 300 the second must not have started, and at 500 it must
  // have.
  f.engine.advance(300);
  EXPECT_EQ(f.playChannels().size(), 1u);
  f.engine.advance(200);
  ASSERT_EQ(f.rec->calls("play").size(), 2u);
  EXPECT_EQ(f.rec->calls("play")[1].file, full("Assets/Sound/roar.mp3"));
  EXPECT_NE(f.rec->calls("play")[1].channel, 10);
  f.engine.advance(1000);
  EXPECT_EQ(f.completions, 0);
  // A sequence does not move the effects' counter, which still reads as it would with nothing
  // played. The next ordinary effect therefore takes channel 10 as well.
  EXPECT_EQ(f.sc->get_chanel(), 11);
}

TEST(SoundControls, SequenceRestartedCutsTheFirstAndItsFollower) {
  Fixture f;
  f.load({"name", "roar", "cheer"}, 400);
  f.sc->play_effectseq({"name", "roar"});
  f.engine.advance(100);
  f.sc->play_effectseq({"cheer", "aplause"});  // "aplause" is silent: only the cheer is heard
  // Runs well past 400 ms, when the roar would have followed the name had the first sequence
  // survived.
  f.engine.advance(1000);
  std::vector<std::string> files;
  for (const auto& c : f.rec->calls("play")) files.push_back(c.file);
  EXPECT_EQ(files, (std::vector<std::string>{full("Assets/Sound/name.mp3"), full("Assets/Sound/cheer.mp3")}));
}

TEST(SoundControls, LoadingANameAgainReplacesItsSound) {
  Fixture f;
  f.rec->setDuration(full("Assets/Sound/Games/bubble-pop.mp3"), 100);
  f.rec->setDuration(full("Assets/Sound/wash/bubble-pop.mp3"), 100);
  f.sc->prepare_effect({{"bubble-pop", "Assets/Sound/Games/bubble-pop.mp3"}});
  // Both prepare calls fill the same set of names, so the later path wins whichever call brought
  // it.
  f.sc->prepare_effect_local({{"bubble-pop", "Assets/Sound/wash/bubble-pop.mp3"}});
  f.sc->play_effect("bubble-pop");
  EXPECT_EQ(f.rec->calls("play").back().file, full("Assets/Sound/wash/bubble-pop.mp3"));
  // A file that cannot be loaded leaves the name silent, its earlier sound dropped.
  f.sc->prepare_effect({{"bubble-pop", "Assets/Sound/missing.mp3"}});
  EXPECT_FALSE(f.sc->hasEffect("bubble-pop"));
  f.sc->play_effect("bubble-pop");
  EXPECT_EQ(f.rec->calls("play").size(), 1u);
}

TEST(SoundControls, MusicStartsOnChannelOneWithFadeInAndStoresOn) {
  Fixture f;
  const std::string jungle = f.music("Jungle");
  f.sc->set_music(jungle);
  EXPECT_TRUE(f.rec->calls("play").empty());  // naming plays nothing
  f.sc->play_music();
  const auto plays = f.rec->calls("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].channel, 1);
  EXPECT_EQ(plays[0].loops, -1);
  // For a play, the recorded time is the length of the fade-in.
  EXPECT_EQ(plays[0].ms, 5000);
  EXPECT_DOUBLE_EQ(f.rec->calls("volume").back().volume, 0.5);
  EXPECT_EQ(f.rec->calls("volume").back().channel, 1);
  EXPECT_EQ(f.stored("music"), "on");
  EXPECT_TRUE(f.sc->is_playing());
  EXPECT_TRUE(f.sc->has_music_enabled());
  // The same file named again keeps playing without a break.
  f.sc->set_music(jungle);
  f.sc->play_music();
  EXPECT_EQ(f.rec->calls("play").size(), 1u);
}

TEST(SoundControls, MusicChangeFadesInTheNewFileAndReleasesTheOld) {
  Fixture f;
  const std::string jungle = f.music("Jungle"), landing = f.music("Landing");
  f.sc->set_music(jungle);
  f.sc->play_music();
  // The second argument is the loop count: 0 plays the file once, while leaving it out repeats it
  // without end, as the -1 in the test above shows.
  f.sc->set_music(landing, 0);
  f.sc->play_music();
  const auto plays = f.rec->calls("play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].file, full(landing));
  EXPECT_EQ(plays[1].loops, 0);
  EXPECT_TRUE(f.rec->released(full(jungle)));
  EXPECT_FALSE(f.rec->released(full(landing)));
  // A path given to play_music itself is remembered but sets no changed mark: what plays goes on, and
  // the path is what a later start (after a stop) plays.
  f.sc->play_music(jungle);
  EXPECT_EQ(f.rec->calls("play").size(), 2u);
  EXPECT_EQ(f.sc->rememberedMusic(), jungle);
  f.sc->stop_music();
  // Needed because stop_music() also turns the switch off, and play_music() does nothing while it
  // is off.
  f.sc->enable_music();
  f.sc->play_music();
  EXPECT_EQ(f.rec->calls("play").back().file, full(jungle));
}

// A sequence cancelled by its owner stops the sound it is playing and never starts the next; a sound
// that has taken its channel since is not the sequence's to stop.
TEST(SoundControls, SequenceCancelledStopsItsSoundAndDropsTheRest) {
  // The name sounds from 0 to 400 ms and the roar from 400 to 800, so each time picks a stage of
  // the sequence. The stops include the one made when a new effect displaces a sound.
  const struct {
    double at;
    bool cheer;  // another effect played just before the cancel
    std::vector<const char*> heard;
    size_t stops;
  } cases[] = {
      {200, false, {"name"}, 1},                  // in the name: stopped, no roar
      {100, true, {"name", "cheer"}, 1},          // the cheer took channel 10: only its displacement
      {500, true, {"name", "roar", "cheer"}, 1},  // in the roar: the roar stopped, the cheer plays on
      {2000, false, {"name", "roar"}, 0},         // both over: nothing to stop
  };
  for (const auto& c : cases) {
    Fixture f;
    f.load({"name", "roar", "cheer"}, 400);
    int done = 0;
    // The callback runs once however the sequence finishes, by its own end or by a cancel.
    auto seq = f.sc->play_effectseq({"name", "roar"}, [&done] { ++done; });
    f.engine.advance(c.at);
    if (c.cheer) f.sc->play_effect("cheer");
    seq->cancel();
    // A second cancel must change nothing: no further stop and no second call of the callback.
    seq->cancel();
    f.engine.advance(2000);
    std::vector<std::string> files, expected;
    for (const auto& p : f.rec->calls("play")) files.push_back(p.file);
    for (const char* h : c.heard) expected.push_back(full(std::string("Assets/Sound/") + h + ".mp3"));
    EXPECT_EQ(files, expected) << c.at;
    EXPECT_EQ(done, 1) << c.at;
    EXPECT_TRUE(seq->ended()) << c.at;
    EXPECT_EQ(f.rec->calls("stop").size(), c.stops) << c.at;
  }
}

TEST(SoundControls, MusicSwitchedOffAndOnOnTheSameScreenComesBack) {
  Fixture f;
  const std::string jungle = f.music("Jungle");
  f.sc->set_music(jungle);
  f.sc->play_music();
  f.engine.advance(2000);
  f.sc->stop_music();
  // Switching off pauses the channel, yet switching on later starts a fresh play instead of
  // resuming it.
  EXPECT_EQ(f.rec->calls("pause").back().channel, 1);
  EXPECT_EQ(f.stored("music"), "off");
  EXPECT_EQ(f.sc->music.toString(), "off");
  EXPECT_FALSE(f.sc->has_music_enabled());
  EXPECT_FALSE(f.sc->is_playing());
  // Stopping keeps the path, which lets play_music() without an argument find the file again.
  EXPECT_EQ(f.sc->rememberedMusic(), jungle);
  f.sc->play_music();  // still off
  EXPECT_EQ(f.rec->calls("play").size(), 1u);

  f.sc->enable_music();
  EXPECT_EQ(f.stored("music"), "on");
  EXPECT_TRUE(f.sc->has_music_enabled());
  f.sc->play_music();
  const auto plays = f.rec->calls("play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].file, full(jungle));
  EXPECT_EQ(plays[1].ms, 5000);  // from the beginning, faded in
  EXPECT_TRUE(f.rec->isPlaying(1));
}

TEST(SoundControls, MusicStoredOffStaysSilentUntilSwitchedOn) {
  Fixture f;
  f.sc->music = "off";  // as start-up reads it
  f.sc->stop_music();
  const std::string landing = f.music("Landing");
  // Naming a file works while the switch is off; the path waits until the music is enabled and
  // played.
  f.sc->set_music(landing, 0);
  f.sc->play_music();
  EXPECT_TRUE(f.rec->calls("play").empty());
  f.sc->enable_music();
  f.sc->play_music();
  ASSERT_EQ(f.rec->calls("play").size(), 1u);
  EXPECT_EQ(f.rec->calls("play")[0].file, full(landing));
}

TEST(SoundControls, PlayMusicWithNothingNamedDoesNothing) {
  Fixture f;
  f.sc->play_music();
  f.sc->enable_music();
  f.sc->play_music();
  EXPECT_TRUE(f.rec->calls("play").empty());
  EXPECT_EQ(f.sc->rememberedMusic(), "");
}

TEST(SoundControls, StoredSwitchValues) {
  struct Case {
    std::optional<eng::Value> stored;
    bool off;
  };
  // Only the text "off" and a boolean false switch off. Nothing stored counts as on, and so does
  // the number 0, which is not treated as false.
  const Case cases[] = {
      {std::nullopt, false},     {eng::Value("on"), false}, {eng::Value("off"), true},
      {eng::Value(false), true}, {eng::Value(true), false}, {eng::Value(0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::switchIsOff(c.stored), c.off) << (c.stored ? c.stored->toString() : "absent");
  }
}

TEST(SoundControls, CompletionAfterTheServiceIsGoneDoesNothing) {
  Fixture f;
  f.load({"click"}, 100);
  f.sc->play_effect("click");
  f.sc->play_effectseq({"click", "click"});
  // Destroyed with an effect and a sequence still sounding. Their ends fall inside the next
  // advance, and neither may reach the dead service or start the sequence's second sound.
  f.sc.reset();
  f.engine.advance(500);
  EXPECT_EQ(f.completions, 0);
}

TEST(SoundControls, DisposeStopsTheMusicAndForgetsEveryEffect) {
  Fixture f;
  f.load({"click"});
  f.sc->set_music(f.music("Jungle"));
  f.sc->play_music();
  // Fetched before dispose() so its removal can still be checked afterwards.
  const auto group = f.sc->group();
  f.sc->dispose();
  EXPECT_FALSE(f.rec->isPlaying(1));
  EXPECT_TRUE(f.rec->released(full("Assets/Sound/music/Jungle.mp3")));
  EXPECT_TRUE(f.rec->released(full("Assets/Sound/click.mp3")));
  EXPECT_TRUE(group->isRemoved());
  f.sc->play_effect("click");
  // The one play is the music's; the click finds no sound once its effects are forgotten.
  EXPECT_EQ(f.rec->calls("play").size(), 1u);
}

}  // namespace
