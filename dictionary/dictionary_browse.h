// Looking after a dictionary as a whole: the Browse dialog (record types,
// their records, reference counts, the reference list for Next Reference,
// editing and deleting records and empty types) and Maintenance (detaching
// the document or other documents, the consistency check and the cleanup).
#pragma once

#include <cstdint>

namespace dictionary {

// The dialogs' templates.
constexpr uint16_t kReferenceInformationDialog = 412;
constexpr uint16_t kBrowseDialog = 413;
constexpr uint16_t kDocumentListDialog = 450;
constexpr uint16_t kMaintenanceDialog = 451;
constexpr uint16_t kDetachDocumentDialog = 452;

// The texts the reference information is shown under (its caption).
constexpr uint16_t kReferenceInformationTextId = 64526;  // "Reference Information"
constexpr uint16_t kDeleteRecordTextId = 64527;          // "Delete Record?"

// The maintenance actions (also the radio buttons of the dialog).
enum MaintenanceAction : int16_t {
  kDetachDocument = 5,
  kDetachDocuments = 6,
  kCheckDictionary = 7,
  kCleanupDictionary = 8,
};

// Dict > Browse...: the open dictionary's types and records. 1.
int16_t RunBrowseDialog();
// How often the record (or, with record null, the whole type) is referred
// to, shown under the text as caption for the document: 1 on OK, 0 on
// Cancel. Without a record and with askAlways 0, a type with no records
// gives 1 at once.
int16_t ShowReferenceInformation(const char* documentName, int16_t type, const char* record,
                                 const char* text, int16_t askAlways);
// Dict > Maintenance...: the chosen action is run. 1.
int16_t RunMaintenanceDialog();
// One maintenance action on the document's dictionary; nothing when the
// document's dictionary cannot be opened. 1.
int16_t RunMaintenanceAction(int16_t action);

}  // namespace dictionary
