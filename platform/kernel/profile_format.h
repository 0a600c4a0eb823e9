// The text of a profile (.ini) file and Windows' rules for reading and
// changing it, on bytes in memory. profile.cpp puts files around it; the
// fuzz target drives it directly.
//
// A line is a section header ("[name]", the name trimmed, anything after
// "]" ignored), an entry ("key=value", the key trimmed), a comment (";" as
// its first non-blank), blank, or anything else (kept, never matched).
// Sections and keys match case-insensitively (Windows-1252 letters); the
// first match wins. A value is trimmed of blanks and loses one pair of
// matching quotes around it. Rewriting keeps every line it does not change
// byte for byte; lines end in CRLF when written, CRLF or LF when read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::profile {

enum class LineKind { Blank, Comment, Section, Entry, Other };

struct Line {
  std::string text;  // without its line end
  LineKind kind = LineKind::Other;
  std::string name;  // the section's or the key's name, trimmed
};

std::vector<Line> Parse(std::string_view bytes);
std::string Serialize(const std::vector<Line>& lines);

// The value of a key, or nothing when the section or the key is absent.
std::optional<std::string> FindValue(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key);
// Section names in file order, each name once.
std::vector<std::string> ListSections(const std::vector<Line>& lines);
// The keys of the (first) section, each once; nothing when it is absent.
std::vector<std::string> ListKeys(const std::vector<Line>& lines, std::string_view section);

// Applies WritePrivateProfileString's change: a null key deletes the
// section, a null value deletes the key, otherwise the key is set (added at
// the end of its section, the section at the end of the file). Returns
// whether the lines changed.
bool Apply(std::vector<Line>& lines, std::string_view section, const char* key,
           const char* value);

// Windows' copying into the caller's buffer. A value: at most size-1 bytes
// and a zero; the count copied. A list: each string zero-terminated and one
// more zero; the count without the last zero; cut to size-2 bytes and two
// zeros when it does not fit.
int CopyValue(std::string_view value, char* buffer, int size);
int CopyList(const std::vector<std::string>& items, char* buffer, int size);

// GetPrivateProfileInt's reading of a value: leading digits after an
// optional sign; no digit at all gives the default. Arithmetic is that of a
// 16-bit number, so "-5" reads as 0xFFFB, which the caller's 16-bit signed
// variable takes as -5.
unsigned ReadLeadingInt(std::string_view value, int defaultValue);

// Trailing blanks (spaces and tabs) removed.
std::string TrimRight(std::string_view text);

}  // namespace win::profile
