// The method layer's answers to the engine's object, tool and page events:
// what happens when a tool made an object, an object moved or was resized,
// an arrow end was dropped on a new node, a page window became active, the
// mouse went down with a tool, and what may be selected or hit. The install
// puts these into their hook slots; each has its slot's signature.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"
#include "store/hook_table.h"
#include "store/store_types.h"

namespace method {

using store::FixedCoord;
using store::ObjectId;

// ---- hook callbacks (slot in the comment) ----

int16_t HandleObjectCreated(int16_t tool_command);  // AfterCreateObject
int16_t HandleObjectMoved(ObjectId object);         // AfterObjectMoved
int16_t HandleObjectResized(ObjectId object, FixedCoord center_x, FixedCoord center_y,
                            FixedCoord width, FixedCoord height);  // AfterObjectResized
// BeforeReattachConnector: 1 lets the engine re-attach the end, 0 means done
// or refused. The end flag is 1 for the destination, 0 for the source.
int16_t HandleArrowEndReattach(ObjectId arrow, int16_t end_flag, ObjectId dropped_object,
                               ObjectId dropped_node);
// BeforeConnect: 1 allows the new connector.
int16_t FilterArrowConnect(ObjectId source_node, ObjectId destination_node,
                           int16_t flags_and_orientation, int16_t heads, ObjectId source_object,
                           ObjectId destination_object);
// FilterMouseDown: always 0, the engine goes on with its own handling.
int16_t HandleToolMouseDown(int32_t point, store::ModifierRecord* modifiers);
int16_t FilterSelectableObject(ObjectId object);  // FilterSelect: 1 when selectable
// FilterHitObject: the same value in the result and in the hit word.
int16_t FilterHitTextEdit(ObjectId object, store::Point* hit, store::ModifierRecord* modifiers);
int16_t HandlePageActivated(ObjectId page);  // OnPageActivated
int16_t HandleRegionUnmade(ObjectId region, int16_t count, ObjectId* list);  // BeforeUnmakeRegion
int16_t HandleFileVersionAccepted(win::HFILE file, int16_t version,
                                  int16_t load_mode);  // AcceptFileVersion
int16_t HandleFontsRemapped(ObjectId* list, int16_t count, int16_t pages_only,
                            int16_t one);  // AfterFontsRemapped
int16_t GetMethodOpenFileTypes(uint32_t* offered, uint32_t* preselected);  // GetOpenFileTypes
// OnOldFileVersion and BeforePrintPage: callbacks without effect.
int16_t HandleOldFileVersion(int16_t version, int16_t current_version);
int16_t HandleBeforePrintPage(ObjectId page, int16_t zero);
// One-shot slots the command hooks install: BeforeMergeNodes, ConfirmReplace,
// AfterReplace.
int16_t HandleMergeNodes(ObjectId kept, int16_t merged_count, ObjectId* merged, int16_t inner_count,
                         ObjectId* inner, int16_t boundary_count, ObjectId* boundary,
                         ObjectId* directions, ObjectId* outer_ends, ObjectId* inner_ends);
int16_t ConfirmReplaceInIdef1x(ObjectId object, const char* text, int16_t position,
                               const char* found);
int16_t HandleTextReplaced(ObjectId object, int16_t position);

// ---- operations other code calls ----

// After an object's text changed: carries it along the object's text links,
// renames its dictionary record, brings its glossary entry in step.
void PropagateObjectText(ObjectId object);
// The engine's connector defaults from the options by page type.
void SyncPageConnectorDefaults(ObjectId page);
// Places text variable 0 to 22 centred on the point; the new node.
ObjectId PlaceTextVariable(int16_t index, FixedCoord x, FixedCoord y);
// 1 when the IDEF0 grammar allows that arrow end (heads: 0 none, 1 at the
// destination, 2 at the source, 3 both).
int16_t CheckIdef0ArrowEnd(ObjectId arrow, ObjectId end_object, ObjectId end_point_object,
                           int16_t heads, int16_t at_destination);
void RelayoutBoxParts(ObjectId node);
void ReshapePageSquiggles(ObjectId page);
void RepositionBoxPorts(ObjectId box);
void AlignBoxNumberLabel(ObjectId box);
// The sub-objects of a box with the region code, in list order.
std::vector<ObjectId> RegionsWithCode(ObjectId box, uint32_t code);

}  // namespace method
