// An animal's facts and the popup they fill; the photo URL builder.
#include "game/comp_facts.h"

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "game/Game.h"

namespace game {

namespace {

// Characters a file URL may carry as they are; everything else is percent-encoded.
std::string fileUrlPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    // A plain char may be negative for bytes above 127, which isalnum does not accept and which
    // would index hex out of range.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      // High four bits first, then the low four: a space, 0x20, becomes "%20". A UTF-8 letter of
      // two bytes becomes two such groups.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Replaces all three lists of the object with what the file gives for its animal. When the file
// cannot be read they are left as they were.
void readFacts(Game& g, Facts& f) {
  const auto text = g.engine.files().read(comp_facts::kFactsFile, eng::Dir::Resource);
  if (!text) {
    g.console().fault(std::string("Facts: cannot read ") + comp_facts::kFactsFile + "; no captions");
    return;
  }
  const auto doc = eng::json::decode(g.console(), *text, comp_facts::kFactsFile);
  // A document that did not decode goes in as null and comes back as empty lists, so the
  // assignments below need no case of their own.
  FactLists lists = comp_facts::factsFrom(doc ? &*doc : nullptr, f.animal());
  for (const auto& line : lists.faults) g.console().fault(line);
  f.text = std::move(lists.text);
  f.image = std::move(lists.image);
  f.video = std::move(lists.video);
}

}  // namespace

bool Facts::hasSounds() const {
  return game_.sounds.count(animal_) > 0;
}

// Any kind other than "image" is shown as video: the video list and no captions.
void Facts::showFacts(const std::string& kind) {
  // Only a popup still in progress blocks a new one; one that has ended or been removed is simply
  // replaced in popup_.
  if (popup_ && !popup_->isRemoved() && popup_->phase() != Popup::Phase::Ended) return;
  eng::Group* host = parent();
  if (!host || isRemoved()) return;
  const bool photos = kind == "image";
  popup_ = comp_popup::construct(game_, host, kind, photos ? image : video,
                                 photos ? text : std::vector<std::string>{});
  // The popup stores this listener itself, so a strong pointer in it would keep the popup alive
  // for good.
  const std::weak_ptr<Popup> weak = popup_;
  popup_->addEventListener("onEnded", [weak](const eng::Event&) {
    if (auto p = weak.lock()) p->removeSelf();
    return true;
  });
}

void Facts::markRemoved() {
  // Read before the base call changes the state, so the popup is taken down only on the first
  // removal.
  const bool wasRemoved = isRemoved();
  Group::markRemoved();
  // The popup lies beside this object, not in it, and goes with it.
  if (!wasRemoved && popup_) popup_->removeSelf();
}

namespace comp_facts {

// Touches neither console nor files: problems are returned as lines for the caller to print. A bad
// entry costs only itself; the good ones keep their file order within each list.
FactLists factsFrom(const eng::Value* doc, const std::string& animal) {
  FactLists out;
  // The decoder has already said why a file does not decode.
  if (!doc) return out;
  if (!doc->isObject()) {
    out.faults.push_back(std::string("Facts: ") + kFactsFile + " is not an object; no captions");
    return out;
  }
  if (!doc->has(animal)) {
    out.faults.push_back("Facts: no entry for " + animal + "; no captions");
    return out;
  }
  const eng::Value& entries = (*doc)[animal];
  if (!entries.isArray()) {
    out.faults.push_back("Facts: the entry of " + animal + " is not a list; no captions");
    return out;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const eng::Value& e = entries.at(i);
    const std::string type = e["type"].asText("");
    if (!e["content"].isText() || (type != "text" && type != "image" && type != "video")) {
      // Entries are counted from 1 in the message, so the one at index 0 is reported as "entry 1".
      out.faults.push_back("Facts: entry " + std::to_string(i + 1) + " of " + animal + " skipped");
      continue;
    }
    auto& list = type == "text" ? out.text : type == "image" ? out.image : out.video;
    list.push_back(e["content"].asText());
  }
  return out;
}

FactsPtr construct(Game& g, const std::string& animal) {
  auto f = std::make_shared<Facts>(g, animal);
  // Inserting it gives the object a parent, which showFacts needs as the host of its popup.
  g.engine.stage().insert(f);
  readFacts(g, *f);
  // The photos are the animal's numbered ones, whatever image entries the file holds.
  f->image = photoUrls(g, animal);
  return f;
}

std::string photoHost(const Game& g) {
  // A host set for the game wins over the local tree; "host/photos" becomes "host/photos/", since
  // photoUrl appends its folders directly.
  if (!g.photoHost.empty()) return g.photoHost.back() == '/' ? g.photoHost : g.photoHost + "/";
  // With an error code, absolute reports a failure there instead of throwing.
  std::error_code ec;
  const auto root =
      std::filesystem::absolute(g.engine.files().root(eng::Dir::Resource), ec).lexically_normal();
  std::string path = fileUrlPath(root.generic_string());
  if (path.empty() || path.back() != '/') path += '/';
  return "file://" + path;
}

// Cache files are named after the MD5 of this text, so any change to its form makes photos already
// stored count as not yet fetched.
std::string photoUrl(const Game& g, const std::string& animal, int n) {
  return photoHost(g) + "qmb-animals/AnimalsImages/" + animal + "/" + std::to_string(n) + ".jpg";
}

// A count of 3 gives photos 1, 2 and 3 in that order; a count of 0 gives an empty list, as a
// missing animal does.
std::vector<std::string> photoUrls(const Game& g, const std::string& animal) {
  std::vector<std::string> out;
  const auto it = g.gimages.find(animal);
  if (it == g.gimages.end()) return out;
  for (int n = 1; n <= it->second; ++n) out.push_back(photoUrl(g, animal, n));
  return out;
}

}  // namespace comp_facts

}  // namespace game
