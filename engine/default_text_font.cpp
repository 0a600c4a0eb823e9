#include "engine/default_text_font.h"

#include "engine/font_table.h"

namespace engine {

namespace {
int16_t g_defaultTextFont = 0;
}

int16_t GetDefaultTextFont() { return g_defaultTextFont; }
void SetDefaultTextFont(int16_t index) { g_defaultTextFont = index; }

void ResetDefaultTextAttributes() {
  int16_t index = FindFont("Arial");
  g_defaultTextFont = index >= 0 ? index : CurrentFontTable().defaultIndex;
}

}  // namespace engine
