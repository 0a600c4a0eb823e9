// What the renderer takes from parts that are not built yet: the drawing
// of picture variables (the text variables).
#include "engine/rendering.h"

namespace engine {

// The text variables draw through the DrawVariablePicture hook; until they
// land nothing is drawn in the field.
void DrawPictureVariable(store::ObjectId) {}

}  // namespace engine
