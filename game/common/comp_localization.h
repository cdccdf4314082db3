// The text service: the current language's texts from its "data.plist", and the list of languages the
// user can choose from.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Files.h"

namespace game {

// A row of `lang_names`: language code to English and native name.
struct LangName {
  std::string name;
  std::string native;
};

struct LanguageEntry {
  std::string name;   // English name: folder of its speech and texts, stored under "language"
  std::string value;  // native name, stored under "language_name"
};

class Localization {
 public:
  Localization(const eng::Files& files, eng::Console& console, const std::string& language)
      : files_(files), console_(console), language_(language) {}
  // Loads the texts of `language` ("Assets/Sound/Speech/<language>/data.plist"), replacing the old ones.
  void construct();
  void construct(const std::string& language) {
    language_ = language;
    construct();
  }
  // The text under the lower-case key, or nothing.
  std::optional<std::string> get(const std::string& key) const;
  // Read once per run from "Assets/Data/languages.plist", in the file's order.
  const std::vector<LanguageEntry>& the_lang_list();
  // The code of `lang_names` whose English name is the current language (any one of several), or nothing.
  std::optional<std::string> get_lang_code(const std::map<std::string, LangName>& lang_names) const;
  void dispose() { texts_.clear(); }
  const std::string& language() const { return language_; }

 private:
  const eng::Files& files_;
  eng::Console& console_;
  std::string language_;
  std::map<std::string, std::string> texts_;
  std::optional<std::vector<LanguageEntry>> langList_;
};

}  // namespace game
