/*
 * Turns the text of a bar definition into numbers and names. ParseBarCellKey converts a key into a
 * pixel position, and ParseBarCellValue reads the type from the first field, which decides the
 * fields that must follow. Both split their text with SplitFields and pass numbers through
 * ParseNumber, which checks syntax and range together. Names are taken from the unsplit value by
 * TakeName. No state is kept between calls, and a failed parse is reported only by the false
 * result.
 */
#include "shell/bar_definitions.h"

#include <cstring>
#include <string>
#include <vector>

namespace shell {

namespace {

// A decimal with optional blanks around it; false for anything else or a
// value outside [low, high].
bool ParseNumber(const std::string& text, long low, long high, long* out) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t digits = 0;
  long value = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    // Stopping above 1000000 keeps the next multiplication by ten far from overflow, however many
    // digits the text has.
    if (value > 1000000) return false;
    ++digits;
  }
  while (i < n && text[i] == ' ') ++i;
  // No digits means an empty field or a lone sign; leftover text means something like "12a" or "1
  // 2".
  if (digits == 0 || i != n) return false;
  if (negative) value = -value;
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

// The result has at least one field, even for empty text, so a caller may read the first one
// unchecked. "5,10," gives three fields, the last one empty.
std::vector<std::string> SplitFields(const char* text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  for (const char* p = text; *p; ++p) {
    if (*p == separator) {
      fields.push_back(field);
      field.clear();
    } else {
      field += *p;
    }
  }
  fields.push_back(field);
  return fields;
}

// One field of the cell's value and where it goes.
enum class Range { Word, Size, States };

// A field missing from the end of the value fails in the same way as a malformed one.
bool TakeNumber(const std::vector<std::string>& f, size_t i, Range range, long* out) {
  if (i >= f.size()) return false;
  switch (range) {
    case Range::Word: return ParseNumber(f[i], 0, 0xFFFF, out);
    case Range::Size: return ParseNumber(f[i], 1, 0x7FFF, out);
    case Range::States: return ParseNumber(f[i], 1, 4, out);
  }
  return false;
}

// The name is the rest of the value after the numeric fields; it ends at
// the first blank.
bool TakeName(const char* value, size_t fieldsBefore, char* name) {
  // Walking the value itself, not the split fields, keeps commas that belong to the name.
  const char* p = value;
  for (size_t i = 0; i < fieldsBefore; ++i) {
    p = std::strchr(p, ',');
    if (p == nullptr) return false;
    ++p;
  }
  while (*p == ' ') ++p;
  size_t n = 0;
  while (p[n] && p[n] != ' ') ++n;
  if (n == 0) return false;
  // The cut leaves room for the terminator in the 32-byte name buffer.
  if (n > 31) n = 31;
  std::memcpy(name, p, n);
  name[n] = '\0';
  return true;
}

}  // namespace

bool IsBarComboType(uint16_t type) {
  return type >= 6 && type <= 24 && type % 2 == 0 && type != 20;
}

// With the default layout "3:2" gives x = (3 - 1) * 25 + 5 = 55 and y = (2 - 1) * 25 + 5 = 30,
// while "10,20" gives 15 and 25. The outputs are written only on success.
bool ParseBarCellKey(const char* key, const BarLayout& layout, int16_t* x, int16_t* y) {
  if (key == nullptr) return false;
  const bool grid = std::strchr(key, ':') != nullptr;
  std::vector<std::string> parts = SplitFields(key, grid ? ':' : ',');
  long a = 0, b = 0;
  if (parts.size() != 2 || !ParseNumber(parts[0], -32768, 32767, &a) ||
      !ParseNumber(parts[1], -32768, 32767, &b))
    return false;
  long px = grid ? (a - 1) * layout.cellWidth + layout.borderWidth : a + layout.borderWidth;
  long py = grid ? (b - 1) * layout.cellHeight + layout.borderWidth : b + layout.borderWidth;
  if (px < -32768 || px > 32767 || py < -32768 || py > 32767) return false;
  *x = static_cast<int16_t>(px);
  *y = static_cast<int16_t>(py);
  return true;
}

// The caller's cell is reset first and filled only at the end from a local copy, so after a
// failure it holds the defaults.
bool ParseBarCellValue(const char* value, BarCellDefinition* cell) {
  *cell = BarCellDefinition{};
  if (value == nullptr) return false;
  std::vector<std::string> f = SplitFields(value, ',');
  long type = 0;
  if (!ParseNumber(f[0], 0, 0xFFFF, &type)) return false;
  BarCellDefinition c;
  c.type = static_cast<uint16_t>(type);
  long v[9] = {};
  // Reads the given run of numbers into v. Field 0 is the type, so v[0] comes from field 1, and
  // TakeName must skip one field more than the count of numbers.
  auto numbers = [&f, &v](std::initializer_list<Range> ranges) {
    size_t i = 0;
    for (Range r : ranges) {
      if (!TakeNumber(f, i + 1, r, &v[i])) return false;
      ++i;
    }
    return true;
  };
  auto u16 = [](long n) { return static_cast<uint16_t>(n); };
  auto i16 = [](long n) { return static_cast<int16_t>(n); };
  switch (c.type) {
    case kCellBitmapButton:
    case kCellMenuButton:
      // command, toggle group or menu, width, height, help id, bitmap
      if (!numbers({Range::Word, Range::Word, Range::Size, Range::Size, Range::Word}) ||
          !TakeName(value, 6, c.name))
        return false;
      c.command = u16(v[0]);
      (c.type == kCellBitmapButton ? c.group : c.menu) = u16(v[1]);
      c.width = i16(v[2]);
      c.height = i16(v[3]);
      c.helpId = u16(v[4]);
      break;
    case kCellStateButton:
      // command, look, states, mixed, on only, width, height, help id, prefix
      if (!numbers({Range::Word, Range::Word, Range::States, Range::Word, Range::Word,
                    Range::Size, Range::Size, Range::Word}) ||
          !TakeName(value, 9, c.name))
        return false;
      c.command = u16(v[0]);
      c.look = u16(v[1]);
      c.states = u16(v[2]);
      c.mixed = u16(v[3]);
      c.onOnly = u16(v[4]);
      c.width = i16(v[5]);
      c.height = i16(v[6]);
      c.helpId = u16(v[7]);
      break;
    // A name ends at the first blank, so a face with blanks is written with underscores:
    // "Old_Style" becomes "Old Style".
    case kCellText:
      // width, height, bevel width, font height, face
      if (!numbers({Range::Size, Range::Size, Range::Word, Range::Word}) ||
          !TakeName(value, 5, c.name))
        return false;
      c.width = i16(v[0]);
      c.height = i16(v[1]);
      c.bevelWidth = u16(v[2]);
      c.fontHeight = u16(v[3]);
      for (char* p = c.name; *p; ++p)
        if (*p == '_') *p = ' ';
      break;
    default:
      if (!IsBarComboType(c.type)) return false;
      // width, list height
      if (!numbers({Range::Size, Range::Size})) return false;
      c.width = i16(v[0]);
      c.height = i16(v[1]);
      break;
  }
  *cell = c;
  return true;
}

}  // namespace shell
