// The command table: every command id the engine and the shell handle, with
// its handler. Ids are unique, so the order of the rows does not matter;
// every other id goes to the method layer.
#include "shell/command_router.h"
#include "engine/align.h"
#include "engine/attribute_commands.h"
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
#include "engine/text_objects.h"
#include "shell/engine_dialogs.h"
#include "shell/examine.h"
#include "shell/page_structure.h"
#include "shell/ribbon_attribute_cells.h"
#include "shell/text_picture_exchange.h"
#include "shell/shell_commands.h"
#include "engine/rendering.h"
#include "engine/tools.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/zoom.h"

namespace shell {

namespace {

// The page windows' zoom and window commands take their id as a signed
// word and report nothing.
int16_t ZoomDialogCommand(uint16_t command) {
  // CommandHandler takes an unsigned word and returns a result, so these adapters convert both
  // ways. The ids in the table end at 512, far below 32767, so the cast never changes the value.
  // The 1 says only that the call was made.
  OpenZoomDialog(static_cast<int16_t>(command));
  return 1;
}
// Serves rows 198 and 199. The id is passed on because it is the only thing that tells
// StepZoomCommand which of the two was chosen.
int16_t EnlargeReduceCommand(uint16_t command) {
  StepZoomCommand(static_cast<int16_t>(command));
  return 1;
}
// Rows 200 to 205 share this adapter, and ApplyZoomCommand has to tell the zooms apart by the id
// alone. A new fixed zoom therefore needs a row here and knowledge of its id there.
int16_t FixedZoomCommand(uint16_t command) {
  ApplyZoomCommand(static_cast<int16_t>(command));
  return 1;
}
// The adapter needs a name of its own: a function called ZoomToAreaCommand in this unnamed
// namespace would hide the one in shell, and the call inside it would then call itself without
// end.
int16_t ZoomToAreaRowCommand(uint16_t command) {
  ZoomToAreaCommand(static_cast<int16_t>(command));
  return 1;
}
// Named apart from RedrawPageCommand for the same reason as the adapter above. It serves the
// single row 208.
int16_t RedrawPageRowCommand(uint16_t command) {
  RedrawPageCommand(static_cast<int16_t>(command));
  return 1;
}
// Rows 209 to 211 come here, and the id passed on selects the arrangement. The result is 1 even if
// there was nothing to arrange.
int16_t ArrangeWindowsCommand(uint16_t command) {
  ArrangePageWindows(static_cast<int16_t>(command));
  return 1;
}

// FindCommandHandler searches from the top and stops at the first match, so a second row with the
// same id would never run. The row with id 0 must stay last, since rows after it are never
// reached. Handlers named in several rows, such as HandleSaveCommand for 104 and 105, receive the
// id to tell the cases apart. Enabling is kept separately: a new command whose state should follow
// the selection also needs its id in command_enabling.cpp. Ids 256 to 264 and 501 to 512, for
// instance, have no rule there and count as enabled.
const CommandEntry kCommandTable[] = {
    {101, NewCommand},
    {102, OpenCommand},
    {103, CloseCommand},
    {104, HandleSaveCommand},
    {105, HandleSaveCommand},
    {106, PrintCommand},
    {107, PrintSetupCommand},
    {108, ExitCommand},
    {109, ImportExportCommand},
    {110, ImportExportCommand},
    {111, NoCommand},
    {112, ToggleMethodLayerCommand},
    {120, engine::UndoRedoCommand},
    {121, engine::UndoRedoCommand},
    {122, engine::EditCommand},
    {123, engine::EditCommand},
    {124, engine::EditCommand},
    {125, engine::EditCommand},
    {126, engine::EditCommand},
    {265, engine::EditCommand},
    {127, DeletePageCommand},
    {128, engine::ToolCommand},
    {129, engine::ToolCommand},
    {130, engine::ToolCommand},
    {131, engine::ToolCommand},
    {132, engine::ToolCommand},
    {133, engine::ToolCommand},
    {134, engine::ToolCommand},
    {135, engine::ToolCommand},
    {136, engine::ToolCommand},
    {137, engine::ToolCommand},
    {138, engine::ToolCommand},
    {248, engine::ToolCommand},
    {249, engine::ToolCommand},
    {250, engine::ToolCommand},
    {139, NewPageCommand},
    {140, engine::TurnOnTextCommand},
    {141, engine::FitBoxToTextCommand},
    {142, engine::AlignCommand},
    {143, engine::AlignCommand},
    {144, engine::AlignCommand},
    {145, engine::AlignCommand},
    {146, engine::AlignCommand},
    {147, engine::AlignCommand},
    {148, engine::AlignCommand},
    {149, engine::AlignCommand},
    {150, engine::AlignCommand},
    {151, engine::AlignCommand},
    {152, engine::AlignCommand},
    {153, engine::AlignCommand},
    {154, engine::AlignCommand},
    {240, engine::AlignCommand},
    {155, engine::SpreadCommand},
    {156, engine::SpreadCommand},
    {233, engine::SpreadCommand},
    {157, engine::AdjustSizeCommand},
    {158, engine::DragCommand},
    {159, engine::DisplaceCommand},
    {160, engine::MoveToPageCommand},
    {161, engine::ModifyPolygonCommand},
    {243, engine::ModifyTextBoxCommand},
    {239, engine::SameShapeCommand},
    {234, engine::SameSizeCommand},
    {235, engine::SameSizeCommand},
    {236, engine::SameSizeCommand},
    {162, engine::HandleDecomposeCommand},
    {242, engine::HandleDecomposeCommand},
    {163, engine::HandleRefineCommand},
    {164, engine::HandleAttachCommand},
    {165, engine::HandleDetachCommand},
    {166, engine::HandleGroupCommand},
    {167, engine::HandleGroupCommand},
    {253, engine::HandleGroupCommand},
    {168, engine::HandleMakeRegionCommand},
    {169, engine::HandleUnmakeRegionCommand},
    {170, engine::HandleUnmakeRegionsCommand},
    {171, engine::HideRegionsCommand},
    {172, engine::HideRegionsCommand},
    {173, engine::HandleMergeCommand},
    {174, engine::HandleFrontBackCommand},
    {175, engine::HandleFrontBackCommand},
    {176, engine::HandleAttributeDialogCommand},
    {177, engine::HandleAttributeDialogCommand},
    {178, engine::HandleAttributeDialogCommand},
    {179, engine::HandleAttributeDialogCommand},
    {180, engine::HandleAttributeDialogCommand},
    {181, engine::HandleAttributeDialogCommand},
    {244, engine::HandleAttributeDialogCommand},
    {246, engine::HandleAttributeDialogCommand},
    {182, engine::SelectCommand},
    {183, engine::SelectCommand},
    {184, engine::SelectCommand},
    {185, engine::SelectCommand},
    {186, engine::SelectCommand},
    {187, engine::SelectCommand},
    {188, engine::SelectCommand},
    {189, engine::SelectCommand},
    {190, engine::SelectCommand},
    {241, engine::SelectCommand},
    {191, engine::NextPreviousCommand},
    {192, engine::NextPreviousCommand},
    {193, engine::FindCommand},
    {194, engine::FindCommand},
    {195, engine::SelectCommand},
    {196, engine::SelectCommand},
    {197, ZoomDialogCommand},
    {198, EnlargeReduceCommand},
    {199, EnlargeReduceCommand},
    {200, FixedZoomCommand},
    {201, FixedZoomCommand},
    {202, FixedZoomCommand},
    {203, FixedZoomCommand},
    {204, FixedZoomCommand},
    {205, FixedZoomCommand},
    {206, ZoomToAreaRowCommand},
    {207, ShowPageCommand},
    {208, RedrawPageRowCommand},
    {209, ArrangeWindowsCommand},
    {210, ArrangeWindowsCommand},
    {211, ArrangeWindowsCommand},
    {212, HelpCommand},
    {213, HelpCommand},
    {214, HelpCommand},
    {215, AboutCommand},
    {216, RibbonDomainCommand},
    {217, RibbonDomainCommand},
    {255, RibbonDomainCommand},
    {218, RibbonTextCommand},
    {219, RibbonTextCommand},
    {220, RibbonTextCommand},
    {245, ExamineCommand},
    {247, EscapeCommand},
    {251, GridButtonCommand},
    {252, GridButtonCommand},
    {256, OpenRecentFileCommand},
    {257, OpenRecentFileCommand},
    {258, OpenRecentFileCommand},
    {259, OpenRecentFileCommand},
    {260, OpenRecentFileCommand},
    {261, OpenRecentFileCommand},
    {262, OpenRecentFileCommand},
    {263, OpenRecentFileCommand},
    {264, OpenRecentFileCommand},
    {501, CaretOrScrollCommand},
    {502, CaretOrScrollCommand},
    {503, CaretOrScrollCommand},
    {504, CaretOrScrollCommand},
    {505, CaretOrScrollCommand},
    {506, CaretOrScrollCommand},
    {507, CaretOrScrollCommand},
    {508, CaretOrScrollCommand},
    {509, CaretOrScrollCommand},
    {510, CaretOrScrollCommand},
    {511, CaretOrScrollCommand},
    {512, CaretOrScrollCommand},
    {0, nullptr},
};

}  // namespace

// The table is constant and lives as long as the program, so a caller may keep the pointer and
// must not free it. Walk it until id 0, or use GetCommandTableSize for the number of rows.
const CommandEntry* GetCommandTable() { return kCommandTable; }

// The division works only here, where kCommandTable is still an array; on the pointer from
// GetCommandTable it would give a wrong count. The end row is taken off, so three commands and the
// end row give 4 - 1 = 3.
int GetCommandTableSize() { return static_cast<int>(sizeof kCommandTable / sizeof kCommandTable[0]) - 1; }

}  // namespace shell
