// JSON text to and from eng::Value: facts files, web-service replies and stored records.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace eng {

class Console;

namespace json {

// The value of a JSON text: objects, arrays, texts, numbers, booleans and null each keep their own type
// (a number and a numeric text stay apart). Nothing, with a console line, for malformed text; `what`
// names the source in that line.
std::optional<Value> decode(Console& console, const std::string& text, const std::string& what = "json");
// Decodes a file; a missing file is told apart from a malformed one in the console line.
std::optional<Value> decodeFile(Console& console, const std::string& path);
// Compact JSON text. Whole numbers are written without a fraction; numbers that JSON cannot hold
// (NaN, infinities) are written as null.
std::string encode(const Value& value);

}  // namespace json

}  // namespace eng
