/*
 * Checks parse_page_json and page_json_text against nlohmann::json's own parse and dump. Valid
 * documents must give the same text and the same value as the library. Non-empty arrays made only
 * of integers from 0 to 255 become binary values but are written back as plain number arrays.
 * Malformed text throws PageJsonError, and invalid UTF-8 in strings is written as U+FFFD.
 */
#include "core/page_json.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using nlohmann::json;

TEST(PageJson, ParsesLikeTheReferenceParser) {
  // The numbers include the largest unsigned 64-bit value, one past it, and the smallest signed
  // 64-bit value. The strings cover every escape and a surrogate pair, and one object has a
  // duplicate key that must come out as the library's does.
  const std::vector<std::string> documents = {
      R"({"command":"write_binary_file","args":{"path":"/d/haccp_photos/a.jpg","contents":[0,1,9,10,99,100,255]}})",
      R"([1, 0, -0, -1, 18446744073709551615, 18446744073709551616, -9223372036854775808, 1.5, -2.5e-3, 1E2, 0.0])",
      R"({"text":"Température \"≤ 4 °C\" \\ \/ \b\f\n\r\t \u00e9 \ud83c\udf5f 🍟","empty":"","nested":[[],{},[{"a":null}]]})",
      R"( { "a" : true , "b" : false , "c" : null } )",
      R"({"dup":1,"dup":2})",
      "\"just a string\"",
      "12345678901",
      "[0]",
      "[  7 ,8\n,\t9\r]",
  };
  for (const std::string& text : documents) {
    SCOPED_TRACE(text);
    const json ours = parse_page_json(text);
    const json reference = json::parse(text);
    // Byte arrays are held differently but written back the same.
    EXPECT_EQ(page_json_text(ours), reference.dump());
    // Parsing the written text again must give a value equal to the library's, with the binary
    // values back as plain arrays.
    EXPECT_EQ(json::parse(page_json_text(ours)), reference);
  }
}

TEST(PageJson, ArraysOfByteValuesBecomeByteArrays) {
  // An array becomes binary only if it is non-empty and every element is an integer literal from 0
  // to 255. Negatives, 1.0, strings, nested arrays and 1000 each keep it a plain array.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"[0]", true},        {"[0, 255 ,\n7]", true}, {"[]", false},
      {"[256]", false},     {"[1,-1]", false},       {"[1,1.0]", false},
      {"[1,\"2\"]", false}, {"[[1,2]]", false},      {"[255,0,1000]", false},
  };
  for (const auto& [text, binary] : cases) {
    SCOPED_TRACE(text);
    const json value = parse_page_json(text);
    EXPECT_EQ(value.is_binary(), binary);
    EXPECT_EQ(page_json_text(value), json::parse(text).dump());
  }
  // The outer array stays plain because it holds an array, but the inner [1,2] is converted.
  EXPECT_TRUE(parse_page_json("[[1,2]]")[0].is_binary());
  // The bytes keep the order in which they were written.
  const std::vector<std::uint8_t> bytes = parse_page_json("[0, 255 ,7]").get_binary();
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 255, 7}));
}

TEST(PageJson, RejectsMalformedText) {
  // The list covers leading zeros, trailing commas, missing separators, bad escapes, a lone high
  // surrogate, a raw control character, invalid UTF-8 bytes and a second value after the first.
  const std::vector<std::string> bad = {
      "",        "{",          "[1,]",         "[01]",       "[1 2]",       "{\"a\" 1}", "{a:1}",
      "[-]",     "[1.]",       "[1e]",         "\"\\x\"",    "\"\\ud83c\"", "\"open",    "tru",
      "[1] [2]", "[\"\x01\"]", "\"\xff\xfe\"", "{\"a\":1,}", "nul",         "[+1]",
  };
  for (const std::string& text : bad) {
    EXPECT_THROW(parse_page_json(text), PageJsonError) << text;
  }
  // Ten thousand nested '[' must end in PageJsonError rather than overflowing the stack.
  EXPECT_THROW(parse_page_json(std::string(10000, '[')), PageJsonError);  // no stack exhaustion
}

TEST(PageJson, WritesBytesAndReplacesInvalidUtf8) {
  // An ordinary array holding 256 and -1 stays a plain array and prints as written.
  EXPECT_EQ(page_json_text(json::array({0, 7, 42, 255, 256, -1})), "[0,7,42,255,256,-1]");
  // Binary values, including an empty one, print as JSON number arrays.
  EXPECT_EQ(page_json_text(json::binary({0, 7, 42, 255})), "[0,7,42,255]");
  EXPECT_EQ(page_json_text(json::binary({})), "[]");
  EXPECT_EQ(page_json_text({{"ok", true}, {"result", json::array({1, 2})}}), R"({"ok":true,"result":[1,2]})");
  // The invalid byte 0xFF is written as EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(page_json_text(json("bad \xff name")), "\"bad \xEF\xBF\xBD name\"");
}

}  // namespace
}  // namespace ostrel
