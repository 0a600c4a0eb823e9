// The glossary on disk: item 63511 written onto the diagram (or a page)
// just before a save and read back after Open; a page's entries merged
// under new ids when the page is imported, the imported links re-mapped;
// the store freed when the diagram closes; the links checked once after a
// load.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

constexpr store::AttributeTag kItemGlossary = 63511;
constexpr store::AttributeTag kItemEntityNameChangedMark = 63519;
constexpr store::AttributeTag kItemGlossaryLinkSyncMark = 63529;
constexpr store::AttributeTag kItemAttributeGlossaryLink = 63569;

// Page 0: the whole glossary onto the diagram object; else the entries
// owned on the page and below it onto the page. 1, 0 when it could not be
// stored.
int16_t SaveGlossaryItem(store::ObjectId page);
// Reads and removes the object's item into the empty store, then checks
// the links once. 1; 0 when out of memory.
int16_t LoadGlossaryItem(store::ObjectId object);
// Reads and removes an imported page's item, its entries added under new
// ids (the pairs kept for RemapGlossaryLinks). 1; 0 when out of memory.
int16_t MergeGlossaryItem(store::ObjectId page);
// Rewrites the glossary ids on the page and below it from old to new; the
// pairs are freed.
void RemapGlossaryLinks(store::ObjectId page);
// The AfterCloseDiagram hook.
int16_t FreeGlossaryStore();
void CheckGlossaryLinksOnce();
// Validates the object's link, making or renaming its entry when it is not
// sound.
void ValidateObjectGlossaryLink(store::ObjectId object);

void AddGlossaryIdPair(int32_t oldId, int32_t newId);
int32_t LookupGlossaryIdPair(int32_t oldId);
void FreeGlossaryIdPairs();

}  // namespace idef0
