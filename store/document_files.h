// Document open, load and save: the entries the file dialogs call.
//
// Not yet built here beyond what the file dialogs need: see
// document_files_seams.cpp, which the document code replaces.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

// Inserts the pages of a page file (pageFile 1) or of a diagram file
// (pageFile 0) after the existing pages; 0 when there is no current page,
// else the loader's result.
int16_t InsertPagesFromFile(const char* path, int16_t pageFile);

// Saves under a name: saveType is the file type (the engine's kinds, or a
// method type written by the WriteSaveAsData hook). With ask 0 the path is
// taken as given. Non-zero on success, 0 when cancelled or failed.
int16_t SaveFileAs(uint32_t saveType, const char* title, char* path, char* fileTitle,
                   char* directory, int16_t ask, const ObjectId* pages, int16_t pageCount);

}  // namespace store
