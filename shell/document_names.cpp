#include "shell/document_names.h"

namespace shell {

namespace {
char g_documentDirectory[kDocumentNameSize] = {};
}

char* DocumentDirectory() { return g_documentDirectory; }

}  // namespace shell
