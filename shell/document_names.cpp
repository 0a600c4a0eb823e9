/*
 * Hands out the document's name buffers, the path and title from the store and the directory from
 * here, and limits the length of a path it stores.
 */
#include "shell/document_names.h"

#include <cstring>

#include "store/document_files.h"

namespace shell {

namespace {
char g_documentDirectory[kDocumentNameSize] = {};
}  // namespace

char* DocumentTitle() { return store::GetDocumentFileTitle(); }
char* DocumentDirectory() { return g_documentDirectory; }
const char* DocumentPathText() { return store::GetDocumentPath(); }

void SetDocumentPath(const char* path) {
  char* target = store::GetDocumentPath();
  size_t n = path ? std::strlen(path) : 0;
  if (n > kDocumentNameSize - 1) n = kDocumentNameSize - 1;
  // memmove allows path to point into the path buffer itself.
  if (n) std::memmove(target, path, n);
  target[n] = '\0';
}

void ClearDocumentPathAndTitle() {
  store::GetDocumentPath()[0] = '\0';
  store::GetDocumentFileTitle()[0] = '\0';
}

}  // namespace shell
