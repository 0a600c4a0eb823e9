// Back-reference lists (back_references.h).
#include "dictionary/back_references.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "dictionary/reference_list.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

constexpr int16_t kCacheEmpty = -1;

struct BackReferenceCache {
  int16_t type = kCacheEmpty;
  std::string name;
  FieldList list = 0;  // count and lines; made at the first use and kept
};

BackReferenceCache& Cache() {
  static BackReferenceCache cache;
  return cache;
}

bool EnsureCacheList() {
  BackReferenceCache& cache = Cache();
  if (!cache.list) cache.list = NewFieldList(kDocumentRecordFields);
  return cache.list != 0;
}

// Names go into lines ended by CR: a CR or LF of a name would split one.
std::string LineName(const char* name) {
  std::string clean = name ? name : "";
  std::replace(clean.begin(), clean.end(), '\r', ' ');
  std::replace(clean.begin(), clean.end(), '\n', ' ');
  return clean;
}

std::string StructureLine(int16_t type, const std::string& name) {
  return "s" + std::to_string(type) + "," + name + "\r";
}

std::string DocumentPattern(int16_t document, int32_t object) {
  return "d" + std::to_string(document) + "," + std::to_string(object) + ",";
}

// The offset of the first line that starts with the pattern; a pattern of
// a whole line (ended by CR) also matches the last line without its CR.
size_t FindLine(const std::string& text, const std::string& pattern) {
  if (pattern.empty()) return std::string::npos;
  size_t start = 0;
  while (start < text.size()) {
    if (text.compare(start, pattern.size(), pattern) == 0) return start;
    const size_t cr = text.find('\r', start);
    if (cr == std::string::npos) {
      if (pattern.back() == '\r' && text.compare(start, std::string::npos, pattern, 0,
                                                 pattern.size() - 1) == 0) {
        return start;
      }
      return std::string::npos;
    }
    start = cr + 1;
  }
  return std::string::npos;
}

constexpr int kNoBuffer = 0;
constexpr int kListRead = 1;

int ReadList(int16_t type, const std::string& name, std::string* text, int16_t* count) {
  text->clear();
  *count = 0;
  char* buffer = AllocateTextBuffer(kBackReferenceBufferSize);
  if (!buffer) return kNoBuffer;
  const int16_t found = ReadBackReferences(type, name.c_str(), count, buffer);
  *text = buffer;
  FreeTextBuffer(buffer);
  return found;
}

void CopyName(const char* from, size_t length, char* out) {
  const size_t n = std::min<size_t>(length, kDictionaryNameSize - 1);
  std::memcpy(out, from, n);
  out[n] = '\0';
}

// The line at *position that starts with the kind letter, its text in
// line; *position moves past it.
bool NextLineOfKind(const char* text, int32_t* position, char kind, std::string* line) {
  const size_t length = std::strlen(text);
  size_t start = static_cast<size_t>(std::max<int32_t>(*position, 0));
  while (start < length) {
    const char* cr = std::strchr(text + start, '\r');
    const size_t end = cr ? static_cast<size_t>(cr - text) : length;
    const size_t next = cr ? end + 1 : length;
    if (text[start] == kind) {
      line->assign(text + start, end - start);
      *position = static_cast<int32_t>(next);
      return true;
    }
    start = next;
  }
  *position = static_cast<int32_t>(length);
  return false;
}

}  // namespace

void EmptyBackReferenceCache() {
  BackReferenceCache& cache = Cache();
  cache.type = kCacheEmpty;
  cache.name.clear();
  if (cache.list) {
    SetFieldText(GetField(cache.list, 0), "");
    SetFieldText(GetField(cache.list, 1), "");
  }
}

int16_t ReadBackReferences(int16_t type, const char* name, int16_t* count, char* buffer) {
  BackReferenceCache& cache = Cache();
  const std::string key = LineName(name);
  buffer[0] = '\0';
  *count = 0;
  if (!EnsureCacheList()) return -1;
  if (cache.type == kCacheEmpty || cache.type != type || cache.name != key) {
    if (RecordStoreRead(static_cast<int16_t>(type + kBackReferenceKeyOffset), key.c_str(),
                        kDocumentRecordFields, GetFieldArrays(cache.list)) != 1) {
      EmptyBackReferenceCache();
      return -1;
    }
    cache.type = type;
    cache.name = key;
  }
  const std::string lines = GetFieldString(GetField(cache.list, 1));
  const size_t n = std::min<size_t>(lines.size(), kBackReferenceTextLimit);
  std::memcpy(buffer, lines.data(), n);
  buffer[n] = '\0';
  *count = GetFieldNumber(GetField(cache.list, 0));
  return 1;
}

int16_t CopyBackReferences(int16_t type, const char* name, std::string* text) {
  int16_t count = 0;
  return static_cast<int16_t>(ReadList(type, LineName(name), text, &count));
}

void SetBackReferences(int16_t type, const char* name, const char* text, int16_t count) {
  if (!EnsureCacheList()) return;
  BackReferenceCache& cache = Cache();
  SetFieldNumber(GetField(cache.list, 0), count);
  SetFieldText(GetField(cache.list, 1), text);
  cache.type = type;
  cache.name = LineName(name);
}

int16_t WriteBackReferences() {
  const BackReferenceCache& cache = Cache();
  if (cache.type == kCacheEmpty || !cache.list) return 0;
  return RecordStoreUpdate(static_cast<int16_t>(cache.type + kBackReferenceKeyOffset),
                           cache.name.c_str(), kDocumentRecordFields, GetFieldArrays(cache.list));
}

void ResetBackReferenceCache(int16_t type, const char* name) {
  SetBackReferences(type, name, "", 0);
}

int16_t AppendBackReferenceLine(int16_t type, const char* name, const char* line) {
  const std::string key = LineName(name);
  std::string text;
  int16_t count = 0;
  if (ReadList(type, key, &text, &count) == kNoBuffer) return 0;  // a missing list is empty
  if (text.size() + std::strlen(line) > static_cast<size_t>(kBackReferenceTextLimit)) {
    api::ShowErrorBox(api::GetStringResource(kTooManyBackReferencesId));
    return 0;
  }
  text += line;
  SetBackReferences(type, key.c_str(), text.c_str(), static_cast<int16_t>(count + 1));
  WriteBackReferences();
  return 1;
}

int16_t AddStructureBackReference(int16_t referringType, const char* referringName,
                                  int16_t targetType, const char* targetName) {
  return AppendBackReferenceLine(targetType, targetName,
                                 StructureLine(referringType, LineName(referringName)).c_str());
}

int16_t AddDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                 int32_t object, int32_t counter) {
  const std::string line = DocumentPattern(document, object) + std::to_string(counter) + "\r";
  return AppendBackReferenceLine(targetType, targetName, line.c_str());
}

int16_t SetDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                 int32_t object, int32_t counter) {
  int32_t previous = 0;
  if (FindDocumentBackReference(targetType, targetName, document, object, &previous)) {
    RemoveDocumentBackReference(targetType, targetName, document, object);
  }
  return AddDocumentBackReference(targetType, targetName, document, object, counter);
}

int16_t RemoveBackReferenceLine(int16_t type, const char* name, const char* pattern) {
  const std::string key = LineName(name);
  std::string text;
  int16_t count = 0;
  if (ReadList(type, key, &text, &count) != kListRead) return 0;
  const size_t start = FindLine(text, pattern);
  if (start == std::string::npos) return 0;
  const size_t cr = text.find('\r', start);
  text.erase(start, cr == std::string::npos ? std::string::npos : cr - start + 1);
  SetBackReferences(type, key.c_str(), text.c_str(), static_cast<int16_t>(std::max(count - 1, 0)));
  WriteBackReferences();
  return 1;
}

int16_t RemoveStructureBackReference(int16_t referringType, const char* referringName,
                                     int16_t targetType, const char* targetName) {
  return RemoveBackReferenceLine(targetType, targetName,
                                 StructureLine(referringType, LineName(referringName)).c_str());
}

int16_t RemoveDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                    int32_t object) {
  return RemoveBackReferenceLine(targetType, targetName, DocumentPattern(document, object).c_str());
}

int16_t HasStructureBackReference(int16_t referringType, const char* referringName,
                                  int16_t targetType, const char* targetName) {
  std::string text;
  int16_t count = 0;
  if (ReadList(targetType, LineName(targetName), &text, &count) != kListRead) return 0;
  return FindLine(text, StructureLine(referringType, LineName(referringName))) != std::string::npos
             ? 1
             : 0;
}

int16_t FindDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                  int32_t object, int32_t* counter) {
  *counter = 0;
  std::string text;
  int16_t count = 0;
  if (ReadList(targetType, LineName(targetName), &text, &count) != kListRead) return 0;
  const size_t start = FindLine(text, DocumentPattern(document, object));
  if (start == std::string::npos) return 0;
  short lineDocument = 0;
  long lineObject = 0, lineCounter = 0;
  std::sscanf(text.c_str() + start, "d%hd,%ld,%ld", &lineDocument, &lineObject, &lineCounter);
  *counter = static_cast<int32_t>(lineCounter);
  return 1;
}

int16_t NextStructureLine(const char* text, int32_t* position, int16_t* type, char* name) {
  *type = 0;
  name[0] = '\0';
  std::string line;
  if (!NextLineOfKind(text, position, 's', &line)) return 0;
  short lineType = 0;
  std::sscanf(line.c_str(), "s%hd,", &lineType);
  *type = lineType;
  const size_t comma = line.find(',');
  if (comma != std::string::npos) CopyName(line.c_str() + comma + 1, line.size() - comma - 1, name);
  return 1;
}

int16_t NextDocumentLine(const char* text, int32_t* position, int16_t* document, int32_t* object,
                         int32_t* counter) {
  *document = 0;
  *object = 0;
  *counter = 0;
  std::string line;
  if (!NextLineOfKind(text, position, 'd', &line)) return 0;
  short lineDocument = 0;
  long lineObject = 0, lineCounter = 0;
  std::sscanf(line.c_str(), "d%hd,%ld,%ld", &lineDocument, &lineObject, &lineCounter);
  *document = lineDocument;
  *object = static_cast<int32_t>(lineObject);
  *counter = static_cast<int32_t>(lineCounter);
  return 1;
}

int16_t CountRecordReferences(int16_t type, const char* name, int16_t* otherDocument,
                              int16_t* currentDocument, int16_t* structure,
                              int16_t listCurrent) {
  *otherDocument = *currentDocument = *structure = 0;
  std::string text;
  int16_t count = 0;
  if (ReadList(type, LineName(name), &text, &count) != kListRead) return 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == 'd') {
      short lineDocument = 0;
      std::sscanf(line.c_str() + 1, "%hd", &lineDocument);
      if (lineDocument != GetCurrentDocumentNumber()) {
        ++*otherDocument;
      } else {
        ++*currentDocument;
        long object = 0;
        const size_t comma = line.find(',');
        if (comma != std::string::npos) std::sscanf(line.c_str() + comma + 1, "%ld", &object);
        if (listCurrent) AddReference(static_cast<int32_t>(object), 0);
      }
    } else if (!line.empty() && line[0] == 's') {
      ++*structure;
    }
    start = end + 1;
  }
  return static_cast<int16_t>(*otherDocument + *currentDocument + *structure);
}

namespace {

struct TypeCounts {
  int32_t other = 0, current = 0, structure = 0;
};

int16_t AddRecordCounts(intptr_t context, intptr_t, int16_t type, const char* name, int32_t) {
  auto* counts = reinterpret_cast<TypeCounts*>(context);
  int16_t other = 0, current = 0, structure = 0;
  CountRecordReferences(type, name, &other, &current, &structure);
  counts->other += other;
  counts->current += current;
  counts->structure += structure;
  return 1;
}

}  // namespace

int32_t CountTypeReferences(int16_t type, int32_t* otherDocument, int32_t* currentDocument,
                            int32_t* structure) {
  TypeCounts counts;
  const int32_t records =
      ForEachRecordOfType(type, AddRecordCounts, reinterpret_cast<intptr_t>(&counts), 0);
  *otherDocument = counts.other;
  *currentDocument = counts.current;
  *structure = counts.structure;
  return records;
}

}  // namespace dictionary
