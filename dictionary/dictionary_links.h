// The links between a document and its dictionary as the document keeps
// them: each object's link item (tag 64512, 72 bytes: reserved word,
// record type id, synchronisation counter, 64-byte record name), the
// document's link item on the diagram object (tag 64512, 134 bytes:
// document number, counter, document name, dictionary base path), the
// marker that the document's dictionary was opened for it (tag 64513), and
// the active document's link held in memory.
//
// The counter tells when the document and the dictionary went out of step
// (one was saved without the other); ReconcileDocument brings them back
// together when the dictionary opens.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace dictionary {

constexpr store::AttributeTag kDictionaryLinkTag = 64512;
constexpr store::AttributeTag kDictionaryOpenedMarkerTag = 64513;
constexpr uint32_t kObjectLinkSize = 72;
constexpr uint32_t kDocumentLinkSize = 134;
constexpr uint32_t kOpenedMarkerSize = 4;
constexpr int kLinkTextSize = 64;

// The document's link in memory; both texts at most 63 characters.
struct DocumentDictionaryLink {
  int16_t documentNumber = 0;
  int32_t counter = 0;
  char documentName[kLinkTextSize] = {};
  char dictionaryPath[kLinkTextSize] = {};
};

// ---- The active link ----

// The active document's number in the open dictionary and its counter;
// back-reference lines and object links are written with them.
void SetActiveDocumentLink(int16_t documentNumber, int32_t counter);
int16_t GetCurrentDocumentNumber();
int32_t GetActiveLinkCounter();
// The whole active link (its name and path are shown in dialogs).
void SetActiveLink(const DocumentDictionaryLink& link);
const DocumentDictionaryLink& GetActiveLink();
// The active link itself, for the opening code that fills it in.
DocumentDictionaryLink& MutableActiveLink();

// ---- Object links ----

// 1 and the record's type, name (64 bytes) and counter when the object has
// a well-formed link (72 bytes, a terminated name), else 0.
int16_t ReadObjectLink(store::ObjectId object, int16_t* type, char* name, int32_t* counter);
// Adds or replaces the object's link (the name cut to 63). 1.
int16_t WriteObjectLink(store::ObjectId object, int16_t type, const char* name, int32_t counter);
int16_t DeleteObjectLink(store::ObjectId object);
// 1 when the object is linked to a dictionary record.
int16_t HasDictionaryLink(store::ObjectId object);

// ---- The document's link ----

// The document's link; 0 when it is not attached, or when its item is not
// 134 bytes or a text in it is unterminated (a damaged file links to
// nothing).
int16_t GetDocumentDictionaryLink(DocumentDictionaryLink* link);
// Adds or replaces the document's link item. 1.
int16_t WriteDocumentLink(const DocumentDictionaryLink& link);
// Adds the marker that the document's dictionary has been opened or
// located for it. 1.
int16_t SetDictionaryOpenedMarker();
// Sets *missing to 1 when the marker is absent (else leaves it).
void DictionaryOpenedMarkerMissing(int16_t* missing);

// ---- Records made for objects ----

// The first record type whose default kind and shape are the object's
// (shape 5 for the standard text look; 0 for connectors and shapes past
// 5); 0 when none matches.
int16_t DefaultRecordType(store::ObjectId object);
// The name a new record of the type gets for the object (or for none,
// object 0) by the type's naming style, into a 64-byte buffer; an empty
// name becomes two blanks. 0 when the user cancelled the name prompt.
int16_t DefaultRecordName(store::ObjectId object, int16_t type, char* name);

// ---- Detaching ----

// Every object of the document (pages, their nodes and connectors with
// all their parts) lets go of its record: with the delete flag 0 only the
// link items go; with 1 each goes through RemoveObjectFromDictionary.
// Then the document's link and marker go; with 1 also the document's
// record in the dictionary, and the dictionary is cleaned up.
void DetachDocumentObjects(const char* documentName, int16_t deleteRecords);
// The links of the document's objects that the record's list names. 1
// when the list could be read.
int16_t UnlinkDocumentObjects(int16_t documentNumber, int16_t type, const char* name);

// ---- Reconciliation ----

enum ReconcileKind : int16_t {
  kReconcileCompare = 0,
  kReconcileNoDocumentRecord = 1,
  kReconcileNumberDiffers = 2,
  kReconcileCounterDiffers = 3,
  kReconcileDictionaryMissing = 4,
  kReconcileDictionaryCreated = 5,
};
// Brings the document and the dictionary in step as the user chooses; 1
// when they may be used together.
int16_t ReconcileDocument(int16_t kind);
// Every object link follows the dictionary: links to missing records go,
// lines the records lack are added, a newer line's counter comes back to
// the link.
void RelinkDocumentObjects();
// Lines of the current document whose object is gone, links elsewhere or
// was relinked later go.
void PruneDocumentReferences();

}  // namespace dictionary
