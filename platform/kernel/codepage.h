// Windows-1252, the program's text encoding, against UTF-8, the encoding of
// host file names and of Qt text.
#pragma once

#include <string>
#include <string_view>

namespace win {

// Every byte has a meaning; the five bytes 1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, so a
// round trip never loses a byte.
std::string AnsiToUtf8(std::string_view ansi);
// Characters 1252 cannot hold become '?'; malformed UTF-8 bytes are taken
// as Latin-1 so that nothing is dropped silently.
std::string Utf8ToAnsi(std::string_view utf8);

// Case mapping of 1252 letters (ASCII and the accented ones).
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);

}  // namespace win
