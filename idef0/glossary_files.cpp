// The glossary text files (glossary_files.h).
//
// A line is: "name", Type, number, "aliases", "definition", owner[, extras]
// ended by CR LF. The reader takes a backslash as the escape of the next
// character, so both the double quote and the backslash of a written text
// are escaped; a line is as long as its texts need.
#include "idef0/glossary_files.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "exchange/delimited_reader.h"
#include "exchange/object_texts.h"
#include "idef0/command_guards.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_store.h"
#include "idef1x/idef1x_seams.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"

namespace idef0 {

namespace {

constexpr uint16_t kTypeNameBase = 63777;  // + GlossaryType
constexpr int32_t kTypeNameCount = 6;
constexpr uint16_t kSyntaxErrorId = 63271;

// The nine fields of a line; fewer than the first six end the import.
constexpr int32_t kFieldCount = 9;
constexpr int32_t kLeastFields = 6;
constexpr int32_t kFieldsWithExtras = 7;

// A text handed out by the store or the object texts, freed on every way out.
class OwnedText {
 public:
  explicit OwnedText(char* text = nullptr) : text_(text) {}
  ~OwnedText() {
    if (text_) store::FreeFar(text_);
  }
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;
  char** Out() { return &text_; }
  const char* Get() const { return text_ ? text_ : ""; }

 private:
  char* text_;
};

void AppendEscaped(std::string* line, const char* text) {
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '"' || *c == '\\') *line += '\\';
    *line += *c;
  }
}

void AppendQuoted(std::string* line, const char* text) {
  *line += '"';
  AppendEscaped(line, text);
  *line += '"';
}

void AppendSeparatedNumber(std::string* line, long value) {
  *line += ", ";
  *line += std::to_string(value);
}

// The extra fields of the entry's type, each after ", ".
void AppendExtras(std::string* line, int32_t id, int32_t type, store::ObjectId owner) {
  if (type == kGlossaryActivity) {
    if (owner == 0) return;
    OwnedText organization(GetActivityOrganization(owner));
    *line += ", ";
    AppendEscaped(line, organization.Get());
  } else if (type == kGlossaryIcom) {
    OwnedText kind, quantity;
    if (!GetIcomGlossaryStrings(id, kind.Out(), quantity.Out())) return;
    *line += ", ";
    AppendEscaped(line, kind.Get());
    *line += ", ";
    AppendEscaped(line, quantity.Get());
  } else if (type == kGlossaryAttribute) {
    OwnedText datatype;
    int32_t length = 0, precision = 0;
    if (!idef1x::GetAttributeDatatype(id, datatype.Out(), &length, &precision)) return;
    if (datatype.Get()[0] == 0 && length == 0 && precision == 0) return;
    *line += ", ";
    AppendEscaped(line, datatype.Get());
    AppendSeparatedNumber(line, length);
    AppendSeparatedNumber(line, precision);
  }
}

std::string EntryLine(int32_t id) {
  const int32_t type = GetGlossaryEntryType(id);
  const store::ObjectId owner = GetGlossaryEntryOwner(id);
  std::string line;
  OwnedText name(GetGlossaryEntryName(id));
  AppendQuoted(&line, name.Get());
  line += ", ";
  if (type >= 0 && type < kTypeNameCount)
    line += api::GetStringResource(static_cast<uint16_t>(kTypeNameBase + type));
  line += ", ";
  if (type == kGlossaryActivity) {
    OwnedText number(exchange::GetObjectNumberText(owner));
    AppendEscaped(&line, number.Get());
  } else {
    line += std::to_string(GetGlossaryEntryNumber(id));
  }
  line += ", ";
  OwnedText aliases(GetGlossaryEntryAliases(id));
  AppendQuoted(&line, aliases.Get());
  line += ", ";
  OwnedText definition(GetGlossaryEntryDefinition(id));
  AppendQuoted(&line, definition.Get());
  // Ids are written as the reader takes them back: a signed 32-bit number.
  AppendSeparatedNumber(&line, static_cast<int32_t>(owner));
  AppendExtras(&line, id, type, owner);
  line += "\r\n";
  return line;
}

// ---- Import ----

// Blanks and tabs, one sign, the digits up to the first other character,
// the value cut to 16 bits.
int32_t ParseShortNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFFu;
  if (negative) value = (0u - value) & 0xFFFFu;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int16_t TakeText(const char* text, void* result) {
  *static_cast<std::string*>(result) = text ? text : "";
  return 1;
}

struct Record {
  std::string name, number, aliases, definition;
  std::string extras[3];
  int32_t type = kGlossaryNone;
  int32_t owner = 0;
  int32_t count = 0;
};

// Reads the line's fields one by one, so that a syntax error is reported
// with the line ends read up to it; then moves past the line. The first
// read result that was not kFieldRead.
int32_t ReadRecord(Record* r) {
  const exchange::FieldDescriptor fields[kFieldCount] = {
      {exchange::kFieldQuoted, exchange::kConvertCallback, &r->name, TakeText},
      {exchange::kFieldPlain, exchange::kConvertCallback, &r->type, ParseGlossaryTypeName},
      {exchange::kFieldPlain, exchange::kConvertCallback, &r->number, TakeText},
      {exchange::kFieldQuoted, exchange::kConvertCallback, &r->aliases, TakeText},
      {exchange::kFieldQuoted, exchange::kConvertCallback, &r->definition, TakeText},
      {exchange::kFieldPlain, exchange::kConvertDecimal, &r->owner, nullptr},
      {exchange::kFieldPlain, exchange::kConvertCallback, &r->extras[0], TakeText},
      {exchange::kFieldPlain, exchange::kConvertCallback, &r->extras[1], TakeText},
      {exchange::kFieldPlain, exchange::kConvertCallback, &r->extras[2], TakeText},
  };
  int32_t result = exchange::kFieldRead;
  for (const exchange::FieldDescriptor& field : fields) {
    result = exchange::ReadDelimitedField(&field);
    if (result != exchange::kFieldRead) break;
    ++r->count;
  }
  if (result == exchange::kFieldSyntaxError) return result;
  // The rest of the line, fields past the ninth included, and the empty
  // lines after it.
  exchange::FieldDescriptorList none{0, nullptr};
  exchange::ReadDelimitedRecord(&none);
  return result;
}

void TakeExtras(const Record& r, int32_t id, bool foundUnderOwner) {
  if (r.count < kFieldsWithExtras) return;
  if (r.type == kGlossaryActivity) {
    if (foundUnderOwner) SetActivityOrganization(static_cast<store::ObjectId>(r.owner), r.extras[0].c_str());
  } else if (r.type == kGlossaryIcom) {
    if (GetGlossaryEntryOwner(id) != 0)
      SetIcomGlossaryStrings(id, r.extras[0].c_str(), r.extras[1].c_str());
  } else if (r.type == kGlossaryAttribute) {
    idef1x::SetAttributeDatatype(id, r.extras[0].c_str(), ParseShortNumber(r.extras[1]),
                                 ParseShortNumber(r.extras[2]));
  }
}

void TakeRecord(const Record& r) {
  // A type of none of the six names has no kind of entry to make.
  if (r.type < 0 || r.type >= kTypeNameCount) return;
  const auto owner = static_cast<store::ObjectId>(r.owner);
  int32_t id = 0;
  const bool foundUnderOwner = owner != 0 && FindGlossaryEntry(r.type, r.name.c_str(), owner, &id);
  if (foundUnderOwner || FindGlossaryEntry(r.type, r.name.c_str(), 0, &id)) {
    SetGlossaryEntryDefinition(id, r.definition.c_str());
    SetGlossaryEntryAliases(id, r.aliases.c_str());
  } else {
    id = NewGlossaryEntry();
    if (id == 0) return;
    SetGlossaryEntryTypeAndName(id, r.type, r.name.c_str());
    SetGlossaryEntryDefinition(id, r.definition.c_str());
    SetGlossaryEntryAliases(id, r.aliases.c_str());
    if (r.type != kGlossaryActivity) SetGlossaryEntryNumber(id, ParseShortNumber(r.number));
  }
  TakeExtras(r, id, foundUnderOwner);
}

void ShowSyntaxError(int32_t line) {
  const std::string format = api::GetStringResource(kSyntaxErrorId);
  const size_t at = format.find("%d");
  const std::string text = at == std::string::npos
                               ? format
                               : format.substr(0, at) + std::to_string(line) + format.substr(at + 2);
  api::ShowErrorBox(text.c_str());
}

}  // namespace

int16_t ExportGlossaryFile(win::HFILE file) {
  WaitCursor wait;
  for (int32_t id = FirstGlossaryEntry(kGlossaryAllTypes); id != 0; id = NextGlossaryEntry(kGlossaryAllTypes)) {
    const std::string line = EntryLine(id);
    // Write errors are not reported: the user sees the file as written.
    store::WriteFileBytes(file, line.data(), static_cast<uint32_t>(line.size()));
  }
  return 1;
}

int16_t ImportGlossaryFile(win::HFILE file) {
  exchange::BeginDelimitedRead(file, ',');
  for (;;) {
    Record record;
    const int32_t result = ReadRecord(&record);
    if (result == exchange::kFieldSyntaxError) {
      ShowSyntaxError(exchange::DelimitedLineCount());
      break;
    }
    if (record.count < kLeastFields) break;
    TakeRecord(record);
  }
  exchange::EndDelimitedRead();
  return 1;
}

int16_t ParseGlossaryTypeName(const char* text, void* type) {
  int32_t found = kGlossaryNone;
  for (int32_t i = 0; i < kTypeNameCount && text; ++i) {
    if (std::strcmp(text, api::GetStringResource(static_cast<uint16_t>(kTypeNameBase + i))) == 0) {
      found = i;
      break;
    }
  }
  if (type) *static_cast<int32_t*>(type) = found;
  return 1;
}

char* EscapeDoubleQuotes(char* text) {
  std::string escaped;
  AppendEscaped(&escaped, text);
  if (text) store::FreeFar(text);
  auto* copy = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(escaped.size() + 1)));
  if (copy) std::memcpy(copy, escaped.c_str(), escaped.size() + 1);
  return copy;
}

}  // namespace idef0
