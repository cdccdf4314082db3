// Texts per language; a missing or malformed file leaves no texts and says so once.
#include "game/common/comp_localization.h"

#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Xml.h"

namespace game {

void Localization::construct() {
  texts_.clear();
  const std::string name = "Assets/Sound/Speech/" + language_ + "/data.plist";
  const std::string path = files_.path(name, eng::Dir::Resource);
  auto pl = path.empty() ? std::nullopt : eng::plist::parseFile(console_, path);
  if (!pl) {
    console_.fault("localization: no texts for '" + language_ + "' (" + name + ")");
    return;
  }
  // Keys are stored as the file spells them, while `get` lowers the key it is asked for, so an
  // entry is found only if its key is lower case in the file.
  for (const auto& [k, v] : pl->entries) texts_[k] = v.isText() ? v.asText() : v.toString();
}

std::optional<std::string> Localization::get(const std::string& key) const {
  auto it = texts_.find(eng::toLower(key));
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Localization::get_lang_code(
    const std::map<std::string, LangName>& lang_names) const {
  // The map is sorted by code, so when several codes share a name the first in that order wins.
  for (const auto& [code, names] : lang_names)
    if (names.name == language_) return code;
  return std::nullopt;
}

const std::vector<LanguageEntry>& Localization::the_lang_list() {
  if (langList_) return *langList_;
  // Filled before reading, so a failed read is remembered too: later calls return the single
  // English row without trying the file or reporting again.
  langList_.emplace();
  const std::string path = files_.path("Assets/Data/languages.plist", eng::Dir::Resource);
  auto pl = path.empty() ? std::nullopt : eng::plist::parseFile(console_, path);
  if (!pl) {
    console_.fault("localization: the language list 'Assets/Data/languages.plist' cannot be read");
    langList_->push_back({"English", "English"});
    return *langList_;
  }
  // An entry whose value is not text takes its string form as the native name.
  for (const auto& [k, v] : pl->entries) langList_->push_back({k, v.asText(v.toString())});
  return *langList_;
}

}  // namespace game
