// Text and picture import and export, and page-file export: the entries the
// file dialogs call. Built with the rest of the exchange of texts and
// pictures; text_picture_exchange_seams.cpp stands in until then.
#pragma once

#include <cstdint>

namespace shell {

// type 128 by delimiters, 256 by block count.
int16_t ImportTextFile(const char* path, uint32_t type);
// A placeable or plain metafile as a picture object.
int16_t ImportPicture(const char* path);
// type 2 the current page; type 4 the current page and all pages below it.
int16_t ExportPageFile(char* path, char* fileTitle, char* directory, uint32_t type);
// The selected object's text; 0 when not exactly one object with a text is
// selected.
int16_t ExportObjectText(char* path, char* fileTitle, char* directory);
// 512 page as metafile, 1024 selection as metafile, 2048 page as bitmap,
// 4096 selection as bitmap; 1 written, 0 failed.
int16_t ExportPicture(const char* path, uint32_t type);

}  // namespace shell
