#include "settings/numbers.h"

#include <climits>

namespace keypad {
namespace {

// The text with full-width characters turned into ASCII, so that a hand-typed "１２"
// gives the same skin as "12". Other double-byte characters stay whole, so that their
// second byte is never read as an ASCII digit.
std::string HalfWidth(const std::string& gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto c = static_cast<unsigned char>(gbk[i]);
    const bool pair =
        c >= 0x81 && c <= 0xFE && i + 1 < gbk.size() && static_cast<unsigned char>(gbk[i + 1]) >= 0x40 &&
        static_cast<unsigned char>(gbk[i + 1]) != 0x7F && static_cast<unsigned char>(gbk[i + 1]) != 0xFF;
    if (!pair) {
      out += gbk[i];
      continue;
    }
    const auto t = static_cast<unsigned char>(gbk[i + 1]);
    if (c == 0xA3 && t >= 0xA1) {
      out += static_cast<char>(t - 0x80);
    } else if (c == 0xA1 && t == 0xA1) {
      out += ' ';
    } else {
      out += gbk[i];
      out += gbk[i + 1];
    }
    ++i;
  }
  return out;
}

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int TextToNumber(const std::string& gbk) {
  const std::string text = HalfWidth(gbk);
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range reaches INT_MIN.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 - (text[i] - '0');
    if (value < INT_MIN) {
      value = INT_MIN;
      break;
    }
  }
  if (negative) return static_cast<int>(value);
  return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

std::string NumberToText(int number) {
  return std::to_string(number);
}

}  // namespace keypad
