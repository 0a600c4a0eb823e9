// The document's life around its native files: the changed flag, asking to
// save, Close and Clear, Open, loading a file as the document or inserting
// the pages of a file, Save As with its safe replacement of the old file,
// and writing an object's text with its references expanded.
//
// Load results: 0, a file code (-34, -36, -39, ...), 97 another kind of
// file, 98 refused or failed while reading objects, 99 a version this
// program cannot read. Every failure has shown its one message, except the
// silent refusals of the method layer's hooks (98).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

// Save types handled here (file-type values); any other is written by the
// writer in hook slot WriteSaveAsData.
constexpr uint32_t kSaveWholeDiagram = 0x0001;
constexpr uint32_t kSavePages = 0x0002;
constexpr uint32_t kSaveQuorvelDiagram = 0x0010;
constexpr uint32_t kSaveQuorvelPages = 0x0020;
constexpr uint32_t kSaveObjectText = 0x0040;
constexpr uint32_t kSaveDiagramFromPages = 0x2000;
constexpr uint32_t kSaveMasterPages = 0x4000;
constexpr uint32_t kSaveEarlierFormat = 0x8000;
// The writer's result after a hook refused: no message, no new attempt.
constexpr int16_t kSaveRefused = 666;

// ---- Document names and the changed flag ----
// Zero-terminated buffers of 128 characters; empty when untitled.
char* GetDocumentPath();
char* GetDocumentFileTitle();
int16_t GetDocumentChanged();
void SetDocumentChanged(int16_t changed);
// Set by a load that had to remap the document's fonts.
int16_t GetFontsRemapped();

// ---- Closing ----
// 1 when the caller may go on, 0 to cancel.
int16_t AskToSaveChanges();
// Command Close (103): 1 closed, 0 cancelled.
int16_t CloseDiagram(int16_t command);
// Empties the document without asking.
void ClearDiagram();
void CloseAllPageWindows();

// ---- Opening and loading ----
// Command Open (102): 1 when done (also after a failed load), 0 cancelled.
int16_t OpenDiagramCommand();
// Opens, loads and closes the file; 0 or a load result.
int16_t LoadDiagramFile(const char* path, win::HFILE* file, int16_t loadType);
// The load sequence on an open file.
int16_t load_diagram(win::HFILE file, int16_t loadType);
// Inserts the pages of a page file (pageFile 1) or of a diagram file (0)
// after the existing pages; 0 when there is no current page, else the
// result of LoadDiagramFile.
int16_t InsertPagesFromFile(const char* path, int16_t pageFile);

// ---- Saving ----
// Saves under a name: with ask 0 the first attempt uses the path as given,
// otherwise (and after a failure) the Save dialog asks. A new file is
// written in the target's folder and renamed over the target only when it
// is complete, so a failed save leaves the old file as it was. Non-zero on
// success; 0 when the user cancelled (path, title and directory restored)
// or a hook refused.
int16_t SaveFileAs(uint32_t saveType, const char* title, char* path, char* fileTitle,
                   char* directory, int16_t ask, const ObjectId* pages, int16_t pageCount);
// Installs the writer in hook slot WriteSaveAsData and runs SaveFileAs with
// the Save dialog; title "Save data as" and type 3 when none are given.
using SaveAsDataWriter = int16_t (*)(win::HFILE file, uint32_t types);
int16_t SaveDataAs(SaveAsDataWriter writer, const char* defaultPath, const char* title,
                   uint16_t typeLow, uint16_t typeHigh);
// Writes the object's text onto the file with every text reference
// replaced by the referenced object's text (each object at most once on a
// path, so circular references end). 1, or 0 after a write error (shown).
int16_t WriteObjectTextFile(win::HFILE file, ObjectId object);

}  // namespace store
