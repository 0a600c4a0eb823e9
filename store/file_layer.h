// The document-file code's file interface: small result codes on the
// platform's files, the messages for those codes, and temporary names.
//
// Every primitive returns 0 on success, -34 when fewer bytes were written
// than asked (disk full), -39 when nothing could be read (end of file) and
// -36 for any other failure of the platform call. The primitives never show
// a message; ReportFileWriteError and ShowFileReadError do.
//
// Paths are LengthPrefixedStrings (a count byte, then the characters).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace store {

constexpr int16_t kFileOk = 0;
constexpr int16_t kFileDiskFull = -34;
constexpr int16_t kFileIoError = -36;
constexpr int16_t kFileNotOpen = -38;
constexpr int16_t kFileEndOfFile = -39;
constexpr int16_t kFileHardwareLocked = -44;
constexpr int16_t kFileLocked = -45;
constexpr int16_t kFileSoftwareLocked = -46;
constexpr int16_t kFileBadName = -50;
constexpr int16_t kFileBadReference = -51;
constexpr int16_t kFileExternalSystem = -58;
constexpr int16_t kFileNoWritePermission = -61;
// Load results of the document reader.
constexpr int16_t kLoadWrongType = 97;
constexpr int16_t kLoadTooManyObjects = 98;
constexpr int16_t kLoadNewerVersion = 99;

// FileSetPosition modes.
constexpr int16_t kSeekFromCurrent = 1;
constexpr int16_t kSeekFromStart = 2;
constexpr int16_t kSeekFromEnd = 3;

// Opens for reading and writing, else for reading only.
int16_t OpenFileReadWrite(const char* path, win::HFILE* file);
// Creates or truncates the file and closes it again.
int16_t FileCreateEmpty(const char* path);
// Reads up to *count bytes and sets *count to the number read: -39 with 0
// when nothing could be read; a count of 0 reads nothing and succeeds.
int16_t FileReadBlock(win::HFILE file, int32_t* count, void* buffer);
// Writes *count bytes and sets *count to the number written: -34 when fewer
// were written; a count of 0 writes nothing.
int16_t FileWriteBlock(win::HFILE file, int32_t* count, const void* buffer);
// Mode 1 from the current position, 2 from the start, 3 from the end; any
// other mode counts from the current position.
int16_t FileSetPosition(win::HFILE file, int16_t mode, int32_t offset);
int16_t FileGetPosition(win::HFILE file, int32_t* position);
int16_t FileGetLength(win::HFILE file, int32_t* length);
int16_t CloseFile(win::HFILE file);
int16_t FileRename(const char* oldPath, const char* newPath);
int16_t FileDelete(const char* path);

// A temporary name in the layer's static buffer (zero-terminated), valid
// until the next call. inTempDirectory set: a unique file made by the
// platform's temporary-file service with the prefix "QRV" (the file
// exists afterwards); clear: "QV" and six characters, a name no file of the
// current directory has. Null when no name could be made.
char* MakeTempFileName(int16_t inTempDirectory);

// Error boxes for result codes: the code's message, or 73 with the code.
// ReportFileWriteError returns 0; 0 shows nothing.
int16_t ReportFileWriteError(int16_t code);
void ShowFileReadError(int16_t code);
// The string id each function shows for a code (0: none, 73: the unknown
// error with the code in place of %d).
uint16_t FileWriteErrorMessageId(int16_t code);
uint16_t FileReadErrorMessageId(int16_t code);

// The error box of the file layer and the dialogs: the text with the
// system's default caption, the stop icon and OK.
void ShowFileErrorText(const char* text);

}  // namespace store
