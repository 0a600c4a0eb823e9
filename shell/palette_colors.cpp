/*
 * Runs the system colour dialog on a copy of the document palette, so that Cancel leaves the
 * palette as it was. After OK the edited entries are copied back first, and only then are the
 * ribbon, the visual controls, the menus and the page windows refreshed, so they pick up the new
 * colours.
 */
#include "shell/palette_colors.h"

#include <cstring>

#include "engine/selection.h"
#include "platform/commdlg/color_dialog.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/settings_values.h"
#include "shell/visual_attribute_dialog.h"

namespace shell {

namespace {
constexpr uint16_t kPaletteTemplate = 672;
}

int16_t ChoosePaletteColors() {
  uint32_t* palette = GetDocumentPalette();
  win::COLORREF colours[16];
  std::memcpy(colours, palette, sizeof colours);
  win::CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = GetFrameWindow();
  cc.hInstance = static_cast<win::HWND>(GetProgramInstance());
  // The dialog opens on entry 1, the first one the user can edit; CC_RGBINIT makes it use this
  // value.
  cc.rgbResult = colours[1];
  cc.lpCustColors = colours;
  cc.Flags = win::CC_RGBINIT | win::CC_FULLOPEN | win::CC_ENABLETEMPLATE;
  cc.lpTemplateName = win::MAKEINTRESOURCE(kPaletteTemplate);
  if (!win::ChooseColor(&cc)) return 0;
  // The first and the last entry are the system's colours, not the user's.
  for (int i = 1; i <= 14; ++i) palette[i] = colours[i];
  FillRibbonColorLists(GetControlRibbonWindow(), 1);
  RefreshVisualControls(1);
  engine::RequestMenuRefresh();
  InvalidateAllPageWindows(nullptr);
  return 1;
}

}  // namespace shell
