// Record commit, deletion and repair (record_commit.h).
#include "dictionary/record_commit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

constexpr uint16_t kRecordsInUseId = 64513;

}  // namespace

int16_t ConvertRecordsOfType(int16_t type, int16_t oldCount, int16_t newCount) {
  char name[kRecordNameSize];
  if (!RecordStoreFirst(type, name)) return 0;
  if (!RecordStoreLockType(type)) {
    api::ShowErrorBox(api::GetStringResource(kRecordsInUseId));
    return 0;
  }
  std::vector<std::string> names;
  for (int16_t found = 1; found; found = RecordStoreNext(name)) names.emplace_back(name);
  const int16_t wider = std::max(oldCount, newCount);
  FieldList list = NewFieldList(std::max<int16_t>(wider, 1));
  if (!list) {
    RecordStoreUnlockType(type);
    return 0;
  }
  const std::string undefined = api::GetStringResource(kUndefinedValueId);
  for (const std::string& recordName : names) {
    if (RecordStoreRead(type, recordName.c_str(), oldCount, GetFieldArrays(list)) != 1) continue;
    for (int16_t i = std::min(oldCount, newCount); i < wider; ++i) {
      SetFieldText(GetField(list, i), undefined.c_str());
    }
    RecordStoreUpdate(type, recordName.c_str(), newCount, GetFieldArrays(list));
  }
  FreeFieldList(list);
  RecordStoreUnlockType(type);
  return 1;
}

}  // namespace dictionary
