// Places of the parents' area tap zones over their pictures, and the more-apps cards, as the game's code
// needs them (written to the interface layout data).
#pragma once
#include <string>
#include <vector>

namespace assetgen::ui {

struct Zone {
  std::string picture;  // file name under common/Images/parents/
  std::string action;   // "mail", "rate", "store", "social"
  int x, y, w, h;       // in the picture's units, from its top-left corner
};
const std::vector<Zone>& parentsZones();

struct AppCard {
  std::string image;  // file name under common/Images/scene-info/appdata/
  std::string apk;    // the promoted game's package identifier
  std::string title;
  std::string icon;         // Noto icon on the card
  std::string top, bottom;  // card colours
};
const std::vector<AppCard>& appCards();

}  // namespace assetgen::ui
