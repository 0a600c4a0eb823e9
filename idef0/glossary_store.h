// The model glossary: every named activity, ICOM, entity, attribute, role
// name and relationship of the open model as one entry, kept in memory in
// one alphabetical order (26 letter chains), every change undoable through
// the undo step that is open. Entries live in zero-filled 32 KB blocks of
// 819; ids are positions, from 1, never renumbered while the model is open.
//
// Ids are int32: 0, negative or beyond the capacity is not valid. Texts
// handed out are new copies freed with store::FreeFar.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// GlossaryType codes (names: string 63777 + code); kGlossaryActivity,
// kGlossaryIcom, kGlossaryEntity, kGlossaryRelationship and kGlossaryNone
// are in glossary_links.h.
constexpr int32_t kGlossaryAttribute = 3;
constexpr int32_t kGlossaryRoleName = 4;
constexpr uint32_t kGlossaryAllTypes = 4095;

constexpr int32_t kGlossaryEntriesPerBlock = 819;
constexpr uint32_t kGlossaryBlockBytes = 32768;

// The 40-byte entry, as it lies in a block and in item 63511.
struct GlossaryEntry {
  int32_t id;
  int32_t type;
  int32_t number;
  store::ObjectId owner;
  store::DataHandle name;
  store::DataHandle aliases;
  store::DataHandle definition;
  store::DataHandle typeData;
  int32_t next;
  int32_t previous;
};
static_assert(sizeof(GlossaryEntry) == 40, "glossary entry is 40 bytes");

// A free entry, the store grown by a block when none is free; returned
// unlinked with every field 0 but its id. 0 when the store cannot grow.
int32_t NewGlossaryEntry();
// Deletes a linked entry with undo (its integration bindings dropped, its
// fields cleared, back on the free list); nothing for an unlinked one.
void DeleteGlossaryEntry(int32_t id);

int32_t GetGlossaryEntryType(int32_t id);  // kGlossaryNone when not valid
char* GetGlossaryEntryName(int32_t id);
char* GetGlossaryEntryDefinition(int32_t id);
char* GetGlossaryEntryAliases(int32_t id);
// Sets type and blank-normalised name and moves the entry to its place in
// the name order.
void SetGlossaryEntryTypeAndName(int32_t id, int32_t type, const char* name);
// Nothing when equal; an empty text empties the field.
void SetGlossaryEntryDefinition(int32_t id, const char* text);
void SetGlossaryEntryAliases(int32_t id, const char* text);
int32_t GetGlossaryEntryNumber(int32_t id);
void SetGlossaryEntryNumber(int32_t id, int32_t number);
store::ObjectId GetGlossaryEntryOwner(int32_t id);
void SetGlossaryEntryOwner(int32_t id, store::ObjectId owner);
// The entry's own type-data handle (not a copy); 0 when none.
store::DataHandle GetGlossaryEntryData(int32_t id);
// The store takes the handle over; nothing (and the handle freed) when its
// bytes equal the stored data.
void SetGlossaryEntryData(int32_t id, store::DataHandle data);

// 1 and the id when a linked entry of the type has the name (blanks
// normalised, case ignored) and, unless owner is 0, that owner; else 0.
int16_t FindGlossaryEntry(int32_t type, const char* name, store::ObjectId owner, int32_t* id);
// The name with the first of '0'..'y' appended that no entry of the type has.
char* MakeUniqueGlossaryName(int32_t type, const char* name);

// Iteration in name order over the types whose bit (1 << type) is in the
// mask; one cursor for the whole store, so iterations do not nest.
int32_t FirstGlossaryEntry(uint32_t mask);
int32_t NextGlossaryEntry(uint32_t mask);

// A new copy without leading and trailing blanks, inner runs of blanks
// (space, LF, CR, tab) made one space.
char* NormalizeBlanks(const char* text);
int16_t HasNonBlankCharacter(const char* text);

void ResetGlossaryChains();
void LinkGlossaryEntry(int32_t id);
void UnlinkGlossaryEntry(int32_t id);

// The store's size and its entries in place, for the persistence code:
// 0 while never set up; null for an id that is not valid.
int32_t GlossaryCapacity();
GlossaryEntry* GlossaryEntryAt(int32_t id);
int16_t IsGlossaryEntryLinked(int32_t id);

}  // namespace idef0

namespace idef0 {

// ---- Internals the persistence code and the link commands use ----

// Entry field indexes, in record order, for SetGlossaryEntryField.
enum GlossaryField : int32_t {
  kGlossaryFieldId = 0,
  kGlossaryFieldType = 1,
  kGlossaryFieldNumber = 2,
  kGlossaryFieldOwner = 3,
  kGlossaryFieldName = 4,
  kGlossaryFieldAliases = 5,
  kGlossaryFieldDefinition = 6,
  kGlossaryFieldTypeData = 7,
  kGlossaryFieldNext = 8,
  kGlossaryFieldPrevious = 9,
};
// The largest capacity the store grows to: 1,024 blocks.
constexpr int32_t kGlossaryMaxBlocks = 1024;
constexpr int32_t kGlossaryMaxEntries = kGlossaryEntriesPerBlock * kGlossaryMaxBlocks;

// Adds one zero-filled block (the chain heads reset when it is the first):
// its entries are chained to each other and the free head becomes the
// first of them, an undoable change. 0 when the block cannot be had or the
// bound is reached.
int16_t GrowGlossaryStore();
// While on, store changes are made without undo records (a load fills an
// empty store that no Undo may take apart).
void SuspendGlossaryUndo(int16_t on);
// The 26 chain heads in place (null while never set up) and the free head.
int32_t* GlossaryChainHeads();
int32_t GetGlossaryFreeHead();
// Undoable changes of one 32-bit field of an entry, of a chain head (k
// 0..25) and of the free head. Handle fields hand the old handle to the
// undo record (or free it when no step records).
void SetGlossaryEntryField(int32_t id, int32_t field, int32_t value);
void SetGlossaryChainHead(int32_t k, int32_t value);
void SetGlossaryFreeHead(int32_t id);
// Frees every handle of every entry, the blocks and the block table; the
// store is then as never set up.
void FreeGlossaryEntries();
// The chain (0..25) a name belongs to.
int32_t GlossaryChainOf(const char* name);
// Name comparison of the order: <0, 0, >0.
int32_t CompareGlossaryNames(const char* a, const char* b);
// A new far copy of a handle's text (the empty text for 0).
char* CopyGlossaryText(store::DataHandle text);

}  // namespace idef0
