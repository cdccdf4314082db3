// The house advert: the update check and the advert fetch on the maker's web service, the picture in the
// temporary directory, and the icon with its wobble.
#include "game/common/house-ad.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Console.h"
#include "engine/display/ImageInfo.h"
#include "engine/io/Json.h"
#include "engine/io/KeyValueStore.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_parental-gate.h"

namespace game {

namespace maker_service {

namespace {
// Percent-encodes a text byte by byte for use as a query value. A space (0x20) gives high half 2
// and low half 0, so "%20"; '/' gives "%2F"; a two-byte UTF-8 letter becomes two escapes. The
// bytes are unsigned because isalnum and the index into `hex` must not get a negative value.
std::string encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
// Shared core of the id checks: refuses an empty text and one longer than `maxLen`, then stops at
// the first byte `ok` refuses. `ok` is a plain function pointer, so the lambdas passed in may not
// capture anything.
bool allOf(const std::string& s, size_t maxLen, bool (*ok)(unsigned char)) {
  if (s.empty() || s.size() > maxLen) return false;
  for (const unsigned char c : s)
    if (!ok(c)) return false;
  return true;
}
}  // namespace

std::string storeIdentity(const Game& g) {
  // The identifier is encoded so that a character such as '&' (sent as "%26") cannot start another
  // query parameter.
  return g.device.isApple ? "appID=" + encode(g.appID) : "apkID=" + encode(g.apkID);
}

std::string address(const Game& g, const std::string& pathAndQuery) {
  if (g.makerServiceHost.empty()) return {};
  // Trailing slashes of the host setting are dropped because the paths passed in begin with '/'; a
  // host ending in "//" still gives an address with one slash at the join.
  std::string host = g.makerServiceHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + pathAndQuery;
}

// The tests run from setting to network. A missing host is a normal state and gets a plain line,
// while a host that is no http or https address is reported as a fault.
bool available(const Game& g, const std::string& who) {
  if (g.makerServiceHost.empty()) {
    g.console().print(who + ": no web service is set, nothing asked");
    return false;
  }
  if (!isWebAddress(g.makerServiceHost)) {
    g.console().fault(who + ": the web service \"" + g.makerServiceHost + "\" is not a web address");
    return false;
  }
  if (!g.platform.network) {
    g.console().print(who + ": no network");
    return false;
  }
  return true;
}

std::optional<std::string> goodBody(eng::Console& console, const eng::NetResult& r, const std::string& who) {
  // A failed transfer is reported with its own error text before the status is looked at. Either
  // way the caller gets nothing and has only its own state to clear.
  if (r.isError) {
    console.print(who + ": no answer (" + r.errorText + ")");
    return std::nullopt;
  }
  // File addresses answer with status 0; only a web server's 2xx counts.
  if (r.status < 200 || r.status > 299) {
    console.print(who + ": the service answered " + std::to_string(r.status));
    return std::nullopt;
  }
  return r.body;
}

std::string trim(const std::string& text) {
  // A text of white space alone has no first character to keep and must leave here, since substr
  // would throw on npos. For "  -1\n" first is 2 and last is 3, so two characters remain.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Note that "-1" passes this test too, so a caller for which "-1" has a meaning of its own must
// compare for it first, as checkForUpdate does.
bool isUpdateId(const std::string& text) {
  return allOf(text, 64, [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; });
}

// Neither '.' nor '/' passes. Callers therefore deal with dots beforehand: showAd cuts off the
// extension and the apps list turns dots into '-'.
bool isFileId(const std::string& text) {
  return allOf(text, 100, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// The scheme is matched at position 0 and in lower case only. What follows must be non-empty and
// not begin with '/', which would mean an address without a host.
bool isWebAddress(const std::string& text) {
  std::string rest;
  if (text.rfind("http://", 0) == 0)
    rest = text.substr(7);
  else if (text.rfind("https://", 0) == 0)
    rest = text.substr(8);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || text.size() > 2048) return false;
  // Values up to the space cover the control characters and white space, 0x7f is the delete
  // character; bytes from 0x80 up are let through.
  for (const unsigned char c : text)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

bool isPackageId(const std::string& text) {
  // An empty text is tested as '0', which is no letter, so it is refused without calling front()
  // on an empty string.
  if (!std::isalpha(static_cast<unsigned char>(text.empty() ? '0' : text.front()))) return false;
  return allOf(text, 150, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

bool isAppleId(const eng::Value& v) {
  if (v.isNumber())
    return v.asNumber() >= 0 && v.asNumber() == static_cast<double>(static_cast<long long>(v.asNumber()));
  // isdigit returns an int; the comparison makes the lambda return bool, without which it would
  // not convert to the function pointer allOf takes.
  return v.isText() && allOf(v.asText(), 20, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// strtod reports where it stopped, and that must be the end of the trimmed text: " 12 " gives 12,
// while "12px" stops at the 'p' and gives nothing. Callers can thus treat a count sent as a number
// and one sent as text alike.
std::optional<double> numberOf(const eng::Value& v) {
  if (v.isNumber()) return v.asNumber();
  if (!v.isText()) return std::nullopt;
  const std::string t = trim(v.asText());
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double n = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return std::nullopt;
  return n;
}

}  // namespace maker_service

namespace {

constexpr const char* kWho = "house-ad";
constexpr const char* kDownloadFile = "housead-download.png";

// The id here is a number, not a text, so checkForUpdate finds no known id in this record and
// fetches the advert for whichever valid id the service names.
eng::Value emptyRecord() {
  return eng::Value::object({{"updateID", -1}});
}

// The advert of a reply, checked field by field; nothing unless every field has its type.
std::optional<eng::Value> advertOf(const eng::Value& reply) {
  // Turns the service's field names into those of the stored record. "thead" is the local file
  // name, "current_clicks" starts at 0, and "updateID" is left for keepPicture to add.
  if (!reply.isObject()) return std::nullopt;
  const auto& title = reply["title"];
  const auto& image = reply["adImage"];
  const auto& appID = reply["appID"];
  const auto& apkID = reply["apkID"];
  const auto target = maker_service::numberOf(reply["target"]);
  if (!title.isText() || !image.isText() || !maker_service::isWebAddress(image.asText())) return std::nullopt;
  if (!maker_service::isAppleId(appID) || !apkID.isText() || !maker_service::isPackageId(apkID.asText()))
    return std::nullopt;
  // A target of 0 is accepted. With 0 clicks counted, the test 0 > 0 in checkForUpdate fails, so a
  // later check does not offer that advert again.
  if (!target || *target < 0) return std::nullopt;
  return eng::Value::object({{"title", title},
                             {"image", image},
                             {"thead", HouseAd::kPictureFile},
                             {"appID", appID},
                             {"apkID", apkID},
                             {"target_clicks", reply["target"]},
                             {"current_clicks", 0}});
}

}  // namespace

// The order matters: a Kindle Fire that also reports itself as Android must be caught by the
// earlier test to be called "amazon".
std::string house_ad::deviceKindOf(const Game& g) {
  if (g.device.is_iPad) return "ipad";
  if (g.device.isKindleFire) return "amazon";
  if (g.device.isAndroid) return "android";
  return "iphone";
}

HouseAd::HouseAd(Game& g) : game_(g), device_(house_ad::deviceKindOf(g)) {}

HouseAd::~HouseAd() {
  // Ends what is still under way when the advert goes. The callbacks also hold weak pointers, so
  // one that still runs finds no advert and returns.
  for (const auto& h : transfers_) h.cancel();
}

std::string HouseAd::picturePath(const std::string& name) const {
  return game_.engine.files().path(name, eng::Dir::Temporary);
}

bool HouseAd::fileExists(const std::string& name, eng::Dir dir) const {
  return game_.fileExists(name, dir);
}

void HouseAd::dispatchReadyState() {
  dispatchEvent("onAdReady");
}

// A refused save leaves `hsdata` as it is, so the run goes on with the changed record in memory
// while the store keeps the older one.
bool HouseAd::saveRecord() {
  if (game_.store().save("housead", hsdata)) return true;
  game_.console().fault("house-ad: the advert record could not be stored");
  return false;
}

// Call it only when no transfer of the fetch is running: it drops the handles the destructor would
// need to cancel one.
void HouseAd::finish() {
  busy_ = false;
  transfers_.clear();  // every transfer of this fetch has ended
}

// Asks for the id of the current advert and compares it with the record. A new id leads to sync
// with that id; a known id with clicks left leads to the ready event, or to a refetch when the
// picture is gone. It needs the object to be owned by a shared_ptr, so it cannot be called from
// the constructor.
void HouseAd::checkForUpdate() {
  if (busy_ || !maker_service::available(game_, kWho)) return;
  const std::string url = maker_service::address(
      game_, "/api/house-ads/?" + maker_service::storeIdentity(game_) + "&action=updateID&device=" + device_);
  busy_ = true;
  // The callback holds the advert weakly so that a pending request does not keep it alive.
  // isRemoved covers the other case, an advert taken off the display while somebody still holds
  // it.
  std::weak_ptr<HouseAd> weak = std::static_pointer_cast<HouseAd>(shared_from_this());
  transfers_.push_back(game_.network().request(url, [weak](const eng::NetResult& r) {
    auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    // Cleared before the answer is examined, so each early return below leaves the advert idle;
    // sync sets it again when it goes on.
    self->busy_ = false;
    const auto body = maker_service::goodBody(self->game_.console(), r, kWho);
    if (!body) return;
    std::string reply = maker_service::trim(*body);
    // A JSON text of the id is the same id.
    if (reply.size() >= 2 && reply.front() == '"' && reply.back() == '"')
      reply = reply.substr(1, reply.size() - 2);
    // This must come before isUpdateId, which would accept "-1" as an id and start a fetch.
    if (reply == "-1") return;
    if (!maker_service::isUpdateId(reply)) {
      self->game_.console().print("house-ad: the update check's answer is no update id");
      return;
    }
    const auto& known = self->hsdata["updateID"];
    if (!known.isText() || known.asText() != reply) {
      self->sync(reply);
      return;
    }
    const auto target = maker_service::numberOf(self->hsdata["target_clicks"]);
    const auto current = maker_service::numberOf(self->hsdata["current_clicks"]);
    // The budget test: with a target of 20, a count of 19 goes on and a count of 20 ends here. A
    // record lacking either number ends here as well.
    if (!target || !current || !(*target > *current)) return;
    if (self->fileExists(self->hsdata["thead"].asText(kPictureFile), eng::Dir::Temporary)) {
      self->dispatchReadyState();
      return;
    }
    // The temporary directory lost the picture: the same advert, fetched again, counts kept.
    self->sync(std::nullopt);
  }));
}

// Runs in three stages, each started by the callback of the one before: the advert's data, the
// picture under a temporary name, the check of that picture. Without an id it is a refetch, and
// keepPicture then carries over the stored id and click count.
void HouseAd::sync(std::optional<std::string> updateId) {
  if (!maker_service::available(game_, kWho)) return;
  busy_ = true;
  std::weak_ptr<HouseAd> weak = std::static_pointer_cast<HouseAd>(shared_from_this());
  const bool refetch = !updateId.has_value();
  const std::string url = maker_service::address(
      game_, "/api/house-ads/?" + maker_service::storeIdentity(game_) + "&device=" + device_);
  transfers_.push_back(game_.network().request(url, [weak, updateId, refetch](const eng::NetResult& r) {
    auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    const auto body = maker_service::goodBody(self->game_.console(), r, kWho);
    // The service may answer "-1" here too; the record and picture already held then stay
    // untouched.
    if (!body || maker_service::trim(*body) == "-1") {
      self->finish();
      return;
    }
    const auto reply = eng::json::decode(self->game_.console(), *body, "house-ad answer");
    const auto advert = reply ? advertOf(*reply) : std::nullopt;
    if (!advert) {
      if (reply)
        self->game_.console().print("house-ad: the advert answer lacks a field or has one of the wrong type");
      self->finish();
      return;
    }
    Game& g = self->game_;
    std::error_code ec;
    // Clears what an earlier, broken-off download may have left. The error code form does not
    // throw, and a file that is not there is no error.
    std::filesystem::remove(self->picturePath(kDownloadFile), ec);
    // The picture comes under a name of its own and replaces the shown one only once it is whole and
    // really a picture.
    self->transfers_.push_back(g.network().download(
        (*advert)["image"].asText(), kDownloadFile,
        [weak, advert, updateId, refetch](const eng::NetResult& d) {
          auto ad = weak.lock();
          if (!ad || ad->isRemoved()) return;
          // The picture was the last transfer, so the advert is free again on success and failure
          // alike; what follows is the check of a local file.
          ad->finish();
          const std::string part = ad->picturePath(kDownloadFile);
          if (d.isError) {
            ad->game_.console().print("house-ad: the advert picture did not come (" + d.errorText + ")");
            std::error_code ec2;
            std::filesystem::remove(part, ec2);
            return;
          }
          // The verdict arrives through a callback, by which time the advert may be gone, so the
          // weak pointer is locked and tested once more.
          ad->game_.pictureChecker().check(part, ad->game_.outsidePictures,
                                           [weak, advert, updateId, refetch, part](const PictureVerdict& v) {
                                             auto ad2 = weak.lock();
                                             if (!ad2 || ad2->isRemoved()) return;
                                             ad2->keepPicture(v, part, *advert, updateId, refetch);
                                           });
        }));
  }));
}

// The order is picture, record, event: the record is changed only after the rename has worked, and
// listeners are told only when both are in place. On a failure the former record stays in force.
void HouseAd::keepPicture(const PictureVerdict& v, const std::string& part, const eng::Value& advert,
                          const std::optional<std::string>& updateId, bool refetch) {
  std::error_code ec;
  if (!v.ok) {
    game_.console().print("house-ad: the advert picture did not come (it " + v.fault + ")");
    std::filesystem::remove(part, ec);
    return;
  }
  // The rename replaces a picture already there under the shown name, so there is no moment in
  // which a half-written file bears it.
  std::filesystem::rename(part, picturePath(kPictureFile), ec);
  if (ec) {
    game_.console().fault("house-ad: the advert picture could not be kept");
    std::filesystem::remove(part, ec);
    return;
  }
  eng::Value record = advert;
  if (refetch) {
    // The same advert again: its budget goes on.
    record["updateID"] = hsdata["updateID"];
    // The advert from the reply starts at 0 clicks; a count of 7 in the old record is put back
    // here, so that losing the picture does not renew the budget.
    record["current_clicks"] = maker_service::numberOf(hsdata["current_clicks"]).value_or(0);
  } else {
    // `refetch` is false exactly when an id was passed to sync, so the optional holds a value
    // here.
    record["updateID"] = *updateId;
  }
  hsdata = std::move(record);
  saveRecord();
  dispatchReadyState();
}

// Can be called again: the running animation step is cancelled first, then the old icon is
// removed, and a new one is built from the file.
void HouseAd::showAd(float x, float y) {
  cleanup();
  if (thead) thead->removeSelf();
  thead.reset();
  const std::string file = hsdata["thead"].asText(kPictureFile);
  // The file name comes from the stored record, so the part before its last dot is tested; for
  // "housead.png" that is "housead".
  if (!maker_service::isFileId(file.substr(0, file.rfind('.'))) || !fileExists(file, eng::Dir::Temporary)) {
    game_.console().fault("house-ad: no advert picture to show");
    return;
  }
  // Whatever lies in the temporary directory under that name is read by its header before it is drawn.
  const auto head = checkPictureHeader(picturePath(file), game_.outsidePictures);
  if (!head.ok) {
    game_.console().print("house-ad: the advert picture " + file + " " + head.fault + "; not shown");
    return;
  }
  thead = game_.engine.display().makeImage(this, file, kIconWidth, kIconHeight, eng::Dir::Temporary);
  if (!thead) return;
  thead->x = x;
  thead->y = y;
  // The icon starts invisible; step 0 of the wobble brings it to full alpha.
  thead->alpha = 0;
  std::weak_ptr<HouseAd> weak = std::static_pointer_cast<HouseAd>(shared_from_this());
  // The icon belongs to this advert, so a strong pointer in its tap listener would make the two
  // keep each other alive.
  game::onTap(*thead, [weak] {
    if (auto self = weak.lock()) self->tapped();
  });
  const int direction = game_.engine.random().intIn(0, 10) > 5 ? 1 : -1;
  const int amplitude = game_.engine.random().intIn(5, 15);
  wobble(0, direction, amplitude);
}

// Each step starts the next from its completion callback: 250, 1250, 750 and 750 ms, three seconds
// in all. Step 4 falls to the default case, which clears the handle. With direction -1 and
// amplitude 10, step 1 sets the rotation to -10 and step 2 to 10.
void HouseAd::wobble(int step, int direction, int amplitude) {
  // An icon removed between two steps ends the chain here.
  if (!thead || thead->isRemoved()) return;
  eng::TransitionSpec t;
  switch (step) {
    case 0:
      t.alpha = 1;
      t.timeMs = 250;
      break;
    case 1:
      t.timeMs = 1250;
      t.easing = eng::Easing::OutSine;
      t.withScale(1.1f);
      t.rotation = static_cast<float>(direction * amplitude);
      break;
    case 2:
      t.timeMs = 750;
      t.easing = eng::Easing::InSine;
      t.withScale(1);
      t.rotation = static_cast<float>(-(direction * amplitude));
      break;
    case 3:
      t.timeMs = 750;
      t.easing = eng::Easing::OutSine;
      t.withScale(1);
      t.rotation = 1;
      break;
    default:
      transition = 0;
      return;
  }
  std::weak_ptr<HouseAd> weak = std::static_pointer_cast<HouseAd>(shared_from_this());
  t.onComplete = [weak, step, direction, amplitude] {
    if (auto self = weak.lock()) self->wobble(step + 1, direction, amplitude);
  };
  transition = game_.engine.to(thead, std::move(t));
}

// A handle of 0 means that no step is running, which makes a second call harmless.
void HouseAd::cleanup() {
  if (transition) game_.engine.transitions().cancel(transition);
  transition = 0;
}

void HouseAd::tapped() {
  std::weak_ptr<HouseAd> weak = std::static_pointer_cast<HouseAd>(shared_from_this());
  // Leaving the game for the store: a grown-up answers first, and only then the tap counts.
  comp_parental_gate::open(game_, nullptr, [weak] {
    auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    const auto clicks = maker_service::numberOf(self->hsdata["current_clicks"]);
    // The click is counted and stored before the store page is asked for, so it counts even when
    // the page does not open.
    self->hsdata["current_clicks"] = clicks.value_or(0) + 1;
    self->saveRecord();
    eng::StoreRequest req;
    const auto& apple = self->hsdata["appID"];
    // isAppleId admits both text and number, so both forms are turned into text; a record without
    // the field gives an empty identifier.
    req.appleId = apple.isText()     ? apple.asText()
                  : apple.isNumber() ? eng::formatNumber(apple.asNumber())
                                     : "";
    req.androidPackage = self->hsdata["apkID"].asText("");
    req.stores = {"google", "samsung", "amazon"};
    if (!self->game_.native().showAppStore(req))
      self->game_.console().print("house-ad: the store page did not open");
  });
}

// Loads the stored record, or an empty one when it is absent or no object, before the check that
// compares against it. The check runs here, after make_shared, because it needs shared_from_this.
struct HouseAdMaker {
  static std::shared_ptr<HouseAd> make(Game& g) {
    auto ad = std::make_shared<HouseAd>(g);
    const auto stored = g.store().get("housead");
    if (stored && stored->isObject())
      ad->hsdata = *stored;
    else
      ad->hsdata = emptyRecord();
    if (stored && !stored->isObject()) g.console().fault("house-ad: the stored advert record is damaged");
    // `house_init` limits this to the first advert built in a run. When "is_ad_init" is not yet
    // stored as "true", it is only stored and no request is made; the next run finds it and asks.
    if (!g.house_init) {
      const auto init = g.store().get("is_ad_init");
      if (init && init->isText() && init->asText() == "true")
        ad->checkForUpdate();
      else if (!g.store().save("is_ad_init", "true"))
        g.console().fault("house-ad: \"is_ad_init\" could not be stored");
      g.house_init = true;
    }
    return ad;
  }
};

std::shared_ptr<HouseAd> house_ad::construct(Game& g) {
  return HouseAdMaker::make(g);
}

}  // namespace game
