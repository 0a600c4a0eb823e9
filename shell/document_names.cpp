#include "shell/document_names.h"

#include <cstring>

namespace shell {

namespace {
char g_documentPath[kDocumentNameSize] = {};
char g_documentTitle[kDocumentNameSize] = {};
char g_documentDirectory[kDocumentNameSize] = {};
char g_pathText[kDocumentNameSize] = {};
}  // namespace

char* DocumentPath() { return g_documentPath; }
char* DocumentTitle() { return g_documentTitle; }
char* DocumentDirectory() { return g_documentDirectory; }

const char* DocumentPathText() {
  size_t n = static_cast<unsigned char>(g_documentPath[0]);
  if (n > kDocumentNameSize - 1) n = kDocumentNameSize - 1;
  std::memcpy(g_pathText, g_documentPath + 1, n);
  g_pathText[n] = '\0';
  return g_pathText;
}

void SetDocumentPath(const char* path) {
  size_t n = path ? std::strlen(path) : 0;
  if (n > kDocumentNameSize - 1) n = kDocumentNameSize - 1;
  g_documentPath[0] = static_cast<char>(n);
  if (n) std::memmove(g_documentPath + 1, path, n);
}

void ClearDocumentPathAndTitle() {
  g_documentPath[0] = '\0';
  g_documentTitle[0] = '\0';
}

}  // namespace shell
