// libFuzzer target of the dictionary import (DDX): the input is the file,
// read into a fresh store that already holds one type with a structure
// field referring to its own records. The first byte picks the answer to
// every Entry Exists question. Whatever the file holds, the import ends,
// and afterwards every type of the table is one the dictionary can use
// (a name of at most 63 characters, 1 to 7 fields, kind, shape and style
// within their sets), every record of a type reads back with the type's
// field count, and no record passes the record size limit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "dictionary/ddx_exchange.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/user.h"
#include "tests/fuzz/record_store_fuzz_support.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/ddx-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

void RemoveStore(const std::string& base) {
  for (const char* suffix : {".idx", ".dat", ".inf", ".err", ".trl"}) std::remove((base + suffix).c_str());
}

int16_t CheckRecord(intptr_t type, intptr_t, int16_t, const char* name, int32_t) {
  const auto id = static_cast<int16_t>(type);
  dictionary::FieldList list = dictionary::NewFieldList(dictionary::kMaxRecordFields);
  if (dictionary::ReadDictionaryRecord(id, name, list) != 1) __builtin_trap();
  size_t size = 0;
  for (int16_t i = 0; i < dictionary::GetRecordTypeFieldCount(id); ++i) {
    size += dictionary::GetFieldString(dictionary::GetField(list, i)).size();
  }
  if (size > static_cast<size_t>(dictionary::kMaxRecordBytes)) __builtin_trap();
  dictionary::FreeFieldList(list);
  return 1;
}

int16_t CheckType(intptr_t, intptr_t, int16_t id, const char* name) {
  const int16_t kind = dictionary::GetRecordTypeKind(id);
  const int16_t count = dictionary::GetRecordTypeFieldCount(id);
  if (std::strlen(name) > 63 || count < 1 || count > 7) __builtin_trap();
  if (kind != 0 && kind != 4 && kind != 8 && kind != 16) __builtin_trap();
  if (dictionary::GetRecordTypeShape(id) < 0 || dictionary::GetRecordTypeShape(id) > 5) __builtin_trap();
  const int16_t style = dictionary::GetRecordTypeNamingStyle(id);
  if (style < 0 || style > 3) __builtin_trap();
  dictionary::ForEachRecordOfType(id, CheckRecord, id, 0);
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  record_store_fuzz::StartOnce();
  // The question about a missing type is a Yes/No one: the import goes on.
  static const int question = win::AnswerMessageBox("Doesn't Exist", win::IDYES);
  (void)question;
  if (size == 0) return 0;
  static const int kAnswers[] = {1, 2, 3, 4, 6};
  const int answer = kAnswers[data[0] % 5];
  win::AnswerDialog(win::MAKEINTRESOURCE(dictionary::kEntryExistsDialog),
                    [answer](win::HWND dialog) { win::SendMessage(dialog, win::WM_COMMAND, answer, 0); });

  const std::string base = Folder() + "/dict";
  const std::string path = Folder() + "/in.ddx";
  RemoveStore(base);
  record_store_fuzz::WriteAll(path, data + 1, size - 1);
  if (dictionary::RecordStoreOpen(1, base.c_str(), 0) != 1) return 0;
  dictionary::CreateRecordTypeTable();
  const int16_t part = dictionary::AddRecordType();
  dictionary::SetRecordTypeName(part, "Part");
  dictionary::SetRecordTypeFields(part, "1Count\r4Ref/Part\r");
  dictionary::SetRecordTypeFieldCount(part, 2);
  dictionary::WriteTypeDefinition(part, 0, 1);

  win::OFSTRUCT info{};
  const win::HFILE file = win::OpenFile(path.c_str(), &info, win::OF_READ);
  if (file != win::HFILE_ERROR) {
    dictionary::ReadDictionaryExchange(file);
    win::_lclose(file);
  }
  dictionary::ForEachRecordType(CheckType, 0, 0);

  dictionary::FreeRecordTypeTable();
  dictionary::RecordStoreClose();
  win::ClearDialogAnswers();
  win::ClearMessageBoxLog();
  return 0;
}
