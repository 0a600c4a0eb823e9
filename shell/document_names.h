// The names of the open document: its path, its title (the file name
// without the directory) and its directory (with a trailing backslash).
// The command line, the File commands, recent files and dropped files fill
// them; an untitled diagram has an empty path and title.
#pragma once

namespace shell {

constexpr int kDocumentNameSize = 128;

// The document path as a length-prefixed string (a count byte, then the
// characters), kDocumentNameSize bytes; a zero count while untitled.
char* DocumentPath();
// The document title and directory, zero-terminated buffers of
// kDocumentNameSize; empty for an untitled diagram (the directory keeps
// the folder last used).
char* DocumentTitle();
char* DocumentDirectory();

// The document path as a zero-terminated copy (valid until the next call).
const char* DocumentPathText();
// Stores a zero-terminated path as the document path (cut to what the
// buffer holds).
void SetDocumentPath(const char* path);
// Empties the document path and title.
void ClearDocumentPathAndTitle();

}  // namespace shell
