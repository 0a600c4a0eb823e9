// The program's resources: string tables, data resources and, later, menus,
// dialogs, cursors and bitmaps. Each area keeps its own table in its own file
// of this folder; InstallProgramResources registers them all with the
// platform for the program's module.
#pragma once

#include <span>

#include "platform/kernel/kernel.h"

namespace resources {

// Registers the program's module and every table below (once); returns the
// program's instance handle. Safe to call again.
win::HINSTANCE InstallProgramResources();

// The instance handle given by InstallProgramResources, 0 before it.
win::HINSTANCE ProgramInstance();

// Every table InstallProgramResources registers, in registration order. A
// string id or data resource named by two tables would silently give the
// later one's text, so each is meant to be named once.
using ResourceTableGetter = const win::ResourceTable& (*)();
std::span<const ResourceTableGetter> ProgramResourceTables();

// The tables, one per area (each defined in its own file).
const win::ResourceTable& StoreResources();     // store_strings.cpp
const win::ResourceTable& ShellResources();     // shell_strings.cpp
const win::ResourceTable& PictureResources();   // picture_strings.cpp
const win::ResourceTable& FileResources();      // file_strings.cpp
const win::ResourceTable& PageWindowResources();  // page_window_strings.cpp
const win::ResourceTable& RenderResources();     // render_strings.cpp
const win::ResourceTable& NativeResources();    // native_strings.cpp
const win::ResourceTable& StartupResources();   // startup_strings.cpp
const win::ResourceTable& AcceleratorResources();  // accelerators.cpp
const win::ResourceTable& MenuResources();      // menu_strings.cpp
const win::ResourceTable& MenuBarResources();   // menu_bars.cpp
const win::ResourceTable& CursorResources();    // cursor_resources.cpp
const win::ResourceTable& IconResources();      // icon_resources.cpp
const win::ResourceTable& ConnectorResources();  // connector_strings.cpp
const win::ResourceTable& SelectResources();    // select_strings.cpp
const win::ResourceTable& MoveResources();      // move_strings.cpp
const win::ResourceTable& TextVariableResources();  // text_variable_strings.cpp
const win::ResourceTable& RegionResources();  // region_strings.cpp
const win::ResourceTable& RefineMergeResources();  // refine_merge_strings.cpp
const win::ResourceTable& SpellResources();   // spell_strings.cpp
const win::ResourceTable& ExamineResources();  // examine_resources.cpp
const win::ResourceTable& MethodLabelResources();  // method_label_strings.cpp
const win::ResourceTable& DeleteRuleResources();  // delete_rule_strings.cpp
const win::ResourceTable& PortsResources();  // ports_strings.cpp
const win::ResourceTable& BranchResources();  // branch_strings.cpp
const win::ResourceTable& LabelResources();  // labels_strings.cpp
const win::ResourceTable& TextResources();      // text_strings.cpp
const win::ResourceTable& PrintResources();     // print_resources.cpp
const win::ResourceTable& NodeDialogResources();  // node_dialog_resources.cpp
const win::ResourceTable& AlignResources();     // align_strings.cpp
const win::ResourceTable& PageStructureResources();  // page_structure_resources.cpp
const win::ResourceTable& SplashResources();    // splash_pictures.cpp
const win::ResourceTable& UserSettingsResources();  // user_settings_resources.cpp
const win::ResourceTable& BarResources();       // bar_resources.cpp
const win::ResourceTable& BarPictureResources();  // bar_pictures.cpp
const win::ResourceTable& EngineDialogResources();  // engine_dialog_resources.cpp
const win::ResourceTable& AttributeDialogResources();  // attribute_dialog_resources.cpp
const win::ResourceTable& TextPictureExchangeResources();  // text_picture_exchange_resources.cpp
const win::ResourceTable& MethodOptionResources();  // method_option_strings.cpp
const win::ResourceTable& MethodCommandResources();  // method_command_strings.cpp
const win::ResourceTable& StyleResources();  // style_strings.cpp
const win::ResourceTable& ModelVersionResources();  // model_version_strings.cpp
const win::ResourceTable& MethodEventResources();  // method_event_strings.cpp
const win::ResourceTable& NewPageTypeResources();  // new_page_type_resources.cpp
const win::ResourceTable& BoxesResources();  // boxes_resources.cpp
const win::ResourceTable& MethodMenuResources();  // method_menu_strings.cpp
const win::ResourceTable& MethodDialogResources();  // method_dialog_resources.cpp
const win::ResourceTable& IdefAttributesResources();  // idef_attributes_resources.cpp
const win::ResourceTable& ReportResources();  // report_resources.cpp
const win::ResourceTable& RouterResources();  // router_resources.cpp
const win::ResourceTable& PagesResources();  // pages_resources.cpp
const win::ResourceTable& HierarchyResources();  // hierarchy_strings.cpp
const win::ResourceTable& DictionaryResources();  // dictionary_strings.cpp
const win::ResourceTable& DictionaryOpenResources();  // dictionary_open_resources.cpp
const win::ResourceTable& TunnelResources();  // tunnel_resources.cpp
const win::ResourceTable& FrameResources();  // frame_strings.cpp
const win::ResourceTable& DictionaryBrowseResources();  // dictionary_browse_resources.cpp
const win::ResourceTable& DictionaryEditorResources();  // dictionary_editor_resources.cpp
const win::ResourceTable& SyncResources();  // sync_strings.cpp
const win::ResourceTable& PushDownResources();  // pushdown_resources.cpp
const win::ResourceTable& CostingResources();  // costing_strings.cpp
const win::ResourceTable& NodeTreeResources();  // nodetree_strings.cpp
const win::ResourceTable& GlossaryTypeResources();  // glossary_type_strings.cpp
const win::ResourceTable& CostDialogResources();  // costdlg_resources.cpp
const win::ResourceTable& GlossaryDialogResources();  // glossdlg_resources.cpp
const win::ResourceTable& CostFileResources();  // costfile_strings.cpp

}  // namespace resources
