// The names of the open document: its path, its title (the file name
// without the directory) and its directory (with a trailing backslash).
// The command line, the File commands, recent files and dropped files fill
// them; an untitled diagram has an empty path and title. The path and the
// title are the document files' own buffers, so every part of the program
// sees one document.
#pragma once

namespace shell {

constexpr int kDocumentNameSize = 128;

// Zero-terminated buffers of kDocumentNameSize; the path and title are
// empty for an untitled diagram, the directory keeps the folder last used.
char* DocumentTitle();
char* DocumentDirectory();

// The document path as a zero-terminated string.
const char* DocumentPathText();
// Stores a zero-terminated path as the document path (cut to what the
// buffer holds).
void SetDocumentPath(const char* path);
// Empties the document path and title.
void ClearDocumentPathAndTitle();

}  // namespace shell
