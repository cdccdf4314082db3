// XML files as plain element trees (layouts, theme lists) and the property-list files read on top of them.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

namespace eng {

class Console;

struct XmlElement {
  std::string name;
  // In file order, values as written (entities decoded).
  std::vector<std::pair<std::string, std::string>> attributes;
  // Element children only, in file order.
  std::vector<XmlElement> children;
  // The element's own character data, not trimmed; whitespace between child elements is not kept.
  std::string text;

  // The attribute's text, or nothing when the element has no such attribute.
  std::optional<std::string> attribute(const std::string& attributeName) const;
};

namespace xml {

// The root element of an XML text, or nothing (with a console line naming `what`) for malformed text.
std::optional<XmlElement> parse(Console& console, const std::string& text, const std::string& what = "xml");
std::optional<XmlElement> parseFile(Console& console, const std::string& path);

}  // namespace xml

// A property list: the root's first child is the dictionary, whose children alternate a key element and a
// value element. Entries keep the file's order.
struct PropertyList {
  std::vector<std::pair<std::string, Value>> entries;

  // The value of the first entry with this key, or null.
  const Value& get(const std::string& key) const;
  // The entries as an object value (file order is lost there).
  Value toValue() const;
};

namespace plist {

// A value element's text is taken unchanged whatever its kind, except <true/> and <false/> (booleans) and
// nested <dict> and <array> (object and array values). Nothing, with a console line, when the text is not
// XML or not shaped as a property list.
std::optional<PropertyList> parse(Console& console, const std::string& text,
                                  const std::string& what = "plist");
std::optional<PropertyList> parseFile(Console& console, const std::string& path);

}  // namespace plist

}  // namespace eng
