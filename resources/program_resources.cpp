/*
 * Registers the program's module with the platform and gives it the resource tables of all areas.
 * ProgramResourceTables lists one getter per area, and InstallProgramResources calls each in turn
 * and adds the result under the module's handle. That handle is kept in g_instance, which also
 * marks the work as done. InstallProgramResources must therefore run before ProgramInstance gives
 * a usable value.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {
// Zero means not yet installed; only InstallProgramResources writes it.
win::HINSTANCE g_instance = 0;
}

// The list holds functions, not tables, so a table is built when its getter is called and nothing
// depends on the order in which files initialise their statics.
std::span<const ResourceTableGetter> ProgramResourceTables() {
  static const ResourceTableGetter kTables[] = {
      &StoreResources,
      &ShellResources,
      &PictureResources,
      &TextResources,
      &FileResources,
      &PageWindowResources,
      &RenderResources,
      &NativeResources,
      &StartupResources,
      &AcceleratorResources,
      &MenuResources,
      &MenuBarResources,
      &CursorResources,
      &IconResources,
      &SelectResources,
      &AlignResources,
      &MoveResources,
      &ConnectorResources,
      &PrintResources,
      &NodeDialogResources,
      &PageStructureResources,
      &SplashResources,
      &UserSettingsResources,
      &BarResources,
      &BarPictureResources,
      &TextVariableResources,
      &EngineDialogResources,
      &AttributeDialogResources,
      &RegionResources,
      &MethodLabelResources,
      &TextPictureExchangeResources,
      &RefineMergeResources,
      &SpellResources,
      &ExamineResources,
      &MethodOptionResources,
      &MethodCommandResources,
      &MethodMenuResources,
      &MethodDialogResources,
      &IdefAttributesResources,
      &DeleteRuleResources,
      &StyleResources,
      &ModelVersionResources,
      &MethodEventResources,
      &NewPageTypeResources,
      &ReportResources,
      &PortsResources,
      &BranchResources,
      &RouterResources,
      &LabelResources,
      &PagesResources,
      &BoxesResources,
      &DictionaryResources,
      &DictionaryOpenResources,
      &TunnelResources,
      &FrameResources,
      &HierarchyResources,
      &DictionaryBrowseResources,
      &DictionaryEditorResources,
      &SyncResources,
      &PushDownResources,
      &CostingResources,
      &NodeTreeResources,
      &GlossaryTypeResources,
      &CostDialogResources,
      &GlossaryDialogResources,
      &CostFileResources,
  };
  // The span takes its length from the array and points into it, which is why the array is static.
  return kTables;
}

win::HINSTANCE InstallProgramResources() {
  if (g_instance != 0) return g_instance;
  // The handle has to exist before the loop, since each table is added under it.
  g_instance = win::RegisterModule("QUORVEL", "quorvel");
  for (ResourceTableGetter table : ProgramResourceTables())
    win::AddModuleResources(g_instance, table());
  return g_instance;
}

win::HINSTANCE ProgramInstance() { return g_instance; }

}  // namespace resources
