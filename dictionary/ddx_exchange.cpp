// The DDX writer and reader (ddx_exchange.h).
#include "dictionary/ddx_exchange.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "exchange/delimited_reader.h"
#include "exchange/report_engine.h"
#include "idef0/glossary_links.h"
#include "idef0/idef0.h"
#include "method/method_settings.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "shell/method_services.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

constexpr char kTypeKeyword[] = "RECORD_TYPE";
constexpr char kRecordKeyword[] = "RECORD";

// The export options' slots.
constexpr int32_t kSlotTypes = 34;
constexpr int32_t kSlotRecords = 35;
constexpr int32_t kSlotContent = 36;
constexpr int32_t kSlotFormat = 37;
constexpr int32_t kSlotQuoted = 38;
constexpr int32_t kSlotBrackets = 39;
constexpr int32_t kFormatComma = 4;
constexpr int32_t kContentAllTypes = 1;
constexpr int32_t kContentSingleType = 2;
constexpr int32_t kContentSingleRecord = 3;

// The settings the options dialog keeps for the single type and record;
// each key's own text is its default.
constexpr uint16_t kSectionExportDictionary = 62600;
constexpr uint16_t kKeySingleRec = 62601;
constexpr uint16_t kKeyRecType = 62602;
constexpr uint16_t kKeyRecname = 62603;

constexpr uint16_t kSyntaxErrorId = 63271;
constexpr uint16_t kIllegalFirstFieldId = 63525;
constexpr uint16_t kIllegalFieldCountId = 63526;
constexpr uint16_t kFieldCountMismatchId = 63527;
constexpr uint16_t kRecordTooLargeId = 64284;
constexpr uint16_t kTypeExistsId = 64545;
constexpr uint16_t kRecordExistsId = 64546;
constexpr uint16_t kTypeMissingId = 64547;
constexpr uint16_t kImportingId = 64548;
constexpr uint16_t kEntryQuestion = 5;
constexpr int16_t kWaitCursor = 4;

// The longest field definition line a type keeps whole: the type
// character and the name in 63 characters.
constexpr size_t kFieldNameLimit = kDictionaryNameSize - 2;
constexpr size_t kNameLimit = kDictionaryNameSize - 1;

// ---- Export ----

struct Layout {
  std::string separator, quote, left, right;
};

Layout ExportLayout() {
  Layout l;
  l.separator = method::GetOption(kSlotFormat) == kFormatComma ? "," : "\t";
  l.quote = method::GetOption(kSlotQuoted) ? "\"" : "";
  l.left = method::GetOption(kSlotBrackets) ? "{" : "";
  l.right = method::GetOption(kSlotBrackets) ? "}" : "";
  return l;
}

void WriteLine(const std::string& line) {
  exchange::WriteReportText(line.c_str());
  exchange::WriteReportText("\r\n");
  exchange::WriteReportText("\r\n");
}

std::string TypeName(int16_t id) {
  char name[kDictionaryNameSize] = {};
  CopyRecordTypeName(id, name, sizeof name);
  return name;
}

std::string FieldDefinitions(int16_t id) {
  const store::BlockHandle handle = GetRecordTypeFields(id);
  const void* data = handle ? store::GetHandleData(handle) : nullptr;
  return data ? static_cast<const char*>(data) : "";
}

std::string TypeLine(const Layout& l, int16_t id) {
  const auto flags = static_cast<unsigned long>(
      (static_cast<uint32_t>(GetRecordTypeNamingStyle(id) & 0xFF) << 24) |
      (static_cast<uint32_t>(GetRecordTypeKind(id) & 0xFF) << 16) |
      static_cast<uint16_t>(GetRecordTypeShape(id)));
  char number[32];
  const int16_t count = GetRecordTypeFieldCount(id);
  std::string line = kTypeKeyword + l.separator + l.quote + TypeName(id) + l.quote + l.separator;
  std::snprintf(number, sizeof number, "%#.8lx", flags);
  line += number + l.separator;
  std::snprintf(number, sizeof number, "%hd", count);
  line += number + l.separator + l.left;
  const std::string definitions = FieldDefinitions(id);
  for (int16_t i = 0; i < count; ++i) {
    char type[kDictionaryNameSize];
    char name[kDictionaryNameSize];
    GetFieldDefinition(definitions.c_str(), i, type, 0);
    GetFieldDefinition(definitions.c_str(), i, name, 1);
    if (i) line += l.separator;
    line += l.left + FieldTypeText(type[0]) + l.separator + l.quote + name + l.quote + l.right;
  }
  return line + l.right;
}

std::string RecordLine(const Layout& l, int16_t type, const std::string& name) {
  std::string line = kRecordKeyword + l.separator + l.quote + TypeName(type) + l.quote +
                     l.separator + l.quote + name + l.quote + l.separator + l.left;
  const int16_t count = GetRecordTypeFieldCount(type);
  FieldList list = NewFieldList(kMaxRecordFields);
  if (list && ReadDictionaryRecord(type, name.c_str(), list) == 1) {
    for (int16_t i = 0; i < count; ++i) {
      if (i) line += l.separator;
      line += l.quote + EscapeDdxValue(GetFieldString(GetField(list, i)), l.separator[0]) + l.quote;
    }
  }
  FreeFieldList(list);
  return line + l.right;
}

int16_t WriteRecordLineOf(intptr_t layout, intptr_t, int16_t type, const char* name, int32_t) {
  WriteLine(RecordLine(*reinterpret_cast<const Layout*>(layout), type, name));
  return 1;
}

int16_t WriteTypeLineOf(intptr_t layout, intptr_t, int16_t id, const char*) {
  WriteLine(TypeLine(*reinterpret_cast<const Layout*>(layout), id));
  return 1;
}

int16_t WriteRecordsOfTypeOf(intptr_t layout, intptr_t, int16_t id, const char*) {
  ForEachRecordOfType(id, WriteRecordLineOf, layout, 0);
  return 1;
}

std::string ExportSetting(uint16_t key) {
  char text[128] = {};
  shell::FetchSettingString(text, kSectionExportDictionary, key, key);
  return text;
}

void WriteRecordLines(const Layout& l) {
  const auto layout = reinterpret_cast<intptr_t>(&l);
  switch (method::GetOption(kSlotContent)) {
    case kContentAllTypes:
      if (GetRecordTypeCount() > 0) ForEachRecordType(WriteRecordsOfTypeOf, layout, 0);
      break;
    case kContentSingleType:
      if (const int16_t type = FindRecordTypeByName(ExportSetting(kKeySingleRec).c_str())) {
        ForEachRecordOfType(type, WriteRecordLineOf, layout, 0);
      }
      break;
    case kContentSingleRecord: {
      const int16_t type = FindRecordTypeByName(ExportSetting(kKeyRecType).c_str());
      const std::string name = ExportSetting(kKeyRecname);
      FieldList list = type ? NewFieldList(kMaxRecordFields) : 0;
      if (list && ReadDictionaryRecord(type, name.c_str(), list) == 1) WriteLine(RecordLine(l, type, name));
      FreeFieldList(list);
      break;
    }
    default:
      break;
  }
}

// ---- Import ----

std::string FormatText(uint16_t id, const char* first, const char* second = "") {
  std::string format = api::GetStringResource(id);
  for (const char* value : {first, second}) {
    const size_t at = format.find("%s");
    if (at == std::string::npos) break;
    format.replace(at, 2, value);
  }
  return format;
}

std::string FormatNumbers(uint16_t id, long first, long second = 0) {
  char text[200];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, api::GetStringResource(id), first, second);
#pragma GCC diagnostic pop
  return text;
}

void ShowLineError(uint16_t id) {
  api::ShowErrorBox(FormatNumbers(id, exchange::DelimitedLineCount()).c_str());
}

std::string g_entryQuestion;

int16_t EntryExistsHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    shell::SetControlText(kEntryQuestion, g_entryQuestion.c_str());
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case kAnswerSkip:
    case kAnswerSkipAll:
    case kAnswerReplace:
    case kAnswerReplaceAll:
    case kAnswerCancel:
      shell::EndCurrentDialog(static_cast<int16_t>(item));
      return 1;
    default:
      return 0;
  }
}

int16_t AskEntryExists(const std::string& question) {
  g_entryQuestion = question;
  const int16_t answer = shell::RunModalDialog(kEntryExistsDialog, EntryExistsHandler, 0);
  // A dialog that could not be shown skips the entry.
  return answer ? answer : static_cast<int16_t>(kAnswerSkip);
}

bool Skips(int16_t answer) {
  return answer == kAnswerSkip || answer == kAnswerSkipAll || answer == kAnswerCancel;
}

int16_t TakeText(const char* text, void* out) {
  *static_cast<std::string*>(out) = text;
  return 1;
}

// The fields of one line as they are read.
struct LineFields {
  std::vector<std::string> texts;
  std::vector<exchange::FieldDescriptor> descriptors;
  int32_t numbers[2] = {};
};

struct ImportState {
  int16_t typeAnswer = kAnswerNone;
  int16_t recordAnswer = kAnswerNone;
};

int16_t ValidKind(int32_t kind) { return kind == 4 || kind == 8 || kind == 16 ? static_cast<int16_t>(kind) : 0; }
int16_t ValidShape(int32_t shape) { return shape >= 0 && shape <= 5 ? static_cast<int16_t>(shape) : 0; }
int16_t ValidStyle(int32_t style) { return style >= 0 && style <= 3 ? static_cast<int16_t>(style) : 0; }

std::string Cut(const std::string& text, size_t limit) { return text.substr(0, std::min(text.size(), limit)); }

// What each record of a type refers to through its structure fields.
struct RecordReferences {
  std::string name;
  StructureFieldState fields[kMaxRecordFields];
};

int16_t CollectRecordName(intptr_t names, intptr_t, int16_t, const char* name, int32_t) {
  reinterpret_cast<std::vector<std::string>*>(names)->push_back(name);
  return 1;
}

std::vector<RecordReferences> StructureStates(int16_t type) {
  std::vector<std::string> names;
  ForEachRecordOfType(type, CollectRecordName, reinterpret_cast<intptr_t>(&names), 0);
  std::vector<RecordReferences> states;
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return states;
  for (const std::string& name : names) {
    RecordReferences r{};
    r.name = name;
    if (ReadDictionaryRecord(type, name.c_str(), list) == 1) LoadFieldStates(type, list, r.fields);
    states.push_back(r);
  }
  FreeFieldList(list);
  return states;
}

// A redefined type's records refer through their new fields: the targets
// they no longer name lose their lines (and go when nobody else refers to
// them), and new targets gain theirs, as a commit of each record would do.
void KeepTargetsInStep(int16_t type, const std::vector<RecordReferences>& before, int16_t widest) {
  const int16_t count = GetRecordTypeFieldCount(type);
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return;
  // The commit compares as many fields as the type has: for the moment it
  // has as many as the wider of the two definitions.
  SetRecordTypeFieldCount(type, widest);
  for (const RecordReferences& r : before) {
    RecordEditState state{};
    state.oldType = state.type = type;
    std::strncpy(state.oldName, r.name.c_str(), kNameLimit);
    std::strncpy(state.name, r.name.c_str(), kNameLimit);
    std::copy(std::begin(r.fields), std::end(r.fields), state.oldFields);
    SetRecordTypeFieldCount(type, count);
    const bool read = ReadDictionaryRecord(type, r.name.c_str(), list) == 1;
    if (read) LoadFieldStates(type, list, state.fields);
    SetRecordTypeFieldCount(type, widest);
    if (!read) continue;
    for (int16_t i = count; i < kMaxRecordFields; ++i) state.fields[i] = StructureFieldState{};
    UpdateStructureReferences(&state, type, r.name.c_str(), type, r.name.c_str(), 0);
  }
  SetRecordTypeFieldCount(type, count);
  FreeFieldList(list);
}

// A type line: name, flags, count and up to seven (type text, field name)
// pairs.
int32_t ImportTypeLine(ImportState* s, const std::string* texts, const int32_t* numbers, int32_t read) {
  if (s->typeAnswer != kAnswerReplaceAll) s->typeAnswer = kAnswerNone;
  const int32_t count = numbers[1];
  if (read < 5 || read > 17 || read != 2 * count + 3) return exchange::kFieldSyntaxError;
  const std::string name = Cut(texts[0], kNameLimit);
  if (name.empty()) return exchange::kFieldRead;
  int16_t id = FindRecordTypeByName(name.c_str());
  const bool existed = id != 0;
  if (existed && s->typeAnswer != kAnswerReplaceAll) {
    s->typeAnswer = AskEntryExists(FormatText(kTypeExistsId, name.c_str()));
    if (Skips(s->typeAnswer)) return exchange::kFieldRead;
  }
  const int16_t previousCount = existed ? GetRecordTypeFieldCount(id) : 0;
  std::vector<RecordReferences> before;
  if (existed) before = StructureStates(id);
  if (!existed) id = AddRecordType();
  if (!id) return exchange::kFieldRead;
  const auto flags = static_cast<uint32_t>(numbers[0]);
  SetRecordTypeKind(id, ValidKind(static_cast<int32_t>((flags >> 16) & 0xFF)));
  SetRecordTypeShape(id, ValidShape(static_cast<int32_t>(flags & 0xFFFF)));
  SetRecordTypeNamingStyle(id, ValidStyle(static_cast<int32_t>(flags >> 24)));
  SetRecordTypeName(id, name.c_str());
  SetRecordTypeFieldCount(id, static_cast<int16_t>(count));
  SetRecordTypeDialog(id, static_cast<int16_t>(400 + count));
  std::string definitions;
  for (int32_t i = 0; i < count; ++i) {
    definitions += FieldTypeFromText(texts[1 + 2 * i].c_str());
    definitions += Cut(texts[2 + 2 * i], kFieldNameLimit);
    definitions += '\r';
  }
  SetRecordTypeFields(id, definitions.c_str());
  SortRecordTypes();
  // The records of a type whose field count changed are rewritten to it,
  // or they would no longer read.
  WriteTypeDefinition(id, previousCount, existed ? 0 : 1);
  if (existed) KeepTargetsInStep(id, before, std::max<int16_t>(previousCount, static_cast<int16_t>(count)));
  return exchange::kFieldRead;
}

// A record just made whose name a glossary entry bears is linked to that
// entry's owner.
void LinkImportedRecord(int16_t type, const std::string& name) {
  static const int32_t kKinds[] = {idef0::kGlossaryActivity, idef0::kGlossaryIcom,
                                   idef0::kGlossaryEntity};
  for (int32_t kind : kKinds) {
    int32_t entry = 0;
    if (!idef0::FindGlossaryEntry(kind, name.c_str(), 0, &entry)) continue;
    const store::ObjectId owner = idef0::GetGlossaryEntryOwner(entry);
    if (!owner) return;
    ResetBackReferenceCache(type, name.c_str());
    if (SetDocumentBackReference(type, name.c_str(), GetCurrentDocumentNumber(),
                                 static_cast<int32_t>(owner), GetActiveLinkCounter())) {
      WriteObjectLink(owner, type, name.c_str(), GetActiveLinkCounter());
    }
    return;
  }
}

// A record line: type, name and up to seven values.
int32_t ImportRecordLine(ImportState* s, const std::string* texts, int32_t read) {
  if (s->recordAnswer != kAnswerReplaceAll) s->recordAnswer = kAnswerNone;
  if (read < 3 || read > 9) {
    ShowLineError(kIllegalFieldCountId);
    return exchange::kFieldSyntaxError;
  }
  const std::string typeName = Cut(texts[0], kNameLimit);
  const std::string name = Cut(texts[1], kNameLimit);
  const int16_t type = FindRecordTypeByName(typeName.c_str());
  if (!type) {
    if (!api::ConfirmYesNo(FormatText(kTypeMissingId, typeName.c_str(), name.c_str()).c_str())) {
      s->recordAnswer = kAnswerCancel;
    }
    return exchange::kFieldRead;
  }
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return exchange::kFieldRead;
  const bool existed = ReadDictionaryRecord(type, name.c_str(), list) != 0;
  RecordEditState state{};
  state.oldType = state.type = type;
  std::strncpy(state.oldName, name.c_str(), kNameLimit);
  std::strncpy(state.name, name.c_str(), kNameLimit);
  state.newRecord = existed ? 0 : 1;
  if (existed) LoadFieldStates(type, list, state.oldFields);
  int32_t result = exchange::kFieldRead;
  const int32_t values = read - 2;
  size_t size = 0;
  for (int32_t i = 0; i < values; ++i) size += texts[2 + i].size();
  if (existed && s->recordAnswer != kAnswerReplaceAll) {
    s->recordAnswer = AskEntryExists(FormatText(kRecordExistsId, name.c_str(), typeName.c_str()));
    if (Skips(s->recordAnswer)) {
      FreeFieldList(list);
      return exchange::kFieldRead;
    }
  }
  if (values != GetRecordTypeFieldCount(type)) {
    ShowLineError(kFieldCountMismatchId);
    result = exchange::kFieldSyntaxError;
  } else if (size > static_cast<size_t>(kMaxRecordBytes)) {
    // The store reads no record past the limit back: it is refused and
    // the import goes on with the next line.
    api::ShowErrorBox(FormatNumbers(kRecordTooLargeId, static_cast<long>(size), kMaxRecordBytes).c_str());
  } else {
    for (int16_t i = 0; i < kMaxRecordFields; ++i) {
      SetFieldText(GetField(list, i), i < values ? texts[2 + i].c_str() : "");
    }
    LoadFieldStates(type, list, state.fields);
    if (RecordStoreUpdate(type, name.c_str(), static_cast<int16_t>(values), GetFieldArrays(list)) == 1) {
      // The records it refers to, and those it no longer refers to, know it
      // as an edited record's commit tells them.
      UpdateStructureReferences(&state, type, name.c_str(), type, name.c_str(), 0);
      if (!existed) LinkImportedRecord(type, name);
    }
  }
  FreeFieldList(list);
  return result;
}

// Reads one line's fields after its keyword; the reader's result.
int32_t ReadLine(LineFields* line, int32_t count, const int32_t* syntax, const int32_t* conversion) {
  line->texts.assign(static_cast<size_t>(count), std::string());
  line->descriptors.clear();
  int32_t number = 0;
  for (int32_t i = 0; i < count; ++i) {
    exchange::FieldDescriptor d{syntax[i], conversion[i], nullptr, nullptr};
    if (conversion[i] == exchange::kConvertCallback) {
      d.result = &line->texts[static_cast<size_t>(i)];
      d.callback = TakeText;
    } else {
      d.result = &line->numbers[number++];
    }
    line->descriptors.push_back(d);
  }
  exchange::FieldDescriptorList list{count, line->descriptors.data()};
  const int32_t result = exchange::ReadDelimitedRecord(&list);
  return result == exchange::kFieldRead || result == exchange::kFieldEndOfLine ? list.count : -result;
}

int32_t ReadTypeLine(ImportState* s) {
  int32_t syntax[17], conversion[17];
  syntax[0] = exchange::kFieldQuoted;
  conversion[0] = exchange::kConvertCallback;
  syntax[1] = syntax[2] = exchange::kFieldPlain;
  conversion[1] = exchange::kConvertHex;
  conversion[2] = exchange::kConvertDecimal;
  for (int i = 3; i < 17; ++i) {
    syntax[i] = i % 2 ? exchange::kFieldPlain : exchange::kFieldQuoted;
    conversion[i] = exchange::kConvertCallback;
  }
  LineFields line;
  const int32_t read = ReadLine(&line, 17, syntax, conversion);
  if (read < 0) return -read;
  if (s->typeAnswer == kAnswerSkipAll) return exchange::kFieldRead;
  // The pairs follow the name: texts 1 and 2 are the flags' and count's slots.
  std::vector<std::string> texts;
  texts.push_back(line.texts[0]);
  for (size_t i = 3; i < 17; ++i) texts.push_back(line.texts[i]);
  return ImportTypeLine(s, texts.data(), line.numbers, read);
}

int32_t ReadRecordLine(ImportState* s) {
  int32_t syntax[9], conversion[9];
  for (int i = 0; i < 9; ++i) {
    syntax[i] = exchange::kFieldQuoted;
    conversion[i] = exchange::kConvertCallback;
  }
  LineFields line;
  const int32_t read = ReadLine(&line, 9, syntax, conversion);
  if (read < 0) return -read;
  if (s->recordAnswer == kAnswerSkipAll) return exchange::kFieldRead;
  return ImportRecordLine(s, line.texts.data(), read);
}

}  // namespace

std::string EscapeDdxValue(const std::string& value, char separator) {
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    // The reader takes a backslash as the escape of the next character, so
    // a backslash of the value is escaped too.
    if (c == '"' || c == '\\' || c == separator) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

int16_t ExportDictionary(win::HFILE file) {
  if (EnsureDictionaryOpen()) WriteDictionaryExchange(file);
  return 1;
}

void WriteDictionaryExchange(win::HFILE file) {
  exchange::SetReportOutput(exchange::kFormatWordProcessor, exchange::kDestinationTextFile);
  exchange::SetExchangeFile(file);
  const Layout layout = ExportLayout();
  const auto context = reinterpret_cast<intptr_t>(&layout);
  if (method::GetOption(kSlotTypes) && GetRecordTypeCount() > 0) {
    ForEachRecordType(WriteTypeLineOf, context, 0);
  }
  if (method::GetOption(kSlotRecords)) WriteRecordLines(layout);
}

int16_t ImportDictionary(win::HFILE file) {
  if (EnsureDictionaryOpen()) ReadDictionaryExchange(file);
  return 1;
}

void ReadDictionaryExchange(win::HFILE file) {
  const int16_t cursor = api::SetCursorMode(kWaitCursor);
  api::ShowStatusMessage(api::GetStringResource(kImportingId));
  ImportState s;
  exchange::BeginDelimitedRead(file, ',');
  int32_t result = exchange::kFieldRead;
  while (result == exchange::kFieldRead && s.typeAnswer != kAnswerCancel &&
         s.recordAnswer != kAnswerCancel) {
    std::string keyword;
    const exchange::FieldDescriptor descriptor{exchange::kFieldPlain, exchange::kConvertCallback,
                                               &keyword, TakeText};
    result = exchange::ReadDelimitedField(&descriptor);
    if (result != exchange::kFieldRead) break;
    if (keyword == kTypeKeyword) {
      result = ReadTypeLine(&s);
    } else if (keyword == kRecordKeyword) {
      result = ReadRecordLine(&s);
    } else {
      ShowLineError(kIllegalFirstFieldId);
    }
  }
  if (result == exchange::kFieldSyntaxError) ShowLineError(kSyntaxErrorId);
  exchange::EndDelimitedRead();
  api::SetCursorMode(cursor);
  api::ClearStatusMessage();
}

}  // namespace dictionary
