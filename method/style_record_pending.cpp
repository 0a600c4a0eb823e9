// Least bodies of the diagram style until it is built: new objects keep the
// engine's own look.
#include "method/style_record.h"

namespace method {

void ReadStyleSettings() {}
void WriteStyleSettings() {}
void SetDefaultStyleFonts() {}
void SaveStyleToDocument(store::ObjectId) {}
void LoadStyleFromDocument(store::ObjectId) {}
void RemapStyleFonts() {}
void StyleFromDocumentSettings() {}
int32_t GetStyleAttribute(int16_t) { return 0; }
void SetStyleAttribute(int16_t, int32_t) {}
void SelectStyleTextFont(int16_t) {}
void ApplyDefaultStyle(store::ObjectId) {}
void ApplyBoxLineStyle(store::ObjectId) {}
void ApplyBoxTextStyle(store::ObjectId) {}

}  // namespace method
