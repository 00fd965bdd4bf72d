/*
 * Reads and writes the JSON exchanged with the page, with byte arrays carried as json binary
 * values. Parser walks the text once, keeping its place in pos_ and recursing through parse_value
 * up to kMaxDepth, and throws PageJsonError with the offset at the first fault. parse_array tries
 * each element as a plain byte and switches to ordinary items only once an element is not one.
 * write emits objects, arrays and binary values itself, using a table of precomputed number texts,
 * and leaves scalars to nlohmann's dump.
 */
#include "core/page_json.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "core/text_util.h"

namespace ostrel {
namespace {

using json = nlohmann::json;

// Bounds the recursion in parse_value. The top value is depth 0, and any value at depth 513 fails.
constexpr int kMaxDepth = 512;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  json document() {
    json value = parse_value(0);
    skip_space();
    // Whitespace after the value is accepted and anything else is refused, so "1 2" fails at
    // offset 2.
    if (pos_ != text_.size()) fail("unexpected text after the JSON value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw PageJsonError("invalid JSON at offset " + std::to_string(pos_) + ": " + what);
  }

  void skip_space() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
      ++pos_;
    }
  }

  // Gives '\0' at the end of the text, which no branch accepts, so truncated input fails where it
  // stops.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  void expect_word(std::string_view word) {
    // substr stops at the end of the text, so a truncated word such as "tru" compares unequal and
    // fails.
    if (text_.substr(pos_, word.size()) != word) fail("unexpected character");
    pos_ += word.size();
  }

  json parse_value(int depth) {
    if (depth > kMaxDepth) fail("nested too deeply");
    skip_space();
    switch (peek()) {
      case '{':
        return parse_object(depth);
      case '[':
        return parse_array(depth);
      case '"':
        return parse_string();
      case 't':
        expect_word("true");
        return true;
      case 'f':
        expect_word("false");
        return false;
      case 'n':
        expect_word("null");
        return nullptr;
      default:
        // Anything else, the end of the text included, is tried as a number, whose first check
        // refuses characters that cannot start one.
        return parse_number();
    }
  }

  json parse_object(int depth) {
    ++pos_;  // '{'
    json object = json::object();
    skip_space();
    if (peek() == '}') {
      ++pos_;
      return object;
    }
    for (;;) {
      skip_space();
      if (peek() != '"') fail("expected a member name");
      std::string key = parse_string_text();
      skip_space();
      if (peek() != ':') fail("expected ':'");
      ++pos_;
      // A repeated member name keeps its last value, because assignment overwrites the earlier
      // one.
      object[std::move(key)] = parse_value(depth + 1);
      skip_space();
      if (peek() == ',') {
        ++pos_;
      } else if (peek() == '}') {
        ++pos_;
        return object;
      } else {
        fail("expected ',' or '}'");
      }
    }
  }

  // A plain byte value (0-255 without sign, fraction or exponent) at the
  // current position, consumed; nullopt (nothing consumed) for anything else.
  std::optional<std::uint8_t> take_byte() {
    std::size_t end = pos_;
    unsigned value = 0;
    // At most three digits are read. For 1000 the scan stops after three digits, the next
    // character is not a delimiter, and the element goes to parse_value instead.
    while (end < text_.size() && end - pos_ < 3 && text_[end] >= '0' && text_[end] <= '9') {
      value = value * 10 + static_cast<unsigned>(text_[end] - '0');
      ++end;
    }
    const std::size_t digits = end - pos_;
    const char next = end < text_.size() ? text_[end] : '\0';
    const bool delimited =
        next == ',' || next == ']' || next == ' ' || next == '\n' || next == '\r' || next == '\t';
    // Not taken as a byte: a leading zero such as 07, a value over 255, a sign, or digits followed
    // by '.', 'e' or any other non-separator, as in 12.5. Nothing is consumed in these cases.
    if (digits == 0 || !delimited || value > 255 || (digits > 1 && text_[pos_] == '0')) return std::nullopt;
    pos_ = end;
    return static_cast<std::uint8_t>(value);
  }

  // A non-empty array of byte values becomes a byte array (json binary):
  // a photo then costs one byte of memory per byte instead of a JSON node.
  json parse_array(int depth) {
    ++pos_;  // '['
    skip_space();
    if (peek() == ']') {
      ++pos_;
      return json::array();
    }
    std::vector<std::uint8_t> bytes;
    json::array_t items;
    bool all_bytes = true;
    for (;;) {
      skip_space();
      std::optional<std::uint8_t> byte;
      // Once one element is not a byte, all_bytes stays false and later bytes are parsed as
      // ordinary numbers.
      if (all_bytes && (byte = take_byte())) {
        bytes.push_back(*byte);
      } else {
        if (all_bytes) {
          all_bytes = false;
          // The bytes already taken are moved ahead of the first non-byte item as unsigned
          // numbers, so [1,2,"a"] keeps 1 and 2 in order.
          items.reserve(bytes.size() + 1);
          for (const std::uint8_t b : bytes) items.emplace_back(static_cast<std::uint64_t>(b));
        }
        items.push_back(parse_value(depth + 1));
      }
      skip_space();
      if (peek() == ',') {
        ++pos_;
      } else if (peek() == ']') {
        ++pos_;
        // An all-byte array comes back as binary, so [255,0] is a two-byte binary value, while []
        // stays an empty array.
        return all_bytes ? json::binary(std::move(bytes)) : json(std::move(items));
      } else {
        fail("expected ',' or ']'");
      }
    }
  }

  json parse_number() {
    const std::size_t start = pos_;
    bool integral = true;
    if (peek() == '-') ++pos_;
    if (peek() == '0') {
      ++pos_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++pos_;
    } else {
      fail("unexpected character");
    }
    if (peek() == '.') {
      integral = false;
      ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit after '.'");
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      integral = false;
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit in the exponent");
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    // Integers become int64 when negative and uint64 otherwise. One that fits neither, such as
    // 18446744073709551616, falls through to double.
    if (integral) {
      if (*first == '-') {
        std::int64_t value = 0;
        if (std::from_chars(first, last, value).ec == std::errc()) return value;
      } else {
        std::uint64_t value = 0;
        if (std::from_chars(first, last, value).ec == std::errc()) return value;
      }
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // Only a double that is out of range fails here, for example 1e400.
    if (result.ec != std::errc()) fail("number out of range");
    return value;
  }

  json parse_string() { return parse_string_text(); }

  unsigned hex4() {
    // Four characters must remain after the 'u'; fewer is an incomplete escape.
    if (text_.size() - pos_ < 4) fail("incomplete \\u escape");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail("invalid \\u escape");
      }
    }
    return value;
  }

  // Encodes a code point as 1 to 4 bytes: 0xE9 gives 0xC3 0xA9.
  static void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string parse_string_text() {
    ++pos_;  // opening quote
    std::string out;
    for (;;) {
      // Copy the run of plain characters in one go.
      const std::size_t run_start = pos_;
      while (pos_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[pos_]);
        // These stops are all ASCII, so a multi-byte UTF-8 sequence is never split, and checking
        // each run on its own covers the whole string.
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++pos_;
      }
      const std::string_view run = text_.substr(run_start, pos_ - run_start);
      if (!is_valid_utf8(run)) fail("invalid UTF-8 in a string");
      out.append(run);
      if (pos_ >= text_.size()) fail("unterminated string");
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (c != '\\') fail("control character in a string");
      if (pos_ >= text_.size()) fail("unterminated string");
      switch (text_[pos_++]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t code = hex4();
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u") fail("unpaired surrogate");
            pos_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("unpaired surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            fail("unpaired surrogate");
          }
          append_utf8(out, code);
          break;
        }
        default:
          fail("invalid escape");
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// "0," … "255," precomputed: writing a photo is then a copy per byte.
struct ByteTexts {
  // Each entry holds up to three digits with its length beside it, so 255 has length 3 and 7 has
  // length 1.
  std::array<std::array<char, 4>, 256> text{};
  std::array<unsigned char, 256> length{};
  ByteTexts() {
    for (unsigned i = 0; i < 256; ++i) {
      const auto end = std::to_chars(text[i].data(), text[i].data() + 4, i).ptr;
      length[i] = static_cast<unsigned char>(end - text[i].data());
    }
  }
};

void write(const json& value, std::string& out) {
  static const ByteTexts bytes;
  switch (value.type()) {
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        // Keys are written through dump with replace, so invalid UTF-8 in a key becomes U+FFFD
        // instead of throwing.
        out += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        out += ':';
        write(member, out);
      }
      out += '}';
      return;
    }
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const json& item : value.get_ref<const json::array_t&>()) {
        if (!first) out += ',';
        first = false;
        // Array items that are unsigned numbers below 256 come from the table, and everything else
        // recurses.
        if (item.is_number_unsigned() && item.get<std::uint64_t>() < 256) {
          const auto n = item.get<std::uint64_t>();
          out.append(bytes.text[n].data(), bytes.length[n]);
        } else {
          write(item, out);
        }
      }
      out += ']';
      return;
    }
    case json::value_t::binary: {
      out += '[';
      bool first = true;
      for (const std::uint8_t byte : value.get_binary()) {
        if (!first) out += ',';
        first = false;
        out.append(bytes.text[byte].data(), bytes.length[byte]);
      }
      out += ']';
      return;
    }
    default:
      // Scalars and strings go through dump with replace, so invalid UTF-8 in a string is replaced
      // and not thrown.
      out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

}  // namespace

json parse_page_json(std::string_view text) { return Parser(text).document(); }

std::string page_json_text(const json& value) {
  std::string out;
  // Reserves four characters per byte, which covers "255," for each one plus the two brackets:
  // [255,255] needs 9 of the 10 reserved.
  if (value.is_binary()) out.reserve(value.get_binary().size() * 4 + 2);
  write(value, out);
  return out;
}

}  // namespace ostrel
