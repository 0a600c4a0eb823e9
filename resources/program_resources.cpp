#include "resources/program_resources.h"

namespace resources {

namespace {
win::HINSTANCE g_instance = 0;
}

win::HINSTANCE InstallProgramResources() {
  if (g_instance != 0) return g_instance;
  g_instance = win::RegisterModule("QUORVEL", "quorvel");
  win::AddModuleResources(g_instance, StoreResources());
  win::AddModuleResources(g_instance, ShellResources());
  win::AddModuleResources(g_instance, PictureResources());
  win::AddModuleResources(g_instance, TextResources());
  win::AddModuleResources(g_instance, FileResources());
  win::AddModuleResources(g_instance, PageWindowResources());
  win::AddModuleResources(g_instance, RenderResources());
  win::AddModuleResources(g_instance, NativeResources());
  win::AddModuleResources(g_instance, StartupResources());
  win::AddModuleResources(g_instance, AcceleratorResources());
  win::AddModuleResources(g_instance, MenuResources());
  win::AddModuleResources(g_instance, MenuBarResources());
  win::AddModuleResources(g_instance, CursorResources());
  win::AddModuleResources(g_instance, IconResources());
  win::AddModuleResources(g_instance, SelectResources());
  win::AddModuleResources(g_instance, ConnectorResources());
  win::AddModuleResources(g_instance, PrintResources());
  win::AddModuleResources(g_instance, NodeDialogResources());
  win::AddModuleResources(g_instance, BarResources());
  win::AddModuleResources(g_instance, BarPictureResources());
  return g_instance;
}

win::HINSTANCE ProgramInstance() { return g_instance; }

}  // namespace resources
