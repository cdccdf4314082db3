// The content area, the global tables and helpers, texts and device flags.
#include <gtest/gtest.h>

#include "game/main.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using test::GameFixture;
using test::GameOptions;

// Checks what start-up settles before a screen is shown: the content area, the animal tables, the
// stored language and its texts, the small helpers and the device flags. Tests that need a game
// build one on the small fixture resources, with screen size and stored entries set beforehand,
// and then call config or start before reading the results. The device flags are worked out from a
// model text alone and need no game. Several expected values are exact limits, where a changed
// comparison or rounding shows first.
TEST(Config, ContentAreaFromPixelSizes) {
  struct Case {
    int w, h;
    float cw, ch;
    const char* aspect;
  };
  const Case cases[] = {
      {1024, 768, 512, 384, "sq"},   // 4:3, exactly 384 and not 385
      {2048, 1536, 512, 384, "sq"},  //
      {1430, 1000, 512, 359, "sq"},  // 1.43: 358.04 rounded up
      {960, 640, 480, 320, "wi"},    // 3:2, exactly 1.5
      {1280, 800, 512, 320, "wi"},   // 16:10, exactly 1.6
      {1601, 1000, 545, 340, "wi"},  // just above 1.6
      {800, 480, 567, 340, "wi"},    // 5:3
      {1920, 1080, 605, 340, "wi"},  // 16:9
      {2000, 1000, 680, 340, "wi"},  // 2:1
      {640, 960, 480, 320, "wi"},    // held upright: the long side runs across
  };
  for (const auto& c : cases) {
    GameOptions o;
    o.resourceDir = GameFixture::fixtureRes();
    o.pixelWidth = c.w;
    o.pixelHeight = c.h;
    GameFixture f(o);
    config(*f.g);
    EXPECT_EQ(f.engine->screen().contentWidth(), c.cw) << c.w << "x" << c.h;
    EXPECT_EQ(f.engine->screen().contentHeight(), c.ch) << c.w << "x" << c.h;
    EXPECT_EQ(f.g->aspect, c.aspect) << c.w << "x" << c.h;
  }
}

TEST(Config, TablesAndThemes) {
  GameOptions o;
  o.resourceDir = GameFixture::fixtureRes();
  GameFixture f(o);
  config(*f.g);
  Game& g = *f.g;
  EXPECT_EQ(g.ganimals.size(), 45u);
  EXPECT_EQ(g.gimages.size(), 82u);
  EXPECT_EQ(g.sounds.size(), 69u);
  EXPECT_EQ(g.gimages.at("Yak"), 3);
  EXPECT_EQ(g.gimages.at("Zebra"), 5);
  EXPECT_EQ(g.gimages.at("Lion"), 4);
  EXPECT_FALSE(g.sounds.count("Iguana"));
  EXPECT_TRUE(g.sounds.count("Bear"));
  // Cow and the empty name belong to no other theme here and get grassland, so a theme always
  // comes back for them.
  const std::pair<const char*, const char*> themes[] = {
      {"Bat", "jungle"},        {"Gorilla", "jungle"}, {"Hippopotamus", "savanah"}, {"Zebra", "savanah"},
      {"Raccoon", "grassland"}, {"Yak", "grassland"},  {"Cow", "grassland"},        {"", "grassland"}};
  for (const auto& [a, t] : themes) EXPECT_EQ(g.getAnimalTheme(a), t) << a;
  EXPECT_EQ(g.nextAnimal("Bat"), "Bear");
  // Yak leads round to Bat, and Dolphin gives Bat as well, so a caller gets a usable name in both
  // cases.
  EXPECT_EQ(g.nextAnimal("Yak"), "Bat");
  EXPECT_EQ(g.nextAnimal("Dolphin"), "Bat");
  // The comparison includes order: both Grassland animals come before the Jungle one, and they are
  // not sorted by name.
  EXPECT_EQ(g.getAnimals({"Grassland", "Jungle"}),
            (std::vector<AnimalEntry>{{"Raccoon", "Grassland"}, {"Bee", "Grassland"}, {"Bat", "Jungle"}}));
  EXPECT_TRUE(g.getAnimals({"Farm"}).empty());
  EXPECT_TRUE(g.fileExists("Assets/Data/languages.plist"));
  EXPECT_FALSE(g.fileExists("Assets/Data/none.plist"));
  EXPECT_FALSE(g.fileExists(""));
  // A path that climbs out of the resource folder counts as not there, as the empty path does.
  EXPECT_FALSE(g.fileExists("../etc/passwd"));
}

TEST(Config, Helpers) {
  const auto c = hex2rgb("ffb400");
  EXPECT_FLOAT_EQ(c[0], 1);
  // Each pair of digits is one channel: b4 is 11 * 16 + 4 = 180. Without a fourth pair the alpha
  // is 1; with "80" it is 128 / 255.
  EXPECT_FLOAT_EQ(c[1], 180 / 255.f);
  EXPECT_FLOAT_EQ(c[2], 0);
  EXPECT_FLOAT_EQ(c[3], 1);
  EXPECT_FLOAT_EQ(hex2rgb("00000080")[3], 128 / 255.f);
  // Digits that are not hexadecimal read as 0 instead of failing.
  EXPECT_FLOAT_EQ(hex2rgb("zz0000")[0], 0);

  GameOptions o;
  o.resourceDir = GameFixture::fixtureRes();
  GameFixture f(o);
  std::vector<int> empty, one{7}, many{1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(f.g->shuffle(empty).empty());
  EXPECT_EQ(f.g->shuffle(one), std::vector<int>{7});
  auto copy = many;
  f.g->shuffle(many);
  // The shuffled order is random and cannot be checked, so sorting shows only that no member was
  // lost or doubled.
  std::sort(many.begin(), many.end());
  EXPECT_EQ(many, copy);
  EXPECT_EQ(table_crop(copy, 2), (std::vector<int>{1, 2}));
  // Asking for more than the table holds gives the whole table.
  EXPECT_EQ(table_crop(copy, 99), copy);
  EXPECT_TRUE(in_table(3, copy));
  EXPECT_FALSE(in_table(9, copy));

  // A copy is a table of its own; the values of a keyed table, as a list.
  std::map<std::string, int> table{{"a", 1}, {"b", 2}};
  auto dup = table_copy(table);
  dup["a"] = 9;
  EXPECT_EQ(table.at("a"), 1);
  auto values = kv_to_indexed(table);
  // Sorted so that the check does not rest on the order in which the values come out.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int>{1, 2}));
  // 1 when a draw from 1 to 10 is below 5: four chances in ten.
  int ones = 0;
  for (int i = 0; i < 10000; ++i) {
    const int t = f.g->coin_toss();
    ASSERT_TRUE(t == 1 || t == -1);
    ones += t == 1;
  }
  // Over 10000 draws the share strays by about 0.005, so 0.03 leaves ample room for chance while
  // an even coin at 0.5 would still fail.
  EXPECT_NEAR(ones / 10000.0, 0.4, 0.03);
}

// The three advert helpers start-up defines: turns from true, a step taken back, two days from install.
TEST(StartUpHelpers, AdvertTurnsAndTheHouseAdvertsTwoDays) {
  GameOptions o;
  o.resourceDir = GameFixture::fixtureRes();
  // 172800 seconds are two days, which puts the install exactly on the limit when the game starts.
  o.stored = {{"day_of_install", 1798761600 - 172800}};
  GameFixture f(o);
  f.start();
  // Each call changes what the next one answers, so these lines depend on their order.
  EXPECT_TRUE(can_show_interstitial(*f.g));
  EXPECT_FALSE(can_show_interstitial(*f.g));
  EXPECT_TRUE(can_show_interstitial(*f.g));
  // The last answer was true and the next would be false. One step back makes the next call answer
  // true again.
  decrease_ad_count(*f.g);
  EXPECT_TRUE(can_show_interstitial(*f.g)) << "repeats the last answer";
  EXPECT_FALSE(can_show_interstitial(*f.g));
  EXPECT_FALSE(can_show_house_ad(*f.g)) << "exactly two days";
  // One second past the two days is enough, so the limit itself is still excluded.
  f.advance(1000);
  EXPECT_TRUE(can_show_house_ad(*f.g));
  // With an empty value for the install day there is nothing to count from, and the answer is no.
  f.storePtr->save("day_of_install", eng::Value());
  EXPECT_FALSE(can_show_house_ad(*f.g));
}

TEST(Config, StoredLanguage) {
  struct Case {
    const char* what;
    eng::Value::Object stored;
    const char* language;
    // Stays empty when a listed language was stored without its name: the name is not filled in
    // from the list. A language not offered puts both back to English.
    std::optional<std::string> name;
    const char* bear;
  };
  const Case cases[] = {
      {"nothing stored", {}, "English", "English", "Bear"},
      {"a language of the list",
       {{"language", "French"}, {"language_name", "Français"}},
       "French",
       "Français",
       "Ours"},
      {"no name stored", {{"language", "French"}}, "French", std::nullopt, "Ours"},
      {"a language not offered", {{"language", "../../etc"}}, "English", "English", "Bear"},
  };
  for (const auto& c : cases) {
    GameOptions o;
    o.resourceDir = GameFixture::fixtureRes();
    o.stored = c.stored;
    GameFixture f(o);
    config(*f.g);
    EXPECT_EQ(f.g->language, c.language) << c.what;
    EXPECT_EQ(f.g->language_name, c.name) << c.what;
    // A missing text turns into "-", so it shows up as a plain mismatch.
    EXPECT_EQ(f.g->localization->get("BEAR").value_or("-"), c.bear) << c.what;
  }
}

TEST(Localization, LowerCasedKeysAndALanguageChange) {
  GameOptions o;
  o.resourceDir = GameFixture::fixtureRes();
  GameFixture f(o);
  config(*f.g);
  auto& loc = *f.g->localization;
  EXPECT_EQ(loc.get("bEaR"), "Bear");
  EXPECT_FALSE(loc.get("Zebra").has_value());  // written with a capital in the file: never found
  // A copy, so it does not change when the language is loaded again below.
  const auto first = loc.the_lang_list();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].name, "French");
  EXPECT_EQ(first[1].value, "Français");
  EXPECT_EQ(loc.get_lang_code(f.g->lang_names), "en");
  loc.construct("French");
  EXPECT_EQ(loc.get("Bear"), "Ours");
  EXPECT_EQ(loc.get_lang_code(f.g->lang_names), "fr");
  // Loading another language must not add the list to itself.
  EXPECT_EQ(loc.the_lang_list().size(), 2u);
  loc.construct("Klingon");  // no folder: no texts, and a line
  EXPECT_FALSE(loc.get("bear").has_value());
  EXPECT_FALSE(loc.get_lang_code(f.g->lang_names).has_value());
  loc.construct("Chinese");  // three codes share the name: any one of them
  const auto zh = loc.get_lang_code(f.g->lang_names);
  ASSERT_TRUE(zh.has_value());
  // Finding "zh" at position 0 means that the code begins with it, whatever follows.
  EXPECT_EQ(zh->rfind("zh", 0), 0u);
}

TEST(Device, FlagsFromTheModelText) {
  struct Case {
    const char* model;
    bool apple, ipad, iphone, android, google, kindle, nook;
  };
  // In these rows an Android device is exactly one of Google, Kindle Fire or Nook. "Kindle" alone
  // is not enough for Kindle Fire and falls to Google, as does any text no other rule takes, such
  // as "ipad".
  const Case cases[] = {
      {"iPad7,1", true, true, false, false, false, false, false},
      {"iPod touch", true, false, true, false, false, false, false},
      {"KFTHWI", false, false, false, true, false, true, false},
      {"Kindle Fire", false, false, false, true, false, true, false},
      {"WFJWI", false, false, false, true, false, true, false},
      {"Kindle", false, false, false, true, true, false, false},
      {"BNRV200", false, false, false, true, false, false, true},
      {"Nook HD", false, false, false, true, false, false, true},
      {"ipad", false, false, false, true, true, false, false},  // case matters
  };
  for (const auto& c : cases) {
    eng::DeviceInfo info;
    info.model = c.model;
    // 960 by 640 is a ratio of exactly 1.5, the limit for tall; 1920 by 1080 below is about 1.78
    // and passes it.
    const Device d = Device::fromInfo(info, 960, 640);
    EXPECT_EQ(d.isApple, c.apple) << c.model;
    EXPECT_EQ(d.is_iPad, c.ipad) << c.model;
    EXPECT_EQ(d.is_iPhone, c.iphone) << c.model;
    EXPECT_EQ(d.isAndroid, c.android) << c.model;
    EXPECT_EQ(d.isGoogle, c.google) << c.model;
    EXPECT_EQ(d.isKindleFire, c.kindle) << c.model;
    EXPECT_EQ(d.isNook, c.nook) << c.model;
    EXPECT_FALSE(d.isTall) << "exactly 1.5 is not tall";
    EXPECT_TRUE(d.isConnected);
  }
  EXPECT_TRUE(Device::fromInfo({}, 1920, 1080).isTall);
}

}  // namespace
}  // namespace game
