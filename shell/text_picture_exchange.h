// Import and Export of the File menu (commands 109 and 110): the pages of a
// diagram or page file inserted, a text file cut into text nodes (by blocks
// of a fixed size or at delimiters), a placeable metafile brought in as a
// picture object; the current page (alone or with the pages below it)
// saved as a page file, the selected object's text saved as a text file,
// and the page or the selection written as a placeable metafile or a
// 16-colour bitmap file. The file dialogs' drivers call the same entries.
//
// Paths, file titles and directories are zero-terminated buffers of 128
// characters.
//
// Placeable metafile (.WMF), little-endian: u32 key 0x9AC6CDD7, u16 0,
// i16 left, top, right, bottom of the frame, u16 units per inch, u32 0,
// u16 checksum (the XOR of the ten words before it), then the metafile
// itself, whose 18-byte header gives its whole size in 16-bit words at
// offset 6 (file offset 28).
//
// Bitmap (.BMP): "BM", u32 file size, two u16 0, u32 118 (the offset of
// the pixels: 14 + 40 + 16 x 4), then a packed 4-bit DIB.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/pictures.h"

namespace shell {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeaderSize = 22;
// The placeable header and the metafile header after it.
constexpr int kPlaceableHeadersSize = 22 + 18;
constexpr int kBitmapFileHeaderSize = 14;
constexpr uint16_t kExportUnitsPerInch = 288;

// Dialogs and their controls.
constexpr uint16_t kBlockSizeDialogId = 601;
constexpr uint16_t kDelimiterDialogId = 602;
constexpr int kImportInfoLine = 1088;
constexpr int kImportEditFirst = 1152;  // block size; begin delimiter
constexpr int kImportEditEnd = 1153;
constexpr int kImportEditMinimum = 1154;
constexpr int kImportReset = 1033;
constexpr int kImportCurrent = 1040;
constexpr int kImportFuture = 1041;

// The information line holds at most this many characters.
constexpr int kInfoLineSize = 127;
// Files of this many characters or more cannot be cut at delimiters.
constexpr int32_t kDelimiterImportLimit = 65489;
// A block import makes at most this many block nodes.
constexpr int kMaxImportBlocks = 50;

// The command table's entry for Import (109) and Export (110); always 1.
int16_t ImportExportCommand(uint16_t command);

// The file type both commands start from (initially a page file).
uint32_t GetLastExchangeType();
void SetLastExchangeType(uint32_t type);

// The text import's defaults until the program ends: the block size
// (initially 10000) and the minimum characters per delimited block
// (initially 30). The delimiters are the "Brackets" settings' DelimBegin
// and DelimEnd.
int32_t GetImportBlockSize();
void SetImportBlockSize(int32_t size);
int32_t GetImportMinimumChars();
void SetImportMinimumChars(int32_t minimum);

// type 128 by delimiters, 256 by block count. The document is marked
// changed afterwards, whatever the import did.
int16_t ImportTextFile(const char* path, uint32_t type);
// The imports on an open file; type 256 hands over to the block import.
void ImportTextByDelimiters(win::HFILE file, uint32_t type, const char* infoLine);
void ImportTextByBlocks(win::HFILE file, const char* infoLine);
// The Import Text dialogs: 1 when the import is to run with the values.
int16_t RunBlockSizeDialog(int32_t* blockSize, const char* infoLine);
int16_t RunDelimiterDialog(char* begin, char* end, int32_t* minimum, const char* infoLine);
// "There are %ld characters in the file %s." in at most kInfoLineSize
// characters: a path too long for it is shortened to its file title.
void ComposeImportInfoLine(char* out, int32_t length, const char* path);

// A placeable metafile as a picture object on the current page: 1 when
// one was made, 0 otherwise.
int16_t ImportPicture(const char* path);
// type 2 the current page; type 4 the current page and all pages below it.
int16_t ExportPageFile(char* path, char* fileTitle, char* directory, uint32_t type);
// The selected object's text; 0 when not exactly one object with a text is
// selected.
int16_t ExportObjectText(char* path, char* fileTitle, char* directory);
// 512 page as metafile, 1024 selection as metafile, 2048 page as bitmap,
// 4096 selection as bitmap; 1 written, 0 failed. The file is written under
// a new name in the target's folder and renamed over the target once it is
// complete, so a failed export leaves the old file as it was.
int16_t ExportPicture(const char* path, uint32_t type);
// Whether the first bytes of a file of fileLength bytes (available of
// them, kPlaceableHeadersSize needed) make a placeable metafile file: the
// key, units per inch not 0, a frame of positive width and height that
// fits 16 bits in page units, a metafile header with at least its end
// record and no more words than the file holds after the placeable header.
// 1 and the picture's size, frame (0, 0, height, width in page units),
// width and height; 0 otherwise. The checksum is not checked.
int16_t CheckPlaceableHeaders(const uint8_t* head, size_t available, int64_t fileLength,
                              store::PictureRecord* out);
// Stores the checksum word (offset 20) of a 22-byte placeable header.
void PlaceableHeaderChecksum(uint8_t* header);

}  // namespace shell
