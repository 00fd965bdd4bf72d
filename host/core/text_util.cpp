/*
 * Two independent helpers: a UTF-8 validator that decodes each multibyte sequence from its lead
 * byte, and a formatter for OS error numbers.
 */
#include "core/text_util.h"

#include <cstring>

namespace ostrel {

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // The lead byte sets the sequence length, its payload bits and the smallest code point that
    // length may encode, which catches overlong forms.
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07, minimum = 0x10000;
    } else {
      // Stray continuation bytes (0x80-0xBF) and 0xF8-0xFF cannot start a sequence.
      return false;
    }
    // A sequence cut short by the end of the text is rejected.
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    // E.g. C0 80 decodes to 0, below 0x80 (overlong); ED A0 80 decodes to 0xD800 (surrogate).
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r: returns the message, in the language of the current locale.
  const char* description = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace ostrel
