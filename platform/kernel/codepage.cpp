/*
 * Converts text between single-byte Windows-1252 and UTF-8, and maps the case of 1252 letters.
 * Both directions share one table for 0x80-0x9F, the range where 1252 departs from Latin-1; other
 * bytes equal their Unicode value. Encoding looks a byte up by index, while decoding searches the
 * same table backwards. The functions keep no state between calls.
 */
#include "platform/kernel/codepage.h"

#include <cstdint>

namespace win {
namespace {

// 0x80-0x9F of Windows-1252 as Unicode; the undefined ones keep their value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte carries the length and the top bits, and each following byte six more: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char AnsiOf(char32_t c) {
  // 0x80-0x9F is left to the table search, where an undefined byte such as 0x81 finds itself and
  // 0x20AC finds index 0, byte 0x80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    // Unsigned first, since a plain char may be negative above 0x7F and would miss the range test
    // and the table index.
    auto b = static_cast<uint8_t>(ch);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: each pass consumes at least one byte and appends exactly one.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<uint8_t>(utf8[i]);
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && extra == 0) {  // a stray continuation byte or 0xF8+
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= utf8.size()) {
        ok = false;
        break;
      }
      auto cb = static_cast<uint8_t>(utf8[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      // Keeps only the lead byte and rescans from the next one, so E9 41 yields E9 and then a
      // normal A.
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    out += AnsiOf(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

char AnsiUpperChar(char ch) {
  auto c = static_cast<uint8_t>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // Accented pairs lie 0x20 apart; 0xF7 is the division sign, not a letter. 0xDF, the sharp s, has
  // no capital in 1252 and stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<char>(c - 0x10);
  // The capital of 0xFF lies outside the Latin-1 block, so no fixed offset reaches it.
  if (c == 0xFF) return static_cast<char>(0x9F);
  return ch;
}

char AnsiLowerChar(char ch) {
  auto c = static_cast<uint8_t>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  // Mirrors the upper-case ranges; 0xD7 is the multiplication sign and must stay unchanged.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 0x10);
  if (c == 0x9F) return static_cast<char>(0xFF);
  return ch;
}

}  // namespace win
