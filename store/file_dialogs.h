// The Open and Save dialogs over the file-type table, and the File Import,
// File Export and method Open drivers.
//
// Paths, file titles and directories are zero-terminated buffers of the
// size given (the program uses 128). A title is a string id
// (win::MAKEINTRESOURCE) or a text.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace store {

constexpr uint16_t kImportExportTemplate = 600;
constexpr uint16_t kFileImportTitle = 5424;
constexpr uint16_t kFileExportTitle = 5425;

// A method reader or writer: called with an open file (or 0 before an
// engine import) and the chosen 32-bit type; nonzero = done.
using MethodFileHandler = int16_t (*)(win::HFILE file, uint32_t type);

// The chosen type, or 0 when cancelled or refused (an invalid name, or No
// to replacing an existing file).
uint32_t ChooseSaveFile(uint16_t templateId, uint32_t typeMask, uint32_t defaultType,
                        int16_t dialogPromptsOverwrite, const char* title, char* path,
                        char* fileTitle, char* directory, uint16_t bufferSize);
uint32_t ChooseOpenFile(uint16_t templateId, uint32_t typeMask, uint32_t defaultType,
                        int16_t dialogAddsExtension, const char* title, char* path,
                        char* fileTitle, char* directory, uint16_t bufferSize);

// 1 done, 0 cancelled or failed.
int16_t RunFileImportDialog(uint32_t typeMask, uint32_t defaultType, MethodFileHandler reader);
// The save's result (nonzero written), 0 when cancelled or failed.
int16_t RunFileExportDialog(const char* defaultPath, uint32_t typeMask, uint32_t defaultType,
                            MethodFileHandler writer);
// kind 0 and 5 diagram files, 1 page files, 2 text files, others AML files.
// The reader's result, or 0.
int16_t RunMethodOpenDialog(MethodFileHandler reader, int16_t kind);

// The file named in the last Import or Export dialog (zero-terminated).
const char* GetExchangeFileName();

// What the Export dialog needs of the selection: the number of selected
// objects and whether exactly one is selected and the current object has a
// text.
struct ExportSelection {
  int16_t selected;
  bool oneWithText;
};
ExportSelection GetExportSelection();

}  // namespace store
