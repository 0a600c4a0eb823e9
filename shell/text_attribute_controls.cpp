#include "shell/text_attribute_controls.h"

#include "engine/text_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "shell/printer_context.h"

namespace shell {

int16_t GetFontLineHeight(int16_t font, int16_t style, int16_t size) {
  win::HDC dc = GetPrinterIC();
  win::TEXTMETRIC tm{};
  if (dc != 0 && engine::SelectMeasuringFont(dc, font, style, size) != 0 &&
      win::GetTextMetrics(dc, &tm))
    return static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
  return static_cast<int16_t>(size + size / 6);
}

}  // namespace shell
