// The kit's house advert: a small wobbling icon for one of the maker's apps, chosen by the maker's web
// service, offered again only while its click budget lasts; a tap leads, past the parental gate, to the
// store.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Transitions.h"
#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/io/Files.h"
#include "engine/net/Network.h"
#include "game/Classes/Util/PictureCheck.h"

namespace eng {
class Console;
}

namespace game {

class Game;

// What the kit's screens share about the maker's web service: the address of a request, and the checks
// every answer passes before anything of it is used.
namespace maker_service {
// "apkID=<apkID>", or "appID=<appID>" on Apple devices.
std::string storeIdentity(const Game& g);
// The host setting followed by `pathAndQuery`; empty when no host is set (nothing is asked then).
std::string address(const Game& g, const std::string& pathAndQuery);
// Network ready and a host set; otherwise one console line under `who`.
bool available(const Game& g, const std::string& who);
// The body of a transfer that ended with a 2xx answer, or nothing (with a console line under `who`).
std::optional<std::string> goodBody(eng::Console& console, const eng::NetResult& r, const std::string& who);
// The text without surrounding white space.
std::string trim(const std::string& text);
// An update id: 1 to 64 letters, digits, '.', '-' or '_'.
bool isUpdateId(const std::string& text);
// Only letters, digits, '-' and '_', 1 to 100 of them: safe as part of a file name.
bool isFileId(const std::string& text);
// An http or https address with a host and no white space or control characters.
bool isWebAddress(const std::string& text);
// An Android package: letters, digits, '_' and '.', starting with a letter.
bool isPackageId(const std::string& text);
// An Apple store identifier: digits only (as text or a whole non-negative number).
bool isAppleId(const eng::Value& v);
// A number, or a text that is one number and nothing else.
std::optional<double> numberOf(const eng::Value& v);
}  // namespace maker_service

class HouseAd : public eng::Group {
 public:
  static constexpr float kIconWidth = 50, kIconHeight = 58;
  static constexpr const char* kPictureFile = "housead.png";

  explicit HouseAd(Game& g);
  ~HouseAd() override;

  // The icon centred on (x, y), fading in, wobbling and coming to rest; nothing when no picture is there.
  void showAd(float x, float y);
  // Stops the icon's running animation step.
  void cleanup();
  bool fileExists(const std::string& name, eng::Dir dir = eng::Dir::Resource) const;
  void dispatchReadyState();
  // Fetches the current advert and its picture. The record (with `updateId` when given) is stored only
  // once both have come whole.
  void sync(std::optional<std::string> updateId = std::nullopt);
  void checkForUpdate();

  // "ipad", "amazon", "android" or "iphone".
  const std::string& deviceKind() const { return device_; }
  // A request or download of this advert is under way.
  bool isBusy() const { return busy_; }

  // The record stored under "housead".
  eng::Value hsdata;
  // The icon, once shown.
  std::shared_ptr<eng::Image> thead;
  // The icon's running animation step.
  eng::TransitionHandle transition = 0;

 private:
  friend struct HouseAdMaker;
  void tapped();
  void wobble(int step, int direction, int amplitude);
  // Stores the record; false (with a console line) when the store refuses it.
  bool saveRecord();
  void finish();
  std::string picturePath(const std::string& name) const;
  // The downloaded picture's verdict: kept under the shown name and the record saved, or dropped.
  void keepPicture(const PictureVerdict& v, const std::string& part, const eng::Value& advert,
                   const std::optional<std::string>& updateId, bool refetch);

  Game& game_;
  std::string device_;
  bool busy_ = false;
  std::vector<eng::NetHandle> transfers_;
};

namespace house_ad {
// The advert group; the first construction of a run asks the service for an update (from the second run
// on a device, and only with a host set).
std::shared_ptr<HouseAd> construct(Game& g);
// The device kind of Apple, Kindle Fire, other Android devices and the rest.
std::string deviceKindOf(const Game& g);
}  // namespace house_ad

}  // namespace game
