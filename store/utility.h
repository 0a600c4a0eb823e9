// Small helpers that the engine, the shell and the file code share:
// waiting, modifier keys and mouse buttons, the error box by string id,
// length-prefixed strings, splitting a file path, and the line-end and tab
// conversion of text exchanged with text files and the clipboard.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/page_visibility.h"
#include "store/store_types.h"

namespace store {

// ---- Error box ----

// Shows the text of string resource `id` in a message box with the
// platform's default caption, the stop icon and one OK button.
void ShowErrorMessage(uint16_t id);

// ---- Waiting, keys and buttons ----

// Busy-waits until the system clock has advanced by n ticks of 16 ms.
// Nothing else runs meanwhile.
void WaitTicks(uint32_t n);

// The modifier keys of the message being processed: shift, ctrl and alt are
// 0x8000 while down, caps is 1 while Caps Lock is toggled on.
struct ModifierRecord {
  int16_t shift;
  int16_t ctrl;
  int16_t alt;
  int16_t caps;
};
// Fills the record and returns its caps word.
int16_t GetModifierKeys(ModifierRecord* out);

// 0x8000 when the key or mouse button is down at this moment, else 0; the
// button codes follow the system's swapping of the mouse buttons.
uint16_t IsKeyOrButtonDown(int16_t virtualKey);

// 0 when m <= 0; otherwise value reduced into 0 .. m (m itself stays m).
int16_t PositiveModulo(int16_t value, int16_t m);

// ---- Length-prefixed strings ----
// A count byte (0-255, read unsigned) followed by that many characters. Each
// conversion returns a static copy valid until its next call.

// Converts a zero-terminated text in place (at most 254 characters kept).
char* ToLengthPrefixedString(char* text);
// Converts a length-prefixed text in place into a zero-terminated one.
char* FromLengthPrefixedString(char* text);
// Like ToLengthPrefixedString, leaving the caller's text unchanged.
char* CopyToLengthPrefixedString(const char* text);
// A zero-terminated copy of a length-prefixed text.
char* CopyFromLengthPrefixedString(const char* text);

// ---- File paths ----

constexpr int kPathBufferSize = 128;

// Puts the file title of `path` into `title` (kPathBufferSize) and completes
// `path` (kPathBufferSize). A path with a drive and folders stores its
// folders (with the closing backslash) as the document's directory
// (shell::DocumentDirectory), whatever `directory` is; a rooted path first
// gets the current drive. A relative path is resolved against the current
// directory: `directory` receives the folder it names and `path` the full
// path. 1 on success; 0 when there is no title, the directory part would be
// empty or the completed path would not fit.
int16_t SplitFilePath(char* title, char* directory, char* path);

// ---- Text exchanged with text files and the clipboard ----

// Text read from a text file or the clipboard: CR LF becomes CR and tabs
// become SpacesPerTab spaces, when ConvertTabs is on. On success the block
// and length are replaced by the converted text's. 1, or 0 when memory ran
// short (the input is then unchanged).
int16_t ConvertImportedText(BlockHandle* text, int32_t* length);
// Text written to a text file or the clipboard: a line feed after every
// carriage return when ConvertTabs is on. The new block (owned by the
// caller) and its length are handed back; 1 when every character was copied.
int16_t ConvertExportedText(BlockHandle* out, int32_t* length, BlockHandle source);

}  // namespace store
