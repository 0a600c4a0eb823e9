/*
 * Keeps the font of new text in the shared default text attributes and rebuilds those attributes
 * from the document settings. The reset sizes the text by measuring the chosen font on the
 * printer, or by plain arithmetic when that cannot be done.
 */
#include "engine/default_text_font.h"

#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "engine/text_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"

namespace engine {

int16_t GetDefaultTextFont() { return DefaultTextAttributes().font; }
void SetDefaultTextFont(int16_t index) { DefaultTextAttributes().font = index; }

void ResetDefaultTextAttributes() {
  TextAttributes& a = DefaultTextAttributes();
  int16_t index = FindFont("Arial");
  a.font = index >= 0 ? index : CurrentFontTable().defaultIndex;
  const shell::DocumentSettings& settings = shell::GetDocumentSettings();
  int16_t size = settings.FontSize > 0 ? settings.FontSize : 40;
  a.justification = settings.FontJust;
  a.clearStyle = static_cast<uint8_t>(settings.FontStyle);
  a.setStyle = 0;
  a.colour = 1;
  win::HDC dc = shell::GetPrinterIC();
  win::TEXTMETRIC tm{};
  if (dc != 0 && SelectMeasuringFont(dc, a.font, 0, size) != 0 && win::GetTextMetrics(dc, &tm)) {
    a.lineHeight = static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
    a.pointSize = static_cast<int16_t>(tm.tmHeight - tm.tmInternalLeading);
  } else {
    // Without a printer context, a selectable font or its metrics, the size itself serves and a
    // sixth is added for the line: 40 gives point size 40 and line height 46.
    a.pointSize = size;
    a.lineHeight = static_cast<int16_t>(size + size / 6);
  }
}

}  // namespace engine
