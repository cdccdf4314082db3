// The game's globals: the services, tables and helpers every screen reads, built by start-up (`config`,
// then `main`) in one place that tests can build afresh.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/io/KeyValueStore.h"
#include "engine/native/Native.h"
#include "engine/net/Network.h"
#include "engine/runtime/Engine.h"
#include "game/Classes/Util/PictureCheck.h"
#include "game/KitStore.h"
#include "game/common/comp_device.h"
#include "game/common/comp_localization.h"

namespace game {

class BackButton;
class SoundControls;
class Tweens;
class Ads;
class Analytics;
class AdsPlugin;
class DirectorService;

// What the game talks to beyond the engine's core: real services on the desktop, doubles in tests.
struct Platform {
  std::unique_ptr<eng::Audio> audio;
  std::unique_ptr<eng::KeyValueStore> store;
  std::unique_ptr<eng::Native> native;
  std::unique_ptr<eng::Network> network;
  std::unique_ptr<AdsPlugin> plugin;  // none in the simulator
};

struct AnimalEntry {
  std::string name;
  std::string theme;
  bool operator==(const AnimalEntry&) const = default;
};

class Game {
 public:
  Game(eng::Engine& engine, Platform platform);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::Engine& engine;
  Platform platform;
  eng::Audio& audio() { return *platform.audio; }
  eng::Native& native() { return *platform.native; }
  eng::Network& network() { return *platform.network; }
  eng::KeyValueStore& store() { return *platform.store; }
  eng::Console& console() const { return engine.console(); }

  // Set by `config`.
  double aspectRatio = 1.5;
  std::string aspect = "wi";
  Device device;
  std::string selected_theme = "Farm";
  std::map<std::string, LangName> lang_names;
  std::string language = "English";
  std::optional<std::string> language_name;
  std::unique_ptr<Localization> localization;
  std::string apkID = "com.studio.animalpuzzle";
  // The app's page in the store, followed by `apkID`. A phone's store app opens "market://details?id=";
  // the desktop opens only web links, so the game goes to the store's web page.
  std::string storePageBase = "https://play.google.com/store/apps/details?id=";
  // The publisher's apps in the store as a web page (a phone's store app opens "market://search?q=pub:").
  std::string publisherPage = "https://play.google.com/store/search?q=pub:Tolvaro";
  // The maker's support address, and its social page: the network's app link first, the web page when
  // that link does not open.
  std::string supportMail = "hello@tolvaro.example";
  std::string socialAppLink = "fb://page/104729361";
  std::string socialWebPage = "https://www.facebook.com/tolvaro.games";
  std::string appID = "562048317";
  int gcomp = 2;
  double globalScale = 1;
  std::vector<std::string> ganimals;
  std::map<std::string, int> gimages;
  std::map<std::string, int> sounds;

  // Set by `main`.
  bool has_ads = false;
  std::unique_ptr<SoundControls> sound_controls;
  std::unique_ptr<BackButton> backbutton;
  eng::KeyValueStore* preference = nullptr;
  eng::Value sound;  // the stored "sound" as read at start-up
  // The `music` global lives in the sound service (`sound_controls->music`), its one owner.
  std::unique_ptr<Ads> ads;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<DirectorService> Director;
  std::unique_ptr<Tweens> tweens;
  std::shared_ptr<eng::Image> backdrop;

  // What a picture from outside the game (photos, the house advert, the apps list) may be, and the checker
  // that decodes the large ones off the frame, kept as kit state.
  PictureLimits outsidePictures;
  PictureChecker& pictureChecker() { return state<PictureChecker>(); }

  // The state a kit module keeps on the game (its type is declared beside the module's code), made on
  // first use from the game, from its engine, or from nothing, whichever the type takes.
  template <class T>
  T& state() {
    return *sharedState<T>();
  }
  template <class T>
  std::shared_ptr<T> sharedState() {
    if constexpr (std::is_constructible_v<T, Game&>)
      return kit_.findOrMake<T>([this] { return std::make_shared<T>(*this); });
    else if constexpr (std::is_constructible_v<T, eng::Engine&>)
      return kit_.findOrMake<T>([this] { return std::make_shared<T>(engine); });
    else
      return kit_.findOrMake<T>([] { return std::make_shared<T>(); });
  }
  // Null until the module has made its state.
  template <class T>
  T* findState() const {
    return kit_.find<T>().get();
  }
  template <class T>
  std::shared_ptr<T> findSharedState() const {
    return kit_.find<T>();
  }
  // Replaces the module's state (null drops it).
  template <class T>
  void setState(std::shared_ptr<T> s) {
    kit_.set<T>(std::move(s));
  }

 private:
  // Where the kit state stands among the members decides when it goes: after the globals below it,
  // before the services above.
  KitStore kit_;

 public:
  // Where the animal photos live: the text before "qmb-animals/AnimalsImages/..." in a photo URL. Empty
  // means the photos of the resource tree itself, as a file URL.
  std::string photoHost;
  // The maker's web service (scheme and host) for the house advert and the apps list. Empty: the game
  // asks it nothing.
  std::string makerServiceHost;
  // The house advert's start-of-run step has run.
  bool house_init = false;
  // How many times the facts popup's parental gate has been passed in this run.
  int parental_g_count = 0;
  // Answers of `can_show_interstitial` so far, less those `decrease_ad_count` took back.
  int ad_count = 0;
  // The more-apps list has been shown shuffled once in this run.
  bool has_shuffled = false;

  // Helpers every subsystem uses.
  // 1 or -1, even odds... nearly: 1 when a draw from 1 to 10 is below 5.
  int coin_toss() { return engine.random().intIn(1, 10) < 5 ? 1 : -1; }
  template <class T>
  std::vector<T>& shuffle(std::vector<T>& list) {
    for (size_t i = list.size(); i >= 2; --i) {
      const int j = engine.random().intIn(1, static_cast<int>(i));
      std::swap(list[i - 1], list[static_cast<size_t>(j - 1)]);
    }
    return list;
  }
  std::vector<AnimalEntry> getAnimals(const std::vector<std::string>& themes) const;
  std::string getAnimalTheme(const std::string& name) const;
  bool fileExists(const std::string& name, eng::Dir dir = eng::Dir::Resource) const;
  std::string orientation() const;
  bool isAnimal(const std::string& name) const;

  // Runs when the game goes, before its services: for listeners it left on the engine.
  void atShutdown(std::function<void()> fn) { shutdown_.push_back(std::move(fn)); }

 private:
  std::vector<eng::ListenerId> hooks_;
  std::vector<std::function<void()>> shutdown_;

 public:
  // The animal after `name` in `ganimals`, the first after the last (and for a name outside it).
  std::string nextAnimal(const std::string& name) const;
};

// Six hex digits (and an optional alpha pair) as fractions {r, g, b, a}.
std::array<float, 4> hex2rgb(const std::string& hex);

template <class T>
std::vector<T> table_crop(const std::vector<T>& list, size_t count) {
  return std::vector<T>(list.begin(), list.begin() + static_cast<long>(std::min(count, list.size())));
}

// A new table with the same keys and values (shallow).
template <class C>
C table_copy(const C& table) {
  return C(table);
}

// The values of a keyed table as a list.
template <class K, class V, class Cmp, class A>
std::vector<V> kv_to_indexed(const std::map<K, V, Cmp, A>& table) {
  std::vector<V> out;
  out.reserve(table.size());
  for (const auto& [k, v] : table) out.push_back(v);
  return out;
}

template <class T, class C>
bool in_table(const T& value, const C& table) {
  for (const auto& v : table)
    if (v == value) return true;
  return false;
}

}  // namespace game
