// The model's document-level fields that reports and page forms show.
#pragma once

namespace idef0 {

// A new copy of the current model's file path, empty when the model has
// none; the caller frees it with FreeFarBuffer. Null when memory runs out.
char* CopyDiagramPath();

}  // namespace idef0
