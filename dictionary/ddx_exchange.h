// Dictionary export files (DDX): the open dictionary's record types and, by
// the export options, its records as lines of delimited text, and the
// import that creates or replaces types and records from such lines.
//
// Every line ends with CR LF and is followed by an empty line. A type line:
//   RECORD_TYPE S Q name Q S flags S count S L {L type S Q field Q R}... R
// a record line:
//   RECORD S Q type Q S Q name Q S L {Q value Q}... R
// with the separator S, quote Q and brackets L R chosen by the options
// (comma or tab; quotes; brackets). In a value a backslash goes before
// every double quote, every backslash and every separator character.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace dictionary {

constexpr uint16_t kEntryExistsDialog = 429;
// The Entry Exists answers (the dialog's buttons).
enum EntryAnswer : int16_t {
  kAnswerNone = 0,
  kAnswerSkip = 1,
  kAnswerSkipAll = 2,
  kAnswerReplace = 3,
  kAnswerReplaceAll = 4,
  kAnswerCancel = 6,
};

// The DDX writer and reader of the Import/Export dialog, given its file.
// Each gives 1.
int16_t ExportDictionary(win::HFILE file);
int16_t ImportDictionary(win::HFILE file);

// The writing and the reading themselves, on the open dictionary.
void WriteDictionaryExchange(win::HFILE file);
void ReadDictionaryExchange(win::HFILE file);

// A value as a record line carries it (without its quotes).
std::string EscapeDdxValue(const std::string& value, char separator);

}  // namespace dictionary
