// The diagram form's fields of each page (author, project, C-number and its
// prefix, used at, status, revision, three readers), kept as attribute items
// on the page, with the same items on the diagram object as the defaults
// every new page receives; the model-wide C-number counter; and the
// document-level texts that reports and page forms show.
//
// Every text handed out is a new far string that the caller frees with
// FreeFarBuffer; an absent item gives an empty string. Null only when
// memory runs out.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::ObjectId;

// The items. Strings hold their terminator; an empty text is never stored.
constexpr store::AttributeTag kItemCNumberCounter = 64800;  // int32, diagram object only
constexpr store::AttributeTag kItemCNumber = 64801;
constexpr store::AttributeTag kItemCNumberPrefix = 64802;
constexpr store::AttributeTag kItemAuthor = 64803;
constexpr store::AttributeTag kItemProject = 64804;
constexpr store::AttributeTag kItemUsedAt = 64805;
constexpr store::AttributeTag kItemStatus = 64806;  // int16
constexpr store::AttributeTag kItemRevision = 64807;
constexpr store::AttributeTag kItemFirstReader = 64808;  // readers 1 to 3: 64808 to 64810
constexpr int16_t kReaderCount = 3;

// The page status; its names are strings 62239 on.
constexpr int16_t kStatusWorking = 0;
constexpr int16_t kStatusDraft = 1;
constexpr int16_t kStatusRecommended = 2;
constexpr int16_t kStatusPublication = 3;
constexpr uint16_t kFirstStatusName = 62239;

// The form fields of a page (or of the diagram object: the defaults for
// new pages). A record filled by ReadPageAttributes owns its eight strings,
// none of them null; FreePageAttributes frees them.
struct PageAttributes {
  char* author;
  char* project;
  char* cNumberPrefix;
  char* usedAt;
  int16_t status;  // kStatusWorking .. kStatusPublication
  char* revision;
  char* reader1;
  char* reader2;
  char* reader3;
};

// ---- Getters (new strings) ----
char* GetPageAuthor(ObjectId page);
char* GetPageProject(ObjectId page);
char* GetPageCNumberPrefix(ObjectId page);
char* GetPageUsedAt(ObjectId page);
char* GetPageRevision(ObjectId page);
// Readers 0 to 2; any other index gives an empty string.
char* GetPageReader(ObjectId page, int16_t index);
char* GetPageCNumber(ObjectId page);
// The page's status; without one the diagram object's; without either
// Working.
int16_t GetPageStatus(ObjectId page);
char* CopyPageNodeLabel(ObjectId page);
// The title as the page's name shows it after its node label.
char* CopyPageTitle(ObjectId page);
// The page number in decimal.
char* CopyPageNumberText(ObjectId page);

// ---- Document-level texts (new strings) ----
char* GetDiagramAuthor();
char* GetDiagramProject();
// The current model's file path, empty when it has none.
char* CopyDiagramPath();
// Today's date in the short numeric style.
char* CopyTodayText();
// The dictionary base path of the document's dictionary link, empty when
// the document is not attached to a dictionary.
char* CopyDictionaryPath();

// ---- Setters ----
// Each stores the item (an empty or null text deletes it) and refreshes
// the page's form fields that show it; the prefix refreshes nothing, as a
// page's C-number changes only with Update C Number. 1, 0 for a reader
// index other than 0 to 2.
int16_t SetPageAuthor(ObjectId page, const char* text);
int16_t SetPageProject(ObjectId page, const char* text);
int16_t SetPageUsedAt(ObjectId page, const char* text);
int16_t SetPageRevision(ObjectId page, const char* text);
int16_t SetPageReader(ObjectId page, int16_t index, const char* text);
int16_t SetPageCNumberPrefix(ObjectId page, const char* text);
int16_t SetPageStatus(ObjectId page, int16_t status);

// ---- The record ----
// Fills the record from a page, or from the diagram object for the
// defaults. 1; 0 when memory runs out (the record then owns nothing).
int16_t ReadPageAttributes(ObjectId object, PageAttributes* record);
// The target of ApplyPageAttributes that stands for every page.
constexpr int32_t kEveryPage = -1;
// Writes the record through the setters onto the diagram object (target
// 0; nothing without one), every page in page order (kEveryPage) or that
// page. Master pages carry no form fields and are skipped. 1.
int16_t ApplyPageAttributes(int32_t target, const PageAttributes* record);
void FreePageAttributes(PageAttributes* record);

// ---- C-numbers ----
// Advances the model's counter and returns the new value: 1 the first
// time, never a number used before.
int32_t NextCNumberCounter();
// Gives the page its next C-number, its prefix followed by the next
// counter value, and refreshes the fields and the parent box's reference
// label that show it. A page without a prefix keeps its C-number and uses
// no counter value. 1.
int16_t UpdateCNumber(ObjectId page);

}  // namespace idef0
