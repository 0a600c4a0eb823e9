#include "store/layout_converter.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace store {
namespace {

// ---- Elements ----

enum ElementType : int16_t {
  kTypeByte = 0,      // b: copied
  kTypeChar = 1,      // c: copied
  kTypeWord = 2,      // SW hw npr: two bytes exchanged
  kTypeLong = 3,      // CD HD LW SZ w fw fpr: four bytes reversed
  kTypeDouble = 4,    // d fd: eight bytes reversed
  kTypeString = 5,    // s: zero-terminated, copied
  kTypeText = 6,      // sc: zero-terminated, line ends converted
  kTypeBool = 7,      // BL: 16-bit
  kTypeMeasure = 8,   // MD: 32-bit, never a count
  kTypePointer = 9,   // PR: 32-bit, never a count
  kTypeCount = 10
};

struct ElementName {
  const char* name;
  ElementType type;
  uint32_t size;  // 0 for strings: measured in the data
};

// In lookup order.
constexpr ElementName kElements[] = {
    {"BL", kTypeBool, 2},   {"CD", kTypeLong, 4},   {"HD", kTypeLong, 4},
    {"LW", kTypeLong, 4},   {"MD", kTypeMeasure, 4}, {"PR", kTypePointer, 4},
    {"SW", kTypeWord, 2},   {"SZ", kTypeLong, 4},   {"b", kTypeByte, 1},
    {"c", kTypeChar, 1},    {"d", kTypeDouble, 8},  {"s", kTypeString, 0},
    {"w", kTypeLong, 4},    {"hw", kTypeWord, 2},   {"fd", kTypeDouble, 8},
    {"fw", kTypeLong, 4},   {"fpr", kTypeLong, 4},  {"npr", kTypeWord, 2},
    {"sc", kTypeText, 0},
};

bool IsStringType(int16_t type) { return type == kTypeString || type == kTypeText; }

// Line ends per order: the character that marks a line and the bytes a line
// end takes.
struct LineEnd {
  uint8_t mark;
  int16_t length;
};
constexpr LineEnd kLineEnds[2] = {{'\r', 2}, {'\r', 1}};

// ---- Element handlers: copy one element to the target, convert it there,
// advance both positions. ----

struct Cursor {
  const uint8_t* source;
  uint8_t* target;
};

using ElementHandler = void (*)(Cursor* cursor, uint32_t size);

void CopyElement(Cursor* c, uint32_t size) {
  std::memmove(c->target, c->source, size);
  c->source += size;
  c->target += size;
}

void ReverseElement(Cursor* c, uint32_t size) {
  uint8_t buffer[8];
  std::memcpy(buffer, c->source, size);
  for (uint32_t i = 0; i < size; ++i) c->target[i] = buffer[size - 1 - i];
  c->source += size;
  c->target += size;
}

// Towards order 0: a line feed after every carriage return.
void TextToOrder0(Cursor* c, uint32_t size) {
  // The target may overlap the source only when no line feed is added, in
  // which case the copy runs in step; otherwise the caller gave a separate
  // target.
  std::vector<uint8_t> text(c->source, c->source + size);
  for (uint8_t ch : text) {
    *c->target++ = ch;
    if (ch == kLineEnds[1].mark) *c->target++ = '\n';
  }
  c->source += size;
}

// Towards order 1: every line feed dropped.
void TextToOrder1(Cursor* c, uint32_t size) {
  std::vector<uint8_t> text(c->source, c->source + size);
  for (uint8_t ch : text) {
    if (ch != '\n') *c->target++ = ch;
  }
  c->source += size;
}

// [source order][target order][type]
ElementHandler HandlerFor(int32_t sourceOrder, int32_t targetOrder, int16_t type) {
  if (sourceOrder == targetOrder) return CopyElement;
  switch (type) {
    case kTypeByte:
    case kTypeChar:
    case kTypeString:
      return CopyElement;
    case kTypeText:
      return targetOrder == 0 ? TextToOrder0 : TextToOrder1;
    default:
      return ReverseElement;
  }
}

// The target length of a text element of `size` source bytes.
uint32_t TextTargetLength(const uint8_t* text, uint32_t size, int32_t sourceOrder,
                          int32_t targetOrder) {
  if (sourceOrder == targetOrder) return size;
  uint32_t length = size;
  for (uint32_t i = 0; i < size; ++i) {
    // Counted the way the handlers convert, so the measured size is always
    // the size written, whatever the text holds.
    if (targetOrder == 0 && text[i] == kLineEnds[1].mark) ++length;
    if (targetOrder == 1 && text[i] == '\n') --length;
  }
  return length;
}

// ---- Compiling ----

struct Operation {
  int16_t type;
  uint32_t count;
  uint32_t size;         // source bytes of one element
  uint32_t targetSize;   // target bytes of one element
  uint32_t offset;       // source offset of the first element
  int16_t elementStart;  // 1 on the first operation an element produced
};

struct Group {
  uint32_t firstOperation;
  uint16_t elementCount;
  uint16_t passes;
};

struct Compiler {
  const uint8_t* source = nullptr;
  uint64_t sourceSize = 0;
  int32_t sourceOrder = 0;
  int32_t targetOrder = 0;
  std::vector<Operation> operations;
  std::vector<Group> groups;
  uint64_t covered = 0;
  uint64_t targetSize = 0;
  // The operation index of each element of the pass being compiled.
  std::vector<uint32_t> passElements;
};

// Reads the referenced element's first value in the target order.
int16_t ReadReferencedValue(const Compiler& c, const Operation& op, uint32_t* value) {
  switch (op.type) {
    case kTypeByte:
    case kTypeChar:
    case kTypeWord:
    case kTypeBool:
    case kTypeLong:
      break;
    default:
      return kLayoutMalformed;
  }
  if (op.count == 0) return kLayoutMalformed;
  if (static_cast<uint64_t>(op.offset) + op.size > c.sourceSize) return kLayoutDoesNotFit;
  const uint8_t* p = c.source + op.offset;
  bool swap = c.sourceOrder != c.targetOrder;
  switch (op.size) {
    case 1:
      *value = p[0];
      break;
    case 2:
      *value = swap ? (static_cast<uint32_t>(p[0]) << 8 | p[1])
                    : (static_cast<uint32_t>(p[1]) << 8 | p[0]);
      break;
    default:
      *value = swap ? (static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                       static_cast<uint32_t>(p[2]) << 8 | p[3])
                    : (static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                       static_cast<uint32_t>(p[1]) << 8 | p[0]);
      break;
  }
  return kLayoutOk;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads at most 11 digits; false when there are more.
bool ReadNumber(const std::string& text, size_t* pos, uint64_t* number, bool* any) {
  *number = 0;
  *any = false;
  int digits = 0;
  while (*pos < text.size() && IsDigit(text[*pos])) {
    if (++digits > 11) return false;
    *number = *number * 10 + static_cast<uint64_t>(text[*pos] - '0');
    ++*pos;
    *any = true;
  }
  return true;
}

enum class CountKind { Fixed, Variable };

struct Count {
  CountKind kind = CountKind::Fixed;
  uint64_t value = 1;
};

// Reads a count at *pos. Element references are resolved against the
// groups compiled so far and the pass being compiled.
int16_t ReadCount(const Compiler& c, const std::string& text, size_t* pos, Count* count) {
  count->kind = CountKind::Fixed;
  count->value = 1;
  if (*pos >= text.size()) return kLayoutOk;
  if (text[*pos] == 'v') {
    ++*pos;
    count->kind = CountKind::Variable;
    return kLayoutOk;
  }
  uint64_t group = 0;
  bool haveGroup = false;
  if (!ReadNumber(text, pos, &group, &haveGroup)) return kLayoutMalformed;
  bool presentPass = false;
  uint64_t element = 1;
  if (*pos < text.size() && text[*pos] == '.') {
    ++*pos;
    bool haveElement = false;
    if (!ReadNumber(text, pos, &element, &haveElement) || !haveElement) return kLayoutMalformed;
    if (*pos >= text.size() || text[*pos] != '*') return kLayoutMalformed;
    presentPass = !haveGroup;
  } else if (*pos < text.size() && text[*pos] == '*') {
    if (!haveGroup) return kLayoutMalformed;
  } else {
    // A plain number; empty or zero means 1.
    count->value = group == 0 ? 1 : group;
    return kLayoutOk;
  }
  ++*pos;  // the '*'
  uint64_t fallback = 0;
  bool haveFallback = false;
  if (!ReadNumber(text, pos, &fallback, &haveFallback)) return kLayoutMalformed;
  if (element == 0) return kLayoutMalformed;

  const Operation* op = nullptr;
  if (presentPass) {
    if (element > c.passElements.size()) return kLayoutMalformed;
    op = &c.operations[c.passElements[element - 1]];
  } else {
    // Only groups already compiled: the one being compiled is the last entry.
    if (group == 0 || group + 1 > c.groups.size()) return kLayoutMalformed;
    const Group& g = c.groups[group - 1];
    if (element > g.elementCount) return kLayoutMalformed;
    // The e-th element start of the group's first pass.
    uint64_t seen = 0;
    for (size_t i = g.firstOperation; i < c.operations.size(); ++i) {
      if (c.operations[i].elementStart && ++seen == element) {
        op = &c.operations[i];
        break;
      }
    }
    if (!op) return kLayoutMalformed;
  }
  uint32_t value = 0;
  int16_t r = ReadReferencedValue(c, *op, &value);
  if (r != kLayoutOk) return r;
  count->value = value != 0 ? value : fallback;
  return kLayoutOk;
}

// Reads an element name: the shortest prefix in the table, "sc" before "s".
const ElementName* ReadName(const std::string& text, size_t* pos) {
  if (text.compare(*pos, 2, "sc") == 0) {
    *pos += 2;
    return &kElements[18];
  }
  for (size_t length = 1; length <= 3; ++length) {
    if (*pos + length > text.size()) break;
    for (const ElementName& e : kElements) {
      if (std::strlen(e.name) == length && text.compare(*pos, length, e.name) == 0) {
        *pos += length;
        return &e;
      }
    }
  }
  return nullptr;
}

void AddOperation(Compiler* c, int16_t type, uint32_t count, uint32_t size,
                  uint32_t targetSize, bool elementStart) {
  if (c->operations.size() == c->operations.capacity()) c->operations.reserve(c->operations.size() + 50);
  c->operations.push_back(Operation{type, count, size, targetSize,
                                    static_cast<uint32_t>(c->covered),
                                    static_cast<int16_t>(elementStart ? 1 : 0)});
  c->covered += static_cast<uint64_t>(size) * count;
  c->targetSize += static_cast<uint64_t>(targetSize) * count;
}

// Adds `count` elements of the given name at the covered position.
int16_t CompileElement(Compiler* c, const ElementName& e, uint64_t count) {
  if (count == 0) return kLayoutOk;
  if (!IsStringType(e.type)) {
    uint64_t bytes = static_cast<uint64_t>(e.size) * count;
    if (c->covered + bytes > c->sourceSize) return kLayoutDoesNotFit;
    AddOperation(c, e.type, static_cast<uint32_t>(count), e.size, e.size, true);
    return kLayoutOk;
  }
  for (uint64_t i = 0; i < count; ++i) {
    if (c->covered >= c->sourceSize) return kLayoutDoesNotFit;
    const uint8_t* start = c->source + c->covered;
    uint64_t remaining = c->sourceSize - c->covered;
    const void* zero = std::memchr(start, 0, remaining);
    if (!zero) return kLayoutMalformed;
    uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - start) + 1;
    uint32_t targetLength = e.type == kTypeText
                                ? TextTargetLength(start, length, c->sourceOrder, c->targetOrder)
                                : length;
    AddOperation(c, e.type, 1, length, targetLength, i == 0);
  }
  return kLayoutOk;
}

// A variable element count: what fills the rest of the source exactly.
int16_t VariableCount(const Compiler& c, const ElementName& e, uint64_t* count) {
  uint64_t remaining = c.sourceSize - c.covered;
  const uint8_t* rest = c.source + c.covered;
  if (IsStringType(e.type)) {
    if (remaining == 0) {
      *count = 0;
      return kLayoutOk;
    }
    if (rest[remaining - 1] != 0) return kLayoutMalformed;
    uint64_t zeros = 0;
    for (uint64_t i = 0; i < remaining; ++i) zeros += rest[i] == 0;
    *count = zeros;
    return kLayoutOk;
  }
  if (remaining % e.size != 0) return kLayoutMalformed;
  *count = remaining / e.size;
  return kLayoutOk;
}

// Compiles one pass of a group body starting at `bodyStart` (after the
// group count, which the first element does not take again).
int16_t CompileBody(Compiler* c, const std::string& text, size_t bodyStart, bool firstPass,
                    bool variableGroup) {
  c->passElements.clear();
  size_t pos = bodyStart;
  bool first = true;
  Group& group = c->groups.back();
  while (pos < text.size()) {
    Count count;
    if (!first) {
      int16_t r = ReadCount(*c, text, &pos, &count);
      if (r != kLayoutOk) return r;
    }
    bool variable = count.kind == CountKind::Variable;
    if (variable && variableGroup) return kLayoutMalformed;
    const ElementName* e = ReadName(text, &pos);
    if (!e) return kLayoutMalformed;
    if (variable && pos < text.size()) return kLayoutMalformed;  // "v" only on the last element
    if (c->covered > c->sourceSize) return kLayoutDoesNotFit;
    if (c->covered == c->sourceSize && !variable) return kLayoutDoesNotFit;
    uint64_t n = count.value;
    if (variable) {
      int16_t r = VariableCount(*c, *e, &n);
      if (r != kLayoutOk) return r;
    }
    size_t before = c->operations.size();
    int16_t r = CompileElement(c, *e, n);
    if (r != kLayoutOk) return r;
    // An element that produced nothing still has a place in the pass; a
    // reference to it then finds a zero count and is refused.
    if (c->operations.size() == before) {
      AddOperation(c, e->type, 0, IsStringType(e->type) ? 0 : e->size, 0, true);
    }
    c->passElements.push_back(static_cast<uint32_t>(before));
    if (firstPass) ++group.elementCount;
    first = false;
  }
  return kLayoutOk;
}

// Splits the layout at commas, dropping empty groups.
std::vector<std::string> SplitGroups(const char* layout) {
  std::vector<std::string> groups;
  std::string current;
  for (const char* p = layout; *p; ++p) {
    if (*p == ',') {
      if (!current.empty()) groups.push_back(current);
      current.clear();
    } else {
      current.push_back(*p);
    }
  }
  if (!current.empty()) groups.push_back(current);
  return groups;
}

int16_t CompileLayout(Compiler* c, const char* layout) {
  c->operations.reserve(100);
  c->groups.reserve(50);
  std::vector<std::string> texts = SplitGroups(layout ? layout : "");
  for (size_t gi = 0; gi < texts.size(); ++gi) {
    const std::string& text = texts[gi];
    if (c->groups.size() == c->groups.capacity()) c->groups.reserve(c->groups.size() + 50);
    c->groups.push_back(Group{static_cast<uint32_t>(c->operations.size()), 0, 0});
    size_t pos = 0;
    Count count;
    // A present-pass reference in front of the first element has no pass
    // to refer to.
    c->passElements.clear();
    int16_t r = ReadCount(*c, text, &pos, &count);
    if (r != kLayoutOk) return r;
    size_t bodyStart = pos;
    if (bodyStart >= text.size()) return kLayoutMalformed;  // a count with no element
    if (count.kind == CountKind::Variable) {
      if (gi + 1 != texts.size()) return kLayoutMalformed;  // must be the last group
      // Passes until the source is used up; none when it already is.
      while (c->covered < c->sourceSize) {
        uint64_t before = c->covered;
        r = CompileBody(c, text, bodyStart, c->groups.back().passes == 0, true);
        if (r != kLayoutOk) return r;
        ++c->groups.back().passes;
        if (c->covered == before) return kLayoutMalformed;  // a pass that covers nothing
      }
      continue;
    }
    if (count.value == 0) continue;
    for (uint64_t pass = 0; pass < count.value; ++pass) {
      uint64_t before = c->covered;
      r = CompileBody(c, text, bodyStart, pass == 0, false);
      if (r != kLayoutOk) return r;
      if (c->groups.back().passes < 0xFFFF) ++c->groups.back().passes;
      // A pass that covers nothing would be repeated to no effect.
      if (c->covered == before) break;
    }
  }
  c->operations.shrink_to_fit();
  return kLayoutOk;
}

int16_t Compile(Compiler* c, const ConversionDescriptor* d) {
  c->source = static_cast<const uint8_t*>(d->source);
  c->sourceSize = d->sourceSize < 0 ? 0 : static_cast<uint64_t>(d->sourceSize);
  c->sourceOrder = d->sourceOrder != 0 ? 1 : 0;
  c->targetOrder = d->targetOrder != 0 ? 1 : 0;
  if (d->sourceSize < 0 || (c->sourceSize > 0 && !c->source)) return kLayoutDoesNotFit;
  try {
    return CompileLayout(c, d->layout);
  } catch (const std::bad_alloc&) {
    return kLayoutOutOfMemory;
  }
}

bool g_readingOtherOrder = false;

}  // namespace

int16_t ConvertRecordInto(const ConversionDescriptor* d, void* target, uint32_t capacity) {
  if (!d) return kLayoutMalformed;
  Compiler c;
  int16_t r = Compile(&c, d);
  if (r != kLayoutOk) return r;
  uint64_t covered = c.covered;
  if (d->evenSize) covered = (covered + 1) & ~static_cast<uint64_t>(1);
  if (covered != c.sourceSize) return kLayoutDoesNotFit;
  if (c.targetSize > capacity) return kLayoutDoesNotFit;
  // In place only when nothing changes length.
  if (target == d->source && c.targetSize != c.sourceSize) return kLayoutDoesNotFit;
  if (c.targetSize > 0 && !target) return kLayoutDoesNotFit;
  Cursor cursor{c.source, static_cast<uint8_t*>(target)};
  try {
    for (const Operation& op : c.operations) {
      ElementHandler handler = HandlerFor(c.sourceOrder, c.targetOrder, op.type);
      for (uint32_t i = 0; i < op.count; ++i) handler(&cursor, op.size);
    }
  } catch (const std::bad_alloc&) {
    return kLayoutOutOfMemory;
  }
  return kLayoutOk;
}

int16_t convert_record(const ConversionDescriptor* d, void* target) {
  return ConvertRecordInto(d, target, 0xFFFFFFFFu);
}

int16_t ConvertedRecordSize(const ConversionDescriptor* d, uint32_t* size) {
  if (!d || !size) return kLayoutMalformed;
  if ((d->sourceOrder != 0) == (d->targetOrder != 0)) {
    *size = d->sourceSize < 0 ? 0 : static_cast<uint32_t>(d->sourceSize);
    return kLayoutOk;
  }
  Compiler c;
  int16_t r = Compile(&c, d);
  if (r != kLayoutOk) return r;
  if (c.covered != c.sourceSize) return kLayoutDoesNotFit;
  if (c.targetSize > 0xFFFFFFFFu) return kLayoutDoesNotFit;
  *size = static_cast<uint32_t>(c.targetSize);
  return kLayoutOk;
}

int16_t ConvertWithLayout(const void* source, uint32_t size, int16_t sourceOrder,
                          int16_t targetOrder, const char* layout, void* target,
                          uint32_t targetCapacity) {
  if (size > 0x7FFFFFFFu) return kLayoutDoesNotFit;
  ConversionDescriptor d{source, static_cast<int32_t>(size), 0, sourceOrder, targetOrder, layout};
  return ConvertRecordInto(&d, target, targetCapacity);
}

int16_t MeasureWithLayout(const void* source, uint32_t size, int16_t sourceOrder,
                          int16_t targetOrder, const char* layout, uint32_t* targetSize) {
  if (size > 0x7FFFFFFFu) return kLayoutDoesNotFit;
  ConversionDescriptor d{source, static_cast<int32_t>(size), 0, sourceOrder, targetOrder, layout};
  return ConvertedRecordSize(&d, targetSize);
}

void GetConversionOrders(int32_t* source, int32_t* target) {
  if (source) *source = g_readingOtherOrder ? 1 : 0;
  if (target) *target = 0;
}

void SetReadingOtherByteOrder(bool other) { g_readingOtherOrder = other; }

void InsertLineFeeds(const uint8_t* source, uint8_t* target, int32_t* length) {
  int32_t written = 0;
  for (int32_t i = 0; i < *length; ++i) {
    uint8_t ch = source[i];
    target[written++] = ch;
    if (ch == 0) break;
    if (ch == kLineEnds[1].mark) target[written++] = '\n';
  }
  *length = written;
}

void RemoveLineFeeds(const uint8_t* source, uint8_t* target, int32_t* length) {
  int32_t written = 0;
  for (int32_t i = 0; i < *length; ++i) {
    uint8_t ch = source[i];
    if (ch == '\n') continue;
    target[written++] = ch;
    if (ch == 0) break;
  }
  *length = written;
}

int32_t AlignLength(int32_t length, int16_t mode) {
  if (mode == 0 || mode == 1) return (length + 1) & ~1;
  if (mode == 2) return (length + 3) & ~3;
  return length;
}

// ---- The layout table ----

namespace {

constexpr const char* kStyleRecordLayout =
    "LWSWSW,SW,6SW,6SW,SW,2LW,SWLWSW,SW,2LW,SWLWSW,2SW,SW,6SW,SW,6SW,SW,2LW,SWLWSW,2SW,2BL,"
    "SW,6SW,SW,6SW,SW,2LW,SWLWSW,2SW,2BL,SW,6SW,SW,6SW,SW,2LW,SWLWSW,2SW,2BL,SW,6SW,SW,6SW,"
    "SW,2LW,SWLWSW,2SW,2BL,SW,BL,SW,2BL,SW,6SW,6SW,SW,2LW,SWLWSW,6SW,SW,2LW,SWLWSW,SW,BL,"
    "2SW,6SW,6SW,6SW,6SW";

constexpr const char* kArrowNetworkLayout =
    "SW,SW,SW,1*1MDSW,2*1MD,3*1MDCDSWSWSWSW.4*1SW.5*1SW.6*1CD.6*1CD,vb";

// The tags of the rows that take a base layout, in row order, with the base
// each takes.
struct BaseRow {
  AttributeTag tag;
  int8_t base;
};

constexpr BaseRow kBaseRows[kFilledLayoutEntries] = {
    // "BL"
    {63558, 0}, {63559, 0}, {63560, 0}, {63561, 0}, {63564, 0}, {63565, 0}, {63566, 0},
    {63567, 0}, {63569, 0}, {63570, 0}, {64514, 0}, {63504, 0}, {63574, 0}, {63586, 0},
    {63587, 0}, {63588, 0}, {63589, 0}, {63592, 0}, {63593, 0}, {63594, 0}, {63595, 0},
    {63597, 0}, {63598, 0}, {63599, 0}, {63600, 0}, {63601, 0}, {63603, 0}, {63604, 0},
    {63605, 0}, {63606, 0}, {63607, 0}, {63608, 0}, {53254, 0},
    // "SW"
    {63507, 1}, {63536, 1}, {63537, 1}, {63538, 1}, {63539, 1}, {63540, 1}, {63541, 1},
    {63542, 1}, {63543, 1}, {63544, 1}, {63545, 1}, {63546, 1}, {63547, 1}, {63548, 1},
    {63549, 1}, {63550, 1}, {63551, 1}, {63552, 1}, {63553, 1}, {63554, 1}, {63555, 1},
    {63556, 1}, {63557, 1}, {63562, 1}, {63563, 1}, {53253, 1}, {64768, 1}, {64832, 1},
    {63584, 1}, {63585, 1}, {63590, 1}, {63591, 1}, {63596, 1}, {64806, 1},
    // "MD"
    {63497, 2}, {63498, 2}, {63492, 2}, {63493, 2}, {63494, 2}, {63495, 2}, {63500, 2},
    {63502, 2}, {63516, 2}, {63517, 2},
    // "LW"
    {63505, 3}, {64513, 3}, {63520, 3}, {63514, 3}, {63513, 3}, {63527, 3}, {63572, 3},
    {63573, 3}, {63571, 3}, {63575, 3}, {63530, 3}, {64800, 3},
    // "vLW"
    {63509, 4}, {63510, 4}, {63512, 4},
    // "s"
    {63568, 5},
};

LayoutTable MakeLayoutTable() {
  LayoutTable t{};
  const char* base[kBaseLayoutCount] = {"BL",   "SW",        "MD",        "LW",
                                        "vLW",  "s",         "hww64c64c", "hwhww64c",
                                        "MDSW", "4BL,2SW,2LW", "4BL,2SW,2LW,3SW"};
  for (int i = 0; i < kBaseLayoutCount; ++i) t.base[i] = base[i];
  // The base rows' tags are in place from the start; their pointers come
  // with FillLayoutTable.
  for (int i = 0; i < kFilledLayoutEntries; ++i) t.entries[i] = LayoutEntry{kBaseRows[i].tag, nullptr};
  const LayoutEntry own[kLayoutEntryCount - kFilledLayoutEntries] = {
      {53248, "vb"},
      {63490, "vb"},
      {63501, "3MD"},
      {63488, "MD,SW,2*1MD,vb"},
      {63489, "SW2CD3MD"},
      {63491, "vMD"},
      {63499, kArrowNetworkLayout},
      {63506, "MDSW"},
      {63508, "SW21SW5BLSW4BLs2BLvb"},
      {63496, ""},
      {53249, ""},
      {64512, ""},
      {63521, "8c,LW"},
      {63526, "4BL,2SW,2LW,4SW"},
      {63515, "LW,2CD,2LW"},
      {63576, kStyleRecordLayout},
  };
  for (int i = 0; i < kLayoutEntryCount - kFilledLayoutEntries; ++i)
    t.entries[kFilledLayoutEntries + i] = own[i];
  t.convertedFile = 0;
  return t;
}

}  // namespace

LayoutTable& GetLayoutTable() {
  static LayoutTable table = MakeLayoutTable();
  return table;
}

void FillLayoutTable() {
  LayoutTable& t = GetLayoutTable();
  for (int i = 0; i < kFilledLayoutEntries; ++i) t.entries[i].layout = t.base[kBaseRows[i].base];
}

void FindLayoutForTag(AttributeTag tag, const char** layout) {
  const LayoutTable& t = GetLayoutTable();
  for (const LayoutEntry& e : t.entries) {
    if (e.tag == tag) {
      // A base row before FillLayoutTable has no layout yet.
      if (e.layout) *layout = e.layout;
      return;
    }
  }
}

}  // namespace store
