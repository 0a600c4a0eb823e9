// What the method layer calls of the IDEF0 code that is not built yet:
// ports and arrow routing, networks, labels and squiggles, tunnels, the
// master page, box numbering, decomposition sync, restructuring, the node
// tree, the glossary and costing commands. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"
#include <cstddef>
#include <string>

// The owners of names that move out of this file as they are built.
#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef0/branch_join.h"
#include "idef0/decomposition_sync.h"
#include "idef0/frame_variables.h"
#include "idef0/icom_codes.h"
#include "idef0/inserted_ids.h"
#include "idef0/load_page_as.h"
#include "idef0/page_attributes.h"
#include "idef0/page_hierarchy.h"
#include "idef0/page_setup.h"
#include "idef0/ports.h"
#include "idef0/push_down.h"
#include "idef0/shared_vertices.h"
#include "idef0/text_links.h"
#include "idef0/tunnels.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// ---- install ----

// The AfterCloseDiagram hook: the glossary store of the closed diagram goes.
int16_t FreeGlossaryStore();

// The IDEF0 commands of the method menus; each acts on the current page or
// on the object that was current when the command came in.
int16_t BuildNodeTree();
int16_t EditGlossaryEntry(ObjectId object);
int16_t RunGlossaryBrowser();
int16_t RunCostInformation(ObjectId object);
int16_t RunActivityCenters();
int16_t ComputeCostRollUps();
// ---- rules ----

// Glossary: deletes the entry (nothing for now); deletes the object's
// entry (nothing for now); brings the object's entry in line with its name
// (nothing for now).
void DeleteGlossaryEntry(uint32_t entry);
void DeleteObjectGlossaryEntry(ObjectId object);
void SyncObjectGlossaryEntry(ObjectId object);

// ---- versions ----

// Writes the glossary entries owned inside the page's subtree into the
// page, or the whole glossary into the diagram (0). 1; nothing for now.
int16_t SaveGlossaryItem(ObjectId page);
// Writes the cost settings into the diagram; nothing for now.
void SaveCostSettings();
// Gives the object a glossary entry of that type (0 Activity, 1 Icom); its
// id, 0 for now.
uint32_t CreateObjectGlossaryEntry(ObjectId object, int16_t type);
// Sets the definition of the box's activity entry; nothing for now.
void SetActivityDefinition(ObjectId box, const char* text);
// The glossary of models before 26: attribute domains from the old type
// data of Attribute entries, the old Type and Quantity texts of Icom entries
// moved to their owners; nothing for now.
void ConvertOldGlossary();

// ---- events ----

// Merges the page's glossary item into the model glossary; re-maps links.
void MergeGlossaryItem(ObjectId page);
void RemapGlossaryLinks();

// ---- hooks ----

// Reads the glossary item of the diagram object after an open; nothing for
// now.
void LoadGlossaryItem();

// ---- dialogs ----

// The twelve cost settings in the order of the Cost page's record; zeros
// for now.
void GetCostSettingFields(int16_t fields[12]);
// The cost units (time false, 28) and time units (time true, 7) in list
// order: the long name at a position (null past the list) and the code at a
// position (-1 past it), and the position of a code (-1 when not listed).
// None for now.
const char* UnitNameAt(bool time, int16_t position);
int16_t UnitCodeAt(bool time, int16_t position);
int16_t UnitPosition(bool time, int16_t code);


// ---- reports ----

// Row 5 of the report table; writes nothing for now.
void WriteGlossaryReport();
// The glossary and cost files, given the open file; each reads or writes
// nothing for now and gives 1. ExportCostFile's form: 1 ABC, 2 EZA.
int16_t ImportCostFile(win::HFILE file);
int16_t ImportGlossaryFile(win::HFILE file);
int16_t ExportCostFile(win::HFILE file, int16_t form);
int16_t ExportGlossaryFile(win::HFILE file);

// ---- browse ----

// The glossary entry of the type (0 Activity, 1 Icom, 2 Entity) with the
// name, and that owner unless owner is 0: 1 and its id. None is found for
// now (0).
int16_t FindGlossaryEntry(int32_t type, const char* name, ObjectId owner, int32_t* id);
// The entry's owner object; 0 for now.
ObjectId GetGlossaryEntryOwner(int32_t id);
}  // namespace idef0

// ---- hierarchy ----
namespace idef0 {
// A raised or parent stub takes over the glossary entry of the label it
// stands for: its definition and ICOM strings, the old entry and link
// removed; nothing for now.
void TransferIcomGlossaryEntry(ObjectId oldLabel, ObjectId stub);

}  // namespace idef0
