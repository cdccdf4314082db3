// JSON through nlohmann/json's event parser, building eng::Value directly with a bound on nesting.
#include "engine/io/Json.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Console.h"

namespace eng::json {
namespace {

// Deeper texts are refused: nothing the game reads nests more than a few levels, and a bound keeps the
// recursive walks over a Value safe from hostile input.
constexpr size_t kMaxDepth = 256;

// Receives the parser's events and assembles the value from the inside out. Containers still being
// filled wait on stack_, outermost first, and a finished one is put into the one below it. With
// {"a":[1]} the object opens, then the array; 1 goes into the array, the array's end puts it under
// "a", and the object's end leaves the stack empty, so the object becomes the result.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<Value> result;
  std::string error;

  bool null() override { return put(Value()); }
  bool boolean(bool b) override { return put(Value(b)); }
  // Numbers are held as doubles, so integers beyond 2^53 may be rounded.
  bool number_integer(number_integer_t n) override { return put(Value(static_cast<double>(n))); }
  bool number_unsigned(number_unsigned_t n) override { return put(Value(static_cast<double>(n))); }
  bool number_float(number_float_t n, const string_t&) override { return put(Value(n)); }
  bool string(string_t& s) override { return put(Value(std::move(s))); }
  bool binary(binary_t&) override { return fail("binary data"); }
  bool start_object(std::size_t) override { return open(Value(Value::Object{})); }
  bool key(string_t& k) override {
    // Held until the member's value is complete, which for a nested container is only at its end
    // event.
    keys_.back() = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Value(Value::Array{})); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return fail(e.what());
  }

 private:
  std::vector<Value> stack_;
  // Runs parallel to stack_: the pending member key of each open container, unused for arrays.
  std::vector<std::string> keys_;

  bool fail(const std::string& why) {
    error = why;
    // A false answer to an event makes the parser stop, so the first failure ends the decoding.
    return false;
  }
  bool put(Value v) {
    // With no container open, this value is the whole document.
    if (stack_.empty()) {
      result = std::move(v);
      return true;
    }
    Value& top = stack_.back();
    // For an object, a repeated key overwrites the earlier member: {"a":1,"a":2} keeps 2.
    if (top.isArray())
      top.push(std::move(v));
    else
      top.mutableObject()[keys_.back()] = std::move(v);
    return true;
  }
  bool open(Value container) {
    // Checked before pushing, so 256 open containers are accepted and the next one is refused.
    if (stack_.size() >= kMaxDepth) return fail("nested too deeply");
    stack_.push_back(std::move(container));
    keys_.emplace_back();
    return true;
  }
  bool close() {
    // The container is taken off both stacks before put(), which must see its parent on top.
    Value done = std::move(stack_.back());
    stack_.pop_back();
    keys_.pop_back();
    return put(std::move(done));
  }
};

nlohmann::json toJson(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      return nullptr;
    case Value::Type::Bool:
      return v.asBool();
    case Value::Type::Number: {
      const double n = v.asNumber();
      if (!std::isfinite(n)) return nullptr;
      // Up to 2^53 in size a whole double converts exactly to an integer, so 3.0 is written as 3,
      // while 2.5 and larger values stay floating point.
      if (n == std::floor(n) && std::fabs(n) <= 9007199254740992.0) return static_cast<int64_t>(n);
      return n;
    }
    case Value::Type::Text:
      return v.asText();
    case Value::Type::Array: {
      auto out = nlohmann::json::array();
      for (const auto& item : v.asArray()) out.push_back(toJson(item));
      return out;
    }
    case Value::Type::Object: {
      auto out = nlohmann::json::object();
      for (const auto& [k, item] : v.asObject()) out[k] = toJson(item);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<Value> decode(Console& console, const std::string& text, const std::string& what) {
  ValueBuilder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &builder);
  } catch (const std::exception& e) {
    // An exception leaves ok false, so it is reported below like any other malformed text.
    builder.error = e.what();
  }
  // The result may already be set when parsing fails, for instance on text after a complete value,
  // so ok has to be checked as well.
  if (!ok || !builder.result) {
    console.fault(what + ": malformed JSON (" + (builder.error.empty() ? "no value" : builder.error) + ")");
    return std::nullopt;
  }
  return std::move(builder.result);
}

std::optional<Value> decodeFile(Console& console, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    console.fault(path + ": cannot open the JSON file");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return decode(console, text.str(), path);
}

std::string encode(const Value& value) {
  // Invalid UTF-8 in a text becomes U+FFFD instead of an exception.
  return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng::json
