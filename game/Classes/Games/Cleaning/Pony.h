// The animal the child washes: its puzzle picture dressed with stains and leaves. It owns everything that
// sits on it (leaves, stains, foam, water drops, steam) and gives them up one kind at a time: a check
// removes at most one item under a tool's sensor, stains turn into foam, foam into drops, drops into
// steam, and while a tool is held items also go one by one on their own. After each removal it reports
// "onProgress" {value}; the end of a kind ("onLeavesEnd", "onDirtEnd", "onFoamEnd", "onDropsEnd") is
// noticed by the first check that finds nothing left, once.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/SheetModule.h"

namespace game {
class Game;
}

namespace game::cleaning {

// The four kinds of item, in the order the game washes them.
enum class Dirt { Leaves, Stains, Foam, Drops };

// Candidate spots of one animal, in picture units from the centre of its whole picture, y down.
struct SpotRow {
  struct Point {
    float x = 0, y = 0;
  };
  std::vector<Point> stains, leafs;
};
using WashSpots = std::map<std::string, SpotRow, std::less<>>;

inline constexpr const char* kSpotsFile = "Assets/Data/wash_spots.json";
inline constexpr const char* kDefaultAnimal = "Zebra";

// The spots of the washing animals; rows that are not two lists of points are left out, and an unreadable
// file gives none, each with a console line.
WashSpots washSpots(Game& g);
// `name` when it has a row of spots; otherwise the zebra, with a console line.
std::string washingAnimal(Game& g, const std::string& name);

// A leaf on the animal: one picture of the washing sheet that a blower blows away.
namespace Leaf {
inline constexpr std::array<std::string_view, 9> kFrames{"leaf-001", "leaf-002", "leaf-003",
                                                         "leaf-004", "leaf-005", "leaf-006",
                                                         "leaf-007", "leaf-008", "leaf-009"};
static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFrames));
// A random leaf at a random turn, scale 0.6.
std::shared_ptr<eng::Image> construct(Game& g, const LoadedSheet& sheet, eng::Group* parent);
// Drifts it 300 to the left in 3 to 5 s, bobbing, shrinking, fading and turning, then deletes it.
void fly(Game& g, const std::shared_ptr<eng::Image>& leaf);
}  // namespace Leaf

class Pony : public eng::Group {
 public:
  static constexpr const char* kProgress = "onProgress";
  static constexpr std::array<const char*, 4> kEndEvents{"onLeavesEnd", "onDirtEnd", "onFoamEnd",
                                                         "onDropsEnd"};
  // The names the game gives the kinds when it starts the auto-removal.
  static constexpr std::array<std::string_view, 4> kKindNames{"laves", "dirt", "rain", "sun"};
  static constexpr int kStains = 8, kLeaves = 15, kFoamPerStain = 5;
  static constexpr double kFirstDelayMs = 2000, kDefaultPeriodMs = 1000;
  static constexpr const char* kTimer = "ponyTimer";
  static constexpr const char* kPictures = "Assets/Images/Puzzles/Puzzles/";
  static constexpr std::array<std::string_view, 22> kFramesUsed{
      "stain1", "stain2",  "stain3",  "stain4",  "stain5",     "stain6",    "stain7", "stain8",
      "foam1",  "foam2",   "foam3",   "foam4",   "foam5",      "foam6",     "foam7",  "foam8",
      "foam9",  "blow-p1", "blow-p2", "blow-p3", "rain-drop1", "rain-drop2"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));

  // Built for `animal` (the zebra when it has no spots), dressed and scaled by `globalScale`.
  static std::shared_ptr<Pony> construct(Game& g, const std::string& animal);
  // Dressed on the spots given instead of the animal's own.
  static std::shared_ptr<Pony> construct(Game& g, const std::string& animal, SpotRow spots);
  explicit Pony(Game& g);

  // One check of a kind against a tool's sensor.
  void checkCollisionWithLeaves(const eng::DisplayObject* sensor) { check(Dirt::Leaves, sensor); }
  void checkCollisionWithDirt(const eng::DisplayObject* sensor) { check(Dirt::Stains, sensor); }
  void checkCollisionWithFoam(const eng::DisplayObject* sensor) { check(Dirt::Foam, sensor); }
  void checkCollisionWithRain(const eng::DisplayObject* sensor) { check(Dirt::Drops, sensor); }
  void check(Dirt kind, const eng::DisplayObject* sensor);

  // Items of `kind` go one by one, the first 2000 ms + period after the start, then one every period. A
  // start without a period keeps the last one (1000 ms at first). `kind` is one of kKindNames.
  void startTimedAction(std::string_view kind, std::optional<double> periodMs = std::nullopt);
  void startTimedAction(Dirt kind, std::optional<double> periodMs = std::nullopt);
  void stopTimedAction();
  // The animal's cry and three hops (1500 ms).
  void happy();

  // The transformations.
  void dirtToFoam(const std::shared_ptr<eng::Image>& stain);
  void foamToDrops(const std::shared_ptr<eng::Image>& blob);
  void dropToVapor(float x, float y);
  // Building and auto-removal steps.
  void addStains();
  void addLeaves();
  void doTimedAction();

  const std::string& animal() const { return animal_; }
  const std::shared_ptr<eng::Image>& picture() const { return picture_; }
  const std::vector<std::shared_ptr<eng::Image>>& items(Dirt kind) const { return state(kind).live; }
  int remaining(Dirt kind) const { return state(kind).remaining; }
  int total(Dirt kind) const { return state(kind).total; }
  bool ended(Dirt kind) const { return state(kind).ended; }
  std::optional<Dirt> timedKind() const { return timedKind_; }
  double timedPeriod() const { return periodMs_; }

 private:
  struct Kind {
    std::vector<std::shared_ptr<eng::Image>> live;
    int remaining = 0, total = 0;
    bool ended = false;
  };
  Kind& state(Dirt kind) { return kinds_[static_cast<size_t>(kind)]; }
  const Kind& state(Dirt kind) const { return kinds_[static_cast<size_t>(kind)]; }
  void remove(Dirt kind, const std::shared_ptr<eng::Image>& item);
  void fall(const std::shared_ptr<eng::Image>& blob);
  // One more drop or blob: the count and the total both.
  void add(Dirt kind, std::shared_ptr<eng::Image> item);

  Game& g_;
  LoadedSheet sheet_;
  std::string animal_;
  SpotRow spots_;
  std::shared_ptr<eng::Image> picture_;
  std::array<Kind, 4> kinds_;
  std::optional<Dirt> timedKind_;
  double periodMs_ = kDefaultPeriodMs, delayMs_ = kFirstDelayMs;
};

}  // namespace game::cleaning
