// The keeper's skeleton: bones from the feet up, slots in draw order over the atlas parts, and the twelve
// performances, each written as whole-body poses at key times that become the bone timelines.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "character/Character.h"

namespace assetgen::character {

namespace {

using nlohmann::json;

// One joint of the skeleton. x, y and rotation (degrees) are measured in the parent's frame, so
// moving or turning a bone carries its whole subtree along. A null parent marks the root.
struct BoneDef {
  const char* name;
  const char* parent;
  double x, y, rotation;
};

// Skeleton units, y up, the origin between the feet. Hip at 100, shoulders at 172, head pivot at 184, hat
// top at 332: the whole keeper stays below 340 units.
const std::vector<BoneDef>& boneDefs() {
  // Parents stand before their children, and skeletonJson writes the list in this order. Offsets
  // add up down a chain: the left foot pivot is at 100 - 6 - 40 - 40 = 14 above the ground. The
  // two 40s of each leg are the 80 that kneeAngle divides by, so change them together. The arm
  // rotations equal kRest and its mirror, which makes the rest pose the same as the setup pose.
  static const std::vector<BoneDef> defs = {
      {"root", nullptr, 0, 0, 0},
      {"hip", "root", 0, 100, 0},
      {"torso", "hip", 0, 0, 0},
      {"neck", "torso", 0, 80, 0},
      {"head", "neck", 0, 4, 0},
      {"upper leg left", "hip", -19, -6, 0},
      {"lower leg left", "upper leg left", 0, -40, 0},
      {"foot left", "lower leg left", 0, -40, 0},
      {"upper leg right", "hip", 19, -6, 0},
      {"lower leg right", "upper leg right", 0, -40, 0},
      {"foot right", "lower leg right", 0, -40, 0},
      {"upper arm left", "torso", -37, 72, -8},
      {"lower arm left", "upper arm left", 0, -34, 6},
      {"hand left", "lower arm left", 0, -32, 0},
      {"upper arm right", "torso", 37, 72, 8},
      {"lower arm right", "upper arm right", 0, -34, -6},
      {"hand right", "lower arm right", 0, -32, 0},
  };
  return defs;
}

// One layer of the drawing: the bone it rides on and the part it shows at setup. Two slots may
// share a part, as both upper legs do.
struct SlotDef {
  const char* name;
  const char* bone;
  const char* attachment;
  double x, y;                         // the picture's centre on the bone
  std::vector<const char*> more = {};  // further attachments of the slot, at the same place
};

// Back to front.
const std::vector<SlotDef>& slotDefs() {
  // The order decides what covers what. The legs come first so the shorts and body overlap their
  // tops, and the arms come after the hat so that a hand raised to the chest or chin is drawn over
  // the body and face. The extra names of eyes and mouth are what the face tracks may switch to.
  static const std::vector<SlotDef> defs = {
      {"upper leg left", "upper leg left", "upper leg", 0, -24},
      {"lower leg left", "lower leg left", "lower leg", 0, -18},
      {"foot left", "foot left", "foot left", -6, 0},
      {"upper leg right", "upper leg right", "upper leg", 0, -24},
      {"lower leg right", "lower leg right", "lower leg", 0, -18},
      {"foot right", "foot right", "foot right", 6, 0},
      {"shorts", "hip", "shorts", 0, -8},
      {"body", "torso", "body", 0, 44},
      {"head", "head", "head", 0, 60},
      {"eyes", "head", "eyes", 0, 58, {"eyes closed"}},
      {"mouth", "head", "mouth smile", 0, 26, {"mouth o", "mouth sing"}},
      {"hair", "head", "hair", 0, 84},
      {"hat", "head", "hat", 0, 118},
      {"upper arm left", "upper arm left", "upper arm", 0, -19.5},
      {"lower arm left", "lower arm left", "lower arm", 0, -14},
      {"hand left", "hand left", "hand left", 0, -12},
      {"upper arm right", "upper arm right", "upper arm", 0, -19.5},
      {"lower arm right", "lower arm right", "lower arm", 0, -14},
      {"hand right", "hand right", "hand right", 0, -12},
  };
  return defs;
}

// Looks a bone up by its exact name and throws for an unknown one, so a misspelt bone in a
// rotation track stops the build instead of writing a track for nothing.
double setupRotation(const std::string& bone) {
  for (const BoneDef& b : boneDefs())
    if (bone == b.name) return b.rotation;
  throw std::runtime_error("no bone " + bone);
}

// Angles of one arm: the upper arm from hanging straight down (counter-clockwise positive, y up), the
// lower arm and the hand relative to the bone before. Written for the left arm; `mirror` gives the right.
struct Arm {
  double upper = -8, lower = 6, hand = 0;
};
// Flipping left to right reverses the sense of every rotation, so all three angles change sign:
// the left rest arm (-8, 6, 0) becomes (8, -6, 0), the setup rotation of the right arm bones.
Arm mirror(Arm a) {
  return {-a.upper, -a.lower, -a.hand};
}

// For the left arm a negative upper angle lifts it outwards and a positive one brings it across
// the body. The forearm's own direction is upper plus lower.
const Arm kRest{-8, 6, 0};
const Arm kClapOpen{-58, 112, 0};
const Arm kClapShut{-40, 120, 0};
const Arm kUp{-142, 12, 0};
const Arm kSide{-82, 8, 0};
const Arm kFistUp{-160, -6, 0};
// The forearm ends at -35 + 205 = 170 degrees, almost straight up beside the shoulder. Angles are
// not wrapped to a half turn anywhere, so 205 reaches the file as a number above 180, less the
// setup rotation.
const Arm kFistPull{-35, 205, 0};
const Arm kChest{-24, 138, 0};
const Arm kChin{-8, 168, 0};
const Arm kHandsLow{18, 28, 0};

// A whole-body stance at one moment. The defaults are the setup pose, so a performance sets only
// what differs. Positions are offsets from setup and scales are factors; armL and armR both hold
// final angles, with the right one already mirrored.
struct Pose {
  double rootX = 0, rootY = 0, squashX = 1, squashY = 1;
  // Useful from 0 to 80, the length of a straight leg.
  double crouch = 0;                // hip lowered this far, knees bent out to keep the feet down
  // Positive is outwards for both legs; performance() supplies the opposite signs.
  double spreadL = 0, spreadR = 0;  // legs swung out
  double torso = 0, torsoSY = 1;
  double head = 0, headY = 0;
  Arm armL = kRest, armR = mirror(kRest);
};

enum class Ease { InOut, Out, In, Linear };

// A pose at a time in seconds from the start of the performance. Keys must be added in rising
// time, because nothing sorts them later.
struct Key {
  double t;
  Pose pose;
  Ease ease = Ease::InOut;
};

// Picture switches for the eyes and mouth slots, as time and attachment name. An empty list writes
// no track for that slot. The names are not checked here, so they must be among those slotDefs
// gives the slot.
struct Face {
  std::vector<std::pair<double, const char*>> eyes, mouth;
};

// The name becomes the animation's key in the JSON, so two performances with one name would leave
// only the later. The last key should fall on `seconds`, as it does in every performance below.
struct Performance {
  const char* name;
  double seconds;
  std::vector<Key> keys;
  Face face;
};

// Keeps two decimals, for times as well as angles: 0.106 is written as 0.11. Keys less than a
// hundredth apart can therefore land on the same time. A small negative such as -0.003 rounds to
// minus zero, which the comparison turns into plain 0.
double round2(double v) {
  const double r = std::round(v * 100) / 100;
  return r == 0 ? 0 : r;  // no "-0" in the file
}

// The four numbers are the x and y of the two control points of an easing curve running from (0,
// 0) to (1, 1).
json curveOf(Ease e) {
  switch (e) {
    case Ease::InOut:
      return json::array({0.42, 0, 0.58, 1});
    case Ease::Out:
      return json::array({0.2, 0.6, 0.4, 1});
    case Ease::In:
      return json::array({0.6, 0, 0.8, 0.4});
    case Ease::Linear:
      break;
  }
  return "linear";
}

// Knee bend that lowers the hip by `d` with both leg bones the same length.
double kneeAngle(double d) {
  // Each bone tilted by angle k keeps 40 * cos(k) of its height, so the pair loses 80 * (1 -
  // cos(k)); solving for k gives this cosine. For d = 14 it is 0.825, about 34.4 degrees. The
  // clamp keeps acos in its domain, so a negative d gives a straight leg rather than NaN.
  const double c = std::clamp(1 - d / 80.0, -1.0, 1.0);
  return std::acos(c) * 180 / std::numbers::pi;
}

// Turns the whole-body keys into one timeline per bone and kind of change. Each key writes every
// track, even where the value has not changed, so a pose is fully fixed at its time and nothing
// drifts in from a neighbouring key.
json performance(const Performance& p) {
  std::map<std::string, std::map<std::string, json>> bones;  // bone -> kind -> keys
  auto add = [&](const std::string& bone, const char* kind, json key, Ease e) {
    // A linear key carries no curve field at all.
    if (e != Ease::Linear) key["curve"] = curveOf(e);
    // The first access creates a null value, which push_back turns into an array. Keys stay in the
    // order they are added.
    bones[bone][kind].push_back(std::move(key));
  };
  auto rot = [&](const std::string& bone, double t, double angle, Ease e) {
    // Poses hold full angles while the file holds the turn away from setup. With kUp the left
    // upper arm is at -142, and its setup is -8, so -134 is written.
    add(bone, "rotate", {{"time", round2(t)}, {"angle", round2(angle - setupRotation(bone))}}, e);
  };
  auto move = [&](const std::string& bone, double t, double x, double y, Ease e) {
    add(bone, "translate", {{"time", round2(t)}, {"x", round2(x)}, {"y", round2(y)}}, e);
  };
  auto scale = [&](const std::string& bone, double t, double x, double y, Ease e) {
    add(bone, "scale", {{"time", round2(t)}, {"x", round2(x)}, {"y", round2(y)}}, e);
  };
  for (const Key& k : p.keys) {
    const Pose& s = k.pose;
    const double t = k.t;
    move("root", t, s.rootX, s.rootY, k.ease);
    scale("root", t, s.squashX, s.squashY, k.ease);
    // Legs and torso all hang from the hip, so this lowers the entire body, and the knee angles
    // below must shorten the legs by the same amount to leave the feet where they were.
    move("hip", t, 0, -s.crouch, k.ease);
    const double knee = kneeAngle(s.crouch);
    // The thigh turns out by the knee angle, the shin turns back by twice that, and the foot
    // undoes the rest. The three sum to zero, (-knee - spread) + 2 * knee + (spread - knee), so
    // the sole stays level for any crouch and spread. The right leg is the same with the signs
    // reversed.
    rot("upper leg left", t, -knee - s.spreadL, k.ease);
    rot("lower leg left", t, 2 * knee, k.ease);
    rot("foot left", t, s.spreadL - knee, k.ease);
    rot("upper leg right", t, knee + s.spreadR, k.ease);
    rot("lower leg right", t, -2 * knee, k.ease);
    rot("foot right", t, knee - s.spreadR, k.ease);
    rot("torso", t, s.torso, k.ease);
    scale("torso", t, 1, s.torsoSY, k.ease);
    rot("head", t, s.head, k.ease);
    move("head", t, 0, s.headY, k.ease);
    rot("upper arm left", t, s.armL.upper, k.ease);
    rot("lower arm left", t, s.armL.lower, k.ease);
    rot("hand left", t, s.armL.hand, k.ease);
    rot("upper arm right", t, s.armR.upper, k.ease);
    rot("lower arm right", t, s.armR.lower, k.ease);
    rot("hand right", t, s.armR.hand, k.ease);
  }
  json a;
  a["duration"] = p.seconds;
  for (auto& [bone, kinds] : bones)
    for (auto& [kind, keys] : kinds) a["bones"][bone][kind] = keys;
  auto faceTrack = [&](const char* slot, const std::vector<std::pair<double, const char*>>& keys) {
    json list = json::array();
    for (const auto& [t, name] : keys) list.push_back({{"time", round2(t)}, {"name", name}});
    // With no keys the slot is left out, and the performance says nothing about that part of the
    // face.
    if (!list.empty()) a["slots"][slot]["attachment"] = list;
  };
  faceTrack("eyes", p.face.eyes);
  faceTrack("mouth", p.face.mouth);
  // Every performance fires this event once, just after it starts. The name must match the one
  // declared in skeletonJson.
  a["events"] = json::array({{{"time", 0.05}, {"name", "snd_start"}}});
  return a;
}

Pose rest() {
  return {};
}
// Takes both arms as given, so the right one must be mirrored or written with right-hand signs.
// The arms of p are replaced and the rest of it is kept.
Pose with(Arm l, Arm r, Pose p = {}) {
  p.armL = l;
  p.armR = r;
  return p;
}
Pose both(Arm a, Pose p = {}) {
  return with(a, mirror(a), p);
}
Pose crouched(double d, Pose p) {
  p.crouch = d;
  return p;
}

// A blink at time t: eyes shut for a tenth of a second.
void blink(Face& f, double t) {
  f.eyes.push_back({t, "eyes closed"});
  f.eyes.push_back({t + 0.1, "eyes"});
}

// Builds the twelve anew on each call. Each starts and ends on rest(), so one can follow another
// without a jump in the body.
std::vector<Performance> performances() {
  std::vector<Performance> list;

  {  // Claps in front of the chest, bouncing on each.
    Performance p{"clapping", 2.0, {}, {}};
    p.keys.push_back({0, rest()});
    const double beat = 0.288;
    for (int i = 0; i < 6; ++i) {
      // Claps land from 0.25 to 0.25 + 5 * 0.288 = 1.69, just ahead of the fixed key at 1.72. A
      // longer beat or a seventh clap would put the keys out of order.
      const double t = 0.25 + i * beat;
      Pose open = both(kClapOpen);
      open.head = (i % 2 ? -4 : 4);
      Pose shut = crouched(5, both(kClapShut));
      shut.head = open.head;
      shut.squashY = 0.985;
      // The hands open half a beat before each clap, which falls midway between two claps.
      p.keys.push_back({t - beat / 2, open});
      p.keys.push_back({t, shut, Ease::Out});
    }
    p.keys.push_back({1.72, both(kClapOpen)});
    p.keys.push_back({2.0, rest()});
    p.face.mouth = {{0, "mouth smile"}, {1.3, "mouth o"}, {1.6, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}};
    blink(p.face, 0.9);
    list.push_back(p);
  }
  {  // Side to side on the beat, arms swapping up and out.
    Performance p{"dancing", 2.0, {}, {}};
    p.keys.push_back({0, rest()});
    for (int i = 0; i < 4; ++i) {
      const bool a = i % 2 == 0;
      const Arm up{-135, 15, 0}, out{-80, 30, 0};
      Pose s = with(a ? up : out, mirror(a ? out : up));
      // The head hangs from the torso, so its tilt opposes the lean: -9 + 10 leaves it only 1
      // degree off upright while the body swings.
      s.torso = a ? -9 : 9;
      s.head = a ? 10 : -10;
      s.rootX = a ? -8 : 8;
      s.spreadL = a ? 10 : 0;
      s.spreadR = a ? 0 : 10;
      // The dip comes before the swing it is copied from, so it already has the new arms and side,
      // with the lean cut to 3.6 degrees and the head tilt to 3.
      Pose dip = s;
      dip.crouch = 10;
      dip.torso *= 0.4;
      dip.head *= 0.3;
      p.keys.push_back({0.2 + i * 0.4, dip});
      p.keys.push_back({0.4 + i * 0.4, s, Ease::Out});
    }
    p.keys.push_back({2.0, rest()});
    p.face.mouth = {
        {0, "mouth smile"}, {0.6, "mouth o"}, {0.8, "mouth smile"}, {1.4, "mouth o"}, {1.6, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}, {0.8, "eyes closed"}, {1.2, "eyes"}};
    list.push_back(p);
  }
  {  // Crouch, leap with both arms up, land and cheer.
    Performance p{"hooray", 1.4, {}, {}};
    p.keys.push_back({0, rest()});
    Pose low = crouched(14, both({-20, 20, 0}));
    low.squashX = 1.03;
    low.squashY = 0.96;
    p.keys.push_back({0.22, low});
    Pose up = both(kUp);
    up.rootY = 46;
    up.squashY = 1.04;
    up.squashX = 0.98;
    up.spreadL = up.spreadR = 8;
    p.keys.push_back({0.5, up, Ease::Out});
    // Nearly the same pose a little higher, so the body hangs in the air for a moment instead of
    // turning round at once.
    Pose top = up;
    top.rootY = 50;
    p.keys.push_back({0.62, top, Ease::In});
    Pose land = crouched(10, both(kUp));
    land.squashX = 1.03;
    land.squashY = 0.97;
    p.keys.push_back({0.84, land, Ease::Out});
    Pose cheer = both({-150, 10, 10});
    cheer.head = 6;
    p.keys.push_back({1.05, cheer});
    p.keys.push_back({1.4, rest()});
    p.face.mouth = {{0, "mouth smile"}, {0.3, "mouth o"}, {1.0, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}, {0.84, "eyes closed"}, {1.1, "eyes"}};
    list.push_back(p);
  }
  {  // One big jump, squashing before and after.
    Performance p{"jumping 1", 1.0, {}, {}};
    p.keys.push_back({0, rest()});
    Pose low = crouched(14, both({-25, 30, 0}));
    low.squashX = 1.04;
    low.squashY = 0.95;
    p.keys.push_back({0.18, low});
    Pose air = both({-60, -10, 0});
    air.rootY = 62;
    air.squashX = 0.97;
    air.squashY = 1.05;
    p.keys.push_back({0.45, air, Ease::Out});
    Pose top = air;
    top.rootY = 66;
    top.squashY = 1.0;
    p.keys.push_back({0.55, top, Ease::In});
    Pose land = crouched(12, both({-30, 25, 0}));
    land.squashX = 1.05;
    land.squashY = 0.95;
    p.keys.push_back({0.8, land, Ease::Out});
    p.keys.push_back({1.0, rest()});
    p.face.mouth = {{0, "mouth smile"}, {0.3, "mouth o"}, {0.8, "mouth smile"}};
    list.push_back(p);
  }
  {  // Two star jumps.
    Performance p{"jumping 2", 1.2, {}, {}};
    p.keys.push_back({0, rest()});
    for (int i = 0; i < 2; ++i) {
      // The second jump repeats the first 0.54 seconds later. Its landing falls at 0.54 + 0.5 =
      // 1.04, which leaves time to reach rest at 1.2.
      const double t0 = i * 0.54;
      Pose low = crouched(10, both({-12, 20, 0}));
      low.squashY = 0.96;
      low.squashX = 1.03;
      p.keys.push_back({t0 + 0.1, low});
      Pose star = both({-115, -5, 0});
      star.spreadL = star.spreadR = 22;
      star.rootY = 36;
      star.head = i ? -6 : 6;
      p.keys.push_back({t0 + 0.3, star, Ease::Out});
      Pose land = crouched(8, both({-20, 15, 0}));
      land.squashY = 0.97;
      land.squashX = 1.02;
      p.keys.push_back({t0 + 0.5, land, Ease::In});
    }
    p.keys.push_back({1.2, rest()});
    p.face.mouth = {{0, "mouth o"}, {0.5, "mouth smile"}, {0.6, "mouth o"}, {1.05, "mouth smile"}};
    list.push_back(p);
  }
  {  // A hand on the heart, the other arm out, swaying with the tune.
    Performance p{"singing", 2.0, {}, {}};
    p.keys.push_back({0, rest()});
    for (int i = 0; i < 4; ++i) {
      const bool a = i % 2 == 0;
      // The .0 is needed: an int picked at run time would be a narrowing conversion inside the
      // braces and would not compile.
      Pose s = with(kChest, mirror({a ? -90.0 : -70.0, -25, 0}));
      s.head = a ? 9 : -7;
      s.torso = a ? 4 : -4;
      s.crouch = a ? 0 : 4;
      p.keys.push_back({0.3 + i * 0.38, s});
    }
    p.keys.push_back({2.0, rest()});
    p.face.mouth = {{0, "mouth sing"},    {0.3, "mouth o"},  {0.56, "mouth sing"}, {0.82, "mouth o"},
                    {1.08, "mouth sing"}, {1.34, "mouth o"}, {1.6, "mouth sing"},  {1.85, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}, {0.4, "eyes closed"}, {1.2, "eyes"}};
    list.push_back(p);
  }
  {  // A shy giggle: eyes shut, shoulders shaking, head tilting.
    Performance p{"smilling", 1.2, {}, {}};
    p.keys.push_back({0, rest()});
    for (int i = 0; i < 6; ++i) {
      Pose s = both(kHandsLow);
      s.head = 9;
      // The shaking is the torso stretching and shrinking by 2 percent every 0.13 seconds, with a
      // small crouch and tilt in step.
      s.torsoSY = i % 2 ? 0.98 : 1.02;
      s.crouch = i % 2 ? 3 : 0;
      s.torso = i % 2 ? 2 : -2;
      p.keys.push_back({0.2 + i * 0.13, s});
    }
    p.keys.push_back({1.2, rest()});
    p.face.mouth = {{0, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}, {0.12, "eyes closed"}, {1.05, "eyes"}};
    list.push_back(p);
  }
  {  // A little bow with the hands together.
    Performance p{"thank you", 1.4, {}, {}};
    p.keys.push_back({0, rest()});
    Pose hands = both(kChest);
    hands.head = -3;
    p.keys.push_back({0.3, hands});
    // Bones turn only in the picture plane, so a bow towards the viewer is made by dropping the
    // head, shortening the torso and bending the knees.
    Pose bow = hands;
    bow.headY = -10;
    bow.head = 0;
    bow.torsoSY = 0.94;
    bow.crouch = 6;
    p.keys.push_back({0.6, bow});
    // The same pose twice holds the bow from 0.6 to 0.9.
    p.keys.push_back({0.9, bow});
    Pose up = hands;
    up.head = 6;
    p.keys.push_back({1.15, up});
    p.keys.push_back({1.4, rest()});
    p.face.mouth = {{0, "mouth smile"}, {0.5, "mouth o"}, {0.7, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}, {0.5, "eyes closed"}, {1.0, "eyes"}};
    list.push_back(p);
  }
  {  // One fist up and pulled down: yes!
    Performance p{"yes1", 1.0, {}, {}};
    p.keys.push_back({0, rest()});
    Pose up = with(kRest, mirror(kFistUp));
    up.head = -6;
    up.torso = 3;
    p.keys.push_back({0.25, up, Ease::Out});
    Pose pull = with(kRest, mirror(kFistPull));
    pull.head = 4;
    pull.headY = -4;
    pull.crouch = 8;
    p.keys.push_back({0.5, pull, Ease::Out});
    p.keys.push_back({0.7, pull});
    p.keys.push_back({1.0, rest()});
    p.face.mouth = {{0, "mouth smile"}, {0.2, "mouth o"}, {0.5, "mouth smile"}};
    list.push_back(p);
  }
  {  // Both fists, twice, nodding along.
    Performance p{"yes 2", 1.4, {}, {}};
    p.keys.push_back({0, rest()});
    for (int i = 0; i < 2; ++i) {
      const double t0 = i * 0.55;
      Pose up = both(kFistUp);
      up.rootY = 8;
      up.head = 3;
      p.keys.push_back({t0 + 0.22, up, Ease::Out});
      Pose pull = both(kFistPull);
      pull.crouch = 8;
      pull.headY = -5;
      p.keys.push_back({t0 + 0.48, pull, Ease::Out});
    }
    p.keys.push_back({1.4, rest()});
    p.face.mouth = {{0, "mouth o"}, {0.4, "mouth smile"}, {0.6, "mouth o"}, {0.95, "mouth smile"}};
    blink(p.face, 1.15);
    list.push_back(p);
  }
  {  // A wave hello with the right hand.
    Performance p{"hello", 1.6, {}, {}};
    p.keys.push_back({0, rest()});
    for (int i = 0; i < 5; ++i) {
      const bool a = i % 2 == 0;
      // Written straight in right-arm signs, without mirror(), so positive lifts outwards. The
      // forearm swings between 135 + 30 = 165 and 135 + 62 = 197 degrees, to either side of
      // straight up at 180, and the hand tilts against it.
      Pose w = with(kRest, {135, a ? 30.0 : 62.0, a ? 10.0 : -10.0});
      w.head = -7;
      w.torso = 3;
      p.keys.push_back({0.25 + i * 0.22, w});
    }
    p.keys.push_back({1.6, rest()});
    p.face.mouth = {{0, "mouth o"}, {0.35, "mouth smile"}};
    blink(p.face, 1.0);
    list.push_back(p);
  }
  {  // Thinking: a hand on the chin, the head tilting one way then the other.
    Performance p{"hmm", 1.6, {}, {}};
    p.keys.push_back({0, rest()});
    Pose think = with(kChin, mirror({-18, 24, 0}));
    think.head = 10;
    think.torso = 3;
    p.keys.push_back({0.35, think});
    Pose other = think;
    other.head = 4;
    other.headY = -2;
    p.keys.push_back({0.8, other});
    p.keys.push_back({1.15, think});
    p.keys.push_back({1.6, rest()});
    p.face.mouth = {{0, "mouth o"}, {1.2, "mouth smile"}};
    p.face.eyes = {{0, "eyes"}, {0.6, "eyes closed"}, {0.72, "eyes"}};
    list.push_back(p);
  }
  return list;
}

}  // namespace

// Reads names and lengths from the same performances that skeletonJson writes, so the two cannot
// disagree. The order is that of performances().
std::vector<AnimationInfo> animationList() {
  std::vector<AnimationInfo> out;
  for (const Performance& p : performances()) out.push_back({p.name, p.seconds});
  return out;
}

// Joins the tables above with the sizes of the placed parts into one JSON text. The result depends
// only on the input, and object keys come out sorted by name.
std::string skeletonJson(const std::vector<Placed>& placed) {
  std::map<std::string, const Placed*> byName;
  // Holds pointers into `placed`, which is left untouched until the function returns. For a
  // repeated name the last one wins.
  for (const Placed& p : placed) byName[p.name] = &p;
  json doc;
  doc["skeleton"] = {{"name", kName}, {"height", 332}, {"units", "y up, origin between the feet"}};
  json bones = json::array();
  for (const BoneDef& b : boneDefs()) {
    json j = {{"name", b.name}};
    // The root has no parent field, and zero offsets and rotations are left out, so a reader must
    // take a missing number as 0.
    if (b.parent) j["parent"] = b.parent;
    if (b.x != 0) j["x"] = b.x;
    if (b.y != 0) j["y"] = b.y;
    if (b.rotation != 0) j["rotation"] = b.rotation;
    bones.push_back(j);
  }
  doc["bones"] = bones;
  json slots = json::array();
  json attachments = json::object();
  for (const SlotDef& s : slotDefs()) {
    // An array, because its order is the draw order; the attachments below are an object and carry
    // no order.
    slots.push_back({{"name", s.name}, {"bone", s.bone}, {"attachment", s.attachment}});
    std::vector<const char*> names = {s.attachment};
    names.insert(names.end(), s.more.begin(), s.more.end());
    for (const char* n : names) {
      const auto it = byName.find(n);
      // Each picture a slot can show, including the alternatives, must have been placed, or the
      // build stops here.
      if (it == byName.end()) throw std::runtime_error(std::string("no part ") + n);
      attachments[s.name][n] = {{"region", n},
                                {"x", s.x},
                                {"y", s.y},
                                {"width", it->second->unitsW},
                                {"height", it->second->unitsH}};
    }
  }
  doc["slots"] = slots;
  doc["attachments"] = attachments;
  doc["events"] = {{"snd_start", json::object()}};
  for (const Performance& p : performances()) doc["animations"][p.name] = performance(p);
  return doc.dump() + "\n";
}

}  // namespace assetgen::character
