// The skeletal runtime on a two-bone character: loading at a scale, poses at exact times, keyed events and
// completions at the steps they fall in (looping and not), callbacks that reset or destroy the state, and
// the readers on bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/GlRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "support/Harness.h"

namespace eng {
namespace {

// Ends in a slash because file names are appended to it directly; the same joined form is what the
// loaded atlas page and picture sources are compared with.
const std::string kDir = std::string(TEST_FIXTURES) + "/skeleton/";

// One loaded character with its own clock and log. Members are built in the order they are
// declared, and that order matters: the data needs the atlas, the skeleton needs the data and the
// parent group, and the state needs the data and the console. Destruction runs the other way, so
// the state and the skeleton go before what they were built on.
struct Character {
  eng::test::TestConsole console;
  std::shared_ptr<const Atlas> atlas = Atlas::load(console, kDir + "tiny.atlas");
  std::shared_ptr<const SkeletonData> data = SkeletonData::load(console, kDir + "tiny.json", *atlas, 0.5f);
  Group parent;
  Skeleton skeleton{data, &parent};
  AnimationState state{data, console};
  std::vector<std::string> log;
  // Number of the step being played, written in front of each log entry. Tests that call
  // state.update themselves leave it at 0, which is why their expected entries begin with "0".
  int updates = 0;

  Character() {
    state.setEventListener([this](int, const std::string& anim, const std::string& ev) {
      log.push_back(std::to_string(updates) + " " + ev + " " + anim);
    });
    state.setCompleteListener([this](int track, const std::string& anim) {
      log.push_back(std::to_string(updates) + " complete " + anim + " " + std::to_string(track));
    });
  }
  // The character's own clock: a first step of 0, then 0.02 s a frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the update, so that a callback fired inside the step logs that step's own
      // number. The count runs on over several calls, so only the very first step has length 0.
      ++updates;
      state.update(updates == 1 ? 0 : 0.02);
    }
  }
  // Applying the state sets the bones' and slots' local values; the world transform then derives
  // picture positions from them. In the other order the pictures would still show the previous
  // pose.
  void pose() {
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
};

TEST(Skeleton, LoadsAtAScale) {
  Character c;
  ASSERT_TRUE(c.atlas);
  ASSERT_TRUE(c.data);
  ASSERT_EQ(c.atlas->regions().size(), 2u);
  EXPECT_EQ(c.atlas->pages()[0].file, kDir + "tiny.png");
  EXPECT_EQ(c.data->bones().size(), 2u);
  EXPECT_EQ(c.data->animationNames(), (std::vector<std::string>{"jump", "wave"}));
  EXPECT_DOUBLE_EQ(*c.data->duration("wave"), 1.0);
  EXPECT_DOUBLE_EQ(*c.data->duration("jump"), 0.6);  // held past its last key
  // An unknown name gives an empty result and not a duration of 0, so callers have to test it
  // before they dereference it.
  EXPECT_FALSE(c.data->duration("hello"));

  const Bone* arm = c.skeleton.findBone("arm");
  EXPECT_FLOAT_EQ(arm->worldX(), 5);
  EXPECT_FLOAT_EQ(arm->worldY(), 10);
  // The body picture: the whole 32 x 32 region, halved, 8 above the root.
  auto body = c.skeleton.imageOf("body");
  EXPECT_TRUE(body->isVisible);
  EXPECT_EQ(body->source.file, kDir + "tiny.png");
  EXPECT_EQ(body->source.srcX, 0);
  EXPECT_EQ(body->source.srcW, 32);
  // The source keeps the whole page's width (64) beside the region's own 32, while width() below
  // is the drawn size after scaling: 32 x 0.5 = 16.
  EXPECT_EQ(body->source.fileW, 64);
  EXPECT_FLOAT_EQ(body->width(), 16);
  EXPECT_FLOAT_EQ(body->y, 8);
  EXPECT_FLOAT_EQ(body->yScale, -1);  // upright once the owner flips the group
  auto arm_ = c.skeleton.imageOf("arm");
  EXPECT_EQ(arm_->source.srcX, 32);
  EXPECT_FLOAT_EQ(arm_->width(), 8);
  EXPECT_EQ(c.skeleton.group()->childCount(), 2u);
  EXPECT_EQ(c.skeleton.group()->childAt(1), arm_);  // slots draw in their order
  EXPECT_EQ(c.parent.childAt(0), c.skeleton.group());
}

TEST(Skeleton, PosesAtExactTimes) {
  struct Case {
    const char* anim;
    bool loop;
    double time;
    float armRotation, rootY;
    const char* armAttachment;
    float armAlpha;
  };
  // The arm's alpha falls from 1 to 128/255 in a straight line over 0.4 s. Half-way, at 0.2 s, it
  // is (1 + 0.502) / 2 = 0.751; at 0.1 s a quarter of the fall is done, which gives 0.875.
  const float half = (1 + 128 / 255.0f) / 2;
  // A negative rootY is no position but a mark for a pose checked only by range. In the looping
  // case 1.25 s wraps to 0.25 s, and the root is back at 0 because the new pass has not reached
  // the stepped key at 0.5 s.
  const Case cases[] = {
      {"wave", false, 0, 0, 0, "arm", 1},
      {"wave", false, 0.25, 45, 0, "arm", 1},
      {"wave", false, 0.5, 90, 5, "arm", 1},  // the stepped move lands on its key
      {"wave", false, 0.75, 45, 5, "arm", 1},
      {"wave", false, 1.5, 0, 5, "arm", 1},  // held at its end
      {"wave", true, 1.25, 45, 0, "arm", 1},
      {"jump", false, 0.1, 0, -1, "arm", 1 - 0.25f * (1 - 128 / 255.0f)},  // before the attachment key: setup
      {"jump", false, 0.2, 0, 10, "arm-up", half},  // a symmetric curve is half-way at half time
      {"jump", false, 0.5, 0, 20, "arm-up", 128 / 255.0f},
  };
  for (const auto& c : cases) {
    // A fresh character for each case, so that the time is reached in one step from 0 and no
    // earlier pose can leak into the result.
    Character ch;
    ASSERT_TRUE(ch.state.setAnimation(1, c.anim, c.loop));
    ch.state.update(c.time);
    ch.pose();
    const std::string what = std::string(c.anim) + " at " + std::to_string(c.time);
    const Bone& arm = *ch.skeleton.findBone("arm");
    const Bone& root = *ch.skeleton.findBone("root");
    EXPECT_NEAR(arm.rotation, c.armRotation, 1e-4) << what;
    // The straight line from 0 to 20 over 0.4 s would stand at 5 after 0.1 s; an eased start must
    // lie strictly between 0 and that.
    if (c.rootY >= 0) {
      EXPECT_NEAR(root.y, c.rootY, 1e-4) << what;
    } else {
      EXPECT_GT(root.y, 0) << what;  // the curve eases in: behind the straight line's 5
      EXPECT_LT(root.y, 5) << what;
    }
    EXPECT_EQ(ch.skeleton.findSlot("arm")->attachment, c.armAttachment) << what;
    EXPECT_NEAR(ch.skeleton.findSlot("arm")->color.a, c.armAlpha, 1e-4) << what;
    // The arm picture sits 4 along the turned arm from the arm bone at (5, 10) above the root.
    auto image = ch.skeleton.imageOf("arm");
    // The two attachments sit differently on the bone: "arm" lies 4 along it with no turn of its
    // own, "arm-up" is centred on the bone and turned by a further 90°.
    const double turn = arm.rotation + (std::string(c.armAttachment) == "arm-up" ? 90 : 0);
    const double along = std::string(c.armAttachment) == "arm-up" ? 0 : 4;
    EXPECT_NEAR(image->x, 5 + along * std::cos(arm.rotation * M_PI / 180), 1e-3) << what;
    EXPECT_NEAR(image->y, root.y + 10 + along * std::sin(arm.rotation * M_PI / 180), 1e-3) << what;
    // The remainder folds the difference into -180..180, so angles a full turn apart count as
    // equal: 270 against -90 gives 0.
    EXPECT_NEAR(std::remainder(image->rotation - turn, 360.0), 0, 1e-3) << what;
    EXPECT_NEAR(image->alpha, ch.skeleton.findSlot("arm")->color.a, 1e-6) << what;
  }
}

TEST(Skeleton, EventsAndCompletionsFallInTheStepsThatReachThem) {
  struct Case {
    bool loop;
    int frames;
    std::vector<std::string> log;
  };
  // Frame 1 steps by 0; frame k by then stands at 0.02 (k − 1) s: 0.5 s at frame 26, 1 s at frame 51.
  const Case cases[] = {
      {false, 150, {"1 start wave", "26 snd_wave wave", "51 complete wave 1"}},
      {true,
       130,
       {"1 start wave", "26 snd_wave wave", "51 complete wave 1", "51 start wave", "76 snd_wave wave",
        "101 complete wave 1", "101 start wave", "126 snd_wave wave"}},
  };
  // The frame counts run past the last expected entry to show that nothing more comes. Without
  // looping, frame 150 stands at 2.98 s and the completion is still reported once. With looping,
  // frame 130 stands at 2.58 s, after the third event at 2.5 s but before the third completion at
  // 3 s.
  for (const auto& c : cases) {
    Character ch;
    ch.state.setAnimation(1, "wave", c.loop);
    ch.frames(c.frames);
    EXPECT_EQ(ch.log, c.log) << "loop " << c.loop;
  }
}

TEST(Skeleton, OneLongStepReportsEveryPassInOrder) {
  Character ch;
  ch.state.setAnimation(2, "wave", true);
  // 2.5 s holds two whole passes and half of a third. An event exactly at the end of the step
  // still belongs to it, so the third pass reports its event at 0.5 s but no completion.
  ch.state.update(2.5);
  EXPECT_EQ(ch.log, (std::vector<std::string>{"0 start wave", "0 snd_wave wave", "0 complete wave 2",
                                              "0 start wave", "0 snd_wave wave", "0 complete wave 2",
                                              "0 start wave", "0 snd_wave wave"}));
  // The track keeps the time within the current pass: 2.5 - 2 = 0.5.
  EXPECT_NEAR(ch.state.current(2)->time, 0.5, 1e-9);
}

TEST(Skeleton, ReplayingFromTheCompletionCallbackPlaysAgainFromTheNextStep) {
  // The second play starts at frame 52 (0.02 s in): its event at 0.5 s falls in frame 76, its end in 101.
  Character ch;
  int plays = 0;
  // This takes the place of the fixture's listener, so entries end at "complete" without the
  // animation and track.
  ch.state.setCompleteListener([&](int track, const std::string& anim) {
    ch.log.push_back(std::to_string(ch.updates) + " complete");
    // Only the first completion starts a replay; without the count each end would start another
    // play for all 200 frames. The new play must not be stepped in the update that is still
    // running, or its start would be logged at 51 too.
    if (++plays < 2) {
      ch.state.clearTrack(track);
      ch.state.setAnimation(track, anim, false);
    }
  });
  ch.state.setAnimation(1, "wave", false);
  ch.frames(200);
  EXPECT_EQ(ch.log, (std::vector<std::string>{"1 start wave", "26 snd_wave wave", "51 complete",
                                              "52 start wave", "76 snd_wave wave", "101 complete"}));
}

TEST(Skeleton, CallbacksMayClearTheTrackOrDestroyTheState) {
  {
    Character ch;
    ch.state.setEventListener([&](int track, const std::string&, const std::string& ev) {
      ch.log.push_back(ev);
      ch.state.clearTrack(track);
    });
    ch.state.setAnimation(1, "wave", false);
    // The step covers the whole animation, so the event at 0.5 s and the completion are both
    // within reach; clearing the track at the first event must drop them.
    ch.state.update(1.0);
    EXPECT_EQ(ch.log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(ch.state.current(1), nullptr);
    ch.pose();  // back to the setup pose
    EXPECT_FLOAT_EQ(ch.skeleton.findBone("arm")->rotation, 0);
  }
  {
    // Track 1's event clears track 2 before its turn in the same update: track 2 reports nothing.
    Character ch;
    ch.state.setEventListener([&](int track, const std::string& anim, const std::string& ev) {
      ch.log.push_back(std::to_string(track) + " " + ev + " " + anim);
      if (track == 1) ch.state.clearTrack(2);
    });
    ch.state.setAnimation(1, "wave", false);
    ch.state.setAnimation(2, "wave", false);
    ch.state.update(0.1);
    EXPECT_EQ(ch.log, (std::vector<std::string>{"1 start wave"}));
  }
  {
    Character ch;
    auto state = std::make_unique<AnimationState>(ch.data, ch.console);
    int calls = 0;
    state->setCompleteListener([&](int, const std::string& anim) {
      ++calls;
      EXPECT_EQ(anim, "wave");
      // The reset comes last in the callback because the state holds this listener, which may go
      // with it. After it returns, update must not touch the state again.
      state.reset();
    });
    state->setAnimation(1, "wave", true);
    state->setAnimation(2, "jump", false);
    // In 5 s the looping wave would complete five times and the jump once; a single call shows
    // that both the remaining passes and the other track were dropped.
    state->update(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state, nullptr);
  }
}

TEST(Skeleton, UnknownAnimationsAndClearedTracks) {
  Character ch;
  EXPECT_TRUE(ch.state.setAnimation(1, "wave", false));
  EXPECT_FALSE(ch.state.setAnimation(1, "hello", false));
  // A failed setAnimation leaves the track as it was, so the wave set before goes on playing.
  EXPECT_EQ(ch.state.current(1)->animation->name, "wave");
  ch.state.update(0.5);
  ch.state.clearTracks();
  ch.state.update(1);
  ch.pose();
  EXPECT_EQ(ch.log, (std::vector<std::string>{"0 start wave", "0 snd_wave wave"}));
  EXPECT_FLOAT_EQ(ch.skeleton.findBone("arm")->rotation, 0);
  // A higher track overwrites what both animate; the rest of each shows.
  ch.state.setAnimation(1, "wave", false);
  ch.state.setAnimation(2, "jump", false);
  ch.state.update(0.5);
  ch.pose();
  // The jump has no keys for the arm's rotation, so track 1's 90° stays. Both move the root, and
  // there track 2's 20 replaces the wave's 5.
  EXPECT_FLOAT_EQ(ch.skeleton.findBone("arm")->rotation, 90);
  EXPECT_FLOAT_EQ(ch.skeleton.findBone("root")->y, 20);
}

// Drawn by the GL renderer in a group flipped upright: the body stands above the root with the red band of
// its picture on top, and the arm, turned 90° by the animation, points up with its dark band to the left.
TEST(SkeletonDrawing, APoseStandsUprightInAFlippedGroup) {
  eng::test::TestConsole console;
  test::HarnessOptions o;
  o.gl = true;
  o.background = {0.8f, 0.8f, 0.8f, 1};
  test::Harness h(o);
  ASSERT_NE(h.gl(), nullptr) << "no offscreen GL context";
  auto atlas = Atlas::load(console, kDir + "tiny.atlas");
  // Scale 2 is four times the fixture's 0.5, so lengths known from there grow fourfold: the lift
  // of 5 becomes 20 and the body's width of 16 becomes 64.
  auto data = SkeletonData::load(console, kDir + "tiny.json", *atlas, 2);
  Skeleton sk(data, &h.stage());
  sk.group()->x = 240;
  sk.group()->y = 200;
  // Skeleton y grows upwards and screen y downwards; the flip makes a bone above the root appear
  // higher on the screen.
  sk.group()->yScale = -1;
  AnimationState state(data, console);
  state.setAnimation(1, "wave", false);
  state.update(0.5);  // the root lifted by 20, the arm at 90°
  state.apply(sk);
  sk.updateWorldTransform();
  ASSERT_FALSE(h.capturePng("skeleton_pose.png").empty());
  int w = 0, hh = 0;
  const auto px = h.gl()->readPixels(w, hh);
  // The sample points below are fixed pixels, so they only hold for a frame of this width.
  ASSERT_EQ(w, 480);
  auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  struct Case {
    int x, y;
    std::array<int, 3> rgb;
    const char* what;
  };
  // The body is 64 square with its centre 32 above the root. The root is at y 200 - 20 = 180, so
  // the body covers x 208..272 and y 116..180. The sample at y 190 is background only because of
  // the lift. The arm bone is at (260, 140) and its picture's centre 16 above that, at y 124.
  const Case cases[] = {
      {215, 120, {200, 30, 30}, "body's top band"},         {215, 170, {240, 150, 40}, "body"},
      {232, 124, {20, 30, 90}, "arm's band, on the left"},  {285, 124, {40, 90, 220}, "arm"},
      {240, 190, {204, 204, 204}, "below the lifted body"}, {265, 165, {240, 150, 40}, "body below the arm"},
  };
  for (const auto& c : cases) {
    const auto got = at(c.x, c.y);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.rgb[k], 3) << c.what << " at " << c.x << "," << c.y;
  }
}

TEST(SkeletonFiles, BadAtlasLinesAreReportedAndSkipped) {
  eng::test::TestConsole console;
  struct Case {
    const char* text;
    size_t pages, regions, lines;
  };
  // A region must lie inside its page (60 + 16 is past 64) and have a new name. A page line that
  // fails opens no page, so the region after it is skipped as well. Comments and blank lines are
  // not reported.
  const Case cases[] = {
      {"", 0, 0, 0},
      {"# only a comment\n\n", 0, 0, 0},
      {"page 64 32 a b.png\r\nregion 0 0 16 16 a region\r\n", 1, 1, 0},
      {"region 0 0 1 1 orphan\n", 0, 0, 1},
      {"page 64 32 a.png\nregion 60 0 16 16 out\nregion 0 0 16 16 a\nregion 0 0 8 8 a\n", 1, 1, 2},
      {"page 64 32 a.png\nregion 0 0 0 5 zero\nregion 0 0 16x 16 junk\nregion -1 0 4 4 neg\nregion 0 0 4\n",
       1, 0, 4},
      {"page x y p.png\nregion 0 0 1 1 lost\npage 10 10\npage 99999999999 1 big.png\n", 0, 0, 4},
      {"frame 1 2 3\npage 8 8 p.png\nregion 0 0 8 8\n", 1, 0, 2},
  };
  for (const auto& c : cases) {
    console.clear();
    auto atlas = Atlas::parse(
        console, c.text, [](const std::string& n) { return kDir + n; }, "test.atlas");
    ASSERT_TRUE(atlas) << c.text;
    EXPECT_EQ(atlas->pages().size(), c.pages) << c.text;
    EXPECT_EQ(atlas->regions().size(), c.regions) << c.text;
    size_t skipped = 0;
    // Only reports of skipped lines are counted, so other console output does not disturb the
    // number.
    for (const auto& l : console.lines()) skipped += l.find("line skipped") != std::string::npos;
    EXPECT_EQ(skipped, c.lines) << c.text;
  }
  EXPECT_EQ(Atlas::load(console, kDir + "missing.atlas"), nullptr);
}

TEST(SkeletonFiles, BrokenSkeletonsAreRefusedAndBadPartsLeftOut) {
  eng::test::TestConsole console;
  Character ch;
  struct Case {
    const char* text;
    bool loads;
  };
  // Structural faults refuse the whole file: no bones, a parent listed after its child, a repeated
  // or absent name, a slot on an unknown bone. The last entry is the exception: bad numbers in a
  // bone do not stop the load.
  const Case refused[] = {
      {"not json", false},
      {"[]", false},
      {R"({"bones": []})", false},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", false},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", false},
      {R"({"bones": [{"x": 1}]})", false},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", false},
      {R"({"bones": [{"name": "a"}], "slots": {"name": "s"}})", false},
      {R"({"bones": [{"name": "a", "x": "far", "rotation": 1e300}]})", true},
  };
  for (const auto& c : refused)
    EXPECT_EQ(SkeletonData::parse(console, c.text, *ch.atlas) != nullptr, c.loads) << c.text;

  console.clear();
  auto data = SkeletonData::parse(console, R"({
    "bones": [{"name": "a"}],
    "slots": [{"name": "s", "bone": "a", "attachment": "gone", "color": "nothex"}],
    "attachments": {"s": {"gone": {}, "ok": {"region": "arm"}}, "t": {"x": {}}},
    "animations": {"x": {
      "bones": {"a": {"rotate": [{"time": "soon"}, {"time": -1}, {"time": 0.3, "angle": 5, "curve": "wobbly"}],
                      "spin": []},
                "nobone": {}},
      "slots": {"s": {"attachment": [{"time": 0.1, "name": "ok"}], "blink": []}},
      "events": [{"time": 0.1}, {"name": "late", "time": 0.2}]}}})",
                                  *ch.atlas, 1, "bad.json");
  ASSERT_TRUE(data);
  // The first argument is the slot's index; "s" is the only slot.
  EXPECT_EQ(data->findAttachment(0, "gone"), nullptr);
  EXPECT_NE(data->findAttachment(0, "ok"), nullptr);
  const Animation* x = data->findAnimation("x");
  ASSERT_TRUE(x);
  ASSERT_EQ(x->bones.size(), 1u);
  // Of three rotate keys, the one with a text time and the one with a negative time are dropped.
  // The key at 0.3 s stays although its curve is unknown.
  EXPECT_EQ(x->bones[0].keys.size(), 1u);
  EXPECT_EQ(x->events.size(), 1u);
  // The duration comes from what was kept: the rotate key at 0.3 s is later than the event at 0.2
  // s and the attachment key at 0.1 s.
  EXPECT_DOUBLE_EQ(x->duration, 0.3);
  EXPECT_GE(console.lines().size(), 9u);
  // A search from the end limited to position 0 is a starts-with test: every report must begin
  // with the fault prefix and the name given to parse.
  for (const auto& l : console.lines())
    EXPECT_EQ(l.rfind(std::string(Console::kFaultPrefix) + "bad.json: ", 0), 0u) << l;
  // A skeleton whose setup attachment is missing shows nothing in that slot.
  Skeleton sk(data);
  EXPECT_FALSE(sk.imageOf("s")->isVisible);
  EXPECT_EQ(SkeletonData::load(console, kDir + "missing.json", *ch.atlas), nullptr);
}

}  // namespace
}  // namespace eng
