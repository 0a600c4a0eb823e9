// The text scrap: the editor's own cut-and-paste buffer for texts, and its
// exchange with the system clipboard as CF_TEXT.
//
// The scrap holds characters with CR line ends and no terminating zero; its
// allocated size never drops below 128 bytes.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// At start-up: an empty scrap of 128 bytes, and the line-width cache.
void InitTextEditing();
// The same as the start-up step that allocates the scrap: 1 when it exists.
int16_t AllocTextScrap();
// Frees the scrap (at frame destruction).
void FreeTextScrap();

store::BlockHandle GetTextScrap();
int32_t GetTextScrapLength();
// Empties the scrap; its memory goes back to 128 bytes.
void EmptyTextScrap();
// Replaces the scrap's contents; false when memory ran short.
bool SetTextScrap(const uint8_t* text, int32_t length);

void CutToTextScrap(store::BlockHandle block);
void CopyToTextScrap(store::BlockHandle block);
void PasteTextScrap(store::BlockHandle block);

// Before a paste: the clipboard's CF_TEXT into the scrap, CR LF made CR.
// 0 ok, 1 no clipboard or no text (the scrap is then unchanged).
int16_t ImportClipboardText();
// After a cut or copy: the scrap onto the clipboard as CF_TEXT with CR LF
// line ends. 0 ok, 1 failed.
int16_t ExportClipboardText();

// A block (frame and view 0, 0, 20, 20) holding a copy of the scrap, laid
// out, with the whole text selected; 0 for an empty scrap.
store::BlockHandle NewTextBlockFromScrap();

// The user's scrap kept aside while an operation moves text through it: a
// temporary block with its text (0 when the scrap is empty), and the scrap
// given back from it (the block is freed).
store::BlockHandle SaveTextScrap();
void RestoreTextScrap(store::BlockHandle saved);

}  // namespace engine
