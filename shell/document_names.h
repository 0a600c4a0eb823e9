// The names of the open document: its directory (with a trailing
// backslash). The document path and title join it with the start-up and
// File commands.
#pragma once

namespace shell {

constexpr int kDocumentNameSize = 128;

// The document directory, a zero-terminated buffer of kDocumentNameSize;
// empty for an untitled diagram.
char* DocumentDirectory();

}  // namespace shell
