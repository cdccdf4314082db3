// Text resources: the language list, every language's animal names, the facts captions, the two theme
// lists, the privacy page and the licence list, all written from the hand-checked tables in data/.
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "../Animals.h"
#include "../Emoji.h"
#include "../Image.h"
#include "Ui.h"
#include "engine/core/TextUtil.h"

namespace assetgen::ui {

namespace {

// Builds the generator's text outputs as a list of tasks. addTextTasks runs first and hashes the
// source tables into fingerprints; the lambdas it stores do the writing when a task runs, reading
// their tables again through the Context passed to them. The language and name tasks turn key and
// value pairs into XML with plist(), names being checked by loadNames beforehand, while the
// licence task joins fixed prose with files found on disk. A missing source table raises an
// exception, but an absent licence file is tolerated.
const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\"><dict>\n";
const char* kPlistTail = "</dict>\n</plist>\n";

// Pairs are written in the order given and duplicates are not merged, so the caller decides order
// and uniqueness. Both halves are escaped here; callers must pass raw text, or an ampersand would
// be escaped twice. An empty list still gives a well-formed file with an empty dict.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = kPlistHead;
  for (const auto& [key, value] : entries)
    out += "\t<key>" + xmlEscape(key) + "</key>\n\t<string>" + xmlEscape(value) + "</string>\n";
  return out + kPlistTail;
}

// Name table: first row is "key" and the languages; one row per animal (lower-case key).
struct NameTable {
  // The header row, including "key" at index 0, so an index into columns is also the index of that
  // language's cell in a row.
  std::vector<std::string> columns;
  // loadNames guarantees that each row has exactly as many cells as columns, which lets callers
  // index without checking.
  std::vector<std::vector<std::string>> rows;
};

// Validates the table before anyone indexes into it: the first cell must be exactly "key", and a
// row that is too short or too long stops the task with the row's key in the message.
NameTable loadNames(const Context& ctx) {
  const auto rows = readTsv(ctx.srcDir + "/data/names.tsv");
  if (rows.empty() || rows[0].empty() || rows[0][0] != "key")
    throw std::runtime_error("names.tsv has no header");
  NameTable t{rows[0], {rows.begin() + 1, rows.end()}};
  // r[0] is safe to use in the message because readTsv gives every row at least one cell, even
  // when the line has no tab.
  for (const auto& r : t.rows)
    if (r.size() != t.columns.size()) throw std::runtime_error("names.tsv: short row for " + r[0]);
  return t;
}

// Read by both licenseText and partsFingerprint, so an entry added here reaches the text and its
// fingerprint together. The order is the order of the sections in LICENSES.txt.
const char* const kLicenceFiles[] = {
    "/usr/share/common-licenses/Apache-2.0",      "/usr/share/doc/fonts-roboto-unhinted/copyright",
    "/usr/share/doc/fonts-comic-neue/copyright",  "/usr/share/doc/fonts-noto-core/copyright",
    "/usr/share/doc/fonts-noto-cjk/copyright",    "/usr/share/doc/fonts-liberation2/copyright",
    "/usr/share/doc/fonts-dejavu-core/copyright",
};

std::string licenseText(const Context& ctx) {
  std::string out =
      "Sources of the resources in this folder and their licences\n"
      "===========================================================\n\n"
      "Everything not listed below was drawn, written or synthesised by the game's own resource generator\n"
      "and belongs to the game.\n\n"
      "Pictures\n--------\n"
      "- Animal pictures, props, vehicles, flowers, balloons and the smiley are rendered (recoloured or\n"
      "  reshaped where noted in the generator) from Noto Emoji by Google Inc., Apache License 2.0,\n"
      "  https://github.com/googlefonts/noto-emoji (npm package @iconify-json/noto).\n"
      "- Interface glyphs on the buttons are from Material Design Icons by Pictogrammers, Apache License "
      "2.0,\n"
      "  https://github.com/Templarian/MaterialDesign (npm package @iconify-json/mdi). No brand glyphs are "
      "used.\n";
  out += "  Icon set versions: " + iconSetVersions(ctx) + "\n\n";
  out +=
      "Fonts (copied from Debian packages; subsets keep only the characters the game shows)\n"
      "-------------------------------------------------------------------------------------\n"
      "- fonts/Roboto-Bold.ttf, fonts/RobotoCondensed-Regular.ttf: Roboto, Google, Apache License 2.0\n"
      "  (Debian fonts-roboto-unhinted).\n"
      "- fonts/DoctorSoosBold.ttf: Comic Neue Bold by Craig Rozynski, SIL Open Font License 1.1\n"
      "  (Debian fonts-comic-neue), stored under the file name the game asks for.\n"
      "- fonts/NotoSansArabic-Regular.ttf: Noto Sans Arabic, Google, SIL Open Font License 1.1\n"
      "  (Debian fonts-noto-core).\n"
      "- fonts/NotoSansCJKsc-Names.otf, fonts/NotoSansCJKkr-Names.otf: subsets of Noto Sans CJK SC and KR,\n"
      "  Google and Adobe, SIL Open Font License 1.1 (Debian fonts-noto-cjk).\n"
      "- fonts/LiberationSans-Regular.ttf, fonts/LiberationMono-Bold.ttf: Liberation fonts 2, Red Hat,\n"
      "  SIL Open Font License 1.1 (Debian fonts-liberation2).\n"
      "- fonts/DejaVuSans.ttf: DejaVu fonts, Bitstream Vera licence and public domain changes\n"
      "  (Debian fonts-dejavu-core).\n\n"
      "Texts\n-----\n"
      "- Animal names in 15 languages, the facts captions and the privacy page were written for the game.\n";
  // Other parts of the generator (sounds, music) describe their own sources in a LICENSES.part file.
  for (const char* part : {"sound", "pictures", "character", "games"}) {
    try {
      // readFile throws before anything is appended, so a part without this file leaves no trace
      // in the text, not even the blank line.
      out += "\n" + readFile(ctx.srcDir + "/" + part + "/LICENSES.part");
    } catch (const std::exception&) {
    }
  }
  // The licences ask for their full text to travel with the files: Apache 2.0 for the icon sets and
  // Roboto, and each font package's own copyright file (with the Open Font License and the Vera licence).
  out += "\n\nFull licence texts\n==================\n";
  for (const char* f : kLicenceFiles) {
    try {
      // The whole section is assembled before it is appended, so a failed read cannot leave a
      // heading without its text; the handler writes its own heading instead.
      out += "\n----- " + std::string(f) + " -----\n\n" + readFile(f);
    } catch (const std::exception&) {
      out += "\n----- " + std::string(f) + " (not installed on the machine that built this tree) -----\n";
    }
  }
  return out;
}

// Covers the optional inputs of licenseText, file by file in the same order. A file contributes 16
// hex digits when readable and a single dash when not, so installing, removing or editing one
// changes the result. With none of the eleven files present it is eleven dashes.
std::string partsFingerprint(const Context& ctx) {
  std::string fp;
  for (const char* f : kLicenceFiles) {
    try {
      fp += hashText(readFile(f));
    } catch (const std::exception&) {
      fp += "-";
    }
  }
  // These four names must match the list in licenseText, otherwise a part's text could change
  // without changing the fingerprint.
  for (const char* part : {"sound", "pictures", "character", "games"}) {
    try {
      fp += hashText(readFile(ctx.srcDir + "/" + part + "/LICENSES.part"));
    } catch (const std::exception&) {
      fp += "-";
    }
  }
  return fp;
}

}  // namespace

// The input tables are read here as well as in the tasks, so a missing one already throws during
// registration. The lambdas capture nothing and use only their own Context, so they do not depend
// on locals of this function still being alive.
void addTextTasks(TaskList& tasks, const Context& ctx) {
  const std::string namesHash = hashText(readFile(ctx.srcDir + "/data/names.tsv"));

  // The names and native names go into the fingerprint because the list lives in code, where no
  // file hash would notice an edit. The names task reuses this string, since its paths and columns
  // also come from the list.
  std::string langFp = "languages v2";
  for (const auto& l : languages()) langFp += "|" + l.name + "=" + l.native;
  tasks.push_back(
      makeTask("texts: language list", {"Assets/Data/languages.plist"}, langFp, [](const Context& c) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& l : languages()) entries.emplace_back(l.name, l.native);
        writeText(c.resDir + "/Assets/Data/languages.plist", plist(entries));
      }));

  std::vector<std::string> nameOutputs;
  // Has to give the same path as the writeText call in the task below, or the declared outputs and
  // the written files drift apart.
  for (const auto& l : languages()) nameOutputs.push_back("Assets/Sound/Speech/" + l.name + "/data.plist");
  tasks.push_back(
      makeTask("texts: animal names", nameOutputs, "names v2 " + namesHash + langFp, [](const Context& c) {
        const NameTable t = loadNames(c);
        for (const auto& l : languages()) {
          // Column 0 holds the keys, so 0 can stand for "not found" and the search starts at 1. If
          // a language heads two columns, the later one wins.
          size_t col = 0;
          for (size_t i = 1; i < t.columns.size(); ++i)
            if (t.columns[i] == l.name) col = i;
          if (col == 0) throw std::runtime_error("names.tsv has no column for " + l.name);
          std::vector<std::pair<std::string, std::string>> entries;
          // Keys are lowered here, so a table row keyed "Lion" is still written as "lion".
          for (const auto& r : t.rows) entries.emplace_back(eng::toLower(r[0]), r[col]);
          writeText(c.resDir + "/Assets/Sound/Speech/" + l.name + "/data.plist", plist(entries));
        }
      }));

  const std::string factsHash = hashText(readFile(ctx.srcDir + "/data/facts.tsv"));
  tasks.push_back(
      makeTask("texts: facts", {"Assets/Data/facts.json"}, "facts v1 " + factsHash, [](const Context& c) {
        std::map<std::string, std::vector<std::string>> byAnimal;
        // Rows with fewer than two cells are skipped, and cells after the second are ignored.
        // Captions of one animal keep their file order, even when rows of other animals lie
        // between them.
        for (const auto& r : readTsv(c.srcDir + "/data/facts.tsv"))
          if (r.size() >= 2) byAnimal[r[0]].push_back(r[1]);
        // The ordered variant keeps insertion order, so the file follows puzzleAnimals() rather
        // than the alphabet.
        nlohmann::ordered_json root = nlohmann::ordered_json::object();
        for (const auto& a : puzzleAnimals()) {
          // An animal absent from the table gets an empty list here, which the count check then
          // rejects if it has photos. Table rows for animals outside puzzleAnimals() are never
          // looked up.
          const auto& facts = byAnimal[a];
          if (static_cast<int>(facts.size()) != photoCount(a))
            throw std::runtime_error("facts.tsv: " + a + " needs one caption per photo");
          auto list = nlohmann::ordered_json::array();
          // Each inner pair starts with a string, so the JSON library builds an object with the
          // keys type and content, not a nested array.
          for (const auto& f : facts) list.push_back({{"type", "text"}, {"content", f}});
          root[a] = list;
        }
        writeText(c.resDir + "/Assets/Data/facts.json", root.dump(1, '\t') + "\n");
      }));

  tasks.push_back(
      makeTask("texts: theme lists",
               {"Assets/Images/Puzzles/Jungle/MainMenu.xml", "Assets/Images/Puzzles/Grassland/MainMenu.xml"},
               "themes v1", [](const Context& c) {
                 // Jungle lists the first 26 puzzle animals, Grassland the other 19: together every
                 // puzzle animal, each with the pictures, names and speech the quiz and memory need.
                 std::string jungle = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<menu>\n";
                 // Copied while jungle holds only the header, so this must stay ahead of the loop
                 // that appends animals.
                 std::string grass = jungle;
                 const auto& p = puzzleAnimals();
                 // The split is by position: index 25 is the last to go to Jungle and index 26 the
                 // first to go to Grassland, so reordering puzzleAnimals() moves animals between
                 // themes.
                 for (size_t i = 0; i < p.size(); ++i)
                   (i < 26 ? jungle : grass) += "\t<animal name=\"" + xmlEscape(p[i]) + "\"/>\n";
                 writeText(c.resDir + "/Assets/Images/Puzzles/Jungle/MainMenu.xml", jungle + "</menu>\n");
                 writeText(c.resDir + "/Assets/Images/Puzzles/Grassland/MainMenu.xml", grass + "</menu>\n");
               }));

  const std::string privacyHash = hashText(readFile(ctx.srcDir + "/data/privacy.html"));
  tasks.push_back(
      makeTask("texts: privacy page", {"Privacy.txt"}, "privacy " + privacyHash, [](const Context& c) {
        // The HTML source is copied unchanged, markup included, despite the .txt name of the
        // output.
        writeText(c.resDir + "/Privacy.txt", readFile(c.srcDir + "/data/privacy.html"));
      }));

  // The prose inside licenseText is not hashed, so an edit to it shows in the fingerprint only if
  // the "v1" tag is changed too. Unlike the optional files, package-lock.json must be readable
  // here.
  tasks.push_back(
      makeTask("texts: licence list", {"LICENSES.txt"},
               "licenses v1 " + partsFingerprint(ctx) + hashText(readFile(ctx.srcDir + "/package-lock.json")),
               [](const Context& c) { writeText(c.resDir + "/LICENSES.txt", licenseText(c)); }));
}

}  // namespace assetgen::ui
