// The cartoon character on the generated keeper files: play counts, the sounds its animations mark, the
// frame clock that stops with the character, the rise, pause and drop, cancelled sequences, and a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundInfo.h"
#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlRenderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Classes/Animal.h"
#include "game/Classes/AnimalAnimation.h"
#include "game/common/comp_sound-control.h"
#include "support/GameFixture.h"
#include "support/Ink.h"

namespace {

using game::Animal;
using game::AnimalAnimation;

const std::vector<std::string> kAnimations = {"clapping",  "dancing", "hooray",   "jumping 1",
                                              "jumping 2", "singing", "smilling", "thank you",
                                              "yes1",      "yes 2",   "hello",    "hmm"};

// A game with only the sound service started, and a view for the character.
struct Keeper : game::test::GameFixture {
  Keeper() {
    g->sound_controls = std::make_unique<game::SoundControls>(*engine, g->audio(), g->store());
    g->sound_controls->construct();
    view = std::make_shared<eng::Group>();
    engine->stage().insert(view);
  }
  double frame() const { return engine->frameMs(); }
  // Plays of the character's sounds, by file name.
  std::vector<std::string> characterPlays() const {
    std::vector<std::string> out;
    for (const auto& c : audioLog->calls("play"))
      if (c.file.find("Assets/Character/audio/") != std::string::npos)
        out.push_back(std::filesystem::path(c.file).filename().string());
    return out;
  }
  // Seconds of an animation as authored.
  double seconds(const std::string& name) {
    const auto atlas = eng::Atlas::load(
        engine->console(), engine->files().path("Assets/Character/PIMKOL.atlas", eng::Dir::Resource));
    const auto data = eng::SkeletonData::load(
        engine->console(), engine->files().path("Assets/Character/PIMKOL.json", eng::Dir::Resource), *atlas,
        Animal::animationScale);
    return data->duration(name).value_or(-1);
  }
  std::shared_ptr<eng::Group> view;
};

// How often an event came, and when.
struct Tally {
  std::vector<double> at;
  void listen(const eng::ObjectPtr& o, const std::string& event, eng::Engine& e) {
    o->addEventListener(event, [this, &e](const eng::Event&) {
      at.push_back(e.nowMs());
      return false;
    });
  }
};

TEST(CharacterFiles, TwelveAnimationsWithSoundEventsAndSoundsThatFit) {
  Keeper s;
  const auto& files = s.engine->files();
  s.console().clear();
  const auto atlas =
      eng::Atlas::load(s.console(), files.path("Assets/Character/PIMKOL.atlas", eng::Dir::Resource));
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 1u);
  EXPECT_EQ(atlas->pages()[0].name, "PIMKOL.png");
  EXPECT_EQ(atlas->pages()[0].width, 1024);
  const auto data = eng::SkeletonData::load(
      s.console(), files.path("Assets/Character/PIMKOL.json", eng::Dir::Resource), *atlas);
  ASSERT_TRUE(data);
  // Every part, slot, timeline and key of the files is one the runtime reads.
  EXPECT_TRUE(s.console().lines().empty()) << s.console().lines().front();
  EXPECT_EQ(data->animations().size(), kAnimations.size());
  for (const auto& name : kAnimations) {
    SCOPED_TRACE(name);
    const eng::Animation* a = data->findAnimation(name);
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->duration, 1.0);
    EXPECT_LE(a->duration, 2.5);
    ASSERT_EQ(a->events.size(), 1u);
    EXPECT_EQ(a->events[0].name, "snd_start");
    EXPECT_DOUBLE_EQ(a->events[0].time, 0.05);
    // The animation plays 1.2 times as fast as written; its sound must be over by its end.
    const auto ms =
        eng::soundFileDurationMs(files.path("Assets/Character/audio/" + name + ".mp3", eng::Dir::Resource));
    ASSERT_TRUE(ms.has_value());
    EXPECT_LE(*ms, a->duration * 1000 / 1.2);
  }
  // Standing on its origin, the unscaled keeper is at most 340 units tall, so halved it hides 170 below.
  eng::Skeleton sk(data);
  const eng::Bounds b = sk.group()->localBounds();
  EXPECT_LE(b.height(), 340);
  EXPECT_NEAR(b.yMin, 0, 3);
}

struct PlaysCase {
  std::string animation;
  int plays;
};

class CharacterPlays : public ::testing::TestWithParam<PlaysCase> {};

// Each play passes the animation's sound event once, and only the last play ends the entry.
TEST_P(CharacterPlays, PlaysItsCountAndEndsOnce) {
  Keeper s;
  const auto [name, plays] = GetParam();
  auto animal = Animal::construct(*s.g, name);
  s.view->insert(animal);
  animal->prepareAnimation();
  Tally ended;
  ended.listen(animal, "onAnimationEnded", *s.engine);
  animal->setAnimation(name, plays);
  animal->playAnimation();
  EXPECT_TRUE(animal->isAnimationActive());
  // A frame of no time, then 20 ms of animation per frame.
  const double frames = 1 + plays * s.seconds(name) / 0.02;
  s.advance((frames + 10) * s.frame());
  ASSERT_EQ(ended.at.size(), 1u);
  EXPECT_NEAR(ended.at[0], frames * s.frame(), 2.01 * s.frame());
  EXPECT_FALSE(animal->isAnimationActive());
  EXPECT_EQ(s.characterPlays(), std::vector<std::string>(plays, name + ".mp3"));
  EXPECT_TRUE(s.g->sound_controls->hasEffect("character_sound"));

  // The count is back at one: a further play ends after one pass.
  animal->setAnimation(name, 1);
  animal->playAnimation();
  s.advance((s.seconds(name) / 0.02 + 3) * s.frame());
  EXPECT_EQ(ended.at.size(), 2u);
  EXPECT_EQ(s.characterPlays().size(), static_cast<size_t>(plays + 1));
}

INSTANTIATE_TEST_SUITE_P(Entries, CharacterPlays,
                         ::testing::Values(PlaysCase{"jumping 2", 2}, PlaysCase{"yes 2", 2},
                                           PlaysCase{"hooray", 1}, PlaysCase{"thank you", 1}),
                         [](const auto& info) {
                           std::string n = info.param.animation + "_" + std::to_string(info.param.plays);
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

// Ways a character can be kept from performing; none of them plays a sound or ends the entry.
TEST(CharacterClock, NothingPlaysWhileInactive) {
  struct Case {
    const char* what;
    void (*act)(Keeper&, Animal&);
  };
  const Case cases[] = {
      {"never played", [](Keeper&, Animal&) {}},
      {"stopped after its first frame",
       [](Keeper& s, Animal& a) {
         a.playAnimation();
         s.advance(s.frame());
         a.stopAnimation();
       }},
      {"its view removed",
       [](Keeper& s, Animal& a) {
         a.playAnimation();
         s.advance(s.frame());
         s.view->removeSelf();
       }},
      {"cleaned",
       [](Keeper& s, Animal& a) {
         a.playAnimation();
         s.advance(s.frame());
         a.clean();
       }},
      {"an event passed by hand while inactive", [](Keeper&, Animal& a) { a.record().state->update(0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Keeper s;
    auto animal = Animal::construct(*s.g, "hello");
    s.view->insert(animal);
    animal->prepareAnimation();
    Tally ended;
    ended.listen(animal, "onAnimationEnded", *s.engine);
    c.act(s, *animal);
    s.advance(3000);
    EXPECT_FALSE(animal->isAnimationActive());
    EXPECT_TRUE(s.characterPlays().empty());
    EXPECT_TRUE(ended.at.empty());
  }
}

// A character dropped while it performs leaves nothing behind that still runs: no sound, no crash.
TEST(CharacterClock, DroppedWhilePlaying) {
  Keeper s;
  {
    auto animal = Animal::construct(*s.g, "yes1");
    s.view->insert(animal);
    animal->prepareAnimation();
    animal->playAnimation();
    s.advance(s.frame());
    animal->removeSelf();
  }
  s.advance(3000);
  EXPECT_TRUE(s.characterPlays().empty());
}

// Stopping keeps the clock where it was; playing again goes on from there, sound and all.
TEST(CharacterClock, PlayingAgainContinuesTheClock) {
  Keeper s;
  auto animal = Animal::construct(*s.g, "hmm");
  s.view->insert(animal);
  animal->prepareAnimation();
  Tally ended;
  ended.listen(animal, "onAnimationEnded", *s.engine);
  animal->playAnimation();
  s.advance(s.frame() * 21);  // 0.4 s of the animation: its sound has started
  EXPECT_EQ(s.characterPlays().size(), 1u);
  animal->stopAnimation();
  s.advance(5000);
  EXPECT_TRUE(ended.at.empty());
  const double resumed = s.engine->nowMs();
  animal->playAnimation();
  s.advance(5000);
  ASSERT_EQ(ended.at.size(), 1u);
  const double left = (s.seconds("hmm") - 0.4) / 0.02;
  EXPECT_NEAR(ended.at[0] - resumed, left * s.frame(), 2.01 * s.frame());
  EXPECT_EQ(s.characterPlays().size(), 1u);
}

// Parked 170 below the bottom edge at x 50, risen onto the edge in 750 ms, performing, pausing a second
// and dropping back in half a second.
TEST(CharacterSequence, RisesPerformsPausesAndDrops) {
  for (const std::string list : {"puzzle", "waiting"}) {
    for (const uint64_t seed : {1u, 7u, 12u}) {
      SCOPED_TRACE(list + " " + std::to_string(seed));
      Keeper s;
      s.engine->random().seed(seed);
      auto c = AnimalAnimation::construct(*s.g, *s.view, list);
      ASSERT_TRUE(c);
      const float H = s.engine->screen().actualHeight();
      EXPECT_FLOAT_EQ(c->x, 50);
      EXPECT_FLOAT_EQ(c->y, H + 170);
      bool listed = false;
      for (const auto& e : AnimalAnimation::list(list))
        listed = listed || (e.animation == c->entry().animation && e.plays == c->entry().plays);
      EXPECT_TRUE(listed);
      // Parked, it is out of sight: its top is below the bottom edge.
      EXPECT_GE(c->contentBounds().yMin, H - 1);

      Tally ended, finished;
      ended.listen(c, "onAnimationEnded", *s.engine);
      finished.listen(c, "onAnimationSeqFinished", *s.engine);
      const double t0 = s.engine->nowMs();
      c->startPuzzleAnimation();
      float highest = c->y;
      while (s.engine->nowMs() - t0 < 750 - 1) {
        s.advance(s.frame());
        highest = std::min(highest, c->y);
      }
      EXPECT_FALSE(c->isAnimationActive());
      s.advance(s.frame());
      EXPECT_FLOAT_EQ(c->y, H);
      EXPECT_LT(highest, H);  // the outBack overshoot
      EXPECT_TRUE(c->isAnimationActive());

      const double playMs = c->entry().plays * s.seconds(c->entry().animation) / 0.02 * s.frame();
      s.advance(playMs + 10000);
      ASSERT_EQ(ended.at.size(), 1u);
      EXPECT_NEAR(ended.at[0] - t0, 750 + playMs, 3 * s.frame());
      ASSERT_EQ(finished.at.size(), 1u);
      EXPECT_NEAR(finished.at[0] - ended.at[0], 1500, s.frame() + 0.01);
      EXPECT_FLOAT_EQ(c->y, H + 170);
      EXPECT_EQ(s.characterPlays(), std::vector<std::string>(static_cast<size_t>(c->entry().plays),
                                                             c->entry().animation + ".mp3"));
    }
  }
}

// Engine transitions cancelled wholesale (a scene's exit, the puzzle's back button) end the sequence quietly.
TEST(CharacterSequence, CancelledTransitionsStopTheSequence) {
  struct Case {
    const char* phase;
    double afterMs;  // from the start, or from the end of the plays when `afterPlays`
    bool afterPlays;
    bool performs;
  };
  const Case cases[] = {
      {"rise", 300, false, false},
      {"pause", 400, true, true},
      {"drop", 1250, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.phase);
    Keeper s;
    auto c = AnimalAnimation::construct(*s.g, *s.view, "waiting");
    Tally ended, finished;
    ended.listen(c, "onAnimationEnded", *s.engine);
    finished.listen(c, "onAnimationSeqFinished", *s.engine);
    c->startPuzzleAnimation();
    if (k.afterPlays) {
      while (ended.at.empty() && s.engine->nowMs() < 10000) s.advance(s.frame());
      ASSERT_EQ(ended.at.size(), 1u);
    }
    s.advance(k.afterMs);
    const float y = c->y;
    s.engine->transitions().cancelAll();
    s.advance(10000);
    EXPECT_EQ(ended.at.size(), k.performs ? 1u : 0u);
    EXPECT_EQ(s.characterPlays().size(), k.performs ? 1u : 0u);
    EXPECT_TRUE(finished.at.empty());
    EXPECT_FLOAT_EQ(c->y, y);
  }
}

// Missing files give a console line and a character that ends its plays at once instead of hanging.
TEST(CharacterFiles, MissingFilesEndThePlaysQuietly) {
  const std::string empty =
      (std::filesystem::temp_directory_path() / ("character-empty-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(empty);
  game::test::GameOptions o;
  o.resourceDir = empty;
  game::test::GameFixture f(o);
  auto v = std::make_shared<eng::Group>();
  f.engine->stage().insert(v);
  auto c = AnimalAnimation::construct(*f.g, *v, "puzzle");
  EXPECT_TRUE(f.console().contains("could not be loaded"));
  Tally finished;
  finished.listen(c, "onAnimationSeqFinished", *f.engine);
  c->startPuzzleAnimation();
  f.advance(4000);
  EXPECT_EQ(finished.at.size(), 1u);
  std::filesystem::remove_all(empty);
}

TEST(CharacterPicture, MidAnimation) {
  game::test::GameOptions o;
  game::test::GameFixture f(o);
  auto gl = f.offscreenRenderer();
  if (!gl) GTEST_SKIP() << "no GL ES 3 context";
  const float W = f.engine->screen().actualWidth(), H = f.engine->screen().actualHeight();
  auto view = std::make_shared<eng::Group>();
  f.engine->stage().insert(view);
  auto sky = f.engine->display().makeRect(view.get(), W / 2, H / 2, W, H);
  sky->setFillColor(0.72f, 0.88f, 0.98f);
  auto grass = f.engine->display().makeRect(view.get(), W / 2, H - 30, W, 60);
  grass->setFillColor(0.55f, 0.8f, 0.4f);
  // The sequence with its real placement, then a close-up twice the size beside it.
  f.engine->random().seed(3);
  auto c = AnimalAnimation::construct(*f.g, *view, "puzzle");
  auto close = Animal::construct(*f.g, "hooray");
  view->insert(close);
  close->prepareAnimation();
  close->x = W * 0.62f;
  close->y = H - 12;
  close->setScale(1.4f);
  c->startPuzzleAnimation();
  f.advance(750);
  // Both in the air, arms up or busy: 0.56 s into their animations.
  close->setAnimation("hooray", 1);
  close->playAnimation();
  f.advance(29 * f.engine->frameMs());
  gl->render(f.engine->stage(), f.engine->screen(), {0, 0, 0, 1});
  const std::string dir = TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(gl->capturePng(dir + "/character_mid_animation.png"));
  // Both drawn, each where it stands: the risen one inside the screen and up from the grass, the close-up
  // on the right and larger.
  const game::test::PixelBox screen{0, 0, f.engine->screen().pixelWidth() - 1,
                                    f.engine->screen().pixelHeight() - 1};
  const auto risen = game::test::inkOf(*gl, *f.engine, *c), near = game::test::inkOf(*gl, *f.engine, *close);
  ASSERT_FALSE(risen.empty());
  ASSERT_FALSE(near.empty());
  EXPECT_TRUE(screen.holds(risen, 0)) << risen;
  const float k = f.engine->screen().contentScale();
  EXPECT_LT(risen.yMin, (H - 60) * k) << "its head above the grass";
  EXPECT_GT(near.xMin, W * 0.4f * k) << near;
  EXPECT_GT(near.yMax - near.yMin, (risen.yMax - risen.yMin) * 0.9f);
  EXPECT_GT(near.yMax - near.yMin, 60 * k) << "a character's height, not a speck";
}

}  // namespace
