// Value accessors and the number formatting shared by every text that shows a number.
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {
// Reads and writes a dynamic value without failing on the wrong type. Const reads check the held
// type first and otherwise return a reference to a shared static empty or null, so lookups can be
// chained through missing keys. Writes go through mutableArray and mutableObject, which change the
// value's type when needed.
const Value& nullValue() {
  static const Value v;
  return v;
}
}  // namespace

const std::string& Value::asText() const {
  static const std::string empty;
  return isText() ? std::get<std::string>(v_) : empty;
}
const Value::Array& Value::asArray() const {
  static const Array empty;
  return isArray() ? std::get<Array>(v_) : empty;
}
const Value::Object& Value::asObject() const {
  static const Object empty;
  return isObject() ? std::get<Object>(v_) : empty;
}
Value::Array& Value::mutableArray() {
  // Whatever else was held, a text or an object as well as null, is discarded here.
  if (!isArray()) v_ = Array{};
  return std::get<Array>(v_);
}
Value::Object& Value::mutableObject() {
  if (!isObject()) v_ = Object{};
  return std::get<Object>(v_);
}
const Value& Value::operator[](const std::string& key) const {
  if (!isObject()) return nullValue();
  const auto& o = std::get<Object>(v_);
  auto it = o.find(key);
  return it == o.end() ? nullValue() : it->second;
}
Value& Value::operator[](const std::string& key) {
  // The map inserts a null for a missing key, so even a read through a non-const Value adds the
  // key; use has() or a const reference to look without changing.
  return mutableObject()[key];
}
bool Value::has(const std::string& key) const {
  return isObject() && std::get<Object>(v_).count(key) > 0;
}
const Value& Value::at(size_t i) const {
  if (!isArray()) return nullValue();
  const auto& a = std::get<Array>(v_);
  return i < a.size() ? a[i] : nullValue();
}
size_t Value::size() const {
  if (isArray()) return std::get<Array>(v_).size();
  if (isObject()) return std::get<Object>(v_).size();
  return 0;
}
void Value::push(Value v) {
  mutableArray().push_back(std::move(v));
}

std::string Value::toString() const {
  switch (type()) {
    case Type::Null:
      return "nil";
    case Type::Bool:
      return std::get<bool>(v_) ? "true" : "false";
    case Type::Number:
      return formatNumber(std::get<double>(v_));
    case Type::Text:
      return std::get<std::string>(v_);
    case Type::Array:
      return "table";
    case Type::Object:
      return "table";
  }
  return "nil";
}

std::string formatNumber(double n) {
  if (std::isnan(n)) return "nan";
  if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
  // Below 1e15 a whole number has at most 15 digits and prints in full; from there on %.14g
  // applies, so 1e15 becomes "1e+15".
  if (n == std::floor(n) && std::fabs(n) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", n);
  return buf;
}

}  // namespace eng
