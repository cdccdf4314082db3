// An animal's facts: its captions, photo URLs and video names from "Assets/Data/facts.json", and the
// facts popup they fill. Also the one builder of photo URLs, which the cache names its files after.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "game/comp_popup.h"

namespace game {

class Game;

// Lives at the top level of the display, so the popups it opens lie above the whole scene.
class Facts : public eng::Group {
 public:
  Facts(Game& g, std::string animal) : game_(g), animal_(std::move(animal)) {}

  std::vector<std::string> text, image, video;

  // Opens the popup of a kind ("image" or "video") in this object's parent and removes it on its
  // "onEnded"; while one is open another is not opened.
  void showFacts(const std::string& kind);
  bool hasVideo() const { return false; }
  bool hasSounds() const;
  const std::string& animal() const { return animal_; }
  // The popup open now, if any.
  const PopupPtr& popup() const { return popup_; }

 protected:
  void markRemoved() override;

 private:
  Game& game_;
  std::string animal_;
  PopupPtr popup_;
};

using FactsPtr = std::shared_ptr<Facts>;

// An animal's lists from the facts file, by entry type, and what was wrong with the file for it.
struct FactLists {
  std::vector<std::string> text, image, video;
  std::vector<std::string> faults;  // console lines: none when the animal's entries were all good
};

namespace comp_facts {
constexpr const char* kFactsFile = "Assets/Data/facts.json";
// The lists of `animal` in the facts file's decoded document (nothing: it did not decode).
FactLists factsFrom(const eng::Value* doc, const std::string& animal);
FactsPtr construct(Game& g, const std::string& animal);
// The photo host setting, ending in '/': `photoHost`, or the resource tree's own photos as a file URL.
std::string photoHost(const Game& g);
// host + "qmb-animals/AnimalsImages/" + animal + "/" + n + ".jpg"
std::string photoUrl(const Game& g, const std::string& animal, int n);
// Photos 1 to the animal's count in `gimages`; none for an animal without a count.
std::vector<std::string> photoUrls(const Game& g, const std::string& animal);
}  // namespace comp_facts

}  // namespace game
