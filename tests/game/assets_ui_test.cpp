// Checks of the generated interface resources: every picture the shell, the puzzle and the front-end
// screens load exists with exact twins (and at the sizes drawn at natural size), the texts hold every name
// in every language, the theme lists and facts suit the games that read them, the menu table matches its
// pictures and keeps every animal on screen, and the font map serves every name and script.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "support/AssetChecks.h"

namespace {

using namespace assets_test;

namespace fs = std::filesystem;

// Root of the resource tree, fixed at build time by a macro. Every path below is this root plus
// "/" and a relative path.
const std::string kRes = TEST_RES;

// The order matters: languages.plist must list its entries in exactly this sequence. The spellings
// matter too, since each name is also a folder name under Assets/Sound/Speech.
const std::vector<std::string> kLanguages = {"English", "Arabic",   "Chinese",    "French",  "German",
                                             "Italian", "Korean",   "Portuguese", "Russian", "Spanish",
                                             "Turkish", "Japanese", "Ukrainian",  "Polish",  "Dutch"};

using eng::toLower;

// Inserts the suffix before the last four characters, so the extension must be a dot and three
// letters: "a/close.png" with "-hd" gives "a/close-hd.png". A path shorter than four characters
// throws std::out_of_range from the last substr.
std::string withSuffix(const std::string& path, const std::string& suffix) {
  return path.substr(0, path.size() - 4) + suffix + path.substr(path.size() - 4);
}

// Returns the bytes unchanged. A missing file gives an empty string, not an error, so callers must
// check what they parse or search: an empty string is not valid JSON and contains no search text.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A property list as the text service reads it: the root's first element child is a dict of alternating
// <key> and value elements. Empty when the file is missing or malformed.
std::vector<std::pair<std::string, std::string>> readPlist(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str())) return out;
  // Non-element nodes before the dict are skipped. If there is no element at all, the node becomes
  // null, its child range is empty and so is the result.
  pugi::xml_node dict = doc.document_element().first_child();
  while (dict && dict.type() != pugi::node_element) dict = dict.next_sibling();
  std::string key;
  // Pairing goes by position, not by tag name: elements 1 and 2 form the first pair, 3 and 4 the
  // second. A last key without a value is dropped, while file order and repeated keys are kept for
  // the caller to judge.
  bool haveKey = false;
  for (pugi::xml_node n : dict.children()) {
    if (n.type() != pugi::node_element) continue;
    if (!haveKey) {
      key = n.child_value();
      haveKey = true;
    } else {
      out.emplace_back(key, n.child_value());
      haveKey = false;
    }
  }
  return out;
}

// Decodes UTF-8 without validating it, so the input must be well formed. For the bytes E3 82 A2, n
// is 3 and the mask 0x0F leaves 3; adding six bits from each following byte gives 0xC2, then
// U+30A2.
std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    // The unsigned type is needed because plain char may be signed, and bytes from 0x80 up would
    // then compare as negative and pass for ASCII.
    const unsigned char c = s[i];
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    // The second bound stops a sequence cut off at the end of the string from reading past it.
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Pictures of subsystems 1 to 3 (the puzzle folders are checked with the puzzles), with the base size
// where the game draws them at their natural size (0 x 0: drawn stretched, any size).
struct Named {
  // Relative to kRes and naming the base file only; the names of the twins are derived from it.
  std::string path;
  // Size of the base picture in pixels. A zero width means that no size is demanded.
  Size natural;
};

std::vector<Named> namedPictures() {
  std::vector<Named> v;
  // Leaving the size out asks only that the picture exists and that its twins are in proportion to
  // it.
  auto add = [&](const std::string& p, Size s = {}) { v.push_back({p, s}); };
  const std::string i = "Assets/Images/interface/";
  for (const char* f : {"Background.jpg",      "Play-Button.png",     "Play-Button-icon.png",
                        "btn-Parents.png",     "btn-Rate.png",        "btn-Settings.png",
                        "btn-Close.png",       "btn-Home.png",        "btn-Back.png",
                        "btn-Next.png",        "close.png",           "separator.png",
                        "title-languages.png", "sound-on.png",        "sound-off.png",
                        "music-on.png",        "music-off.png",       "check-on.png",
                        "check-off.png",       "lang-selection.png",  "pagination-off.png",
                        "pagination-on.png",   "pagination-prev.png", "pagination-next.png",
                        "box-bottom.png",      "box-top.png",         "wifi-req.png",
                        "wifi-req-videos.png", "button-back.png"})
    add(i + f);
  for (const char* f : {"loading.png",
                        "more-apps.png",
                        "pagination-off.png",
                        "pagination-on.png",
                        "pagination-prev.png",
                        "pagination-next.png",
                        "gameplay/infoboard.png",
                        "gameplay/next-photo-btn.png",
                        "gameplay/prev-photo-btn.png",
                        "Puzzles/balloons.png",
                        "Puzzles/memoryIcon.png",
                        "Puzzles/showerIcon.png",
                        "scene-theme-select/main-bg.jpg",
                        "fx/gradient_overlay.png",
                        "background-jungle.jpg",
                        "background-savanah.jpg",
                        "background-grassland.jpg",
                        "Background.jpg",
                        "rays.png",
                        "smiley.png"})
    add(std::string("Assets/Images/") + f);
  const std::string flag = "Assets/Images/animated/Flag/";
  add(flag + "dupka.png", {36, 7});
  add(flag + "stap.png", {13, 349});
  add(flag + "red.png", {89, 68});
  add(flag + "white.png", {89, 71});
  add(flag + "blue.png", {78, 60});
  for (int n = 1; n <= 6; ++n)
    add("Assets/Images/animated/cars/car_0" + std::to_string(n) + ".png", {107, 88});
  add("Assets/Images/animated/cars/subs/sub1.png", {107, 88});
  add("Assets/Images/animated/cars/subs/sub2.png", {107, 88});
  add("Assets/Images/animated/cars/tail.png", {13, 35});
  for (int n = 1; n <= 9; ++n)
    add("Assets/Images/Puzzles/Menu/Slide" + std::to_string(n) + ".png", {662, 384});
  // No size is given here because the menu table test compares each of these pictures with the
  // size stored in menu_slides.json.
  for (const auto& a : puzzleAnimals()) add("Assets/Images/Puzzles/Menu/" + a + ".png");
  const std::string p = "common/Images/parents/";
  for (const char* f :
       {"logo.png", "slidebg.png", "kids.png", "review.png", "store.png", "connect.png", "btnback.png"})
    add(p + f);
  // Each tab has two pictures, plain and "-on", and both must be present.
  for (const char* tab : {"info", "heart", "plus", "more"}) {
    add(p + tab + ".png");
    add(p + tab + "-on.png");
  }
  for (const char* f :
       {"close.png", "check.png", "pagination-active.png", "pagination-inactive.png",
        "parent-gate/parent_lock.png", "parent-gate/pl_close.png", "parent-gate/answer-button.png",
        "parent-gate/button_error.png", "scene-info/logo.png", "scene-info/btn-moreapps.png",
        "scene-info/btn-rate.png", "scene-info/btn-info.png", "scene-info/btn-connect.png",
        "scene-info/button-bg.png", "scene-info/button-home.png", "scene-info/review.png",
        "scene-info/about.png", "scene-info/connect.png", "scene-info/main-bg.jpg"})
    add(std::string("common/Images/") + f);
  const std::string fx = "common/Images/fx/";
  for (int n = 1; n <= 13; ++n) add(fx + std::to_string(n) + ".png", {85, 93});
  add(fx + "rays.png", {384, 384});
  add(fx + "smiley.png", {169, 168});
  for (const char* f : {"l1.png", "l2.png", "l3.png"}) add(fx + f, {20, 20});
  for (const char* f :
       {"butt1.png", "butt2.png", "butt3.png", "butt4.png", "flo1.png", "flo2.png", "flo3.png", "flo4.png"})
    add(fx + f, {16, 16});
  add(fx + "bubble.png", {20, 20});
  add(fx + "star.png", {8, 8});
  return v;
}

// No picture is longer than this on a side: a 4096-px one takes 64 MB as a texture and sits at many phones'
// texture limit.
constexpr int kLongestSide = 2048;

// The "-ipadhd" twin: four times the base, or that fitted into the longest side.
Size ipadhdOf(Size base) {
  // A 107 x 88 base gives 428 x 352, which is returned as it is. A 662 x 384 base would give 2648
  // x 1536, so it is scaled by 2048/2648 to 2048 x 1188.
  const int w = base.w * 4, h = base.h * 4, longest = std::max(w, h);
  if (longest <= kLongestSide) return {w, h};
  // One factor serves both sides, so the longer one lands on the limit and the proportions hold to
  // within rounding. Working in double avoids the truncation of integer division, which would make
  // 1187 of the 1188 above.
  return {int(std::lround(double(w) * kLongestSide / longest)),
          int(std::lround(double(h) * kLongestSide / longest))};
}

// Every shipped picture, "-ipadhd" twins and photos included, fits the longest side, but for the few a screen
// needs larger, each with its reason.
TEST(AssetsUi, NoPictureIsLongerThanTheLongestSideWithoutItsReason) {
  // Maps a path relative to kRes to the reason it may be larger. It is empty, so at present no
  // picture is exempt; an entry must be spelled the way rel is built below.
  const std::map<std::string, std::string> larger = {};
  int seen = 0;
  for (const auto& e : fs::recursive_directory_iterator(kRes)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".png" && ext != ".jpg")) continue;
    const std::string rel = fs::relative(e.path(), kRes).string();
    const Size s = pictureSize(e.path().string());
    ++seen;
    if (std::max(s.w, s.h) <= kLongestSide) continue;
    EXPECT_TRUE(larger.count(rel)) << rel << " is " << s.w << " x " << s.h;
  }
  // Guards against an empty pass: with a wrong or nearly empty resource folder the loop would find
  // nothing to object to.
  EXPECT_GT(seen, 1000);
}

TEST(AssetsUi, EveryNamedPictureExistsWithExactTwins) {
  for (const auto& n : namedPictures()) {
    const std::string path = kRes + "/" + n.path;
    // The expected twin sizes are computed from this one, so a missing base ends the test here
    // instead of comparing the twins with sizes derived from nothing.
    const Size base = pictureSize(path);
    ASSERT_GT(base.w, 0) << n.path << " is missing or unreadable";
    // A full-screen backdrop's "-hd" twin is 1.5 times its base: a 1280 x 720 window shows it nearly pixel
    // for pixel.
    const bool backdrop = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0 && base.w >= 1024;
    // A 1024 x 768 backdrop needs a 1536 x 1152 twin. The division is in integers, so an odd side
    // rounds down: 1025 gives 1537. A .jpg narrower than 1024 follows the ordinary doubling.
    const Size hd = backdrop ? Size{base.w * 3 / 2, base.h * 3 / 2} : Size{base.w * 2, base.h * 2};
    EXPECT_EQ(pictureSize(withSuffix(path, "-hd")), hd) << n.path;
    EXPECT_EQ(pictureSize(withSuffix(path, "-ipadhd")), ipadhdOf(base)) << n.path;
    if (n.natural.w) {
      EXPECT_EQ(base, n.natural) << n.path << " is drawn at its natural size";
    }
  }
  // The settings panel's reveal mask is one file; its window must cover the panel (x 2..162, y 0..260 of the
  // panel group) when centred 90 left and 157 down of the group's origin.
  const std::string mask = kRes + "/Assets/Images/interface/menu-mask.png";
  const Size m = pngSize(mask);
  // A size of zero would pass the two divisibility checks that follow, so it has to stop the test
  // first.
  ASSERT_GT(m.w, 0);
  EXPECT_EQ(m.w % 4, 0);
  EXPECT_EQ(m.h % 4, 0);
  EXPECT_GE(m.w / 2 - 90 + 162, 162);
  EXPECT_LE(m.w / 2 - 90 + 2, m.w - 3) << "the window must leave a black border";
  EXPECT_GE(m.h / 2 + 157, 260 - 3);
}

TEST(AssetsUi, AppCardsListedForTheMoreAppsScreenExist) {
  // The last argument turns parse exceptions off. Malformed or empty text then gives a discarded
  // value, which the next check reports as a plain failure.
  const auto j = nlohmann::json::parse(readAll(kRes + "/Assets/Data/other_apps.json"), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  ASSERT_EQ(j["other_apps"].size(), 9u);
  std::set<std::string> apks;
  for (const auto& a : j["other_apps"]) {
    const std::string img = kRes + "/" + a["image"].get<std::string>();
    // The cards are checked as a base and an "-hd" twin of exactly double size; no "-ipadhd" twin
    // is asked for.
    EXPECT_EQ(jpegSize(img), (Size{358, 175})) << img;
    EXPECT_EQ(jpegSize(withSuffix(img, "-hd")), (Size{716, 350})) << img;
    EXPECT_TRUE(apks.insert(a["apk"].get<std::string>()).second) << "each card promotes another game";
  }
}

TEST(AssetsUi, EveryLanguageNamesEveryAnimal) {
  const auto langs = readPlist(kRes + "/Assets/Data/languages.plist");
  // This must stop the test on a mismatch, because the loop below indexes kLanguages by the
  // position in the file.
  ASSERT_EQ(langs.size(), kLanguages.size());
  for (size_t i = 0; i < langs.size(); ++i) {
    EXPECT_EQ(langs[i].first, kLanguages[i]) << "list order";
    EXPECT_FALSE(langs[i].second.empty());
  }
  std::vector<std::string> keys;
  // Speech entries are looked up by the animal's name in lower case, so both lists of animals are
  // converted before the search.
  for (const auto& a : puzzleAnimals()) keys.push_back(toLower(a));
  for (const auto& a : otherAnimals()) keys.push_back(toLower(a));
  for (const auto& [lang, native] : langs) {
    const auto entries = readPlist(kRes + "/Assets/Sound/Speech/" + lang + "/data.plist");
    // Building a map keeps the first of any repeated keys, so a later duplicate is not examined.
    std::map<std::string, std::string> names(entries.begin(), entries.end());
    for (const auto& k : keys) {
      // The check comes before names[k], since indexing a map with a missing key would insert an
      // empty name. One missing animal ends the whole test.
      ASSERT_TRUE(names.count(k)) << lang << " lacks " << k;
      EXPECT_FALSE(names[k].empty()) << lang << " " << k;
      // Every character must belong to the script, so a single stray Latin letter fails the name.
      // Spaces are accepted in Korean and Arabic but not in Japanese or Chinese. The other
      // languages get no script check.
      for (const uint32_t c : codePoints(names[k])) {
        // Japanese names are written in katakana (and its long-vowel mark), Chinese in Han characters only
        // (a kana would be Japanese), Korean in Hangul, Arabic in Arabic letters.
        if (lang == "Japanese") {
          EXPECT_TRUE(c >= 0x30A0 && c <= 0x30FF) << k << " " << names[k];
        }
        if (lang == "Chinese") {
          EXPECT_TRUE(c >= 0x4E00 && c <= 0x9FFF) << k << " " << names[k];
        }
        if (lang == "Korean") {
          EXPECT_TRUE((c >= 0xAC00 && c <= 0xD7A3) || c == ' ') << k << " " << names[k];
        }
        if (lang == "Arabic") {
          EXPECT_TRUE((c >= 0x0600 && c <= 0x06FF) || c == ' ') << k << " " << names[k];
        }
      }
    }
    // This walks all the keys in the file, including any that belong to no animal in the two
    // lists.
    for (const auto& [k, v] : names)
      EXPECT_EQ(k, toLower(k)) << lang << ": a key with capitals is never found";
  }
}

TEST(AssetsUi, ThemeListsHoldOnlyPuzzleAnimalsThatTheQuizAndMemoryCanUse) {
  int entries = 0, withCry = 0;
  // Shared by both themes, so an animal may not appear in Grassland and again in Jungle.
  std::set<std::string> seen;
  for (const char* theme : {"Grassland", "Jungle"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kRes + "/Assets/Images/Puzzles/" + theme + "/MainMenu.xml").c_str())) << theme;
    for (pugi::xml_node n : doc.document_element().children()) {
      if (n.type() != pugi::node_element) continue;
      const std::string a = n.attribute("name").as_string();
      EXPECT_NE(std::find(puzzleAnimals().begin(), puzzleAnimals().end(), a), puzzleAnimals().end()) << a;
      EXPECT_TRUE(seen.insert(a).second) << a << " is listed twice";
      ++entries;
      // An animal counts as having a cry when a sound file with its lower-case name exists.
      if (fs::exists(kRes + "/Assets/Sound/Sounds/" + toLower(a) + ".mp3")) ++withCry;
    }
  }
  // Both minimums apply to the two themes together, not to each one.
  EXPECT_GE(entries, 6) << "memory needs six animals";
  EXPECT_GE(withCry, 10) << "the quiz's sound mode needs ten animals with a cry";
}

TEST(AssetsUi, FactsGiveOneShortCaptionPerPhoto) {
  const auto j = nlohmann::json::parse(readAll(kRes + "/Assets/Data/facts.json"), nullptr, false);
  ASSERT_TRUE(j.is_object());
  for (const auto& a : puzzleAnimals()) {
    // The value is const, and indexing a const JSON object needs an existing key, so presence is
    // asserted first.
    ASSERT_TRUE(j.contains(a)) << a;
    // Captions and photos must match in number: adding a photo of an animal means adding a fact as
    // well.
    ASSERT_EQ(int(j[a].size()), game::photoCountOf(a)) << a;
    for (const auto& f : j[a]) {
      EXPECT_EQ(f["type"], "text") << a;
      const std::string text = f["content"];
      EXPECT_GT(text.size(), 10u) << a;
      // The caption shares a white band with the photo's lower edge: it must stay within two lines.
      EXPECT_LE(text.size(), 90u) << a << ": " << text;
    }
  }
}

// The menu's placement of one slide's animals, as the menu screen lays them out, in screen units.
struct Box {
  std::string name;
  // Left, top, right and bottom edges, with y growing downwards.
  double x0, y0, x1, y1;
};
// Picks the band for the aspect ratio, applies the replaced places, scales about the screen centre
// and then shifts the whole slide sideways on some ratios. The slide number starts at 1. The ratio
// r is passed in, not computed from W and H, so the caller must keep them consistent.
std::vector<Box> placeSlide(const nlohmann::json& table, int slide, int W, int H, double r) {
  // The limits are inclusive at the outer bands: exactly 1.5 is "le1.5" and exactly 1.9 is
  // "ge1.9".
  const char* band = r <= 1.5 ? "le1.5" : (r < 1.9 ? "1.5to1.9" : "ge1.9");
  const bool narrow = r <= 1.5;
  // s shrinks the pictures only, while k and g scale pictures and positions together. At 680 x 340
  // with r = 2, k is 680/662 = 1.027 and g is 0.8, so everything is drawn at about 0.82. At 512 x
  // 384, k and g are both 1 and only s = 0.9 applies.
  const double s = narrow ? 0.9 : 1, k = r < 1.4 ? H / 384.0 : W / 662.0, g = r > 1.79 ? 0.8 : 1;
  std::vector<Box> out;
  double xMin = 1e9, xMax = -1e9;
  for (const auto& e : table["slides"][slide - 1]) {
    // The table stores its numbers as strings, four times the size of the base units, hence the
    // conversion here and the divisions by 4 below.
    double x = std::stod(e["x"].get<std::string>()), y = std::stod(e["y"].get<std::string>());
    // A replaced place must match both slide number and name. It changes x and y only; the width
    // and height still come from the slide's own entry.
    for (const auto& o : table["overrides"][band])
      if (o["slide"] == slide && o["name"] == e["name"]) {
        x = std::stod(o["x"].get<std::string>());
        y = std::stod(o["y"].get<std::string>());
      }
    const double w = std::stod(e["w"].get<std::string>()) / 4 * s,
                 h = std::stod(e["h"].get<std::string>()) / 4 * s;
    // Offsets are taken from the screen centre so that the scaling below keeps the centre fixed.
    // With k and g at 1 the centre cancels out: on a 512-wide narrow screen a stored x of 1000
    // becomes 250 - 256 - 100 = -106, and the left edge is 256 - 106 = 150.
    double cx = x / 4 - W / 2.0, cy = y / 4 - H / 2.0;
    if (narrow) {
      cx -= 100;
      cy += 0.1 * h;
    }
    Box b{e["name"], W / 2.0 + k * g * cx, H / 2.0 + k * g * cy, W / 2.0 + k * g * (cx + w),
          H / 2.0 + k * g * (cy + h)};
    xMin = std::min(xMin, b.x0);
    xMax = std::max(xMax, b.x1);
    out.push_back(b);
  }
  if (r > 1.79 || r < 1.4) {
    // Moves the slide half of the way to being centred. With W = 680 and animals spanning 100 to
    // 500, a centred slide would start at 140, so dx is 20 and the span becomes 120 to 520.
    const double dx = ((W - (xMax - xMin)) / 2 - xMin) / 2;
    for (auto& b : out) b.x0 += dx, b.x1 += dx;
  }
  return out;
}

TEST(AssetsUi, MenuTableMatchesItsPicturesAndKeepsEveryAnimalOnScreen) {
  const auto t = nlohmann::json::parse(readAll(kRes + "/Assets/Data/menu_slides.json"), nullptr, false);
  ASSERT_FALSE(t.is_discarded());
  ASSERT_EQ(t["slides"].size(), 9u);
  // The counts add up to 45, so the animal list must hold at least that many names for the ranges
  // taken below.
  const int perSlide[] = {6, 5, 5, 5, 5, 5, 5, 5, 4};
  size_t next = 0;
  std::vector<std::set<std::string>> members(9);
  for (int s = 0; s < 9; ++s) {
    ASSERT_EQ(int(t["slides"][s].size()), perSlide[s]) << "slide " << s + 1;
    // The slides hold the puzzle animals in next-animal order.
    std::set<std::string> expected(puzzleAnimals().begin() + long(next),
                                   puzzleAnimals().begin() + long(next) + perSlide[s]);
    // Slide 1 takes animals 0 to 5, slide 2 takes 6 to 10, and so on. Moving an animal to another
    // slide therefore means changing the list order too; the order within a slide is free.
    next += size_t(perSlide[s]);
    for (const auto& e : t["slides"][s]) {
      const std::string a = e["name"];
      EXPECT_TRUE(expected.count(a)) << a << " on slide " << s + 1;
      members[size_t(s)].insert(a);
      const int w = std::stoi(e["w"].get<std::string>()), h = std::stoi(e["h"].get<std::string>());
      // Without these two checks the integer division by 4 below would hide a remainder: 210 / 4
      // would match a picture 52 wide.
      EXPECT_EQ(w % 4, 0);
      EXPECT_EQ(h % 4, 0);
      EXPECT_EQ(pngSize(kRes + "/Assets/Images/Puzzles/Menu/" + a + ".png"), (Size{w / 4, h / 4})) << a;
      EXPECT_TRUE(w / 4 >= 52 && w / 4 <= 169 && h / 4 >= 52 && h / 4 <= 183) << a;
    }
  }
  // Only the animals the menu names per band have replaced places.
  const std::map<std::string, std::set<std::pair<int, std::string>>> bands = {
      {"le1.5",
       {{1, "Bat"}, {1, "Monkey"}, {2, "Iguana"}, {5, "Woodpecker"}, {5, "Koala"}, {7, "Rhinoceros"}}},
      {"1.5to1.9", {{1, "Monkey"}, {1, "Bat"}, {3, "Squirrel"}, {4, "Owl"}, {5, "Woodpecker"}, {5, "Koala"}}},
      {"ge1.9",
       {{1, "Monkey"},
        {1, "Bat"},
        {3, "Squirrel"},
        {4, "Owl"},
        {5, "Woodpecker"},
        {5, "Koala"},
        {6, "Hippopotamus"}}}};
  for (const auto& [band, list] : bands) {
    // Comparing sets makes the order in the file irrelevant, while both a missing and an extra
    // replacement fail.
    std::set<std::pair<int, std::string>> got;
    for (const auto& o : t["overrides"][band])
      got.insert({o["slide"].get<int>(), o["name"].get<std::string>()});
    EXPECT_EQ(got, list) << band;
  }
  const struct {
    int w, h;
    double r;
  } screens[] = {{512, 384, 4.0 / 3}, {473, 340, 1.39}, {476, 340, 1.4},      {480, 320, 1.5},
                 {520, 340, 1.53},    {512, 320, 1.6},  {605, 340, 16.0 / 9}, {612, 340, 1.8},
                 {640, 340, 1.88},    {680, 340, 2.0},  {738, 340, 2.17}};
  // The ratios sit on both sides of each limit in placeSlide: 1.39 and 1.4, 1.5 and 1.53, 16/9 and
  // 1.8, 1.88 and 2.0. A new limit there needs a new pair here.
  for (const auto& sc : screens)
    for (int s = 1; s <= 9; ++s)
      for (const auto& b : placeSlide(t, s, sc.w, sc.h, sc.r)) {
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= sc.w && b.y1 <= sc.h)
            << b.name << " leaves the " << sc.w << "x" << sc.h << " screen";
        // The home button, the pager's arrows (42.8 x 42.4, 5 in from the sides, vertically centred) and
        // its nine dots (20 up from the bottom) take the taps over them.
        const double W = sc.w, H = sc.h, dots = 9 * 16.1 + 8 * 5;
        const struct {
          const char* what;
          double x0, y0, x1, y1;
        } controls[] = {{"home button", 10, 10, 46.5, 46.25},
                        {"previous arrow", 5, H / 2 - 21.2, 47.8, H / 2 + 21.2},
                        {"next arrow", W - 47.8, H / 2 - 21.2, W - 5, H / 2 + 21.2},
                        {"page dots", (W - dots) / 2, H - 20, (W + dots) / 2, H - 3.9}};
        // Two boxes overlap only when they overlap on both axes. The comparisons are strict, so an
        // animal may touch the edge of a control.
        for (const auto& c : controls)
          EXPECT_FALSE(b.x0 < c.x1 && c.x0 < b.x1 && b.y0 < c.y1 && c.y0 < b.y1)
              << b.name << " on slide " << s << " lies under the " << c.what << " at " << sc.w << "x" << sc.h;
      }
}

TEST(AssetsUi, FontMapServesEveryNameAndScript) {
  const auto j = nlohmann::json::parse(readAll(kRes + "/fonts.json"), nullptr, false);
  ASSERT_TRUE(j.is_object());
  // Names are looked up exactly as spelled, some with an extension and some without, so each
  // spelling needs its own entry.
  for (const char* name : {"Roboto-Bold.ttf", "RobotoCondensed-Regular", "DoctorSoosBold.ttf", "arial",
                           "Helvetica", "Courier New Bold", "system"}) {
    ASSERT_TRUE(j["names"].contains(name)) << name;
    EXPECT_TRUE(fs::exists(kRes + "/" + j["names"][name].get<std::string>())) << name;
  }
  // Every name and language row must be drawable: each fallback must have every character of its script.
  ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
  // The size of 16 has no bearing on the result, as only the presence of glyphs is asked for. A
  // font that cannot be opened gives null, which is asserted on below.
  auto open = [&](const char* key) {
    return TTF_OpenFont((kRes + "/" + j["fallbacks"][key].get<std::string>()).c_str(), 16);
  };
  TTF_Font* arabic = open("arabic");
  TTF_Font* cjk = open("cjk");
  TTF_Font* korean = open("korean");
  ASSERT_TRUE(arabic && cjk && korean);
  // Gathers the animal names of every language together with the values of the language list, so
  // one loop can check them all.
  std::vector<std::string> texts;
  for (const auto& lang : kLanguages)
    for (const auto& [k, v] : readPlist(kRes + "/Assets/Sound/Speech/" + lang + "/data.plist"))
      texts.push_back(v);
  for (const auto& [k, v] : readPlist(kRes + "/Assets/Data/languages.plist")) texts.push_back(v);
  for (const auto& text : texts)
    for (const uint32_t c : codePoints(text)) {
      // Picks the font by character, not by language, so a mixed text is split correctly. The
      // range from 0x3040 covers kana as well as Han characters. Anything else, such as Latin or
      // Cyrillic, gets null and is not checked here.
      TTF_Font* f = c >= 0x0600 && c <= 0x06FF     ? arabic
                    : (c >= 0xAC00 && c <= 0xD7A3) ? korean
                    : (c >= 0x3040 && c <= 0x9FFF) ? cjk
                                                   : nullptr;
      if (f) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, c)) << "U+" << std::hex << c << " in " << text;
      }
    }
  // Only the fonts are closed. The library stays initialised, which the TTF_WasInit check above
  // allows for.
  TTF_CloseFont(arabic);
  TTF_CloseFont(cjk);
  TTF_CloseFont(korean);
}

TEST(AssetsUi, LicenceListAndPrivacyPageAreShipped) {
  // A missing file reads as an empty string, so the searches below fail for it as well. The
  // matches are exact, including capitals.
  const std::string licences = readAll(kRes + "/LICENSES.txt");
  for (const char* needle :
       {"Noto Emoji", "Material Design Icons", "Apache License 2.0", "SIL Open Font License",
        "Roboto-Bold.ttf", "DoctorSoosBold.ttf", "NotoSansCJKsc-Names.otf", "DejaVuSans.ttf"})
    EXPECT_NE(licences.find(needle), std::string::npos) << needle;
  const std::string privacy = readAll(kRes + "/Privacy.txt");
  // Despite its .txt extension, the page must contain HTML markup.
  EXPECT_NE(privacy.find("<html"), std::string::npos);
  EXPECT_NE(privacy.find("sends nothing about your child"), std::string::npos);
}

}  // namespace
