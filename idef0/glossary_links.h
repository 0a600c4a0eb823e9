// Which kind of glossary entry an object of the model carries.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// GlossaryType codes.
constexpr int32_t kGlossaryActivity = 0;
constexpr int32_t kGlossaryIcom = 1;
constexpr int32_t kGlossaryEntity = 2;
constexpr int32_t kGlossaryRelationship = 5;
constexpr int32_t kGlossaryNone = 7;

// The kind of entry the object stands for: activity boxes, ICOM labels,
// arrows and code labels, entities and category symbols, relationship
// markers and lines; kGlossaryNone for everything else.
int32_t GetObjectGlossaryType(store::ObjectId object);

// Items that tie objects to their entries.
constexpr store::AttributeTag kItemGlossaryLink = 63527;       // int32 entry id
constexpr store::AttributeTag kItemActivityOrganization = 63528;
constexpr store::AttributeTag kItemIcomGlossaryStrings = 63531;  // Type, Quantity

// The object that carries the entry for this one: the master label of an
// ICOM label, code label or named arrow, the generic entity of a category
// symbol, else the object itself (0 for an arrow without a label).
store::ObjectId ResolveGlossaryObject(store::ObjectId object);
// The id in the object's link item, 0 when none; stores the item (id 0
// removes it).
int32_t GetObjectGlossaryId(store::ObjectId object);
void SetObjectGlossaryId(store::ObjectId object, int32_t id);

// The entries of activity boxes and ICOMs follow the objects' names.
void SyncObjectGlossaryEntry(store::ObjectId object);
int32_t CreateObjectGlossaryEntry(store::ObjectId object, int32_t type);
void RenameObjectGlossaryEntry(store::ObjectId object, int32_t type);
void DeleteObjectGlossaryEntry(store::ObjectId object);

// Glossary Entry (10101): the define dialog of the object's kind, in one
// undo group.
int16_t EditGlossaryEntry(store::ObjectId object);
void ReindexGlossary();
void CleanGlossary();
int16_t IsGlossaryEntryInUse(int32_t id);
// The define handler of types 2 and 3.
void DefineEntityFromGlossary(store::ObjectId object);

// The "define" operation per glossary type 0-5 (Activity, Icom, Entity,
// Attribute, Role Name, Relationship) that EditGlossaryEntry runs; Role
// Name has none. Installing a handler returns the one it replaces (null for
// a type outside 0-5, which installs nothing).
using GlossaryDefineHandler = void (*)(store::ObjectId object);
GlossaryDefineHandler GetGlossaryDefineHandler(int32_t type);
GlossaryDefineHandler SetGlossaryDefineHandler(int32_t type, GlossaryDefineHandler handler);

// Type and Quantity of an Icom entry's owner (item 63531): 1 and two new
// texts when present; set them (removed when both are empty).
int16_t GetIcomGlossaryStrings(int32_t entry, char** type, char** quantity);
void SetIcomGlossaryStrings(int32_t entry, const char* type, const char* quantity);
// The definition of the box's linked entry and its organization (63528).
void GetActivityDefinition(store::ObjectId box, char** text);
void SetActivityDefinition(store::ObjectId box, const char* text);
char* GetActivityOrganization(store::ObjectId box);
void SetActivityOrganization(store::ObjectId box, const char* text);

// A raised or parent stub takes over the Icom entry of the label it stands
// for: its definition and ICOM strings, the old entry and link removed.
void TransferIcomGlossaryEntry(store::ObjectId oldLabel, store::ObjectId stub);
// The glossary of models before 26: attribute domains from the old type
// data of Attribute entries, old Type and Quantity texts of Icom entries
// moved to their owners.
void ConvertOldGlossary();

}  // namespace idef0
