// The hook table: the engine's extension points for the method layer.
//
// The engine knows nothing of the modelling methods. At fixed points of its
// operations it calls out through 84 slots, all empty at start; the method
// layer fills the ones it needs. An empty slot always means "go on as if the
// method layer agreed and did nothing": the Call... wrappers below give that
// default when a slot is empty, so call sites never repeat it. A slot is read
// at the moment of the call, so a hook may clear or replace itself.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

struct ModifierRecord;  // four 16-bit words: shift, ctrl, alt, caps

// The record FilterWindowMessage receives; the default flag is set to 1
// before the call.
struct HookMessage {
  uint32_t owner;  // the page of a page window, 0 for the frame
  win::HWND window;
  win::UINT message;
  win::WPARAM wParam;
  win::LPARAM lParam;
  int16_t default_flag;
};

// Every slot in table order: X(number, Name, has its own setter, parameters,
// arguments, result of an empty slot). Number 0 marks a slot without a
// number. A result is a
// 16-bit integer; lists are far pointers to object ids; points of routes are
// two FixedCoords (x, y); "file" is an open file handle.
#define QUORVEL_HOOK_SLOTS(X)                                                  \
  X(2, ReservedHook2, 1, (), (), 1)                                               \
  X(51, BeforeDragConnectorEnd, 1, (ObjectId connector, int16_t end_flag),        \
    (connector, end_flag), 1)                                                  \
  X(10, AdjustConnectorRoute, 1,                                                  \
    (ObjectId connector, int16_t * count, FixedCoord * points),                \
    (connector, count, points), 1)                                             \
  X(12, BeforeDeleteConnector, 1, (ObjectId connector), (connector), 1)           \
  X(8, BeforeReattachConnector, 1,                                                \
    (ObjectId connector, int16_t end_flag, ObjectId new_end,                   \
     ObjectId enclosing_node),                                                 \
    (connector, end_flag, new_end, enclosing_node), 1)                         \
  X(13, AfterDeleteConnector, 1,                                                  \
    (ObjectId connector, ObjectId source_node, ObjectId destination_node,      \
     int16_t orientation, ObjectId source_end, ObjectId destination_end,       \
     ObjectId page),                                                           \
    (connector, source_node, destination_node, orientation, source_end,        \
     destination_end, page),                                                   \
    1)                                                                         \
  X(21, BeforeCommand, 1, (int16_t zero, int16_t command), (zero, command), 1)    \
  X(5, BeforeDecompose, 1,                                                        \
    (ObjectId node, int16_t count, ObjectId * nodes, int16_t inner_count,      \
     ObjectId * inner, int16_t boundary_count, ObjectId * boundary,            \
     ObjectId * directions, ObjectId * outer_ends, ObjectId * inner_ends,      \
     int16_t * shape),                                                         \
    (node, count, nodes, inner_count, inner, boundary_count, boundary,         \
     directions, outer_ends, inner_ends, shape), 1)                            \
  X(52, BeforeRefine, 1, (ObjectId node), (node), 1)                              \
  X(3, BeforeAttach, 1,                                                           \
    (ObjectId node, ObjectId page, ObjectId represented, ObjectId found),      \
    (node, page, represented, found), 1)                                       \
  X(19, BeforeMakeRegion, 1,                                                      \
    (ObjectId object, ObjectId container, int16_t count, ObjectId * list),     \
    (object, container, count, list), 1)                                       \
  X(59, BeforeUnmakeRegion, 1,                                                    \
    (ObjectId region, int16_t count, ObjectId * list), (region, count, list),  \
    1)                                                                         \
  X(4, FilterCopyToPage, 1, (ObjectId object, ObjectId destination),              \
    (object, destination), 1)                                                  \
  X(22, BeforeMergeNodes, 1,                                                      \
    (ObjectId target, int16_t merged_count, ObjectId * merged,                 \
     int16_t inner_count, ObjectId * inner, int16_t boundary_count,            \
     ObjectId * boundary, ObjectId * directions, ObjectId * outer_ends,        \
     ObjectId * inner_ends),                                                   \
    (target, merged_count, merged, inner_count, inner, boundary_count,         \
     boundary, directions, outer_ends, inner_ends),                            \
    1)                                                                         \
  X(0, ReservedHook176, 1, (), (), 1)                                             \
  X(18, FilterWindowMessage, 1, (HookMessage * message), (message), 1)            \
  X(9, BeforeConnect, 1,                                                          \
    (ObjectId source_node, ObjectId destination_node,                          \
     int16_t flags_and_orientation, int16_t heads, ObjectId source_object,     \
     ObjectId destination_object),                                             \
    (source_node, destination_node, flags_and_orientation, heads,              \
     source_object, destination_object),                                       \
    1)                                                                         \
  X(61, WriteSaveAsData, 1, (win::HFILE file, uint32_t file_types),               \
    (file, file_types), 0)                                                     \
  X(0, AfterObjectsRead, 1,                                                       \
    (DataHandle old_ids, DataHandle new_ids, int32_t count),                   \
    (old_ids, new_ids, count), 1)                                              \
  X(20, OnObjectRead, 1, (ObjectId object, int16_t zero), (object, zero), 1)      \
  X(41, BeforeDeleteNode, 1, (ObjectId node), (node), 1)                          \
  X(85, AfterDeleteNode, 1, (ObjectId node, int16_t deleted), (node, deleted), 1) \
  X(42, BeforeDeleteRegion, 1, (ObjectId region), (region), 1)                    \
  X(86, AfterDeleteRegion, 0, (ObjectId region, int16_t result),                  \
    (region, result), 1)                                                       \
  X(24, AfterMoveToPage, 1,                                                       \
    (ObjectId * moved, int16_t count, ObjectId * connectors,                   \
     int16_t connector_count),                                                 \
    (moved, count, connectors, connector_count), 1)                            \
  X(30, AfterPaste, 1,                                                            \
    (ObjectId * placed, int16_t count, ObjectId * connectors,                  \
     int16_t connector_count),                                                 \
    (placed, count, connectors, connector_count), 1)                           \
  X(0, AfterServerDataPlaced, 1, (ObjectId page), (page), 1)                      \
  X(1, OnToolReset, 1, (), (), 1)                                                 \
  X(15, AfterDuplicate, 1,                                                        \
    (ObjectId * objects, int16_t count, ObjectId * list_a, int16_t count_a,    \
     ObjectId * list_b, int16_t count_b),                                      \
    (objects, count, list_a, count_a, list_b, count_b), 1)                     \
  X(50, AfterObjectMoved, 1, (ObjectId object), (object), 1)                      \
  X(0, TrackDragOutline, 1,                                                       \
    (Rect * outline, ObjectId * objects, int16_t count, int16_t v, int16_t h), \
    (outline, objects, count, v, h), 1)                                        \
  X(11, AfterCreateObject, 1, (int16_t tool_command), (tool_command), 1)          \
  X(25, OnTimer, 1, (), (), 1)                                                    \
  X(60, OnOldFileVersion, 1, (int16_t version, int16_t current_version),          \
    (version, current_version), 1)                                             \
  X(31, OnSegmentVertexMoved, 1, (int16_t vertex, FixedCoord * point),            \
    (vertex, point), 1)                                                        \
  X(40, OnVertexMoved, 1, (int16_t handle, FixedCoord * point), (handle, point),  \
    1)                                                                         \
  X(14, OnDoubleClick, 1, (ObjectId object), (object), 1)                         \
  X(28, FilterCrossPageClick, 1, (ObjectId object, int16_t * mode),               \
    (object, mode), 1)                                                         \
  X(6, UpdateMenuState, 1, (void* menu_state), (menu_state), 1)                   \
  X(72, OnPageActivated, 1, (ObjectId page), (page), 1)                           \
  X(26, BeforeActivatePage, 1, (ObjectId page), (page), 1)                        \
  X(7, FilterConnectorAttributes, 1, (ObjectId connector, void* changes),         \
    (connector, changes), 1)                                                   \
  X(45, BeforePrintPage, 1, (ObjectId page, int16_t zero), (page, zero), 1)       \
  X(47, ReservedHook47, 1, (), (), 1)                                             \
  X(34, AfterCommand, 1, (int16_t zero, int16_t command), (zero, command), 1)     \
  X(46, OverridePagePicker, 1, (int16_t zero, ObjectId * page), (zero, page), 1)  \
  X(29, BeforeDiscardPicture, 1, (int16_t zero), (zero), 1)                       \
  X(35, FilterHitObject, 1,                                                       \
    (ObjectId object, Point * hit_point, ModifierRecord * modifiers),          \
    (object, hit_point, modifiers), 1)                                         \
  X(0, FilterPick, 1, (ObjectId * candidate, int16_t * word), (candidate, word),  \
    1)                                                                         \
  X(32, AfterLoad, 1,                                                             \
    (win::HFILE file, int16_t version, int16_t load_type,                      \
     ObjectId first_page),                                                     \
    (file, version, load_type, first_page), 1)                                 \
  X(33, AfterInsertPages, 1,                                                      \
    (win::HFILE file, int16_t version, int16_t load_type, int16_t count,       \
     ObjectId * pages),                                                        \
    (file, version, load_type, count, pages), 1)                               \
  X(39, AfterSave, 1, (win::HFILE file, int16_t kind), (file, kind), 1)           \
  X(43, AcceptFileVersion, 1,                                                     \
    (win::HFILE file, int16_t version, int16_t load_type),                     \
    (file, version, load_type), 1)                                             \
  X(49, BeforeSave, 1, (win::HFILE file, int16_t kind), (file, kind), 1)          \
  X(17, FilterKey, 1,                                                             \
    (ModifierRecord * modifiers, int16_t key_data, int16_t character),         \
    (modifiers, key_data, character), 0)                                       \
  X(36, AfterObjectResized, 1,                                                    \
    (ObjectId object, FixedCoord center_x, FixedCoord center_y,                \
     FixedCoord width, FixedCoord height),                                     \
    (object, center_x, center_y, width, height), 1)                            \
  X(58, OnPageCaptionClick, 1, (ObjectId page, ModifierRecord * modifiers),       \
    (page, modifiers), 0)                                                      \
  X(23, FilterMouseDown, 1, (int32_t point, ModifierRecord * modifiers),          \
    (point, modifiers), 0)                                                     \
  X(56, FormatStatusText, 1, (void* status), (status), 0)                         \
  X(16, FilterSelect, 1, (ObjectId object), (object), 1)                          \
  X(37, DrawObjectExtras, 1, (ObjectId object), (object), 1)                      \
  X(57, AdjustTextPlacement, 1, (ObjectId object, FixedCoord * rect),             \
    (object, rect), 1)                                                         \
  X(54, FilterFindText, 1, (ObjectId object, const char* text), (object, text),   \
    1)                                                                         \
  X(55, FilterFindDescend, 1, (ObjectId object, const char* text),                \
    (object, text), 1)                                                         \
  X(53, FilterFindLink, 1, (ObjectId object, const char* text), (object, text),   \
    1)                                                                         \
  X(48, ConfirmReplace, 1,                                                        \
    (ObjectId object, const char* text, int16_t position, const char* found),  \
    (object, text, position, found), 1)                                        \
  X(38, AfterReplace, 1, (ObjectId object, int16_t position), (object, position), \
    1)                                                                         \
  X(27, AfterPageRenamed, 1, (ObjectId page), (page), 1)                          \
  X(64, CanCloseDiagram, 1, (), (), 1)                                            \
  X(87, OnCloseDiagram, 1, (), (), 1)                                             \
  X(65, AfterCloseDiagram, 1, (), (), 1)                                          \
  X(63, FormatPageTitle, 1, (ObjectId page), (page), 0)                           \
  X(88, OnExit, 1, (), (), 1)                                                     \
  X(89, ReservedHook89, 1, (), (), 1)                                             \
  X(70, BeforeClosePageWindow, 1, (ObjectId page), (page), 1)                     \
  X(83, AfterFontsRemapped, 1,                                                    \
    (ObjectId * pages, int16_t count, int16_t whole_document, int16_t one),    \
    (pages, count, whole_document, one), 1)                                    \
  X(84, ConvertObjectData, 1, (ObjectId object, int32_t first, int32_t second),   \
    (object, first, second), 1)                                                \
  X(81, OnStartup, 1, (void* startup_data), (startup_data), 1)                    \
  X(91, GetOpenFileTypes, 1, (uint32_t * file_types, uint32_t * filter_index),    \
    (file_types, filter_index), (*file_types = 17, *filter_index = 1, 1))      \
  X(90, CopyUndoExtra, 1,                                                         \
    (int16_t restoring, ObjectId object, int16_t mode, uint32_t * extra),      \
    (restoring, object, mode, extra), 1)                                       \
  X(80, AfterCreateLabel, 1, (ObjectId label), (label), 1)                        \
  X(82, FilterHandleHit, 1, (ObjectId object, int16_t handle), (object, handle),  \
    handle)                                                                    \
  X(77, AfterTextEdit, 1, (ObjectId object, int16_t changed), (object, changed),  \
    1)                                                                         \
  X(0, AfterRibbonChange, 1, (int16_t control_id), (control_id), 1)

// The slot's function type: OnTimerHook, BeforeCommandHook, ...
#define QUORVEL_HOOK_TYPE(number, Name, setter, params, args, empty) \
  using Name##Hook = int16_t(*) params;
QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_TYPE)
#undef QUORVEL_HOOK_TYPE

// The slots' places in the table.
enum HookSlot : int16_t {
#define QUORVEL_HOOK_INDEX(number, Name, setter, params, args, empty) kHook##Name,
  QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_INDEX)
#undef QUORVEL_HOOK_INDEX
  kHookSlotCount
};
static_assert(kHookSlotCount == 84, "the hook table has 84 slots");

// A slot's function with its type erased, as get_hook and set_hook pass it.
using HookFunction = void (*)();

// The table itself: one typed far pointer per slot, null when empty.
struct HookTable {
#define QUORVEL_HOOK_MEMBER(number, Name, setter, params, args, empty) Name##Hook Name;
  QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_MEMBER)
#undef QUORVEL_HOOK_MEMBER
};

// The one table. The engine reads slots through it at the moment of the call.
const HookTable& GetHookTable();

// One setter per slot: SetOnTimerHook (f), ... (null empties the slot).
// SetWriteSaveAsDataHook and SetFilterPickHook serve the save and the pick
// that install those hooks for one operation; the method layer reaches
// AfterDeleteRegion only through set_hook (86, f).
#define QUORVEL_HOOK_SETTER_0(Name)
#define QUORVEL_HOOK_SETTER_1(Name) void Set##Name##Hook(Name##Hook function);
#define QUORVEL_HOOK_SETTER(number, Name, setter, params, args, empty) \
  QUORVEL_HOOK_SETTER_##setter(Name)
QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_SETTER)
#undef QUORVEL_HOOK_SETTER

// Calls a slot when it is set; an empty slot gives the engine's default:
// vetoes agree (1), "consumed" answers say no (0), GetOpenFileTypes yields
// mask 17 and index 1, FilterHandleHit keeps the handle found.
#define QUORVEL_HOOK_CALLER(number, Name, setter, params, args, empty) \
  inline int16_t Call##Name##Hook params {                     \
    if (Name##Hook hook = GetHookTable().Name) return hook args; \
    return static_cast<int16_t>(empty);                        \
  }
QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_CALLER)
#undef QUORVEL_HOOK_CALLER

// The numbered access of the method layer: get_hook (1 .. 91) returns the
// slot with that number, null for a number without a slot; set_hook (1 .. 90)
// stores into it and returns 1, or 0 when the number has no slot that can be
// set (91 can be read but not set). 35 and 66 both address FilterHitObject.
HookFunction get_hook(int16_t number);
int16_t set_hook(int16_t number, HookFunction function);

// The slot a number addresses, or -1 for a number without a slot.
int16_t HookSlotOfNumber(int16_t number);

// Empties every slot (the state at start).
void ClearHookTable();

// Beside the table: the main loop's message filter. Modeless dialogs set it
// while open; nonzero from it means the message was consumed.
using FilterLoopMessageHook = int16_t (*)(void* message);
FilterLoopMessageHook GetFilterLoopMessageHook();
void SetFilterLoopMessageHook(FilterLoopMessageHook function);

}  // namespace store
