// XML through pugixml, copied into plain element trees; property lists read from those trees.
#include "engine/io/Xml.h"

#include <pugixml.hpp>

#include "engine/core/Console.h"

namespace eng {
namespace {

// The copy into XmlElement recurses; deeper documents are refused rather than risking the stack.
constexpr int kMaxDepth = 256;

// Keeps a lone whitespace text (<string> </string> is a space) but drops indentation between elements.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Copies one node and everything below it. The root comes in at depth 0, so an element at depth
// 256 is still copied and one at 257 makes the whole copy fail. On false, `out` is left half
// filled and the caller must drop it.
bool copyElement(const pugi::xml_node& node, XmlElement& out, int depth) {
  if (depth > kMaxDepth) return false;
  out.name = node.name();
  for (const auto& a : node.attributes()) out.attributes.emplace_back(a.name(), a.value());
  for (const auto& child : node.children()) {
    switch (child.type()) {
      case pugi::node_element:
        // The child is added first and filled in place. The reference from back() holds during the
        // recursion because deeper calls only grow the child's own list.
        out.children.emplace_back();
        if (!copyElement(child, out.children.back(), depth + 1)) return false;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        // Pieces are joined in file order, so "a<b/>c" gives the parent the text "ac", with no
        // mark of where the child stood.
        out.text += child.value();
        break;
      default:
        break;
    }
  }
  return true;
}

std::optional<XmlElement> fromDocument(Console& console, const pugi::xml_document& doc,
                                       const pugi::xml_parse_result& result, const std::string& what) {
  if (!result) {
    console.fault(what + ": malformed XML (" + result.description() + " at offset " +
                  std::to_string(result.offset) + ")");
    return std::nullopt;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    console.fault(what + ": malformed XML (no root element)");
    return std::nullopt;
  }
  XmlElement out;
  if (!copyElement(root, out, 0)) {
    console.fault(what + ": malformed XML (nested too deeply)");
    return std::nullopt;
  }
  return out;
}

// Reads the alternating key and value children of a <dict>; "" on success, else what went wrong.
std::string readDict(const XmlElement& dict, std::vector<std::pair<std::string, Value>>& out);

// Returns "" on success, else the error text, which the callers pass up unchanged so that
// plistFromXml reports it once. It recurses with readDict, and its depth is bounded because
// copyElement has already refused trees that are too deep.
std::string readValue(const XmlElement& e, Value& out) {
  if (e.name == "true" || e.name == "false") {
    out = Value(e.name == "true");
  } else if (e.name == "dict") {
    std::vector<std::pair<std::string, Value>> entries;
    if (auto error = readDict(e, entries); !error.empty()) return error;
    out = Value(Value::Object{});
    // The first of several equal keys wins, as in PropertyList::get: a key "a" given with 1 and
    // then 2 keeps "1".
    for (auto& [k, v] : entries)
      if (!out.has(k)) out[k] = std::move(v);
  } else if (e.name == "array") {
    out = Value(Value::Array{});
    for (const auto& item : e.children) {
      Value v;
      if (auto error = readValue(item, v); !error.empty()) return error;
      out.push(std::move(v));
    }
  } else {
    // No conversion by element name: <integer>5</integer> becomes the text "5", and an empty
    // element becomes "".
    out = Value(e.text);
  }
  return "";
}

std::string readDict(const XmlElement& dict, std::vector<std::pair<std::string, Value>>& out) {
  const auto& c = dict.children;
  // Steps over pairs, so an empty dictionary succeeds with no entries. With three children the
  // last key sits at index 2, and index 3 is out of range, which is reported as a key without a
  // value.
  for (size_t i = 0; i < c.size(); i += 2) {
    if (c[i].name != "key") return "<" + c[i].name + "> where a <key> was expected";
    if (i + 1 >= c.size()) return "the key \"" + c[i].text + "\" has no value";
    Value v;
    if (auto error = readValue(c[i + 1], v); !error.empty()) return error;
    // Duplicate keys are kept here; the lookups decide which one counts.
    out.emplace_back(c[i].text, std::move(v));
  }
  return "";
}

std::optional<PropertyList> plistFromXml(Console& console, const std::optional<XmlElement>& root,
                                         const std::string& what) {
  // No console line here, since the XML step has already said why there is no tree.
  if (!root) return std::nullopt;
  // The root's own name is not checked, and children after the first are ignored.
  if (root->children.empty() || root->children.front().name != "dict") {
    console.fault(what + ": not a property list (the first element is not a <dict>)");
    return std::nullopt;
  }
  PropertyList list;
  if (auto error = readDict(root->children.front(), list.entries); !error.empty()) {
    console.fault(what + ": malformed property list (" + error + ")");
    return std::nullopt;
  }
  return list;
}

}  // namespace

std::optional<std::string> XmlElement::attribute(const std::string& attributeName) const {
  for (const auto& [k, v] : attributes)
    if (k == attributeName) return v;
  return std::nullopt;
}

namespace xml {

std::optional<XmlElement> parse(Console& console, const std::string& text, const std::string& what) {
  // The document owns the parsed nodes, so the tree must be copied out before this function
  // returns.
  pugi::xml_document doc;
  const auto result = doc.load_buffer(text.data(), text.size(), kParseOptions);
  return fromDocument(console, doc, result, what);
}

std::optional<XmlElement> parseFile(Console& console, const std::string& path) {
  pugi::xml_document doc;
  const auto result = doc.load_file(path.c_str(), kParseOptions);
  // A file that cannot be read gets its own message, as a parse offset would mean nothing there.
  if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error) {
    console.fault(path + ": cannot open the XML file");
    return std::nullopt;
  }
  return fromDocument(console, doc, result, path);
}

}  // namespace xml

const Value& PropertyList::get(const std::string& key) const {
  // The result is a reference, so a missing key needs a null value that outlives the call.
  static const Value none;
  for (const auto& [k, v] : entries)
    if (k == key) return v;
  return none;
}

Value PropertyList::toValue() const {
  Value out(Value::Object{});
  // Keeps the first of equal keys, so that the object agrees with get().
  for (const auto& [k, v] : entries)
    if (!out.has(k)) out[k] = v;
  return out;
}

namespace plist {

std::optional<PropertyList> parse(Console& console, const std::string& text, const std::string& what) {
  return plistFromXml(console, xml::parse(console, text, what), what);
}

std::optional<PropertyList> parseFile(Console& console, const std::string& path) {
  return plistFromXml(console, xml::parseFile(console, path), path);
}

}  // namespace plist

}  // namespace eng
