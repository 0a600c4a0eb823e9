#include "engine/text_layout.h"

namespace engine {

void RewrapTextBlock(store::BlockHandle) {}
void RedrawPage(store::ObjectId) {}

}  // namespace engine
