// Readers of outside files (XML, property lists, JSON) on good and malformed input, and MD5 digests.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "engine/io/Md5.h"
#include "engine/io/Xml.h"
#include "support/TestConsole.h"

using eng::Value;

namespace {

// Feeds the XML, property list and JSON readers with fixture files and short texts, and checks MD5
// digests against known values. The readers answer with an optional: good input gives the whole
// tree, while bad input gives nullopt and a console line saying what was wrong. The digest tests
// also watch whether libcrypto is loaded into the process, so each of them needs a process in
// which nothing has loaded it before.
const std::string kDir = std::string(TEST_FIXTURES) + "/io/";

TEST(Xml, ElementsAttributesAndTextAsInTheFile) {
  eng::test::TestConsole console;
  const auto root = eng::xml::parseFile(console, kDir + "layout.xml");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name, "puzzle");
  EXPECT_EQ(root->attribute("name"), "Bear");
  EXPECT_EQ(root->attribute("missing"), std::nullopt);
  // An assertion rather than an expectation, because the lines below index the children.
  ASSERT_EQ(root->children.size(), 4u);
  EXPECT_EQ(root->children[0].name, "layer");
  EXPECT_EQ(root->children[1].name, "layer");
  EXPECT_EQ(root->children[2].name, "note");
  const auto& piece = root->children[0];
  // Attribute texts kept exactly as written, in file order, so "12.50" prints as it stands.
  const std::vector<std::pair<std::string, std::string>> attributes = {
      {"name", "piece_1"}, {"x", "12.50"},      {"y", "-3"},      {"tx", "0"},
      {"ty", "0"},         {"solution", "yes"}, {"shadow", "s&1"}};
  EXPECT_EQ(piece.attributes, attributes);
  EXPECT_EQ(root->children[1].text, "raw <text>");
  EXPECT_EQ(root->children[2].text, "  two  spaces <kept>  ");
  // A single space inside an element without children is kept as its text, whereas the whitespace
  // between the root's children is dropped.
  EXPECT_EQ(root->children[3].text, " ");
  // Indentation between elements is no text of the root.
  EXPECT_EQ(root->text, "");
}

TEST(Xml, MalformedFilesGiveALineAndNothing) {
  eng::test::TestConsole console;
  for (const char* name : {"unclosed.xml", "bad_attribute.xml", "empty.xml", "no_root.xml", "missing.xml"}) {
    // Cleared for each file, so that the count of one line below belongs to this file alone.
    console.clear();
    EXPECT_EQ(eng::xml::parseFile(console, kDir + name), std::nullopt) << name;
    EXPECT_EQ(console.lines().size(), 1u) << name;
    EXPECT_TRUE(console.contains(name)) << name;
  }
  // The text is well formed, with 5000 elements inside one another, so only the depth limit can
  // refuse it. Such a limit keeps deep input from using up the stack of a recursive reader.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  for (int i = 0; i < 5000; ++i) deep += "</a>";
  EXPECT_EQ(eng::xml::parse(console, deep), std::nullopt);
  EXPECT_TRUE(console.contains("nested too deeply"));
}

TEST(PropertyList, EntriesInFileOrderWithTextsUnchanged) {
  eng::test::TestConsole console;
  const auto list = eng::plist::parseFile(console, kDir + "languages.plist");
  ASSERT_TRUE(list);
  std::vector<std::string> keys;
  // The entries are walked as a sequence, because a lookup by key would not show whether the
  // file's order was kept.
  for (const auto& [k, v] : list->entries) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"English", "German", "Arabic", "bear", "spaced", "flag", "list",
                                            "nested"}));
  EXPECT_EQ(list->get("German"), Value("Deutsch"));
  EXPECT_EQ(list->get("Arabic"), Value("العربية"));
  // The element kind of a leaf value does not change its text.
  EXPECT_EQ(list->get("bear"), Value("007"));
  EXPECT_EQ(list->get("spaced"), Value(" a b "));
  EXPECT_EQ(list->get("flag"), Value(false));
  EXPECT_EQ(list->get("list"), Value::array({"x", true}));
  EXPECT_EQ(list->get("nested"), Value::object({{"n", "2.5"}}));
  // An absent key gives a null Value rather than an error.
  EXPECT_EQ(list->get("French"), Value());
  EXPECT_EQ(list->toValue()["English"], Value("English"));
}

// Each kind of damage must be reported in its own words, so the cases pair a file with a piece of
// the expected line.
TEST(PropertyList, MalformedFilesGiveALineAndNothing) {
  eng::test::TestConsole console;
  const struct {
    const char* name;
    const char* said;
  } cases[] = {
      {"plist_no_dict.plist", "not a property list"}, {"plist_empty.plist", "not a property list"},
      {"plist_dangling_key.plist", "has no value"},   {"plist_value_for_key.plist", "where a <key>"},
      {"plist_not_xml.plist", "malformed XML"},       {"missing.plist", "cannot open"},
  };
  for (const auto& c : cases) {
    console.clear();
    EXPECT_EQ(eng::plist::parseFile(console, kDir + c.name), std::nullopt) << c.name;
    EXPECT_TRUE(console.contains(c.said)) << c.name << ": " << ::testing::PrintToString(console.lines());
  }
}

TEST(Json, DecodeKeepsEveryKindApart) {
  eng::test::TestConsole console;
  const auto facts = eng::json::decodeFile(console, kDir + "facts.json");
  ASSERT_TRUE(facts);
  ASSERT_TRUE(facts->isObject());
  const Value& bear = (*facts)["bear"];
  ASSERT_TRUE(bear.isArray());
  EXPECT_EQ(bear.at(0)["content"], Value("Bears sleep all winter."));
  // A number and a numeric text stay distinct.
  EXPECT_EQ(bear.at(1)["content"], Value(3));
  EXPECT_EQ(bear.at(2)["content"], Value("3"));
  EXPECT_EQ((*facts)["flags"], Value::object({{"shown", true}, {"hidden", false}, {"none", nullptr}}));
  // A key whose value is null is still present; comparing values alone would not tell it from a
  // missing key.
  EXPECT_TRUE((*facts)["flags"].has("none"));
  // The last number does not fit in 32 bits and must come back without loss.
  EXPECT_EQ((*facts)["numbers"], Value::array({0, -1, 2.5, 1000, 12345678901234.0}));

  // Any kind of value may stand at the top level, not only objects and arrays, and blanks around
  // it are allowed.
  const struct {
    const char* text;
    Value::Type type;
  } replies[] = {{"null", Value::Type::Null}, {"[1]", Value::Type::Array}, {"\"ok\"", Value::Type::Text},
                 {"12", Value::Type::Number}, {"true", Value::Type::Bool}, {" {} ", Value::Type::Object}};
  for (const auto& r : replies) {
    const auto v = eng::json::decode(console, r.text);
    ASSERT_TRUE(v) << r.text;
    EXPECT_EQ(v->type(), r.type) << r.text;
  }
}

TEST(Json, MalformedTextGivesALineAndNothing) {
  eng::test::TestConsole console;
  for (const char* name : {"trailing_comma.json", "truncated.json", "bad_utf8.json", "trailing_text.json",
                           "single_quotes.json", "empty.json", "deep.json", "missing.json"}) {
    console.clear();
    EXPECT_EQ(eng::json::decodeFile(console, kDir + name), std::nullopt) << name;
    // Exactly one line per bad file, and it has to name the file.
    EXPECT_EQ(console.lines().size(), 1u) << name;
    EXPECT_TRUE(console.contains(name)) << name;
  }
}

TEST(Json, EncodeRoundTrips) {
  eng::test::TestConsole console;
  // Holds quotes inside a text, a fraction, a null and an empty array, which must all survive
  // encoding and decoding.
  const Value apps = Value::array({Value::object({{"title", "Zoo \"2\""},
                                                  {"dir", 1},
                                                  {"ratio", 0.25},
                                                  {"on", true},
                                                  {"icon", "icon_1.png"},
                                                  {"none", nullptr}}),
                                   Value::array()});
  const std::string text = eng::json::encode(apps);
  EXPECT_EQ(eng::json::decode(console, text), apps);
  // Whole numbers are written as JSON integers.
  EXPECT_NE(text.find("\"dir\":1,"), std::string::npos) << text;
  // JSON has no notation for NaN, so null is written in its place.
  EXPECT_EQ(eng::json::encode(Value(std::nan(""))), "null");
  // The byte FF can never occur in UTF-8. It is replaced by U+FFFD, whose UTF-8 form is EF BF BD,
  // so the output stays valid text.
  EXPECT_EQ(eng::json::encode(Value("caf\xff")), "\"caf\xEF\xBF\xBD\"");
}

// With RTLD_NOLOAD, dlopen only answers whether the library is already in the process and does not
// load it. A successful call still takes a reference, which dlclose gives back so that asking
// changes nothing.
bool cryptoLoaded() {
  void* lib = dlopen("libcrypto.so.3", RTLD_LAZY | RTLD_NOLOAD);
  if (lib) dlclose(lib);
  return lib != nullptr;
}

TEST(Md5, KnownDigestsWithTheLibraryLoadedByTheFirst) {
  eng::test::TestConsole console;
  // Run alone (as the test runner does), nothing before has loaded it.
  EXPECT_FALSE(cryptoLoaded());
  // The texts include the empty one and one with a zero byte in the middle. The latter is built
  // with its length of 3, so that the digest covers all three bytes.
  const struct {
    std::string text;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"https://example.com/qmb-animals/AnimalsImages/bear/1.jpg", "af3e4dbff0a4d6bbb2ec1503136dbca8"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : cases) {
    const std::string hex = eng::md5Hex(console, c.text);
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    EXPECT_EQ(hex, c.hex) << c.text;
  }
  // The first digest loaded the library, and it is still loaded after the last one.
  EXPECT_TRUE(cryptoLoaded());
  EXPECT_TRUE(console.lines().empty());
}

// The game loads the library on a thread of its own after the first picture: the digests that follow
// find it there and say nothing.
TEST(Md5, LibraryLoadedAheadOnAnotherThreadServesTheDigests) {
  eng::test::TestConsole console;
  // If the library were already there, the load on the other thread would prove nothing, so the
  // test stops here.
  ASSERT_FALSE(cryptoLoaded());
  bool ahead = false;
  // Joining at once makes the write to the flag visible here and guarantees that the load is over
  // before the digest is asked for.
  std::thread([&ahead] { ahead = eng::loadDigestLibrary(); }).join();
  EXPECT_TRUE(ahead);
  EXPECT_TRUE(cryptoLoaded());
  // A repeated call finds the library loaded and reports success again.
  EXPECT_TRUE(eng::loadDigestLibrary());
  EXPECT_EQ(eng::md5Hex(console, "a"), "0cc175b9c0f1b6a831c399e269772661");
  EXPECT_TRUE(console.lines().empty());
}

}  // namespace
