// The command handlers of code that is not built yet. Each is declared in
// the namespace of the code that will own it; until it is built its body
// (command_table_seams.cpp) does nothing and
// returns 0, so the command is routed, the hooks run, and nothing changes.
#pragma once

#include "engine/text_objects.h"

#include <cstdint>

// The built handlers the command table names beside these: AlignCommand;
// AdjustSizeCommand, ModifyPolygonCommand, SameShapeCommand; DragCommand,
// DisplaceCommand, MoveToPageCommand; ModifyTextBoxCommand; TurnOnTextCommand,
// SelectCommand, HideRegionsCommand; ShowPageCommand (207); HandleGroupCommand;
// UndoRedoCommand, EditCommand, SpreadCommand, SameSizeCommand,
// NextPreviousCommand; the region and stacking commands; RibbonDomainCommand
// (216, 217, 255); RibbonTextCommand (218-220).
#include "engine/align.h"
#include "engine/edit_commands.h"
#include "engine/groups.h"
#include "engine/hierarchy_commands.h"
#include "engine/node_resize.h"
#include "engine/object_deletion.h"
#include "engine/object_moving.h"
#include "engine/refine_merge_commands.h"
#include "engine/region_commands.h"
#include "engine/select_commands.h"
#include "engine/text_box_tool.h"
#include "shell/engine_dialogs.h"
#include "shell/ribbon_attribute_cells.h"
#include "shell/page_structure.h"

namespace engine {
// Hierarchy and arrangement (176-181, 244, 246).
int16_t HandleAttributeDialogCommand(uint16_t command);
}  // namespace engine

namespace shell {
// Import and Export of text and pictures (109, 110).
int16_t ImportExportCommand(uint16_t command);
// Examine (245).
int16_t ExamineCommand(uint16_t command);
}  // namespace shell
