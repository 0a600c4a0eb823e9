#include "engine/attribute_defaults.h"

#include "shell/settings_values.h"

namespace engine {

namespace {

// Drawing mode 8 draws by plain copy.
constexpr uint32_t kCopyDrawingMode = 8;

// What the settings give when none were read: a hairline of style 1, no
// fill, colour index 0 throughout.
store::VisualAttributes g_defaults{{}, 0, 0, 1, 0x4000, kCopyDrawingMode};

uint32_t ColourByte(int16_t index, int shift) {
  return static_cast<uint32_t>(static_cast<uint8_t>(index)) << shift;
}

}  // namespace

store::VisualAttributes& DefaultVisualAttributes() { return g_defaults; }

void FillDefaultVisualAttributes(store::VisualAttributes* record) {
  record->fill = g_defaults.fill;
  record->lineType = g_defaults.lineType;
  record->thickness = g_defaults.thickness;
  record->color = g_defaults.color;
}

void DefaultVisualAttributesFromSettings(store::VisualAttributes* record) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  record->fill = static_cast<uint16_t>(d.FillStyle);
  record->lineType = d.LineStyle;
  record->thickness = d.LineThick;
  record->color = kCopyDrawingMode | ColourByte(d.FontColor, 8) | ColourByte(d.FillColor, 16) |
                  ColourByte(d.LineColor, 24);
}

}  // namespace engine
