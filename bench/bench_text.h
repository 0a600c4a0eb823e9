// The text engine as the benchmarks that lay out texts need it: offscreen,
// a fresh Windows directory, the program's resources, default settings, the
// font table of the printer context and the default text attributes. Undo
// it with FinishTextEngine.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "resources/program_resources.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"

namespace bench {

inline void StartTextEngine(const char* name) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string dir = std::string("/tmp/quorvel-") + name + "-XXXXXX";
  if (mkdtemp(dir.data())) setenv("QUORVEL_WINDIR", dir.c_str(), 0);
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  engine::FontTable& t = engine::CurrentFontTable();
  if (engine::BuildFontTable(shell::GetPrinterIC(), &t.rows, &t.count, &t.defaultIndex) != 1) {
    std::fprintf(stderr, "%s: no font table\n", name);
    std::exit(1);
  }
  engine::ForgetSelectedTextFont();
  engine::InitLineCache();
  engine::ResetDefaultTextAttributes();
}

inline void FinishTextEngine() { engine::FreeFontTable(); }

}  // namespace bench
