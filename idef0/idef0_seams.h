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

// The OnVertexMoved and OnSegmentVertexMoved hooks: a dragged vertex of an
// arrow before and after the drag, for the shared-vertex following.
int16_t OnVertexMoved(int16_t vertex, FixedCoord* point);
int16_t OnSegmentVertexMoved(int16_t vertex, FixedCoord* point);
// The AdjustConnectorRoute hook: the arrow's network follows its new route.
int16_t AdjustArrowRoute(ObjectId arrow, int16_t* count, FixedCoord* points);
// The text-variable hooks: a frame variable's value and picture.
int16_t ResolveMethodVariable(ObjectId page, char* buffer, const store::Rect* rect);
int16_t DrawMethodVariablePicture(ObjectId page, const char* name, const store::Rect* rect);
// The AfterCloseDiagram hook: the glossary store of the closed diagram goes.
int16_t FreeGlossaryStore();

// The IDEF0 commands of the method menus; each acts on the current page or
// on the object that was current when the command came in.
int16_t BranchCommand();
int16_t JoinCommand();
int16_t LinkArrowsCommand();
int16_t BuildNodeTree();
int16_t EditGlossaryEntry(ObjectId object);
int16_t RunGlossaryBrowser();
int16_t RunCostInformation(ObjectId object);
int16_t RunActivityCenters();
int16_t ComputeCostRollUps();
int16_t UpdateCNumber(ObjectId page);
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

// ---- menus ----
// The dictionary base path held in the document's dictionary link, empty
// when the document is not attached; empty for now.
void CopyDictionaryPath(std::string* out);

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

// A page's form fields and status (the diagram object: the defaults for new
// pages).
struct PageFormFields {
  char author[256], project[256], initials[256], usedAt[256], revision[256];
  char reader1[256], reader2[256], reader3[256];
  int16_t status;  // 0 Working, 1 Draft, 2 Recommended, 3 Publication
};
// Reads them; empty and Working for now.
void ReadPageAttributes(ObjectId page, PageFormFields* out);
// Gives the page (or the diagram object) these fields; nothing for now.
void ApplyPageAttributes(ObjectId page, const PageFormFields* fields);

// ---- reports ----

// Row 5 of the report table; writes nothing for now.
void WriteGlossaryReport();
// The glossary and cost files, given the open file; each reads or writes
// nothing for now and gives 1. ExportCostFile's form: 1 ABC, 2 EZA.
int16_t ImportCostFile(win::HFILE file);
int16_t ImportGlossaryFile(win::HFILE file);
int16_t ExportCostFile(win::HFILE file, int16_t form);
int16_t ExportGlossaryFile(win::HFILE file);
// ---- boxes ----

// The page's C-number text; empty for now.
void GetPageCNumber(ObjectId page, char* out, size_t capacity);

// ---- pushdown ----

// The dictionary record of that type and name lists the object of the
// document as referring to it; nothing for now.
void RegisterBackReference(int16_t type, const char* name, int16_t document, ObjectId object);

}  // namespace idef0

// ---- hierarchy ----
namespace idef0 {
// A raised or parent stub takes over the glossary entry of the label it
// stands for: its definition and ICOM strings, the old entry and link
// removed; nothing for now.
void TransferIcomGlossaryEntry(ObjectId oldLabel, ObjectId stub);
}  // namespace idef0
