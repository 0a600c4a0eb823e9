/*
 * Parse cuts the bytes into lines, and Classify gives each its kind and name once, so later
 * searches compare those instead of reading the text again. Lookups and edits inside a section
 * first go through FindSection, which narrows them to the first section that matches. Apply
 * changes the vector in place and builds new lines through Classify, which keeps kind and name in
 * step with the text. Serialize then writes the text alone. No state is held here between calls;
 * the vector of lines carries it all.
 */
#include "platform/kernel/profile_format.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/codepage.h"

namespace win::profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}

// The order of the tests decides: ";a=b" is a comment and "[a=b]" a section, though both hold an
// equals sign. The views point into the text, so it is moved into the line only after the name has
// been copied out.
Line Classify(std::string text) {
  Line line;
  std::string_view t = Trim(text);
  if (t.empty()) {
    line.kind = LineKind::Blank;
  } else if (t.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (t.front() == '[') {
    line.kind = LineKind::Section;
    std::string_view inner = t.substr(1);
    size_t close = inner.find(']');
    // Without a "]" the find gives npos and the name is the whole rest of the line: "[Fonts" is
    // named "Fonts".
    line.name = std::string(Trim(inner.substr(0, close)));
  } else if (size_t eq = t.find('='); eq != std::string_view::npos) {
    line.kind = LineKind::Entry;
    line.name = std::string(Trim(t.substr(0, eq)));
  }
  line.text = std::move(text);
  return line;
}

// The first header of the section and the end of its lines.
bool FindSection(const std::vector<Line>& lines, std::string_view section, size_t* header,
                 size_t* end) {
  std::string_view wanted = Trim(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::Section && SameName(lines[i].name, wanted)) {
      size_t j = i + 1;
      while (j < lines.size() && lines[j].kind != LineKind::Section) ++j;
      *header = i;
      *end = j;
      return true;
    }
  }
  return false;
}

std::string ValueOf(const Line& line) {
  std::string_view t = Trim(line.text);
  // The first "=" splits the line, so "a=b=c" has the value "b=c".
  std::string_view v = Trim(t.substr(t.find('=') + 1));
  // The length test keeps a lone quote from being taken as both ends of a pair. Blanks inside the
  // quotes stay, as no trim follows.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

}  // namespace

std::string TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::vector<Line> Parse(std::string_view bytes) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    size_t stop = nl == std::string_view::npos ? bytes.size() : nl;
    std::string text(bytes.substr(pos, stop - pos));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(Classify(std::move(text)));
    // A final line break adds no empty line: "a\r\n" gives one line, as does "a".
    pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
  }
  return lines;
}

std::string Serialize(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

std::optional<std::string> FindValue(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key) {
  // Both stay unset when FindSection returns false, so they may be read only after it succeeds.
  size_t header, end;
  if (!FindSection(lines, section, &header, &end)) return std::nullopt;
  std::string_view wanted = Trim(key);
  for (size_t i = header + 1; i < end; ++i) {
    if (lines[i].kind == LineKind::Entry && SameName(lines[i].name, wanted)) {
      return ValueOf(lines[i]);
    }
  }
  return std::nullopt;
}

std::vector<std::string> ListSections(const std::vector<Line>& lines) {
  std::vector<std::string> names;
  for (const Line& line : lines) {
    if (line.kind != LineKind::Section) continue;
    bool seen = std::any_of(names.begin(), names.end(),
                            [&](const std::string& n) { return SameName(n, line.name); });
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> ListKeys(const std::vector<Line>& lines, std::string_view section) {
  std::vector<std::string> keys;
  size_t header, end;
  if (!FindSection(lines, section, &header, &end)) return keys;
  for (size_t i = header + 1; i < end; ++i) {
    const Line& line = lines[i];
    if (line.kind != LineKind::Entry || line.name.empty()) continue;
    bool seen = std::any_of(keys.begin(), keys.end(),
                            [&](const std::string& k) { return SameName(k, line.name); });
    if (!seen) keys.push_back(line.name);
  }
  return keys;
}

bool Apply(std::vector<Line>& lines, std::string_view section, const char* key,
           const char* value) {
  size_t header, end;
  bool found = FindSection(lines, section, &header, &end);
  if (!key) {
    if (!found) return false;
    // The end is the next header or the end of the file, so comments and blank lines in the
    // section go too. A later section of the same name stays and becomes the first match.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
  }
  std::string_view wanted = Trim(key);
  if (!value) {
    if (!found) return false;
    bool changed = false;
    // Going backwards, an erase shifts only lines already visited. Every duplicate is removed, as
    // one left behind would become the key's value.
    for (size_t i = end; i-- > header + 1;) {
      if (lines[i].kind == LineKind::Entry && SameName(lines[i].name, wanted)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
    return changed;
  }
  if (!found) {
    if (!lines.empty() && lines.back().kind != LineKind::Blank) lines.push_back(Classify(""));
    lines.push_back(Classify("[" + std::string(Trim(section)) + "]"));
    lines.push_back(Classify(std::string(wanted) + "=" + value));
    return true;
  }
  size_t lastEntry = header;
  for (size_t i = header + 1; i < end; ++i) {
    if (lines[i].kind != LineKind::Entry) continue;
    if (SameName(lines[i].name, wanted)) {
      // The key keeps its spelling from the file. The whole text is compared, so setting "1" on "a
      // = 1" still counts as a change and gives "a=1".
      std::string text = lines[i].name + "=" + value;
      if (text == lines[i].text) return false;
      lines[i] = Classify(std::move(text));
      return true;
    }
    lastEntry = i;
  }
  // With the header at 2, entries at 3 and 4 and a blank at 5, the new line goes in at 5, ahead of
  // the blank. In a section without entries it comes right under the header.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1),
               Classify(std::string(wanted) + "=" + value));
  return true;
}

int CopyValue(std::string_view value, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

int CopyList(const std::vector<std::string>& items, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The cut below needs room for two zeros; here size - 2 would be negative and turn into a huge
  // count.
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  std::string all;
  for (const std::string& item : items) {
    all += item;
    all += '\0';
  }
  // "ab" and "c" make 5 bytes with their zeros, so size 6 holds them and 5 is returned. At size 5,
  // three bytes are copied, two zeros follow and 3 is returned.
  if (all.size() + 1 <= static_cast<size_t>(size)) {
    std::memcpy(buffer, all.data(), all.size());
    buffer[all.size()] = 0;
    if (all.empty()) buffer[1] = 0;  // an empty list reads as two zeros
    return static_cast<int>(all.size());
  }
  size_t n = static_cast<size_t>(size - 2);
  std::memcpy(buffer, all.data(), n);
  buffer[n] = 0;
  buffer[n + 1] = 0;
  return static_cast<int>(n);
}

unsigned ReadLeadingInt(std::string_view value, int defaultValue) {
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
    negative = value[i] == '-';
    ++i;
  }
  // Blanks are not skipped here, so a value whose quotes held " 5" gives the default.
  if (i >= value.size() || value[i] < '0' || value[i] > '9') {
    return static_cast<uint16_t>(defaultValue);
  }
  uint16_t result = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    // The cast wraps at each digit: "65536" reads as 0 and "70000" as 4464.
    result = static_cast<uint16_t>(result * 10 + (value[i] - '0'));
  }
  // A negative number comes back as its 16-bit two's complement, so a
  // value written with "%i" reads back as the same 16-bit signed number.
  return negative ? static_cast<uint16_t>(0x10000u - result) : result;
}

}  // namespace win::profile
