// A dynamic value: null, boolean, number, text, array or object. Scene parameters, stored
// settings and decoded JSON all use it.
#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::map<std::string, Value>;
  enum class Type { Null, Bool, Number, Text, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(float n) : v_(static_cast<double>(n)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  static Value object(std::initializer_list<std::pair<const std::string, Value>> items = {}) {
    return Value(Object(items));
  }
  static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isNumber() const { return type() == Type::Number; }
  bool isText() const { return type() == Type::Text; }
  bool isArray() const { return type() == Type::Array; }
  bool isObject() const { return type() == Type::Object; }

  // Typed reads with a fallback for any other type.
  bool asBool(bool fallback = false) const { return isBool() ? std::get<bool>(v_) : fallback; }
  double asNumber(double fallback = 0) const { return isNumber() ? std::get<double>(v_) : fallback; }
  int asInt(int fallback = 0) const { return isNumber() ? static_cast<int>(std::get<double>(v_)) : fallback; }
  const std::string& asText() const;
  std::string asText(const std::string& fallback) const {
    return isText() ? std::get<std::string>(v_) : fallback;
  }
  const Array& asArray() const;
  const Object& asObject() const;
  Array& mutableArray();
  Object& mutableObject();

  // Object access: a missing key reads as null; writing makes this an object if it was null.
  const Value& operator[](const std::string& key) const;
  Value& operator[](const std::string& key);
  bool has(const std::string& key) const;
  // Array access: out of range reads as null.
  const Value& at(size_t i) const;
  size_t size() const;
  void push(Value v);

  // Text form in the way a script would print it ("3", "2.5", "true", "nil" for null).
  std::string toString() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> v_;
};

// Shortest text of a number, at most 14 significant digits, no trailing zeros, no point for a whole number.
std::string formatNumber(double n);

}  // namespace eng
