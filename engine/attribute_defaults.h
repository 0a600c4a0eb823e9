// The default visual attributes of new objects, kept by the engine: line
// style, fill style, line thickness and colour word.
#pragma once

#include "store/object_table.h"

namespace engine {

// The defaults in force (geometry and shape unused). The Visual Attributes
// dialog's future scope merges its changes into this record.
store::VisualAttributes& DefaultVisualAttributes();

// Puts the default line style, fill style, thickness and colour word into
// the record; its geometry and shape stay.
void FillDefaultVisualAttributes(store::VisualAttributes* record);

// The same four from the Document Settings: FillStyle, LineStyle, LineThick
// and a colour word of drawing mode 8 with the FontColor, FillColor and
// LineColor indexes (byte 1 text, byte 2 fill, byte 3 line).
void DefaultVisualAttributesFromSettings(store::VisualAttributes* record);

}  // namespace engine
